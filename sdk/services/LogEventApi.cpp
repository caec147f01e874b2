#include "sdk/services/LogEventApi.h"

#include <string>
#include <utility>

#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

LogEventApi& LogEventApi::Instance() {
    static LogEventApi instance;
    return instance;
}

void LogEventApi::LogEvent(MyEventLog eventLog, std::string_view /*jsonData*/, bool /*isFoceLog*/) {
    SdkUtil::logd("LogEvent " + toString(eventLog) + " dropped: no backend client");
}

std::string LogEventApi::resourceBody(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                                      std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA,
                                      std::string_view des) {
    engine::JsonWriter body;
    body.beginObject()
        .member("level", lv)
        .member("flowType", flowtype)
        .member("itemType", itemtype)
        .member("itemId", itemid)
        .member("currency", currency)
        .member("amount", amount)
        .member("valueBefore", vaB)
        .member("valueAfter", vaA)
        .member("dictionaryDetail", des)
        .endObject();
    return std::move(body).text();
}

void LogEventApi::logResource(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                              std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA,
                              std::string_view des) {
    const std::string body = resourceBody(lv, flowtype, itemtype, itemid, currency, amount, vaB, vaA, des);
    SdkUtil::logd("logresource:=" + body);
    LogEvent(MyEventLog::logResource, body, false);
}

void LogEventApi::LogAds(AdsTypeLog typeLog, std::string_view where) {
    engine::Log::debug(std::string("LogAds ") + (typeLog == AdsTypeLog::Interstitial ? "Interstitial" : "Reward") +
                       " " + std::string(where) + " dropped: no backend client");
}

void LogEventApi::logLogin() { engine::Log::debug("logLogin dropped: no backend client"); }

void LogEventApi::pushMemLog() { engine::Log::debug("pushMemLog dropped: no backend client"); }

void LogEventApi::logLevel(int32_t lv, std::string_view /*mode*/, TypeDif /*type*/, LevelPassStatus status,
                           int32_t /*duration*/, std::string_view /*where*/) {
    engine::Log::debug("logLevel " + std::to_string(lv) + " " + toString(status) + " dropped: no backend client");
}

}  // namespace mygame::sdk

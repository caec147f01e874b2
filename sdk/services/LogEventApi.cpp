#include "sdk/services/LogEventApi.h"

#include <cstdio>

#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

std::string jsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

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
    std::string body = "{\"level\":" + std::to_string(lv);
    body += ",\"flowType\":\"" + jsonEscape(flowtype) + "\"";
    body += ",\"itemType\":\"" + jsonEscape(itemtype) + "\"";
    body += ",\"itemId\":" + std::to_string(itemid);
    body += ",\"currency\":\"" + jsonEscape(currency) + "\"";
    body += ",\"amount\":" + std::to_string(amount);
    body += ",\"valueBefore\":" + std::to_string(vaB);
    body += ",\"valueAfter\":" + std::to_string(vaA);
    body += ",\"dictionaryDetail\":\"" + jsonEscape(des) + "\"}";
    return body;
}

void LogEventApi::logResource(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                              std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA,
                              std::string_view des) {
    const std::string body = resourceBody(lv, flowtype, itemtype, itemid, currency, amount, vaB, vaA, des);
    SdkUtil::logd("logresource:=" + body);
    LogEvent(MyEventLog::logResource, body, false);
}

}  // namespace mygame::sdk

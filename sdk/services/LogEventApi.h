#pragma once
// The backend event logger: builds the maker's backend events (small JSON bodies) and hands them to the
// backend. No backend client exists in this build yet, so nothing is posted and nothing is queued: an
// event is built, written to the SDK's debug log where its operation says so, and dropped with a line
// saying so. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/services/MyEventLog.h"

namespace mygame::sdk {

class LogEventApi {
public:
    // The process-wide logger, made on the first call; never fails.
    static LogEventApi& Instance();

    // Sent as the platform of every event.
    const std::string platform = "ANDROID";

    // Sends one event with its JSON body (`isFoceLog` changes nothing). Without a backend client the
    // event is dropped with the debug line "LogEvent <event> dropped: no backend client".
    void LogEvent(MyEventLog eventLog, std::string_view jsonData, bool isFoceLog);

    // A resource-flow event: "source" when a balance grows, "sink" when it shrinks. Writes
    // "logresource:=" + the body to the SDK's debug log and sends it without forcing.
    void logResource(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                     std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA, std::string_view des);

    // One ad event (an interstitial or a rewarded ad shown at `where`). Without a backend client it is
    // dropped with the debug line "LogAds <type> <where> dropped: no backend client".
    void LogAds(AdsTypeLog typeLog, std::string_view where);

    // The session's login event, the re-send of the oldest queued event, and a level event. Without a
    // backend client each is dropped with the debug line "<operation> dropped: no backend client".
    void logLogin();
    void pushMemLog();
    void logLevel(int32_t lv, std::string_view mode, TypeDif type, LevelPassStatus status, int32_t duration,
                  std::string_view where);

    // The body of a resource-flow event:
    // {"level":1,"flowType":"source","itemType":"gold","itemId":1,"currency":"gold","amount":5,
    //  "valueBefore":10,"valueAfter":15,"dictionaryDetail":"..."}
    // Texts are escaped as JSON strings, so a quote or a backslash in a description cannot break the body.
    static std::string resourceBody(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                                    std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA,
                                    std::string_view des);

private:
    LogEventApi() = default;
};

}  // namespace mygame::sdk

#pragma once
// The backend event log: builds the maker's backend events (small JSON bodies, written by the JSON
// writer) and posts each to "<base>/<event>?<query>" through the backend client (ApiManager).
//
// Delivery is at least once. A new event is first appended to the offline queue "log.dat" (EventQueue)
// and then posted; it leaves the queue when the backend acknowledges it (a JSON answer whose "status" is
// exactly 1), so a process killed at any moment loses no event, and after a kill only an entry whose
// post was in flight may be posted again. An acknowledged new event drains the queue, oldest first, one
// post at a time: a drain raises the head's tryCount and rewrites the file before its post, removes the
// head when it is acknowledged and goes on with the next, and stops at the first failure. One drain runs
// at a time; pushMemLog during a drain does nothing. Queued entries are posted to the current base
// address with their own event path and query. Every post has a finite time-out (timeoutPost seconds).
// Without a backend client an event stays queued for a later drain.
//
// One per engine (a subsystem), made on the first Instance(), which reads the queue file. Main thread
// only; the client answers on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "sdk/services/EventQueue.h"
#include "sdk/services/MyEventLog.h"

namespace engine {
class Engine;
}

namespace mygame::sdk {

class LogEventApi {
public:
    // Answers (ok, response text) once, on the main thread.
    using PostDone = std::function<void(bool ok, const std::string& text)>;
    // Posts `body` to `url` with a time-out in seconds; false when there is no client to post through
    // (then `done` is never called).
    using Poster = std::function<bool(const std::string& url, const std::string& body, int timeoutSeconds,
                                      PostDone done)>;

    static constexpr int32_t kDefaultTimeoutSeconds = 30;
    // Stored settings read when the log is made: the post time-out in seconds (default
    // kDefaultTimeoutSeconds) and the most events the queue keeps (default EventQueue::kDefaultCap). A
    // value below 1 is refused with a log line and the default kept.
    static constexpr const char* kTimeoutSetting = "mem_log_timeout";
    static constexpr const char* kQueueCapSetting = "mem_log_queue_cap";

    // The running engine's event log, made on the first call (which reads "log.dat").
    static LogEventApi& Instance();

    // Made by the engine's registry; use Instance().
    explicit LogEventApi(engine::Engine& engine);
    ~LogEventApi();
    LogEventApi(const LogEventApi&) = delete;
    LogEventApi& operator=(const LogEventApi&) = delete;

    // Sent as the platform of every event.
    const std::string platform = "ANDROID";
    // The time-out of every post, in seconds (at least 1; kTimeoutSetting when stored).
    int32_t timeoutPost = kDefaultTimeoutSeconds;

    // The event operations: each builds its body, writes the debug prefix and the body to the SDK's debug
    // log and hands it to LogEvent.
    void logLogin();
    void logLevel(int32_t lv, std::string_view gameMode, TypeDif typeDif, LevelPassStatus passLevelStatus,
                  int32_t dua, std::string_view where);
    void logInApp(std::string_view productId, std::string_view transactionId, std::string_view purchaseToken,
                  std::string_view currencyCode, float price, std::string_view where);
    void logResource(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                     std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA, std::string_view des);
    void logSessionMode(int32_t lv, std::string_view mode, int64_t startTime, int64_t endTime, int32_t duration);
    // Sends the stored "gameResCountAds" (default 1) and stores it plus one, also when the send gate is off.
    void LogAds(AdsTypeLog typeLog, std::string_view where);

    // Sends a new event while the stored "mem_flag_log" (default 1) is 1; otherwise it is neither posted nor
    // queued. `isFoceLog` changes nothing.
    void LogEvent(MyEventLog eventLog, std::string_view jsonData, bool isFoceLog);
    // Starts a drain of the queue (the send gate is not consulted); nothing when the queue is empty, its
    // head's post is in flight, or a drain runs.
    void pushMemLog();

    // The event address: base "/" event "?gameid=0&deviceid=..&version=2&platform=ANDROID&country=..
    // &createTime=<Unix seconds of the device clock>", query values percent-encoded. The device id is the
    // advertising id when longer than 2 characters.
    std::string getbaseParam(MyEventLog eventlog) const;
    // The stored "mem_url_log" without a trailing "/", or builtInBase() (with a log line) when it is not
    // https, or http to a loopback address.
    std::string baseUrl() const;
    static std::string builtInBase();

    // Whether an answer acknowledges an event: a JSON object whose "status" is the number 1.
    static bool isAcknowledged(std::string_view answer);
    // Query value encoding: every byte but A-Z a-z 0-9 - . _ ~ as "%XX".
    static std::string encodeQueryValue(std::string_view value);
    // "<base>/<event>?<query>" for a queued address; empty when it is not "<...>/<known event>?<query>"
    // with a query of URL characters only.
    static std::string rebase(std::string_view base, std::string_view queuedUrl);

    // The bodies.
    static std::string loginBody(std::string_view country);
    static std::string levelBody(int32_t lv, std::string_view gameMode, TypeDif typeDif,
                                 LevelPassStatus passLevelStatus, int32_t dua, std::string_view where);
    static std::string inAppBody(int32_t level, std::string_view productId, std::string_view transactionId,
                                 std::string_view currencyCode, float price, std::string_view where);
    static std::string resourceBody(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                                    std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA,
                                    std::string_view des);
    static std::string sessionBody(int32_t lv, std::string_view mode, int64_t startTime, int64_t endTime,
                                   int32_t duration);
    static std::string adsBody(int32_t level, AdsTypeLog typeLog, std::string_view where, int32_t count);

    const EventQueue& queue() const { return queue_; }
    // The cap of the queue (EventQueue::kDefaultCap unless set).
    void setQueueCap(size_t cap) { queue_.setCap(cap); }
    bool draining() const { return draining_; }
    // Replaces the post through ApiManager::Instance() (tests); an empty one restores it.
    void setPoster(Poster poster);

private:
    enum class Kind { New, Resend };

    int64_t deviceNowMs() const;
    void post(uint64_t serial, Kind kind);
    void answered(uint64_t serial, Kind kind, bool ok, const std::string& text);
    void drainFromHead();

    EventQueue queue_;
    Poster poster_;
    std::set<uint64_t> inFlight_;
    bool draining_ = false;
    bool drainPosting_ = false;   // inside the drain's poster call: an answer given at once is taken up after it
    bool drainAnswered_ = false;  // the drain's post was acknowledged inside that call
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace mygame::sdk

/*
 * Builds event bodies and addresses, stores each event in a disk queue and posts it, letting the
 * answers drive the resending. An event operation passes its body to LogEvent, which appends to
 * queue_ and calls post; the reply reaches answered, which removes an acknowledged entry and lets
 * drainFromHead take the next. Between these steps an entry is known by its serial, because the
 * queue may change while a post is out. inFlight_ and the drain flags keep the steps from
 * overlapping. The constructor only loads the queue; resending waits for pushMemLog or an
 * acknowledged new event.
 */
#include "sdk/services/LogEventApi.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemInfo.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"
#include "sdk/services/ApiManager.h"

namespace mygame::sdk {
namespace {

// isEventName casts 0 to 7 to the enum, so the events must stay contiguous from 0 and this count
// must grow with them. The name of an event past the count would be unknown to rebase, and its
// queued entries would fail the filter at load.
constexpr int32_t kEventCount = 8;  // MyEventLog::login .. AdsMaxConversionData

// A base address events may go to: a trusted server (https, or http to this device) with no query,
// fragment, blank or control character anywhere (the event path and query are written after it).
bool isAllowedBase(std::string_view url) {
    // A "?" in the base would also defeat rebase, which cuts a queued address at its first "?" and
    // expects the event name just before it.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '?' || c == '#') return false;
    return links::isTrustedServer(url);
}

// Covers all that getbaseParam writes after the "?": the output of encodeQueryValue, digits, and
// the "&" and "=" between members. A new kind of character in the query has to be added here as
// well, or queued entries holding it are refused.
bool isQueryCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '%' || c == '&' || c == '=' || c == '+';
}

bool isEventName(std::string_view name) {
    for (int32_t i = 0; i < kEventCount; ++i)
        if (name == toString(static_cast<MyEventLog>(i))) return true;
    return false;
}

bool postThroughClient(const std::string& url, const std::string& body, int timeoutSeconds,
                       LogEventApi::PostDone done) {
    Myapi::ApiManager* client = Myapi::ApiManager::Instance();
    // False means the callback was dropped uncalled; post relies on that to take back its
    // in-flight mark.
    if (!client) return false;
    client->postRequest(url, body, std::move(done), timeoutSeconds);
    return true;
}

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

}  // namespace

LogEventApi& LogEventApi::Instance() { return engine::Engine::get().subsystem<LogEventApi>(); }

// Without a data path the queue gets an empty path, because joining "log.dat" to an empty one
// would name a file in the working directory.
LogEventApi::LogEventApi(engine::Engine& engine)
    : queue_(engine.persistentDataPath().empty() ? std::filesystem::path{}
                                                  : engine.persistentDataPath() / "log.dat"),
      poster_(postThroughClient) {
    // A stored 0 for the time-out yields 30. The stored value itself is not corrected, so the
    // warning returns each time the log is made until the setting changes.
    const auto positive = [](const char* key, int32_t fallback) {
        const int32_t value = prefs().getInt(key, fallback);
        if (value >= 1) return value;
        engine::Log::warning(std::string("mysdk: ") + key + "=" + std::to_string(value) +
                             " refused: at least 1; " + std::to_string(fallback) + " kept");
        return fallback;
    };
    timeoutPost = positive(kTimeoutSetting, kDefaultTimeoutSeconds);
    // Set before the load below, so the configured cap is already in place when the file is read.
    queue_.setCap(static_cast<size_t>(positive(kQueueCapSetting, static_cast<int32_t>(EventQueue::kDefaultCap))));
    // Only an address that can be posted again is kept: "<...>/<known event>?<URL characters>".
    queue_.load(deviceNowMs(), [](const ObjectLog& entry) { return !rebase("x", entry.url).empty(); });
}

// Poster callbacks hold only a weak reference to alive_, so an answer arriving after this returns
// before touching the destroyed object.
LogEventApi::~LogEventApi() { alive_.reset(); }

// An empty std::function throws when called, so poster_ is never left empty.
void LogEventApi::setPoster(Poster poster) { poster_ = poster ? std::move(poster) : Poster(postThroughClient); }

int64_t LogEventApi::deviceNowMs() const {
    try {
        return GameHelper::CurrentTimeMilisReal();
    } catch (const std::exception&) {
        return SdkUtil::CurrentTimeMilis();  // the device cannot be asked: the SDK's wall clock
    }
}

// ---- Addresses ----

std::string LogEventApi::builtInBase() { return std::string(AppConfig::urlLogEvent) + "api"; }

// Read from the settings at each call, so a changed address applies from the next post, resends
// included. All trailing slashes are cut, since callers add their own: "host/log//" becomes
// "host/log".
std::string LogEventApi::baseUrl() const {
    std::string stored = prefs().getString("mem_url_log", "");
    if (stored.empty()) return builtInBase();
    if (!isAllowedBase(stored)) {
        engine::Log::warning("mysdk: mem_url_log refused: only https, or http to this device, is used; "
                             "events go to the built-in address");
        return builtInBase();
    }
    while (!stored.empty() && stored.back() == '/') stored.pop_back();
    return stored;
}

std::string LogEventApi::encodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The byte must be unsigned: a negative char would make the shift below index outside kHex.
    // For 0xC3 the halves are 12 and 3, giving "%C3"; a blank gives "%20".
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0F]);
    }
    return out;
}

std::string LogEventApi::getbaseParam(MyEventLog eventlog) const {
    std::string deviceId;
    std::string country;
    if (GameHelper* helper = GameHelper::Instance()) {
        // An advertising id of one or two characters counts as absent, so "ab" falls back to
        // deviceid.
        deviceId = helper->AdsIdentify.size() > 2 ? helper->AdsIdentify : helper->deviceid;
        country = helper->countryCode;
    } else {
        // Without a helper the country stays empty, and the address still carries "&country=" with
        // no value.
        deviceId = engine::SystemInfo::deviceUniqueIdentifier();
    }
    std::string url = baseUrl();
    url += "/" + toString(eventlog) + "?";
    url += "gameid=" + std::to_string(AppConfig::gameID);
    url += "&deviceid=" + encodeQueryValue(deviceId);
    url += "&version=" + std::to_string(AppConfig::verapp);
    url += "&platform=" + encodeQueryValue(platform);
    url += "&country=" + encodeQueryValue(country);
    // Whole seconds, the rest cut off: 5999 ms gives 5. The time is fixed when the event is made,
    // and rebase keeps the query, so a resent event still reports its original time.
    url += "&createTime=" + std::to_string(deviceNowMs() / 1000);
    return url;
}

// Only the last path segment and the query survive: base "new/api" with "old/v1/<event>?gameid=7"
// gives "new/api/<event>?gameid=7". The old host is dropped, so a queue file cannot choose where
// events go. The constructor also uses this as a filter with the dummy base "x", where only an
// empty result matters.
std::string LogEventApi::rebase(std::string_view base, std::string_view queuedUrl) {
    const size_t query = queuedUrl.find('?');
    if (query == std::string_view::npos) return {};
    const std::string_view path = queuedUrl.substr(0, query);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view event = path.substr(slash + 1);
    if (!isEventName(event)) return {};
    const std::string_view rest = queuedUrl.substr(query + 1);
    // The query is checked but not encoded again, since a second pass would turn "%20" into
    // "%2520". A second "?" is refused here too.
    for (char c : rest)
        if (!isQueryCharacter(c)) return {};
    std::string url(base);
    url += "/";
    url += event;
    url += "?";
    url += rest;
    return url;
}

bool LogEventApi::isAcknowledged(std::string_view answer) {
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(answer);
    if (!root.isDictionary()) return false;
    const std::optional<MyJson::JsonValue> status = root.find("status");
    // The type counts as well as the value: {"status":1} acknowledges, while {"status":"1"} and
    // {"status":true} leave the event queued.
    return status && status->isNumber() && status->asNumber() == 1.0;
}

// ---- Bodies ----

std::string LogEventApi::loginBody(std::string_view country) {
    engine::JsonWriter body;
    body.beginObject().member("country", country).endObject();
    return std::move(body).text();
}

// The duration goes out as text, so 95 becomes "95", whereas level is a number; sessionBody writes
// its duration as a number. Making them alike would change what the backend receives.
std::string LogEventApi::levelBody(int32_t lv, std::string_view gameMode, TypeDif typeDif,
                                   LevelPassStatus passLevelStatus, int32_t dua, std::string_view where) {
    engine::JsonWriter body;
    body.beginObject()
        .member("level", lv)
        .member("mode", gameMode)
        .member("levelDifficulty", toString(typeDif))
        .member("duration", std::to_string(dua))
        .member("passLevelStatus", toString(passLevelStatus))
        .member("where", where)
        .endObject();
    return std::move(body).text();
}

// The purchaseToken member holds that fixed word, as no token is passed in.
std::string LogEventApi::inAppBody(int32_t level, std::string_view productId, std::string_view transactionId,
                                   std::string_view currencyCode, float price, std::string_view where) {
    engine::JsonWriter body;
    body.beginObject()
        .member("level", level)
        .member("productId", productId)
        .member("transactionId", transactionId)
        .member("purchaseToken", "purchaseToken")
        .member("currencyCode", currencyCode)
        .member("price", price)
        .member("where", where)
        .endObject();
    return std::move(body).text();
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

std::string LogEventApi::sessionBody(int32_t lv, std::string_view mode, int64_t startTime, int64_t endTime,
                                     int32_t duration) {
    engine::JsonWriter body;
    body.beginObject()
        .member("level", lv)
        .member("mode", mode)
        .member("startTime", startTime)
        .member("endTime", endTime)
        .member("duration", duration)
        .endObject();
    return std::move(body).text();
}

std::string LogEventApi::adsBody(int32_t level, AdsTypeLog typeLog, std::string_view where, int32_t count) {
    engine::JsonWriter body;
    body.beginObject()
        .member("level", level)
        .member("typeAd", toString(typeLog))
        .member("where", where)
        .member("count", count)
        .endObject();
    return std::move(body).text();
}

// ---- Event operations ----

void LogEventApi::logLogin() {
    // The country goes out twice, here in the body and again in the query that getbaseParam
    // builds.
    const GameHelper* helper = GameHelper::Instance();
    const std::string body = loginBody(helper ? std::string_view(helper->countryCode) : std::string_view{});
    SdkUtil::logd("logLogin:=" + body);
    LogEvent(MyEventLog::login, body, false);
}

void LogEventApi::logLevel(int32_t lv, std::string_view gameMode, TypeDif typeDif, LevelPassStatus passLevelStatus,
                           int32_t dua, std::string_view where) {
    const std::string body = levelBody(lv, gameMode, typeDif, passLevelStatus, dua, where);
    SdkUtil::logd("loglevel:=" + body);
    LogEvent(MyEventLog::logLevel, body, false);
}

void LogEventApi::logInApp(std::string_view productId, std::string_view transactionId,
                           std::string_view /*purchaseToken: never sent*/, std::string_view currencyCode, float price,
                           std::string_view where) {
    // The caller gives no level, so the current common level is read at the moment of logging;
    // LogAds does the same.
    const std::string body = inAppBody(GameRes::LevelCommon(), productId, transactionId, currencyCode, price, where);
    SdkUtil::logd("loginapp:=" + body);
    LogEvent(MyEventLog::logInApp, body, false);
}

void LogEventApi::logResource(int32_t lv, std::string_view flowtype, std::string_view itemtype, int32_t itemid,
                              std::string_view currency, int32_t amount, int32_t vaB, int32_t vaA,
                              std::string_view des) {
    const std::string body = resourceBody(lv, flowtype, itemtype, itemid, currency, amount, vaB, vaA, des);
    SdkUtil::logd("logresource:=" + body);
    LogEvent(MyEventLog::logResource, body, false);
}

void LogEventApi::logSessionMode(int32_t lv, std::string_view mode, int64_t startTime, int64_t endTime,
                                 int32_t duration) {
    const std::string body = sessionBody(lv, mode, startTime, endTime, duration);
    SdkUtil::logd("logsession:=" + body);
    LogEvent(MyEventLog::logSessionMode, body, false);
}

void LogEventApi::LogAds(AdsTypeLog typeLog, std::string_view where) {
    // One counter serves all ad types: a first ad of one type sends 1, and a following ad of
    // another type sends 2.
    const int32_t count = prefs().getInt("gameResCountAds", 1);
    prefs().setInt("gameResCountAds", count + 1);
    const std::string body = adsBody(GameRes::LevelCommon(), typeLog, where, count);
    SdkUtil::logd("logads:=" + body);
    LogEvent(MyEventLog::logAd, body, false);
}

// ---- Sending and the queue ----

void LogEventApi::LogEvent(MyEventLog eventLog, std::string_view jsonData, bool /*isFoceLog*/) {
    std::string url = getbaseParam(eventLog);
    if (prefs().getInt("mem_flag_log", 1) != 1) return;
    // Queued before its first post: a process killed while the post is in flight still has it.
    const uint64_t serial = queue_.append(deviceNowMs(), std::move(url), std::string(jsonData));
    post(serial, Kind::New);
}

void LogEventApi::pushMemLog() {
    // A new event acknowledged during a drain also calls this, so finding one running is normal.
    // The running drain reads the head afresh after each success and so reaches later entries by
    // itself.
    if (draining_) {
        SdkUtil::logd("pushMemLog: a drain is running");
        return;
    }
    drainFromHead();
}

void LogEventApi::drainFromHead() {
    // The loop serves posters that answer inside the call: three queued entries then take three
    // passes, and the fourth finds no head. Going on from answered instead would nest one call
    // deeper per entry. With a later answer the loop is left after one post and answered calls
    // back in.
    while (true) {
        ObjectLog* head = queue_.head();
        if (!head || inFlight_.count(head->serial) > 0) {
            // Nothing to post now (a head in flight is its own first post, whose acknowledgement drains on).
            draining_ = false;
            // With no next head there is no tryCount rewrite to bring the file up to date, so a
            // stale file is written here.
            if (queue_.stale()) (void)queue_.rewrite();
            return;
        }
        SdkUtil::logd("pushMemLog");
        // Counted and saved before the post, so an attempt cut short by a kill is still recorded.
        head->tryCount += 1;
        if (!queue_.rewrite()) {
            // Posting on would let an acknowledged entry come back at the next start.
            engine::Log::warning("mysdk: pushMemLog stopped: log.dat cannot be written");
            draining_ = false;
            return;
        }
        // All three flags are set before post because the answer may arrive inside it, and
        // answered reads drainPosting_ to choose between reporting back to this loop and
        // continuing the drain itself.
        draining_ = true;
        drainAnswered_ = false;
        drainPosting_ = true;
        post(head->serial, Kind::Resend);
        drainPosting_ = false;
        if (!drainAnswered_) return;  // the answer comes later, or the drain has ended
    }
}

void LogEventApi::post(uint64_t serial, Kind kind) {
    const ObjectLog* entry = queue_.find(serial);
    if (!entry) return;
    // A new event goes to the address just built for it; a resend is moved to the current base,
    // which may have changed since it was queued.
    const std::string url = kind == Kind::New ? entry->url : rebase(baseUrl(), entry->url);
    // Marked before the poster runs, since answered ignores a serial that is not marked and the
    // answer may come during the call.
    inFlight_.insert(serial);
    std::weak_ptr<int> alive = alive_;
    // timeoutPost is public and may be changed after the constructor's check, so a value below 1
    // is raised to 1 here.
    const bool sent = poster_(url, entry->jsonData, timeoutPost < 1 ? 1 : timeoutPost,
                              [this, alive, serial, kind](bool ok, const std::string& text) {
                                  if (alive.expired()) return;
                                  answered(serial, kind, ok, text);
                              });
    if (sent) return;
    // No answer will come, so the mark must go; left in place, it would make drainFromHead take
    // this entry for one in flight and stop at it.
    inFlight_.erase(serial);
    SdkUtil::logd(kind == Kind::New ? "LogEvent new err: no backend client, queued"
                                    : "LogEvent try err: no backend client");
    if (kind == Kind::Resend) draining_ = false;
}

void LogEventApi::answered(uint64_t serial, Kind kind, bool ok, const std::string& text) {
    // Erasing the mark doubles as the test, so a callback run twice for one post removes the entry
    // and advances the drain only once.
    if (inFlight_.erase(serial) == 0) return;  // answered already
    const bool acknowledged = ok && isAcknowledged(text);
    if (kind == Kind::New) {
        if (!acknowledged) {
            SdkUtil::logd("LogEvent new err");
            // draining_ is left alone, because a drain running meanwhile does not depend on this
            // post.
            return;  // it stays queued
        }
        SdkUtil::logd("LogEvent new ok");
        (void)queue_.remove(serial);
        pushMemLog();
        // When a drain was already running, pushMemLog returned without writing, so the removal
        // above may not have reached the file yet.
        if (queue_.stale()) (void)queue_.rewrite();
        return;
    }
    if (!acknowledged) {
        SdkUtil::logd("LogEvent try err");
        // The entry stays at the head with its raised tryCount, and the next drain begins with it
        // again.
        draining_ = false;
        return;
    }
    SdkUtil::logd("LogEvent try ok");
    (void)queue_.remove(serial);
    if (drainPosting_) {
        drainAnswered_ = true;  // drainFromHead goes on once the poster returns
        return;
    }
    // The answer came after the poster returned, so the loop has been left and is entered again
    // here; draining_ stayed true in between, which kept other drains out.
    drainFromHead();
}

}  // namespace mygame::sdk

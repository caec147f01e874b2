/*
 * Sends GET, POST and PUT requests, answers them through callbacks, keeps answers in cache files
 * and reads the time from a server's date header. The public calls prepare body and headers and go
 * through request, or straight to send for byte answers and the time. A started request sits in
 * pending_ under its id until answer removes it and runs its callback, or onDestroy cancels it.
 * awake must first make the object the shared instance, or calls are refused. The shared state has
 * no lock here, so calls and completions must not overlap on different threads.
 */
#include "sdk/services/ApiManager.h"

#include <array>
#include <cctype>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/WebRequests.h"
#include "platform/engine/WebResponse.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/SdkUtil.h"

namespace Myapi {
namespace {

namespace fs = std::filesystem;
using mygame::sdk::SdkUtil;

// Set by the first awake and cleared when that same object is destroyed; it is not an owner.
ApiManager* gInstance = nullptr;

constexpr const char* kCancelled = "cancelled";
constexpr const char* kNoClient = "no backend client";

// Answers in a later pass through the SDK's callback queue when it exists, else at once.
void answerLater(std::function<void()> answer) {
    if (mygame::sdk::AdsProcessCB::Exists()) {
        mygame::sdk::AdsProcessCB::Instance().Enqueue(std::move(answer));
        return;
    }
    answer();
}

// Runs a caller's callback; one that throws is logged and the client goes on.
template <typename F>
void safeRun(const char* operation, const F& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mysdk: ApiManager ") + operation + " callback failed: " + e.what());
    } catch (...) {
        // Catches what does not derive from std::exception, so that one callback cannot stop the
        // loop in onDestroy.
        engine::Log::error(std::string("mysdk: ApiManager ") + operation + " callback failed");
    }
}

void refuseText(const char* operation, const std::string& url, const char* why, ApiManager::TextResult result) {
    SdkUtil::logd(std::string("ApiManager ") + operation + " " + ApiManager::shownAddress(url) + " failed: " +
                  why);
    if (!result) return;
    // The lambda keeps only the pointer, and the answer may run later, so why must point to text
    // that outlives the call, such as the constants above.
    answerLater([result = std::move(result), why] { result(false, why); });
}

std::vector<engine::WebHeader> jsonHeaders(const std::string& accessToken) {
    std::vector<engine::WebHeader> headers{{"Content-Type", "application/json"}};
    // With an empty token the header is left out altogether rather than sent as a bare "Bearer ".
    if (!accessToken.empty()) headers.push_back({"Authorization", "Bearer " + accessToken});
    return headers;
}

bool isSuccess(const engine::WebResponse& response) {
    // 200 and 204 pass; 304 and 404 do not, even when the transfer itself went well.
    return response.ok() && response.status >= 200 && response.status < 300;
}

std::string failureText(const engine::WebResponse& response) {
    // A transfer error says more than the status, so it comes first; a plain 404 answer becomes
    // "HTTP 404".
    if (!response.error.empty()) return response.error;
    return "HTTP " + std::to_string(response.status);
}

fs::path cacheFile(const std::string& url) {
    // The name comes from the address alone: method, body and token play no part, so requests to
    // one address share one cache entry. Reading and saving must both use this function to meet at
    // the same file.
    return fs::path(mygame::sdk::DownLoadUtil::pathCache()) / mygame::sdk::ImageLoader::url2nameData(url, 0);
}

bool reachable() { return engine::Network::reachability() != engine::NetworkReachability::NotReachable; }

// Multipart values go inside a quoted header parameter: a quote, a backslash or a line break could end it
// or add a header, so they are percent-encoded.
std::string quotedParameter(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        // The percent sign is encoded too, so a name that already contains "%22" becomes "%2522"
        // and stays distinct from an encoded quote, which becomes "%22".
        if (c == '"' || c == '\\' || c == '\r' || c == '\n' || c == '\0' || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string ApiManager::shownAddress(const std::string& url) {
    const size_t query = url.find('?');
    // Query values may be private, so logs show only that there was a query: "/time?id=7" becomes
    // "/time?...".
    return query == std::string::npos ? url : url.substr(0, query) + "?...";
}

ApiManager* ApiManager::Instance() { return gInstance; }

void ApiManager::awake() {
    // The first object stays the shared one. A later one returns here, is never live while the
    // first exists, and has its requests refused with kNoClient.
    if (gInstance) return;
    gInstance = this;
    listApi.clear();
}

void ApiManager::onDestroy() {
    // The check keeps the destruction of a second object from removing the first one.
    if (gInstance == this) gInstance = nullptr;
    ended_ = true;
    // Every request still pending is answered once; the map is emptied first so that a callback that
    // sends again reaches an ended client (refused) and not this list.
    std::map<uint64_t, Pending> pending = std::move(pending_);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    pending_.clear();
    for (auto& entry : pending) {
        Pending& p = entry.second;
        p.handle.cancel();
        safeRun("cancel", [&] { p.finish(false, kCancelled, nullptr); });
    }
}

// Both parts are needed: ended_ covers an object already destroyed, the comparison one that never
// became the shared instance. Callers use ended_ again to choose the reason they report.
bool ApiManager::live() const { return !ended_ && gInstance == this; }

// ---- form encoding, date header, addresses ----

std::string ApiManager::encodeForm(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // A space becomes "+", while a real "+" is in kReserved and becomes "%2b", so the two stay
        // apart. "=" and "&" are encoded as well, which means the text is treated as one value:
        // "a=b c" gives "a%3db+c".
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || kReserved.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (the usual civil-days algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last and
    // lets one formula give the day of the year. For 1970-01-01 the year becomes 1969, era 4, yoe
    // 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Does no bounds check: the caller must make sure that at + n lies within s. On false, value may
// hold the digits read so far.
bool digits(std::string_view s, size_t at, size_t n, int& value) {
    value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

int64_t ApiManager::parseDateHeader(const std::string& value) {
    static constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Tue, 15 Nov 1994 08:12:31 GMT": 29 characters exactly.
    const std::string_view s = value;
    // The exact length keeps every fixed index and substr below within range, so it must be tested
    // first.
    if (s.size() != 29) return -1;
    if (s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' || s[22] != ':' ||
        s.substr(25) != " GMT")
        return -1;
    int dayName = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (s.substr(0, 3) == kDays[size_t(i)]) dayName = i;
    for (int i = 0; i < 12; ++i)
        if (s.substr(8, 3) == kMonths[size_t(i)]) month = i + 1;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (dayName < 0 || month < 0 || !digits(s, 5, 2, day) || !digits(s, 12, 4, year) || !digits(s, 17, 2, hour) ||
        !digits(s, 20, 2, minute) || !digits(s, 23, 2, second))
        return -1;
    static constexpr std::array<int, 12> kMonthDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table lists 29 days for February and is lowered here in common years: 2000 keeps 29
    // because it divides by 400, 1900 gets 28.
    const int monthDays = month == 2 && !leap ? 28 : kMonthDays[size_t(month - 1)];
    if (year < 1 || day < 1 || day > monthDays || hour > 23 || minute > 59 || second > 59) return -1;
    const int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    // 1970-01-01 was a Thursday.
    const int64_t weekday = ((days % 7) + 7 + 4) % 7;
    if (weekday != dayName) return -1;
    // days is 64-bit, so the products are too; milliseconds since 1970 do not fit in 32 bits. The
    // example date gives 784887151000.
    return ((days * 24 + hour) * 60 + minute) * 60000 + int64_t(second) * 1000;
}

// ---- cache ----

std::string ApiManager::getCache(const std::string& url) {
    try {
        const fs::path file = cacheFile(url);
        // A file that does not exist is an ordinary miss and is not logged. Callers see the same
        // empty text for a miss and for a failed read.
        if (!engine::Files::exists(file)) return {};
        auto text = engine::Files::readText(file);
        if (!text.ok()) {
            engine::Log::error("mysdk: ApiManager-getCache err=" + text.error());
            return {};
        }
        return std::move(text).value();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mysdk: ApiManager-getCache err=") + e.what());
        return {};
    }
}

std::vector<uint8_t> ApiManager::getCacheData(const std::string& url) {
    const std::string text = getCache(url);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void ApiManager::saveCache(const std::string& url, const std::string& data) {
    // Matches the test on reading, where a cached text counts only above 5 characters: a 5-byte
    // answer is not stored, a 6-byte one is.
    if (url.size() <= 5 || data.size() <= 5) return;
    try {
        if (!mygame::sdk::DownLoadUtil::checkDirecCache()) {
            engine::Log::error("mysdk: ApiManager-saveCache err=the cache folder cannot be made");
            return;
        }
        // Through a temporary file and a rename: a cut write leaves the older answer, never half of one.
        auto status = engine::Files::writeText(cacheFile(url), data);
        if (!status.ok()) engine::Log::error("mysdk: ApiManager-saveCache err=" + status.error());
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mysdk: ApiManager-saveCache err=") + e.what());
    }
}

void ApiManager::saveCache(const std::string& url, const std::vector<uint8_t>& data) {
    saveCache(url, std::string(data.begin(), data.end()));
}

// ---- the request routine ----

void ApiManager::answer(uint64_t id, bool ok, std::string payload, const engine::WebResponse* response) {
    auto it = pending_.find(id);
    // No entry means the id was answered or cancelled before, so a late completion is dropped.
    if (it == pending_.end()) return;
    // Taken out before it runs: the callback may send, or end the client, and is never answered twice.
    Pending p = std::move(it->second);
    pending_.erase(it);
    safeRun("result", [&] { p.finish(ok, std::move(payload), response); });
}

engine::Routine ApiManager::answerCached(uint64_t id) {
    co_await engine::waitSecondsRealtime(kCacheAnswerDelaySeconds);
    auto it = pending_.find(id);
    if (it == pending_.end()) co_return;  // already answered by an earlier wait
    std::string cached = std::move(it->second.cached);
    answer(id, true, std::move(cached), nullptr);
}

void ApiManager::answerFromCache(std::string cached, Finish finish) {
    const uint64_t id = nextId_++;
    // Registered like a network request, so onDestroy can cancel it and answer finishes it the
    // same way; fromCache lets onEnable find it again.
    Pending& p = pending_[id];
    p.finish = std::move(finish);
    p.fromCache = true;
    p.cached = std::move(cached);
    startRoutine(answerCached(id));
}

void ApiManager::onEnable() {
    if (!live()) return;
    // The ids are collected first because a wait ends by erasing from pending_, which must not
    // happen while the map is walked. If two waits run for one id, the first answers and the
    // second finds nothing.
    std::vector<uint64_t> waiting;
    for (const auto& [id, p] : pending_)
        if (p.fromCache) waiting.push_back(id);
    for (uint64_t id : waiting) startRoutine(answerCached(id));
}

void ApiManager::send(const char* operation, engine::WebMethod method, const std::string& url, std::string body,
                      std::vector<engine::WebHeader> headers, int timeout, Finish finish) {
    engine::WebRequest request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    request.headers = std::move(headers);
    // Not followed: a redirect could carry the bearer token off https. A 3xx answer is a failure.
    request.maxRedirects = 0;
    // Zero or a negative value keeps the request's own default time limit.
    if (timeout > 0) request.timeoutSeconds = timeout;
    // The completion carries the id, not a reference to the entry, so it can tell by lookup
    // whether the request is still waiting.
    const uint64_t id = nextId_++;
    Pending& p = pending_[id];
    p.finish = std::move(finish);
    std::string what = operation;
    p.handle = engine::WebRequests::get().send(std::move(request), [this, id, what, url](const engine::WebResponse& r) {
        if (isSuccess(r)) {
            answer(id, true, r.body, &r);
            return;
        }
        SdkUtil::logd("ApiManager " + what + " " + shownAddress(url) + " err=" + failureText(r));
        answer(id, false, failureText(r), &r);
    });
}

void ApiManager::request(const char* operation, engine::WebMethod method, const std::string& url, std::string body,
                         std::vector<engine::WebHeader> headers, int timeout, bool isgetCache, bool isCache,
                         TextResult result) {
    if (!live()) {
        refuseText(operation, url, ended_ ? kCancelled : kNoClient, std::move(result));
        return;
    }
    Finish finish = [result = std::move(result), url, isCache](bool ok, std::string payload, const engine::WebResponse* r) {
        if (result) result(ok, payload);
        // The response pointer is null for a cached answer, so what was just read from the cache
        // is not written back.
        if (ok && isCache && r) saveCache(url, payload);
    };
    // A cached answer replaces the network request. When the device is offline or the object
    // inactive the cache is skipped, and a failure in send is reported as such, with no fall back
    // to the cached text.
    if (isgetCache && reachable() && gameObject().activeInHierarchy()) {
        std::string cached = getCache(url);
        if (cached.size() > 5) return answerFromCache(std::move(cached), std::move(finish));
    }
    send(operation, method, url, std::move(body), std::move(headers), timeout, std::move(finish));
}

void ApiManager::getRequest(const std::string& urlget, TextResult result, int timeout, bool isgetCache, bool isCache,
                            const std::string& accessToken) {
    request("getRequest", engine::WebMethod::Get, urlget, {}, jsonHeaders(accessToken), timeout, isgetCache, isCache,
            std::move(result));
}

void ApiManager::getRequestData(const std::string& urlget, DataResult result, int timeout, bool isgetCache,
                                bool isCache, const std::string& accessToken) {
    if (!live()) {
        SdkUtil::logd("ApiManager getRequestData " + shownAddress(urlget) + " failed: " +
                      (ended_ ? kCancelled : kNoClient));
        if (result) answerLater([result = std::move(result)] { result(false, nullptr); });
        return;
    }
    Finish finish = [result = std::move(result), urlget, isCache](bool ok, std::string payload,
                                                                   const engine::WebResponse* r) {
        // A failure carries no reason here, unlike the text requests, where the payload holds the
        // error.
        if (!ok) {
            if (result) result(false, nullptr);
            return;
        }
        const std::vector<uint8_t> data(payload.begin(), payload.end());
        // data lives only until this lambda returns, so a callback that needs the bytes later must
        // copy them.
        if (result) result(true, &data);
        if (isCache && r) saveCache(urlget, data);
    };
    if (isgetCache && reachable() && gameObject().activeInHierarchy()) {
        std::string cached = getCache(urlget);
        if (cached.size() > 5) return answerFromCache(std::move(cached), std::move(finish));
    }
    send("getRequestData", engine::WebMethod::Get, urlget, {}, jsonHeaders(accessToken), timeout, std::move(finish));
}

void ApiManager::postRequest(const std::string& urlpost, TextResult result, int timeout, bool isgetCache, bool isCache,
                             const std::string& accessToken) {
    request("postRequest", engine::WebMethod::Post, urlpost, {}, jsonHeaders(accessToken), timeout, isgetCache,
            isCache, std::move(result));
}

void ApiManager::postRequest(const std::string& urlpost, const std::string& data, TextResult result, int timeout,
                             bool isgetCache, bool isCache, const std::string& accessToken) {
    // Only this overload encodes its data; the byte overloads send theirs unchanged, zero bytes
    // included.
    request("postRequest", engine::WebMethod::Post, urlpost, encodeForm(data), jsonHeaders(accessToken), timeout,
            isgetCache, isCache, std::move(result));
}

void ApiManager::postRequest(const std::string& urlpost, const std::vector<uint8_t>& bytes, TextResult result,
                             int timeout, bool isgetCache, bool isCache, const std::string& accessToken) {
    request("postRequest", engine::WebMethod::Post, urlpost, std::string(bytes.begin(), bytes.end()),
            jsonHeaders(accessToken), timeout, isgetCache, isCache, std::move(result));
}

void ApiManager::postRequest(const std::string& urlpost, const std::map<std::string, std::string>& field,
                             const std::map<std::string, std::string>& dicfiles, TextResult result, int timeout,
                             bool isgetCache, bool isCache, const std::string& accessToken) {
    // Tested here as well as in request, so that a refused call reads no files.
    if (!live()) {
        refuseText("postRequest", urlpost, ended_ ? kCancelled : kNoClient, std::move(result));
        return;
    }
    // The parts, files read whole first: a file that cannot be read ends the request with its reason.
    struct Part {
        std::string name, fileName, content;
        bool isFile = false;
    };
    std::vector<Part> parts;
    for (const auto& [name, value] : field) parts.push_back({name, {}, value, false});
    for (const auto& [name, path] : dicfiles) {
        auto bytes = engine::Files::readText(path);
        if (!bytes.ok()) {
            SdkUtil::logd("ApiManager postRequest " + shownAddress(urlpost) + " err=" + bytes.error());
            // The reason is copied into the lambda because bytes is gone by the time a queued
            // answer runs.
            if (result) answerLater([result = std::move(result), why = bytes.error()] { result(false, why); });
            return;
        }
        // Only the last path component is sent, so "a/b/pic.png" goes out as "pic.png" without the
        // local folders.
        parts.push_back({name, fs::path(path).filename().string(), std::move(bytes).value(), true});
    }
    // A boundary that occurs in no part.
    std::string boundary;
    // Starts from the next request id without using it up and counts on until no content holds the
    // candidate. With nextId_ at 7 and two parts the first try ends in "7x2", the next in "8x2".
    for (uint64_t n = nextId_;; ++n) {
        boundary = "----loopstageFormBoundary" + std::to_string(n) + "x" + std::to_string(parts.size());
        bool clash = false;
        for (const Part& p : parts) clash = clash || p.content.find(boundary) != std::string::npos;
        if (!clash) break;
    }
    std::string body;
    for (const Part& p : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quotedParameter(p.name) + "\"";
        if (p.isFile) body += "; filename=\"" + quotedParameter(p.fileName) + "\"\r\nContent-Type: application/octet-stream";
        // The empty line ends the part's headers, and the line break after the content belongs to
        // the next boundary line. The content goes in unencoded, which is why the boundary had to
        // be searched for in it.
        body += "\r\n\r\n" + p.content + "\r\n";
    }
    // The two extra dashes mark the end of the form; with no parts this line is the whole body.
    body += "--" + boundary + "--\r\n";
    std::vector<engine::WebHeader> headers{{"Content-Type", "multipart/form-data; boundary=" + boundary}};
    if (!accessToken.empty()) headers.push_back({"Authorization", "Bearer " + accessToken});
    request("postRequest", engine::WebMethod::Post, urlpost, std::move(body), std::move(headers), timeout, isgetCache,
            isCache, std::move(result));
}

void ApiManager::putRequest(const std::string& urlpush, const std::vector<uint8_t>& bytes, TextResult result,
                            int timeout, bool isgetCache, bool isCache, const std::string& accessToken) {
    request("putRequest", engine::WebMethod::Put, urlpush, std::string(bytes.begin(), bytes.end()),
            jsonHeaders(accessToken), timeout, isgetCache, isCache, std::move(result));
}

// ---- online time ----

void ApiManager::getTimeOnline(TimeResult result, int timeOut) {
    // Moves result out, so it may run at most once; both uses below return straight after it.
    const auto refuse = [&](const std::string& why) {
        SdkUtil::logd("ApiManager getTimeOnline timeout=" + std::to_string(timeOut) + " failed: " + why);
        if (result) answerLater([result = std::move(result)] { result(false, -1); });
    };
    if (!live()) return refuse(ended_ ? kCancelled : kNoClient);
    if (!mygame::sdk::links::isTrustedServer(urlTimeOnline)) return refuse("time server address refused: " + urlTimeOnline);
    Finish finish = [result = std::move(result)](bool ok, std::string, const engine::WebResponse* r) {
        int64_t ms = -1;
        if (ok && r) {
            // The body is ignored. A successful answer with a missing or malformed date leaves ms
            // at -1 and is reported as a failure, as is a date before 1970, while 0 counts as
            // valid.
            if (const std::string* date = r->header("date")) ms = parseDateHeader(*date);
            if (ms < 0) SdkUtil::logd("ApiManager getTimeOnline err=no valid date header");
        }
        if (result) result(ms >= 0, ms);
    };
    // Goes past request and so past the cache, since a stored answer has no date header to read.
    send("getTimeOnline", engine::WebMethod::Get, urlTimeOnline, {}, {}, timeOut, std::move(finish));
}

void ApiManager::getTimeOnline(int timeout, TimeResult cb) {
    // Uses the shared client if there is one; without it the callback still gets false and -1, so
    // a caller need not check Instance first.
    if (ApiManager* client = Instance()) {
        client->getTimeOnline(std::move(cb), timeout);
        return;
    }
    SdkUtil::logd("ApiManager getTimeOnline timeout=" + std::to_string(timeout) + " failed: no backend client");
    if (!cb) return;
    answerLater([cb = std::move(cb)] { cb(false, -1); });
}

}  // namespace Myapi

#pragma once
// The SDK's small HTTP client: GET, POST (text, raw bytes or a form with files) and PUT requests, each
// answered once through its callback on the main thread, with optional JSON and bearer headers and an
// optional response cache in files, and the online time read from a web server's date header.
//
// A scene component that lives for the process; the first one created is Instance(), later ones stay
// inert and answer every request with (false, "no backend client") in a later frame.
//
// Requests go through the engine's web requests. A request succeeds only with a 2xx answer: redirects
// are not followed (one could leave https with the bearer token), and every other status, a time-out or
// a transport error is a failure carrying the engine's error text. Every request ends: without a time-out
// of its own the engine's default applies. Each callback is answered exactly once; requests still pending
// when the client ends are answered (false, "cancelled"), or (false, null) for bytes. The bearer token is
// never logged. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestHandle.h"

namespace engine {
struct WebResponse;
}

namespace Myapi {

class BaseApi;

class ApiManager : public engine::Component {
public:
    // (ok, text): the response text, or the error text on failure.
    using TextResult = std::function<void(bool ok, const std::string& text)>;
    // (ok, data): the response bytes, or null on failure.
    using DataResult = std::function<void(bool ok, const std::vector<uint8_t>* data)>;
    // (ok, Unix milliseconds), or (false, -1).
    using TimeResult = std::function<void(bool ok, int64_t timeMs)>;

    // The first client whose object was created; null when there is none.
    static ApiManager* Instance();

    void awake() override;
    // Deactivation ends the routines that hold cached answers back; re-activation starts their waits again.
    void onEnable() override;
    void onDestroy() override;

    // Registry searched by SingleTonApi::Instance (created empty when the client starts).
    std::vector<BaseApi*> listApi;

    // Shared parameters: `timeout` in seconds, applied only when above 0; `isgetCache` answers from the
    // file cache; `isCache` stores a successful response there; `accessToken` adds a bearer header when
    // not empty.
    void getRequest(const std::string& urlget, TextResult result, int timeout = -1, bool isgetCache = false,
                    bool isCache = false, const std::string& accessToken = {});
    void getRequestData(const std::string& urlget, DataResult result, int timeout = -1, bool isgetCache = false,
                        bool isCache = false, const std::string& accessToken = {});
    // POST with an empty, form-encoded text body.
    void postRequest(const std::string& urlpost, TextResult result, int timeout = -1, bool isgetCache = false,
                     bool isCache = false, const std::string& accessToken = {});
    // POST with `data` form-encoded.
    void postRequest(const std::string& urlpost, const std::string& data, TextResult result, int timeout = -1,
                     bool isgetCache = false, bool isCache = false, const std::string& accessToken = {});
    // POST with the bytes unchanged.
    void postRequest(const std::string& urlpost, const std::vector<uint8_t>& bytes, TextResult result,
                     int timeout = -1, bool isgetCache = false, bool isCache = false,
                     const std::string& accessToken = {});
    // POST of a form: every `field` (name -> value) as a text field, then every `dicfiles` entry
    // (field name -> file path) as a binary part under the file's name.
    void postRequest(const std::string& urlpost, const std::map<std::string, std::string>& field,
                     const std::map<std::string, std::string>& dicfiles, TextResult result, int timeout = -1,
                     bool isgetCache = false, bool isCache = false, const std::string& accessToken = {});
    // PUT with the bytes unchanged.
    void putRequest(const std::string& urlpush, const std::vector<uint8_t>& bytes, TextResult result,
                    int timeout = -1, bool isgetCache = false, bool isCache = false,
                    const std::string& accessToken = {});

    // Online time from the date header of the configured time server.
    void getTimeOnline(TimeResult result, int timeOut);
    // The same through Instance(); with no client the answer is (false, -1) in a later pass.
    static void getTimeOnline(int timeout, TimeResult cb);

    // The web server whose "date" header gives the online time: https, or http to a loopback address
    // (anything else is refused with a log line and answers (false, -1)).
    static constexpr const char* kDefaultTimeServer = "https://www.cloudflare.com/";
    std::string urlTimeOnline = kDefaultTimeServer;

    // The answer of a cached response comes after this many seconds of real time.
    static constexpr double kCacheAnswerDelaySeconds = 0.2;

    // The form encoding of a text POST body: space as "+", the reserved characters and every byte below
    // 0x20 or above 0x7E as "%" and two lower-case hex digits.
    static std::string encodeForm(const std::string& text);
    // Unix milliseconds of a date header "ddd, dd MMM yyyy HH:mm:ss GMT" (exact, English names, UTC, the
    // day name checked against the date); -1 when it does not match.
    static int64_t parseDateHeader(const std::string& value);
    // An address as the log shows it: without its query, which carries the device's identifiers (and a
    // gift code), as "...?...".
    static std::string shownAddress(const std::string& url);

    // The response cache: the file of `url` in the SDK's cache folder (empty when missing or unreadable,
    // logged), and its write through a temporary file and a rename (nothing for a url or data of 5
    // characters or fewer).
    static std::string getCache(const std::string& url);
    static std::vector<uint8_t> getCacheData(const std::string& url);
    static void saveCache(const std::string& url, const std::string& data);
    static void saveCache(const std::string& url, const std::vector<uint8_t>& data);

    // Requests sent or waiting for their cached answer, not yet answered.
    size_t pendingCount() const { return pending_.size(); }

private:
    // How a request is answered: (ok, text or error, the response when one came).
    using Finish = std::function<void(bool ok, std::string payload, const engine::WebResponse* response)>;
    struct Pending {
        Finish finish;
        engine::WebRequestHandle handle;
        bool fromCache = false;  // answered with `cached` once its wait ends
        std::string cached;
    };

    bool live() const;
    void send(const char* operation, engine::WebMethod method, const std::string& url, std::string body,
              std::vector<engine::WebHeader> headers, int timeout, Finish finish);
    void request(const char* operation, engine::WebMethod method, const std::string& url, std::string body,
                 std::vector<engine::WebHeader> headers, int timeout, bool isgetCache, bool isCache, TextResult result);
    void answer(uint64_t id, bool ok, std::string payload, const engine::WebResponse* response);
    engine::Routine answerCached(uint64_t id);
    void answerFromCache(std::string cached, Finish finish);

    bool ended_ = false;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Pending> pending_;
};

}  // namespace Myapi

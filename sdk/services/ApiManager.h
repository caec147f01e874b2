#pragma once
// The SDK's small HTTP client: GET, POST (text, raw bytes or a form with files) and PUT requests, each
// answered once through its callback on the main thread, with optional JSON and bearer headers and an
// optional response cache in files, and the online time read from a web server's date header.
//
// A scene component; the first one created is Instance(), later ones stay inert.
//
// No transport is wired in this build yet: every request fails. Its callback is answered with
// (false, "no backend client") in a later frame (through AdsProcessCB when one exists, else at once),
// never with a made-up success and never left unanswered. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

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
};

}  // namespace Myapi

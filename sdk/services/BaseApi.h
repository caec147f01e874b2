#pragma once
// The base of the typed backend APIs: each request goes through ApiManager::Instance() and comes back as
// onLoadOk(idRequest, text) or onLoadErr(idRequest, error text). Without a client the request is refused
// with a log line and onLoadErr(idRequest, "no backend client") comes in the next frame. An API object
// destroyed before its answer is not called. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Myapi {

class BaseApi {
public:
    BaseApi() = default;
    virtual ~BaseApi() = default;
    BaseApi(const BaseApi&) = delete;
    BaseApi& operator=(const BaseApi&) = delete;

    virtual void onLoadOk(int64_t idRequest, const std::string& data) = 0;
    virtual void onLoadErr(int64_t idRequest, const std::string& err) = 0;

    void GetRequest(int64_t idRequest, const std::string& url, int timeout = -1, bool isgetCache = false,
                    bool isCache = false, const std::string& accessToken = {});
    // POST with an empty body.
    void PostRequest(int64_t idRequest, const std::string& url, int timeout = -1, bool isgetCache = false,
                     bool isCache = false, const std::string& accessToken = {});
    // POST with `data` form-encoded.
    void PostRequest(int64_t idRequest, const std::string& url, const std::string& data, int timeout = -1,
                     bool isgetCache = false, bool isCache = false, const std::string& accessToken = {});
    void PostRequest(int64_t idRequest, const std::string& url, const std::vector<uint8_t>& bytes, int timeout = -1,
                     bool isgetCache = false, bool isCache = false, const std::string& accessToken = {});
    void PostRequest(int64_t idRequest, const std::string& url, const std::map<std::string, std::string>& field,
                     const std::map<std::string, std::string>& dicfiles, int timeout = -1, bool isgetCache = false,
                     bool isCache = false, const std::string& accessToken = {});
    void PutRequest(int64_t idRequest, const std::string& url, const std::vector<uint8_t>& bytes, int timeout = -1,
                    bool isgetCache = false, bool isCache = false, const std::string& accessToken = {});

    // Runs `action` in the next frame (once; not at all when no engine runs frames any more).
    static void nextFrame(std::function<void()> action);

protected:
    // Lives as long as this object: answers check it before they call in.
    std::weak_ptr<int> aliveToken() const { return alive_; }

private:
    // A callback for ApiManager that reaches this object only while it lives.
    std::function<void(bool, const std::string&)> answerTo(int64_t idRequest);
    // Without a client: the log line, then onLoadErr in the next frame.
    void refuse(const char* operation, int64_t idRequest, const std::string& url);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Myapi

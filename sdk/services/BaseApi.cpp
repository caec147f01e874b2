/*
 * Passes typed requests on to the shared client, each with a callback that turns the client's (ok,
 * text) into onLoadOk or onLoadErr under the caller's idRequest. The client is looked up again for
 * every request, so this class stores no pointer to it. With no client, refuse sends the error
 * through nextFrame, so onLoadErr does not run inside the caller's own request call. Both paths
 * hold only a weak reference to alive_, which expires with the object.
 */
#include "sdk/services/BaseApi.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/ApiManager.h"

namespace Myapi {

void BaseApi::nextFrame(std::function<void()> action) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) {
        // The action is discarded unrun here, so a request refused without an engine gets no
        // onLoadErr either.
        engine::Log::warning("mysdk: BaseApi answer dropped: no engine");
        return;
    }
    // The hook needs its own id to remove itself, but the id exists only once addFrameHook
    // returns. The shared int is captured first and filled in afterwards.
    auto id = std::make_shared<int>(0);
    *id = engine->addFrameHook(engine::FramePhase::PreUpdate, [engine, id, action = std::move(action)] {
        // One call only: the hook removes itself (it keeps its function until it returns).
        engine->removeFrameHook(*id);
        // Exceptions from the action are logged here and do not reach the engine's frame code. The
        // hook is already removed, so a failed action is not tried again.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("mysdk: BaseApi answer failed: ") + e.what());
        } catch (...) {
            engine::Log::error("mysdk: BaseApi answer failed");
        }
    });
}

std::function<void(bool, const std::string&)> BaseApi::answerTo(int64_t idRequest) {
    // The raw this may be used only after the token check. Capturing a shared_ptr instead would
    // keep the token alive and make the check pass for a destroyed object.
    return [alive = std::weak_ptr<int>(alive_), this, idRequest](bool ok, const std::string& text) {
        if (alive.expired()) return;
        if (ok)
            onLoadOk(idRequest, text);
        else
            onLoadErr(idRequest, text);
    };
}

void BaseApi::refuse(const char* operation, int64_t idRequest, const std::string& url) {
    mygame::sdk::SdkUtil::logd(std::string("BaseApi ") + operation + " " + ApiManager::shownAddress(url) +
                               " id=" + std::to_string(idRequest) + " failed: no backend client");
    nextFrame([alive = std::weak_ptr<int>(alive_), this, idRequest] {
        if (!alive.expired()) onLoadErr(idRequest, "no backend client");
    });
}

void BaseApi::GetRequest(int64_t idRequest, const std::string& url, int timeout, bool isgetCache, bool isCache,
                         const std::string& accessToken) {
    ApiManager* client = ApiManager::Instance();
    if (!client) return refuse("GetRequest", idRequest, url);
    client->getRequest(url, answerTo(idRequest), timeout, isgetCache, isCache, accessToken);
}

void BaseApi::PostRequest(int64_t idRequest, const std::string& url, int timeout, bool isgetCache, bool isCache,
                          const std::string& accessToken) {
    ApiManager* client = ApiManager::Instance();
    if (!client) return refuse("PostRequest", idRequest, url);
    // With the callback as second argument, this picks the client's overload that takes no body.
    client->postRequest(url, answerTo(idRequest), timeout, isgetCache, isCache, accessToken);
}

void BaseApi::PostRequest(int64_t idRequest, const std::string& url, const std::string& data, int timeout,
                          bool isgetCache, bool isCache, const std::string& accessToken) {
    ApiManager* client = ApiManager::Instance();
    if (!client) return refuse("PostRequest", idRequest, url);
    client->postRequest(url, data, answerTo(idRequest), timeout, isgetCache, isCache, accessToken);
}

void BaseApi::PostRequest(int64_t idRequest, const std::string& url, const std::vector<uint8_t>& bytes, int timeout,
                          bool isgetCache, bool isCache, const std::string& accessToken) {
    ApiManager* client = ApiManager::Instance();
    if (!client) return refuse("PostRequest", idRequest, url);
    // The vector type selects the overload that sends bytes unchanged; a std::string would be
    // form-encoded.
    client->postRequest(url, bytes, answerTo(idRequest), timeout, isgetCache, isCache, accessToken);
}

void BaseApi::PostRequest(int64_t idRequest, const std::string& url, const std::map<std::string, std::string>& field,
                          const std::map<std::string, std::string>& dicfiles, int timeout, bool isgetCache,
                          bool isCache, const std::string& accessToken) {
    ApiManager* client = ApiManager::Instance();
    if (!client) return refuse("PostRequest", idRequest, url);
    client->postRequest(url, field, dicfiles, answerTo(idRequest), timeout, isgetCache, isCache, accessToken);
}

void BaseApi::PutRequest(int64_t idRequest, const std::string& url, const std::vector<uint8_t>& bytes, int timeout,
                         bool isgetCache, bool isCache, const std::string& accessToken) {
    ApiManager* client = ApiManager::Instance();
    if (!client) return refuse("PutRequest", idRequest, url);
    client->putRequest(url, bytes, answerTo(idRequest), timeout, isgetCache, isCache, accessToken);
}

}  // namespace Myapi

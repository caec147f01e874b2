/*
 * Sends a gift code to the server and hands the outcome to the caller's callback. check()
 * registers the callback under a request id, and Process or OnError later takes it out by that id.
 */
#include "sdk/services/GiftCodeAPI.h"

#include <utility>

#include "sdk/core/SdkUtil.h"
#include "sdk/services/ApiManager.h"

namespace Myapi {

void GiftCodeAPI::check(const std::string& code, Callback cb) {
    const int64_t id = addQueueCallback(mygame::sdk::SdkUtil::CurrentTimeMilis(), std::move(cb));
    if (urlBase.empty()) {
        mygame::sdk::SdkUtil::logd("GiftCodeAPI check id=" + std::to_string(id) + " failed: no gift-code endpoint");
        // Waiting a frame keeps the callback from running inside check() itself. The token is
        // tested before `this` is used, since the object may be gone by then.
        nextFrame([alive = aliveToken(), this, id] {
            if (!alive.expired()) OnError(id, "no gift-code endpoint");
        });
        return;
    }
    PostRequest(id, urlBase + kPathCheck + "code=" + ApiManager::encodeForm(code));
}

void GiftCodeAPI::OnError(int64_t idRequest, const std::string& error) {
    mygame::sdk::SdkUtil::logd("GiftCodeAPI id=" + std::to_string(idRequest) + " err=" + error);
    if (Callback cb = takeCallback(idRequest)) cb(nullptr);
}

void GiftCodeAPI::Process(int64_t idRequest, const GiftCodeOb& data) {
    if (Callback cb = takeCallback(idRequest)) cb(&data);
}

}  // namespace Myapi

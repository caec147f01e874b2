#include "sdk/services/ApiManager.h"

#include <string>
#include <utility>

#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace Myapi {

void ApiManager::getTimeOnline(int timeout, std::function<void(bool ok, int64_t timeMs)> cb) {
    mygame::sdk::SdkUtil::logd("ApiManager getTimeOnline timeout=" + std::to_string(timeout) +
                               " failed: no backend client");
    if (!cb) return;
    auto answer = [cb = std::move(cb)] { cb(false, 0); };
    if (mygame::sdk::AdsProcessCB::Exists()) {
        mygame::sdk::AdsProcessCB::Instance().Enqueue(std::move(answer));
        return;
    }
    answer();
}

}  // namespace Myapi

#include "sdk/services/ApiManager.h"

#include <string>
#include <utility>

#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace Myapi {
namespace {

ApiManager* gInstance = nullptr;

// Answers in a later pass through the SDK's callback queue when it exists, else at once.
void answerLater(std::function<void()> answer) {
    if (mygame::sdk::AdsProcessCB::Exists()) {
        mygame::sdk::AdsProcessCB::Instance().Enqueue(std::move(answer));
        return;
    }
    answer();
}

void refuse(const char* operation, const std::string& url, ApiManager::TextResult result) {
    mygame::sdk::SdkUtil::logd(std::string("ApiManager ") + operation + " " + url + " failed: no backend client");
    if (!result) return;
    answerLater([result = std::move(result)] { result(false, "no backend client"); });
}

}  // namespace

ApiManager* ApiManager::Instance() { return gInstance; }

void ApiManager::awake() {
    if (gInstance) return;
    gInstance = this;
    listApi.clear();
}

void ApiManager::onDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

void ApiManager::getRequest(const std::string& urlget, TextResult result, int, bool, bool, const std::string&) {
    refuse("getRequest", urlget, std::move(result));
}

void ApiManager::getRequestData(const std::string& urlget, DataResult result, int, bool, bool,
                                const std::string&) {
    mygame::sdk::SdkUtil::logd("ApiManager getRequestData " + urlget + " failed: no backend client");
    if (!result) return;
    answerLater([result = std::move(result)] { result(false, nullptr); });
}

void ApiManager::postRequest(const std::string& urlpost, TextResult result, int, bool, bool, const std::string&) {
    refuse("postRequest", urlpost, std::move(result));
}

void ApiManager::postRequest(const std::string& urlpost, const std::string&, TextResult result, int, bool, bool,
                             const std::string&) {
    refuse("postRequest", urlpost, std::move(result));
}

void ApiManager::postRequest(const std::string& urlpost, const std::vector<uint8_t>&, TextResult result, int, bool,
                             bool, const std::string&) {
    refuse("postRequest", urlpost, std::move(result));
}

void ApiManager::postRequest(const std::string& urlpost, const std::map<std::string, std::string>&,
                             const std::map<std::string, std::string>&, TextResult result, int, bool, bool,
                             const std::string&) {
    refuse("postRequest", urlpost, std::move(result));
}

void ApiManager::putRequest(const std::string& urlpush, const std::vector<uint8_t>&, TextResult result, int, bool,
                            bool, const std::string&) {
    refuse("putRequest", urlpush, std::move(result));
}

void ApiManager::getTimeOnline(TimeResult result, int timeOut) {
    mygame::sdk::SdkUtil::logd("ApiManager getTimeOnline timeout=" + std::to_string(timeOut) +
                               " failed: no backend client");
    if (!result) return;
    answerLater([result = std::move(result)] { result(false, -1); });
}

void ApiManager::getTimeOnline(int timeout, TimeResult cb) {
    if (ApiManager* client = Instance()) {
        client->getTimeOnline(std::move(cb), timeout);
        return;
    }
    mygame::sdk::SdkUtil::logd("ApiManager getTimeOnline timeout=" + std::to_string(timeout) +
                               " failed: no backend client");
    if (!cb) return;
    answerLater([cb = std::move(cb)] { cb(false, -1); });
}

}  // namespace Myapi

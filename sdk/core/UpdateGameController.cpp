#include "sdk/core/UpdateGameController.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"

namespace mygame::sdk {

namespace {
constexpr size_t kMinText = 4;
}

bool UpdateGameController::isOpenableLink(const std::string& link) {
    const size_t colon = link.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = link.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "market";
}

void UpdateGameController::setShown(bool shown) {
    gameObject().setActive(shown);
    if (engine::GameObject* parent = gameObject().parent()) parent->setActive(shown);
}

void UpdateGameController::showUpdate(int32_t verup, int32_t status, const std::string& gameid,
                                      const std::string& link, const std::string& title, const std::string& des) {
    if (verup < 2) return;
    if (engine::GameObject* close = btClose.get()) close->setActive(status != 2);
    setShown(true);
    if (engine::Text* text = txtTitle.get(); text && title.size() >= kMinText) text->setText(title);
    if (engine::Text* text = txtDes.get(); text && des.size() >= kMinText) text->setText(des);
    statusUpdate = status;
    gameidUpdate = gameid;
    linkUpdate = link;
}

void UpdateGameController::onClickUpdate() {
    if (statusUpdate == 1) onclickClose();
    if (linkUpdate.size() >= kMinText) {
        if (!isOpenableLink(linkUpdate)) {
            engine::Log::warning("mysdk: update link refused: only http, https and market links open");
            return;
        }
        if (openLink) openLink(linkUpdate);
    } else if (openStore) {
        openStore(gameidUpdate);
    }
}

void UpdateGameController::onclickClose() { setShown(false); }

}  // namespace mygame::sdk

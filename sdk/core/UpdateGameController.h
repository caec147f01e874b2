#pragma once
// The update prompt. It is made hidden and shows only for an update version of 2 or more; a forced
// update (status 2) has no close button. The update button opens the given link, or else the store page
// of the given game. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {
class Text;
}

namespace mygame::sdk {

class UpdateGameController : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/PopupUpdate";

    void showUpdate(int32_t verup, int32_t status, const std::string& gameid, const std::string& link,
                    const std::string& title, const std::string& des);
    // An optional prompt (status 1) closes first; then the link opens when it has 4 characters or more
    // and is an http, https or market link, else the store page of the game id.
    void onClickUpdate();
    void onclickClose();

    engine::Weak<engine::Text> txtTitle;
    engine::Weak<engine::Text> txtDes;
    engine::Weak<engine::GameObject> btClose;
    int32_t statusUpdate = 0;
    std::string gameidUpdate;
    std::string linkUpdate;

    // What the prompt reaches above the SDK's floor, set by the session manager that makes it: opening a
    // link and opening the store page of a game id. Unset, nothing opens.
    std::function<void(const std::string&)> openLink;
    std::function<void(const std::string&)> openStore;

    // Whether `link` is one this prompt may open: http://, https:// or market:// (scheme in any case) with
    // something after it.
    static bool isOpenableLink(const std::string& link);

private:
    void setShown(bool shown);
};

}  // namespace mygame::sdk

/*
 * Fills, shows and hides the update prompt. showUpdate stores the status, game id and link that a
 * later tap on the update button reads back. The opening itself goes through two callbacks, and an
 * unset one makes the tap open nothing.
 */
#include "sdk/core/UpdateGameController.h"

#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/LinkRules.h"

namespace mygame::sdk {

namespace {
// Shorter texts count as not given: a title of 3 bytes leaves the one already displayed.
constexpr size_t kMinText = 4;
}

bool UpdateGameController::isOpenableLink(const std::string& link) { return links::isOpenableLink(link); }

void UpdateGameController::setShown(bool shown) {
    gameObject().setActive(shown);
    if (engine::GameObject* parent = gameObject().parent()) parent->setActive(shown);
}

void UpdateGameController::showUpdate(int32_t verup, int32_t status, const std::string& gameid,
                                      const std::string& link, const std::string& title, const std::string& des) {
    if (verup < 2) return;
    // Set on each showing, so an optional update after a forced one gets its close button back.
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
    // A link that is long enough but refused ends the tap here; the store page is only for a
    // missing link.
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

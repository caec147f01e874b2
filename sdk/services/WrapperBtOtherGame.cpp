/*
 * Chooses a promoted game, looks for its icon in the image cache and puts both on a button.
 * showPromoGame() picks or rotates the game, showWith() reads the icon file, and present() fills
 * the button once the texture callback has run. Each show takes a new token, and a callback
 * holding an older one does nothing. The pick and the time it was taken survive between shows, so
 * enabling the button again does not by itself change the game.
 */
#include "sdk/services/WrapperBtOtherGame.h"

#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/PromoGame.h"

using mygame::sdk::FIRhelper;
using mygame::sdk::ImageLoader;
using mygame::sdk::PromoGameOb;
using mygame::sdk::SdkUtil;

namespace {

// The device's Unix milliseconds; the SDK's wall clock when the device cannot be asked.
int64_t deviceNowMillis() {
    try {
        return mygame::sdk::GameHelper::CurrentTimeMilisReal();
    } catch (const std::exception& e) {
        SdkUtil::logd(std::string("WrapperBtOtherGame device clock unavailable, wall clock used: ") + e.what());
        return SdkUtil::CurrentTimeMilis();
    }
}

// The cache file of the game's icon, or "" when it has none there.
std::string cachedIcon(const PromoGameOb& game) {
    const std::string icon = game.getImg(0);
    if (icon.empty()) return {};
    const std::string name = ImageLoader::url2nameData(icon, 1);
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // cached.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(mygame::sdk::DownLoadUtil::pathCache()) / name, ec)) return {};
    return name;
}

}  // namespace

void WrapperBtOtherGame::start() {
    isfirst = false;
    showPromoGame();
}

void WrapperBtOtherGame::onEnable() {
    // An enable before start() is skipped, which leaves the first show to start().
    if (!isfirst) showPromoGame();
}

void WrapperBtOtherGame::showPromoGame() {
    // Raised before any early return, so even a show that ends at once cancels the icon read of
    // the previous one.
    const uint64_t token = ++token_;
    mygame::sdk::PromoGame* button = gameOther.get();
    if (!button) {
        SdkUtil::logd("WrapperBtOtherGame: no button");
        return;
    }
    // Hidden first, so that no return below leaves the previous game on display.
    button->gameObject().setActive(false);
    FIRhelper* fir = FIRhelper::Instance();
    if (!fir) {
        SdkUtil::logd("WrapperBtOtherGame: no FIRhelper, nothing shown");
        return;
    }

    const int64_t now = deviceNowMillis();
    // Zero means no game has been taken. The time is set only after a successful pick, so a failed
    // one is tried again at the next show.
    if (timeShoPromogame <= 0) {
        picked_ = fir->getGamePromo();
        if (!picked_) return;
        timeShoPromogame = now;
    } else if (now - timeShoPromogame >= kRotateMillis) {
        // A game taken at 1,000,000 ms stays at 1,089,999 and may change at 1,090,000. When there
        // is no next game, the old pick and its time stay, and the next show asks again.
        if (auto next = fir->nextGamePromo()) {
            picked_ = std::move(next);
            timeShoPromogame = now;
        }
    }
    if (!picked_) return;
    showWith(picked_, token, true);
}

// `mayStandIn` is true for the rotation's own pick and false for its substitute, which limits the
// recursion to one further call.
void WrapperBtOtherGame::showWith(std::shared_ptr<PromoGameOb> game, uint64_t token, bool mayStandIn) {
    const std::string name = cachedIcon(*game);
    if (name.empty()) {
        if (mayStandIn) SdkUtil::logd("WrapperBtOtherGame: icon not cached yet for " + game->pkg);
        else present(std::move(game), nullptr);  // the stand-in loads its icon itself
        return;
    }
    ImageLoader* loader = ImageLoader::Instance();
    if (!loader) {
        SdkUtil::logd("WrapperBtOtherGame: no ImageLoader, nothing shown");
        return;
    }
    loader->loadTexttureFromCache(
        name, 100, 100,
        [self = engine::Weak<WrapperBtOtherGame>(this), token, game, mayStandIn](std::shared_ptr<const engine::Texture2D> texture) {
            WrapperBtOtherGame* wrapper = self.get();
            // The component may be gone, or a newer show begun, by the time the texture arrives.
            if (!wrapper || wrapper->destroyPending() || wrapper->token_ != token) return;
            if (texture || !mayStandIn) {
                wrapper->present(game, std::move(texture));
                return;
            }
            FIRhelper* fir = FIRhelper::Instance();
            std::shared_ptr<PromoGameOb> standIn = fir ? fir->getGameHasIcon() : nullptr;
            if (!standIn) {
                // No substitute exists, so the original game is presented without a texture.
                wrapper->present(game, nullptr);
                return;
            }
            wrapper->showWith(std::move(standIn), token, false);
        });
}

void WrapperBtOtherGame::present(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> texture) {
    // Looked up again because the weak reference may have emptied while the icon was loading.
    mygame::sdk::PromoGame* button = gameOther.get();
    if (!button) return;
    // The game on the button is the one the rotation goes on from.
    picked_ = game;
    gameProCurr = game;
    button->intitGame(game);
    button->show(ImageLoader::CreateSprite(std::move(texture)));
}

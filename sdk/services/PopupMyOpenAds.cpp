/*
 * Shows a house ad in a popup, reports showing and hiding to a callback, and opens the advertised
 * game on a tap. initAds only stores the record and callback, so it has to come before the
 * activation that should report them. Activation locks the close button for a while and reports
 * the showing. Both ways of hiding deactivate the object, which leads to the single place where
 * the callback is reported to and dropped.
 */
#include "sdk/services/PopupMyOpenAds.h"

#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"
#include "sdk/facade/GameHelper.h"

namespace {

using mygame::sdk::SdkUtil;

}  // namespace

// A record without a texture leaves imgContent as it is. A callback still held from an earlier
// call is replaced without being called.
void PopupMyOpenAds::initAds(const MyOpenAdsOb& ad, std::function<void(int32_t)> cbShow) {
    myads = ad;
    cbShow_ = std::move(cbShow);
    if (myads->texture) {
        if (engine::Image* image = imgContent.get()) image->setSprite(mygame::sdk::ImageLoader::CreateSprite(myads->texture));
    }
}

void PopupMyOpenAds::onEnable() {
    if (engine::Button* button = btClose.get()) {
        // An object going inactive ends its routines, so hiding early can leave the button locked;
        // the next activation locks it again and starts a full wait.
        button->setInteractable(false);
        startRoutine(unlockClose());
    }
    if (cbShow_) {
        const auto cb = cbShow_;  // the callback may call initAds with another one
        cb(kShown);
    }
}

engine::Routine PopupMyOpenAds::unlockClose() {
    co_await engine::waitSecondsRealtime(kCloseLockSeconds);
    if (engine::Button* button = btClose.get()) button->setInteractable(true);
}

// Destruction may follow a deactivation that has already reported; the callback is empty by then,
// so the second call does nothing.
void PopupMyOpenAds::onDisable() { hidden(); }
void PopupMyOpenAds::onDestroy() { hidden(); }

void PopupMyOpenAds::hidden() {
    if (!cbShow_) return;
    // Dropped before it runs: it hears one 2, and one it stores from inside stays.
    const auto cb = std::exchange(cbShow_, nullptr);
    cb(kHidden);
}

void PopupMyOpenAds::onClickClose() { gameObject().setActive(false); }

void PopupMyOpenAds::onclickAds() {
    gameObject().setActive(false);
    if (!myads || myads->gameId.empty()) {
        SdkUtil::logd("PopupMyOpenAds onclickAds: no game to open");
        return;
    }
    const std::string& game = myads->gameId;
    // The prefix alone picks the check: "com.example.game" is tested as a package id, while a
    // value starting "HTTP" must pass as a web link and is not tried as a package id afterwards.
    const bool asLink = mygame::sdk::text::startsWithNoCase(game, "http");
    if (asLink ? !mygame::sdk::links::isWebLink(game) : !mygame::sdk::links::isPackageId(game)) {
        SdkUtil::logW(std::string("PopupMyOpenAds onclickAds refused: ") +
                      (asLink ? "only http and https links open" : "not a store package id") + ": " + game);
        return;
    }
    mygame::sdk::GameHelper* device = mygame::sdk::GameHelper::Instance();
    if (!device) {
        SdkUtil::logd("PopupMyOpenAds onclickAds: no GameHelper, nothing opened");
        return;
    }
    if (asLink) device->gotoLink(game);
    else device->gotoStore(game);
}

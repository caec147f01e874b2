/*
 * Drives a promoted game's button from placeholder to icon to animation. A game is set first, then
 * shown; the first image makes the widget active, counts an impression and starts the loads of the
 * other frames. Every new game, show or destruction raises a token, and a load that returns with
 * an older token is dropped. The frames are kept here and mirrored into the shared game record,
 * and the animation starts once no place is empty.
 */
#include "sdk/services/PromoGame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/sdks/attribution/Attribution.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

void PromoGame::awake() {
    if (!uiBt.get()) uiBt = gameObject().getComponent<engine::Button>();
}

// An activation before the first image has arrived is not counted, since only the placeholder
// could be on view.
void PromoGame::onEnable() {
    if (isLoadOk) recordImpression();
}

void PromoGame::onDisable() {
    // The engine ends the routines of an object that goes inactive, but not those of a component switched
    // off on an active object: the animation is stopped here either way. A later completed set of frames
    // may start it again.
    stopAnimation();
}

void PromoGame::onDestroy() {
    // Raised before the early return, so loads still under way are made stale even when no image
    // has been shown yet.
    ++token_;
    if (!isLoadOk) return;
    isLoadOk = false;
    // Another widget showing the same record may have put its own frames there since: those stay.
    if (gameOb && gameOb->ListTT == frames_) gameOb->ListTT.clear();
    frames_.clear();
}

std::unique_ptr<engine::Component> PromoGame::clone() const {
    auto copy = std::make_unique<PromoGame>();
    copy->spDefault = spDefault;
    return copy;
}

void PromoGame::intitGame(engine::Button* bt, engine::Image* img, std::shared_ptr<PromoGameOb> g) {
    uiBt = bt;
    uiImg = img;
    intitGame(std::move(g));
}

void PromoGame::intitGame(std::shared_ptr<PromoGameOb> g) {
    stopAnimation();
    ++token_;
    frames_.clear();
    gameOb = std::move(g);
    idxImg = 0;
    isLoadOk = false;
    if (engine::Button* button = uiBt.get()) {
        // Without this, setting a game twice would leave two listeners and one click would open
        // the game twice. The listener holds the widget weakly because the button may outlive it,
        // and reads gameOb at click time.
        button->onClick().removeAllListeners();
        button->onClick().addListener([self = engine::Weak<PromoGame>(this)] {
            if (PromoGame* widget = self.get(); widget && widget->gameOb) widget->onclickOtherGame();
        });
    }
}

void PromoGame::show(engine::SpritePtr sp) {
    engine::Image* image = uiImg.get();
    if (!image || !gameOb || gameOb->getImg(0).empty()) return;
    stopAnimation();
    // Taken before the branch, so a show with a ready sprite also discards the icon load of an
    // earlier show.
    const uint64_t token = ++token_;
    if (sp) {
        showLoaded(std::move(sp));
        return;
    }
    image->setSprite(spDefault);
    ImageLoader::loadImageTexture(gameOb->getImg(0), kIconSize, kIconSize,
                                  [self = engine::Weak<PromoGame>(this), token](std::shared_ptr<const engine::Texture2D> texture) {
                                      PromoGame* widget = self.get();
                                      if (!widget || widget->destroyPending() || widget->token_ != token) return;
                                      if (engine::SpritePtr sprite = ImageLoader::CreateSprite(std::move(texture)))
                                          widget->showLoaded(std::move(sprite));
                                  });
}

void PromoGame::showLoaded(engine::SpritePtr sp) {
    engine::Image* image = uiImg.get();
    if (!image || !gameOb) return;
    // The frames shown before (and with them the textures this widget loaded) are let go here.
    frames_.clear();
    // Must be set before setActive below: onEnable records an impression only when this is true.
    isLoadOk = true;
    image->setSprite(sp);
    frames_.push_back(std::move(sp));
    syncFrames();
    // Activation raises the impression through onEnable; a widget already on view records it here.
    const bool onView = gameObject().activeInHierarchy();
    gameObject().setActive(true);
    if (onView) recordImpression();
    loadNextImgs();
}

void PromoGame::loadNextImgs() {
    isani = false;
    const std::vector<std::string> urls = gameOb->listImgs;
    if (urls.size() < 2) return;
    const uint64_t token = token_;
    // Place 0 is the icon already on view. With three addresses frames_ becomes icon, empty,
    // empty, and each load carries its place, so arrival order does not matter. The empty place is
    // added before its load is asked for.
    for (size_t place = 1; place < urls.size(); ++place) {
        frames_.push_back(nullptr);
        ImageLoader::loadImageTexture(urls[place], kIconSize, kIconSize,
                                      [self = engine::Weak<PromoGame>(this), token, place](std::shared_ptr<const engine::Texture2D> texture) {
                                          PromoGame* widget = self.get();
                                          if (!widget || widget->destroyPending()) return;
                                          widget->onFrame(token, place, ImageLoader::CreateSprite(std::move(texture)));
                                      });
    }
    syncFrames();
}

// With three addresses, if place 2 arrives first, place 1 is still empty and nothing starts; when
// place 1 arrives the set is complete and the animation begins. One unreadable frame therefore
// leaves the icon standing still. A set completed while the widget is inactive does not start it
// either.
void PromoGame::onFrame(uint64_t token, size_t place, engine::SpritePtr sprite) {
    if (token != token_ || !sprite) return;  // a frame that cannot be read keeps its place empty
    if (place < frames_.size()) frames_[place] = std::move(sprite);
    else frames_.push_back(std::move(sprite));
    syncFrames();
    const bool complete = std::all_of(frames_.begin(), frames_.end(), [](const engine::SpritePtr& f) { return bool(f); });
    if (!complete || isani || !gameObject().activeInHierarchy()) return;
    isani = true;
    idxImg = 0;
    animation_ = startRoutine(animate());
}

// Three frames take 4.4 s a round: 0.3 s each, then 3.5 s more on the last. The image and frames
// are looked up again after the waits because either may have changed meanwhile.
engine::Routine PromoGame::animate() {
    while (true) {
        engine::Image* image = uiImg.get();
        if (!image || frames_.empty()) break;
        if (idxImg < 0 || static_cast<size_t>(idxImg) >= frames_.size()) idxImg = 0;
        image->setSprite(frames_[static_cast<size_t>(idxImg)]);
        co_await engine::waitSeconds(kFrameSeconds);
        ++idxImg;
        if (static_cast<size_t>(idxImg) >= frames_.size()) {
            // Only the index goes back here; the last sprite stays on the image during the hold,
            // and the first returns at the top of the loop.
            idxImg = 0;
            co_await engine::waitSeconds(kHoldLastSeconds);
        }
    }
    isani = false;
    animation_ = {};
}

// A routine stopped from outside does not reach the resets at the end of animate, so they are
// repeated here; with isani left true, onFrame would not start another animation.
void PromoGame::stopAnimation() {
    if (animation_.valid()) stopRoutine(animation_);
    animation_ = {};
    isani = false;
}

// Copies the whole list, empty places included. onDestroy compares the record's list with frames_
// to tell whose frames are there, so a change to the frames on view has to be followed by this
// call.
void PromoGame::syncFrames() {
    if (gameOb) gameOb->ListTT = frames_;
}

void PromoGame::recordImpression() {
    if (!gameOb) return;
    auto attribution = vendor::attribution::Attribution::current();
    if (!attribution) {
        SdkUtil::logd("PromoGame impression not recorded, no attribution service: " + gameOb->appid);
        return;
    }
    SdkUtil::logd("PromoGame impression " + gameOb->appid);
    attribution->recordCrossPromoteImpression(gameOb->appid, "cross_promo_campaign",
                                              {{"af_promo_appid", engine::Application::identifier()}});
}

void PromoGame::onclickOtherGame() {
    if (!gameOb) return;
    if (FIRhelper* fir = FIRhelper::Instance()) {
        fir->onClickPromoGame(gameOb);
    } else {
        SdkUtil::logd("PromoGame click: no FIRhelper, nothing opened");
        return;
    }
    // Reached only after the click was handed to FIRhelper; without one the session manager is not
    // told of a click.
    if (SDKManager* manager = SDKManager::Instance()) manager->onClickAd();
}

}  // namespace mygame::sdk

/*
 * Fills a full-screen ad popup and opens its link on a tap. Each setup restarts the close button's
 * delay and numbers its picture load, since both the timer and the download finish later, when
 * another setup may have taken over. The tap uses the link kept by the latest setup and checks it
 * before handing it to the system.
 */
#include "sdk/services/MyOpenAdsStaticCtrl.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/PopupMyOpenAds.h"

using mygame::sdk::ImageLoader;
using mygame::sdk::SdkUtil;

void MyOpenAdsStaticCtrl::initAds(bool close, const std::string& imgurl, const std::string& linkstore) {
    link_ = linkstore;
    if (engine::GameObject* button = btCclose.get()) button->setActive(false);
    if (closeTimer_.valid()) {
        stopRoutine(closeTimer_);
        closeTimer_ = {};
    }
    if (close) closeTimer_ = startRoutine(showCloseLater());

    // Raised before the empty-address return, so a setup without a picture also makes a download
    // still under way from an earlier one stale.
    const uint64_t load = ++picture_;
    if (imgurl.empty()) {
        SdkUtil::logd("MyOpenAdsStaticCtrl initAds: no picture address, the background stays");
        return;
    }
    // The download can finish after the popup is gone, so the callback holds a weak reference and
    // tests it before use.
    engine::Weak<MyOpenAdsStaticCtrl> self(this);
    ImageLoader::loadImageTexture(imgurl, kImageWidth, kImageHeight,
                                  [self, load](std::shared_ptr<const engine::Texture2D> texture) {
                                      MyOpenAdsStaticCtrl* popup = self.get();
                                      if (!popup || !texture || popup->picture_ != load) return;
                                      if (engine::Image* image = popup->imgBg.get())
                                          image->setSprite(ImageLoader::CreateSprite(std::move(texture)));
                                  });
}

engine::Routine MyOpenAdsStaticCtrl::showCloseLater() {
    co_await engine::waitSecondsRealtime(kCloseDelaySeconds);
    // The handle is cleared once the wait is over, so a later initAds does not try to stop a
    // routine that has done its work.
    closeTimer_ = {};
    if (engine::GameObject* button = btCclose.get()) button->setActive(true);
}

void MyOpenAdsStaticCtrl::onClickAds() {
    if (isClose) OnCloseClick();
    if (!mygame::sdk::links::isOpenableLink(link_)) {
        SdkUtil::logW("MyOpenAdsStaticCtrl onClickAds refused: only http, https and market links open: " + link_);
        return;
    }
    mygame::sdk::GameHelper* device = mygame::sdk::GameHelper::Instance();
    if (!device) {
        SdkUtil::logd("MyOpenAdsStaticCtrl onClickAds: no GameHelper, nothing opened");
        return;
    }
    device->gotoLink(link_);
}

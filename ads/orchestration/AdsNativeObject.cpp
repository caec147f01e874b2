/*
 * Fills one ad view with either a network's native ad or a game promo, and sends its clicks to the
 * matching service. getControl prepares a collider for network clicks and finds an optional button
 * for promo clicks; applyClickMode enables the one that fits the ad type, where 0 means network.
 * pushNative2View also registers the view with the ad, and a network click is recorded only while
 * that registered ad is alive. After onDestroy both push methods refuse new content.
 */
#include "ads/orchestration/AdsNativeObject.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "ads/admob/AdsNativeAdmob.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsNativeWrapper.h"
#include "ads/orchestration/NativeAdCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdks/mobileads/MobileAds.h"
#include "platform/sdks/mobileads/NativeAd.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/PromoGameOb.h"

namespace mygame::sdk {

namespace {

// A sprite over the whole of an SDK picture, its pivot at the lower-left corner; null when the ad has
// no such picture (or a malformed one, which Sprite::fromTexture logs).
engine::SpritePtr spriteOf(const vendor::mobileads::Image& picture, const std::string& name) {
    // A missing picture is answered with null, which setSprite takes as "leave the image alone".
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = picture.width;
    texture->height = picture.height;
    texture->rgba = picture.rgba;
    return engine::Sprite::fromTexture(name, std::move(texture), std::nullopt, engine::Vector2{0.0f, 0.0f});
}

engine::SpritePtr spriteOf(const std::shared_ptr<const engine::Texture2D>& texture, const std::string& name) {
    return engine::Sprite::fromTexture(name, texture, std::nullopt, engine::Vector2{0.0f, 0.0f});
}

void setText(const engine::Weak<engine::Text>& target, const std::string& value) {
    if (engine::Text* text = target.get()) text->setText(value);
}

void setSprite(const engine::Weak<engine::Image>& target, engine::SpritePtr sprite) {
    // With no new sprite the image keeps what it shows, so an ad without an icon does not blank
    // the designed or earlier picture.
    if (!sprite) return;
    if (engine::Image* image = target.get()) image->setSprite(std::move(sprite));
}

}  // namespace

void AdsNativeObject::awake() {
    getControl();
    isDestroyOb = false;
}

// Needs the collider and rectangle that getControl looked up in awake; without them sizeCollider
// does nothing.
void AdsNativeObject::start() { sizeCollider(); }

void AdsNativeObject::onDestroy() {
    // The flag makes later pushes refuse the view, so an ad that arrives late is answered with a
    // failure instead of being shown.
    isDestroyOb = true;
    ttIcon.reset();
    ttContent.reset();
    registeredAd_.reset();
    if (NativeAdCollider* collider = collider_.get()) collider->setClickAction(nullptr);
}

void AdsNativeObject::initAd() {
    adType_ = 0;
    isEnableClick = true;
    getControl();
}

void AdsNativeObject::getControl() {
    // getControl runs from awake, initAd and setEnableClick, and this test makes the set-up happen
    // once while the collider lives. Without it each call would add another button listener, and
    // one click would run onclickGamePromo several times.
    if (!collider_) {
        NativeAdCollider* collider = gameObject().getComponent<NativeAdCollider>();
        if (!collider) collider = &gameObject().addComponent<NativeAdCollider>();
        collider_ = engine::Weak<NativeAdCollider>(collider);
        // The collider and the button are separate components, so their actions hold the view
        // weakly and do nothing once it is gone.
        collider->setClickAction([self = engine::Weak<AdsNativeObject>(this)] {
            if (AdsNativeObject* view = self.get()) view->onclickNativeAd();
        });
        rectTransform_ = engine::Weak<engine::RectTransform>(&engine::RectTransform::ensure(gameObject()));
        if (engine::Button* button = gameObject().getComponent<engine::Button>()) {
            button_ = engine::Weak<engine::Button>(button);
            button->onClick().addListener([self = engine::Weak<AdsNativeObject>(this)] {
                if (AdsNativeObject* view = self.get()) view->onclickGamePromo();
            });
        }
    }
    // Kept outside the set-up above so that the search is repeated on each call until a parent
    // with a wrapper is found.
    if (!parentAd) {
        if (engine::GameObject* parent = gameObject().parent())
            if (AdsNativeWrapper* slot = parent->getComponent<AdsNativeWrapper>()) parentAd = slot;
    }
}

void AdsNativeObject::sizeCollider() {
    NativeAdCollider* collider = collider_.get();
    engine::RectTransform* own = rectTransform_.get();
    if (!collider || !own) return;
    // The view's own rectangle: the anchors' span of the parent plus the size delta (a view anchored at a
    // point is its size delta; one stretched over its parent with a negative delta is that much smaller).
    const engine::Rect r = own->rect();
    // A stretched view can have a negative extent: a parent 100 wide with a size delta of -120
    // gives -20, and the collider gets 20.
    collider->setSize({std::fabs(r.width), std::fabs(r.height), 0.1f});
}

void AdsNativeObject::setEnableClick(bool isEnable) {
    // May be called before awake, so the controls are fetched first; otherwise applyClickMode
    // would find nothing to switch.
    getControl();
    isEnableClick = isEnable;
    SdkUtil::logd("ads native " + placement_ + " ntobject setEnableClick type=" + std::to_string(adType_) +
                  "-click=" + (isEnableClick ? "True" : "False"));
    applyClickMode();
}

void AdsNativeObject::switchAdType(int32_t type) {
    if (type == adType_) return;
    adType_ = type;
    SdkUtil::logd("ads native " + placement_ + " ntobject switchAdType=" + std::to_string(adType_) +
                  "-click=" + (isEnableClick ? "True" : "False"));
    applyClickMode();
}

void AdsNativeObject::applyClickMode() {
    // At most one of the two takes clicks. With clicks enabled, type 0 turns the collider on and
    // the button off, and other types do the reverse; with clicks disabled both are off.
    const bool network = adType_ == 0;
    if (NativeAdCollider* collider = collider_.get()) collider->setEnabled(network && isEnableClick);
    if (engine::Button* button = button_.get()) button->setEnabled(!network && isEnableClick);
}

bool AdsNativeObject::isActiveIcon() const {
    engine::Image* icon = iconImg.get();
    return icon && icon->gameObject().activeSelf();
}

NativeAdCollider* AdsNativeObject::boxCollider() const { return collider_.get(); }
engine::Button* AdsNativeObject::btntGame() const { return button_.get(); }

void AdsNativeObject::pushNative2View(const std::string& placement, std::shared_ptr<vendor::mobileads::NativeAd> nativeAd,
                                      AdCallBack cb) {
    // The null test stands first because the next one calls into the ad. Each path through this
    // method answers the callback once, and a refusal also hides the view.
    if (!nativeAd || nativeAd->isDestroyed() || isDestroyOb) {
        const char* why = !nativeAd ? "no ad" : isDestroyOb ? "the view is being destroyed" : "the ad has ended";
        SdkUtil::logd("ads native " + placement + " ntobject pushNative2View refused: " + why);
        gameObject().setActive(false);
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    placement_ = placement;
    // The view gives back what it held before it takes the new ad.
    if (AdsHelper* helper = AdsHelper::Instance()) helper->freeNative(this);
    if (adNative) adNative->nativeAd = nativeAd;

    // The SDK stand-in gives no AdChoices logo: adChoicesLogoImg keeps its designed picture.
    setSprite(iconImg, spriteOf(nativeAd->GetIconTexture(), "native icon"));
    const auto& images = nativeAd->GetImageTextures();
    // Only the first of the ad's images is shown; an ad without images leaves the content picture
    // unchanged.
    if (!images.empty()) setSprite(contentImg, spriteOf(images.front(), "native image"));

    setText(headlineTxt, nativeAd->GetHeadlineText());
    setText(bodyTxt, nativeAd->GetBodyText());
    // With the flag off, the call-to-action label keeps its present text whatever the ad supplies.
    if (isReplaceTxtCallAc) setText(callActionTxt, nativeAd->GetCallToActionText());
    setText(advertiserTxt, nativeAd->GetAdvertiserText());
    setText(storeTxt, nativeAd->GetStore());
    setText(priceTxt, nativeAd->GetPrice());
    const double rating = nativeAd->GetStarRating();
    // A rating that is NaN or infinite leaves the rating text and stars as they are. Otherwise 4.5
    // is written as "4.5" and fills 4.5 / 5 = 0.9 of the star image.
    if (std::isfinite(rating)) {
        char formatted[32];
        std::snprintf(formatted, sizeof formatted, "%.1f", rating);
        setText(starRatingTxt, formatted);
        if (engine::Image* stars = starRatingImg.get()) stars->setFillAmount(static_cast<float>(rating / 5.0));
    }

    // A failed registration is only logged: the ad is still shown and reported as loaded, but
    // registeredAd_ is then empty and onclickNativeAd refuses clicks.
    if (!registerWithAd(nativeAd))
        SdkUtil::logd("ads native " + placement + " ntobject register view with the ad failed");

    gameObject().setActive(true);
    report(cb, AD_State::AD_LOAD_OK);
}

bool AdsNativeObject::registerWithAd(const std::shared_ptr<vendor::mobileads::NativeAd>& ad) {
    auto service = vendor::mobileads::MobileAds::current();
    if (!service || ad->isDestroyed()) {
        registeredAd_.reset();
        return false;
    }
    // Registering the ad already held records no second impression. An expired or reset handle
    // locks to null, so the next ad counts as fresh.
    const bool fresh = registeredAd_.lock() != ad;
    // Held weakly, so registration alone does not keep the ad alive.
    registeredAd_ = ad;
    // The SDK counts the ad as seen once the view showing it is registered.
    if (fresh) service->recordImpression(ad);
    return true;
}

void AdsNativeObject::onclickNativeAd() {
    // Locking keeps the ad alive until the click is recorded. The destroyed test is still needed,
    // since an ad object can exist after its ad has ended.
    auto ad = registeredAd_.lock();
    auto service = vendor::mobileads::MobileAds::current();
    if (!ad || ad->isDestroyed() || !service) {
        SdkUtil::logd("ads native " + placement_ + " ntobject click refused: no live ad registered with the view");
        return;
    }
    service->recordClick(ad);
}

void AdsNativeObject::pushPromoToNative(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> icon,
                                        std::shared_ptr<const engine::Texture2D> content) {
    // A promo needs its game and at least one picture; a refused push leaves the view as it was.
    // The ad type is not changed here: switchAdType must be given a non-zero type for the button
    // to take the clicks.
    if (!game || isDestroyOb || (!icon && !content)) return;
    SdkUtil::logd("ads native " + placement_ + " admobmy pushPromoToNative");
    myGamePromo = std::move(game);
    if (icon) {
        ttIcon = std::move(icon);
        // Reads the member because the parameter was moved from on the line above. A picture that
        // is not supplied leaves its earlier one in place.
        setSprite(iconImg, spriteOf(ttIcon, "promo icon"));
    }
    if (content) {
        ttContent = std::move(content);
        setSprite(contentImg, spriteOf(ttContent, "promo content"));
    }
    setText(headlineTxt, myGamePromo->name);
    setText(bodyTxt, myGamePromo->des);
    setText(callActionTxt, "INSTALL");
    gameObject().setActive(true);
}

void AdsNativeObject::onclickGamePromo() {
    if (!myGamePromo) return;
    // Keep the game alive through the click: the service may pick a new one for the slot meanwhile.
    const std::shared_ptr<PromoGameOb> game = myGamePromo;
    // The package id is checked before the game reaches the click service, so a malformed id opens
    // nothing.
    if (!links::isPackageId(game->pkg)) {
        SdkUtil::logd("ads native " + placement_ + " ntobject onclickGamePromo refused: package id not letters, digits, _ and .: " + game->pkg);
        return;
    }
    FIRhelper* fir = FIRhelper::Instance();
    if (!fir) {
        SdkUtil::logd("ads native " + placement_ + " ntobject onclickGamePromo: no remote-configuration service, nothing opened");
        return;
    }
    fir->onclickNativePromo(game);
    // Reached only when the click was handed on; the refusals above do not count as an ad click
    // for the session.
    if (SDKManager* manager = SDKManager::Instance()) manager->onClickAd();
}

}  // namespace mygame::sdk

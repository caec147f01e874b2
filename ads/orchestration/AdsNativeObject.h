#pragma once
// The view of one native-ad slot: a screen region with text and image elements showing either a network
// native ad (handed over by the AdMob adapter's in-scene natives) or one of the maker's own promoted
// games (pushed by the slot). The view is a direct child of its slot's object.
//
// The two contents take clicks differently. A network ad is clicked through the view's click surface
// (NativeAdCollider, covering the view's own rectangle), which reports the click to the mobile ads SDK
// for the ad registered with the view. A promoted game is clicked through the view's optional button,
// which opens the game through the remote-configuration service (its link only when http, https or
// market, its store page only for a package id of letters, digits, "_" and ".").
//
// The ad manager hides the view (deactivates its object) when the placement may not show an ad; the
// adapter binds a cache record (`adNative`) before it hands the view an ad and reads it when the view
// is released. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "sdk/core/AdCallBack.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace vendor::mobileads {
class NativeAd;
}

namespace mygame::sdk {

class AdsNativeAdmob;
class AdsNativeWrapper;
class NativeAdCollider;
class PromoGameOb;

class AdsNativeObject : public engine::Component {
public:
    // ---- Editor fields: the view's elements (any may be missing; headline and body are expected) ----
    engine::Weak<engine::Image> contentImg;        // the ad's first image, or the promo content picture
    engine::Weak<engine::Image> iconImg;           // the ad's icon, or the promo icon
    engine::Weak<engine::Image> adChoicesLogoImg;  // the ad's AdChoices logo
    engine::Weak<engine::Text> headlineTxt;        // headline, or the game's name
    engine::Weak<engine::Text> bodyTxt;            // body, or the game's description
    engine::Weak<engine::Text> callActionTxt;      // call to action, or "INSTALL"
    engine::Weak<engine::Text> advertiserTxt;
    engine::Weak<engine::Text> starRatingTxt;      // the rating with one decimal
    engine::Weak<engine::Image> starRatingImg;     // star bar: fill amount = rating / 5
    engine::Weak<engine::Text> storeTxt;
    engine::Weak<engine::Text> priceTxt;
    bool isReplaceTxtCallAc = true;                // a network ad replaces the designed call-to-action text

    // ---- Run-time state ----
    engine::Weak<AdsNativeWrapper> parentAd;       // the slot: the parent object's, when not given
    bool isEnableClick = true;                     // whether the view's layer may take clicks now
    bool isDestroyOb = false;                      // being destroyed: pushes are refused
    std::shared_ptr<AdsNativeAdmob> adNative;      // the cache record bound to the view, or null
    std::shared_ptr<PromoGameOb> myGamePromo;      // the promoted game on view, for its click
    std::shared_ptr<const engine::Texture2D> ttIcon, ttContent;  // promo textures the view holds

    void awake() override;
    void start() override;       // sizes the click surface to the view's rectangle
    void onDestroy() override;

    // Network-ad mode, clicks allowed; finds the view's parts. The slot calls it when it is created.
    void initAd();
    // Finds the click surface (adding one when the object has none), the rectangle and the button, once,
    // and the slot on the parent object when none was given.
    void getControl();
    // Stores the flag and applies the click mode.
    void setEnableClick(bool isEnable);
    // 0 network ad, 1 promoted game; applies the click mode. The same type again does nothing.
    void switchAdType(int32_t type);
    int32_t adType() const { return adType_; }
    // Whether the icon image's object is active (the slot loads a promo icon only then).
    bool isActiveIcon() const;

    // Shows `nativeAd` and reports AD_LOAD_OK, or AD_LOAD_FAIL (no ad, a destroyed ad, or a view being
    // destroyed: the view is hidden), to cb when given.
    virtual void pushNative2View(const std::string& placement, std::shared_ptr<vendor::mobileads::NativeAd> nativeAd,
                                 AdCallBack cb);
    // Shows a promoted game with the textures given (either may be null; with neither, or no game,
    // nothing changes).
    void pushPromoToNative(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> icon,
                           std::shared_ptr<const engine::Texture2D> content);

    // The button's click: opens the promoted game on view.
    void onclickGamePromo();
    // The click surface's click: reports it to the mobile ads SDK for the registered ad.
    void onclickNativeAd();

    NativeAdCollider* boxCollider() const;
    engine::Button* btntGame() const;
    // The ad registered with the view for its clicks, or null.
    std::shared_ptr<vendor::mobileads::NativeAd> registeredAd() const { return registeredAd_.lock(); }

private:
    void applyClickMode();
    void sizeCollider();
    // Registers the view as the ad's click surface and records its impression; false when the SDK is not
    // there or the ad has ended.
    bool registerWithAd(const std::shared_ptr<vendor::mobileads::NativeAd>& ad);

    int32_t adType_ = 0;
    std::string placement_;  // the placement of the last network ad, for the log lines
    engine::Weak<NativeAdCollider> collider_;
    engine::Weak<engine::RectTransform> rectTransform_;
    engine::Weak<engine::Button> button_;
    std::weak_ptr<vendor::mobileads::NativeAd> registeredAd_;
};

}  // namespace mygame::sdk

/*
 * Builds a screen of mock ads from code and switches its pieces on and off. `create` assembles the
 * object tree while it is inactive, stores weak references to the pieces in the controller and
 * then activates the object. The show methods work through those references and pass over a piece
 * that is gone. A mock ad is visible only when both the panel root and its own object are active,
 * so the show methods switch on both.
 */
#include "ads/orchestration/AdsEditorCtr.h"

#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/LoadingAdsCtr.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::uibuild::image;
using engine::uibuild::label;
using engine::uibuild::node;
using engine::uibuild::stretched;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr int kSortingOrder = 300;  // over the game and the SDK's layers

void setActive(engine::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

AdsEditorCtr& AdsEditorCtr::create(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::create("AdsEditor", &parent);
    // The tree stays inactive until the references below are filled in; the matching activation
    // comes just before the return.
    object.setActive(false);
    RectTransform& canvasRect = RectTransform::ensure(object);
    object.addComponent<engine::Canvas>().setSortingOrder(kSortingOrder);

    RectTransform& root = stretched("Panel", canvasRect);
    RectTransform& full = stretched("FullEditor", root);
    auto& fullCtr = full.gameObject().addComponent<FullEditorCtr>();
    fullCtr.img = &image(full, Color::rgba8(30, 60, 110));
    RectTransform& fullText = node("Text", full, kCentre, kCentre, {0.0f, 100.0f}, {900.0f, 100.0f});
    fullCtr.txt = &label(fullText, "INTERSTITIAL (EDITOR)", 56.0f, Color::white());
    RectTransform& fullButton = node("Close", full, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f}, {110.0f, 110.0f});
    image(fullButton, Color::rgba8(190, 60, 60));
    label(stretched("Label", fullButton), "X", 48.0f, Color::white());
    fullCtr.bt = &fullButton.gameObject().addComponent<engine::Button>();

    RectTransform& gift = stretched("GiftEditor", root);
    image(gift, Color::rgba8(40, 110, 60));
    auto& giftCtr = gift.gameObject().addComponent<GiftEditorCtr>();
    RectTransform& giftText = node("Text", gift, kCentre, kCentre, {0.0f, 100.0f}, {900.0f, 100.0f});
    giftCtr.txt = &label(giftText, "REWARDED (EDITOR)", 56.0f, Color::white());

    // Starting layout only: `showRect` replaces the size, pivot, anchors and position.
    RectTransform& rect = node("RectEditor", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {300.0f, 250.0f});
    image(rect, Color::rgba8(120, 80, 30));
    label(stretched("Label", rect), "RECT (EDITOR)", 28.0f, Color::white());
    for (engine::GameObject* part : {&full.gameObject(), &gift.gameObject(), &rect.gameObject()})
        part->setActive(false);
    root.gameObject().setActive(false);

    // The overlay has its own parent under the canvas, so switching the panel root leaves it
    // alone. Layer and overlay both end up inactive here, and both must be active for it to be
    // seen.
    RectTransform& layer = stretched("LoadingAdsLayer", canvasRect);
    RectTransform& overlay = stretched("LoadingAds", layer);
    image(overlay, Color(0.0f, 0.0f, 0.0f, 0.6f));
    label(stretched("Label", overlay), "LOADING AD...", 56.0f, Color::white());
    auto& loading = overlay.gameObject().addComponent<LoadingAdsCtr>();
    overlay.gameObject().setActive(false);
    layer.gameObject().setActive(false);

    engine::GameObject& events = engine::GameObject::create(kEventSystemName, &object);
    events.addComponent<engine::EventSystem>();
    events.setActive(false);

    auto& ctr = object.addComponent<AdsEditorCtr>();
    ctr.adsEditor = &root.gameObject();
    ctr.fullEditor = &fullCtr;
    ctr.giftEditor = &giftCtr;
    ctr.loadingAdsCtr = &loading;
    ctr.rectEditor = &rect;
    object.setActive(true);
    return ctr;
}

// An event system that is already current wins; the child built by `create` then stays inactive,
// so two do not run side by side.
void AdsEditorCtr::start() {
    if (engine::EventSystem::current()) return;
    setActive(gameObject().findChild(kEventSystemName), true);
}

// Interstitial and rewarded ad exclude each other: showing one hides the other. The rectangle
// keeps whatever state it had.
void AdsEditorCtr::showFullEditor() {
    setActive(adsEditor.get(), true);
    if (FullEditorCtr* full = fullEditor.get()) full->gameObject().setActive(true);
    if (GiftEditorCtr* gift = giftEditor.get()) gift->gameObject().setActive(false);
}

void AdsEditorCtr::loadGiftEditor() { SdkUtil::logd("ads helper RequestRewardBasedVideo editor"); }

void AdsEditorCtr::showGiftEditor() {
    setActive(adsEditor.get(), true);
    if (GiftEditorCtr* gift = giftEditor.get()) gift->gameObject().setActive(true);
    if (FullEditorCtr* full = fullEditor.get()) full->gameObject().setActive(false);
}

// At 320 dpi the rectangle measures 320 x 1.5 x 300 / 160 = 900 by 750 pixels. On a screen 1080
// pixels wide, a `dxCenter` of 0.1 shifts it by 108 pixels from the centre.
void AdsEditorCtr::showRect(AD_BANNER_POS location, float /*width*/, int /*maxH*/, float dxCenter,
                            float dyVertical) {
    RectTransform* rect = rectEditor.get();
    setActive(adsEditor.get(), true);
    if (!rect) return;
    rect->gameObject().setActive(true);
    const float dpi = engine::Screen::dpi();
    rect->setSizeDelta({dpi * 1.5f * 300.0f / 160.0f, dpi * 1.5f * 250.0f / 160.0f});
    // Pivot and anchors share one point, so the offset is measured from the screen edge to the
    // same edge of the rectangle.
    const Vector2 anchor = location == AD_BANNER_POS::TOP ? Vector2{0.5f, 1.0f} : Vector2{0.5f, 0.0f};
    rect->setPivot(anchor);
    rect->setAnchors(anchor, anchor);
    rect->setAnchoredPosition({static_cast<float>(engine::Screen::width()) * dxCenter,
                               static_cast<float>(engine::Screen::height()) * dyVertical});
}

// The panel root stays active, since another mock ad may still be showing under it.
void AdsEditorCtr::hideRect() {
    if (RectTransform* rect = rectEditor.get()) rect->gameObject().setActive(false);
}

}  // namespace mygame::sdk

/*
 * Builds four popups as object trees in code and registers their builders by resource path. Each
 * builder makes a hidden root, puts a panel on it, adds a controller where the popup has one, then
 * fills the panel and wires its buttons. Activation comes last, once the controller's fields are
 * set; the update prompt is handed back still hidden.
 */
#include "sdk/core/SdkPopups.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/PopupNoConnectionCtr.h"
#include "sdk/core/PopupRateCtl.h"
#include "sdk/core/UpdateGameController.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::uibuild::image;
using engine::uibuild::label;
using engine::uibuild::node;

// Given twice to each node, so positions count from the parent's centre: y 190 in a 640 high panel
// lies 130 below its top edge.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kPanel = Color::rgba8(40, 38, 70);
constexpr Color kAccent = Color::rgba8(250, 200, 60);
constexpr Color kPlate = Color::rgba8(80, 76, 120);

// The root over the whole parent, dimming it and taking its touches, built inactive so that the
// controller added last sees its fields when it wakes; and its panel, the first child.
RectTransform& popupRoot(const char* name, GameObject* parent) {
    RectTransform* parentRect = parent ? RectTransform::of(*parent) : nullptr;
    RectTransform& root = RectTransform::create(name, parentRect);
    root.gameObject().setActive(false);
    root.stretchToParent();
    image(root, Color(0.0f, 0.0f, 0.0f, 0.6f));
    return root;
}

// Call this before adding another child to the root, since the tablet scaling finds the panel by
// its place as first child.
RectTransform& panel(RectTransform& root, Vector2 size) {
    RectTransform& rect = node("Panel", root, kCentre, kCentre, {0.0f, 0.0f}, size);
    image(rect, kPanel);
    return rect;
}

// A null `text` leaves the label out, as for the stars, which get a filled shape as their child
// instead.
engine::Button& button(const char* name, RectTransform& parent, Vector2 position, Vector2 size, const char* text,
                       Color plate) {
    RectTransform& rect = node(name, parent, kCentre, kCentre, position, size);
    image(rect, plate);
    auto& result = rect.gameObject().addComponent<engine::Button>();
    if (text) {
        RectTransform& labelRect = engine::uibuild::stretched("Label", rect);
        label(labelRect, text, 40.0f, Color::white());
    }
    return result;
}

// Returns the text component, not its node, so that a builder can store it in a controller field
// or change its overflow.
engine::Text& text(const char* name, RectTransform& parent, Vector2 position, Vector2 size, std::string value,
                   float fontSize, Color color) {
    RectTransform& rect = node(name, parent, kCentre, kCentre, position, size);
    engine::Text& result = label(rect, std::move(value), fontSize, color);
    return result;
}

GameObject& buildRate(GameObject* parent) {
    RectTransform& root = popupRoot("PopupRate", parent);
    RectTransform& box = panel(root, {860.0f, 640.0f});
    text("Title", box, {0.0f, 190.0f}, {800.0f, 80.0f}, "ENJOYING LOOPSTAGE?", 42.0f, kAccent);
    text("Ask", box, {0.0f, 130.0f}, {800.0f, 60.0f}, "TAP A STAR TO RATE US", 32.0f, Color::white());
    auto& ctr = root.gameObject().addComponent<PopupRateCtl>();
    PopupRateCtl* self = &ctr;
    for (int32_t i = 0; i < PopupRateCtl::kStarCount; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        // The centres run -300, -150, 0, 150, 300. At 120 wide the stars stand 30 apart and reach
        // 360 to each side, inside the panel's 430.
        engine::Button& star = button(name.c_str(), box, {-300.0f + 150.0f * static_cast<float>(i), 0.0f},
                                      {120.0f, 120.0f}, nullptr, kPlate);
        RectTransform& on = node("On", *RectTransform::of(star.gameObject()), kCentre, kCentre, {0.0f, 0.0f},
                                 {96.0f, 96.0f});
        image(on, kAccent, false);
        // Must be filled before the root is activated: the controller's onEnable hides the stars
        // through this array, and an entry still empty then would leave its star lit.
        ctr.stars[static_cast<size_t>(i)] = &on.gameObject();
        // `i` is captured by value, so each button keeps its own number; a reference would dangle
        // after the loop. `self` is a bare pointer, so the controller must live as long as its
        // buttons.
        star.onClick().addListener([self, i] { self->onclickStar(i + 1); });
    }
    button("Rate", box, {0.0f, -200.0f}, {360.0f, 110.0f}, "RATE", Color::rgba8(60, 160, 90))
        .onClick()
        .addListener([self] { self->onClickRate(); });
    button("Close", box, {375.0f, 275.0f}, {90.0f, 90.0f}, "X", Color::rgba8(190, 60, 60))
        .onClick()
        .addListener([self] { self->onClose(); });
    root.gameObject().setActive(true);
    return root.gameObject();
}

GameObject& buildNoConnection(GameObject* parent) {
    RectTransform& root = popupRoot("PopupNotConnection", parent);
    RectTransform& box = panel(root, {900.0f, 560.0f});
    auto& ctr = root.gameObject().addComponent<PopupNoConnectionCtr>();
    // Both texts start with the controller's defaults, and the fields point at them before the
    // root is activated.
    ctr.title = &text("Title", box, {0.0f, 190.0f}, {840.0f, 80.0f}, PopupNoConnectionCtr::kDefaultTitle, 52.0f,
                      kAccent);
    engine::Text& message = text("Message", box, {0.0f, 20.0f}, {820.0f, 220.0f},
                                 PopupNoConnectionCtr::kDefaultMessage, 30.0f, Color::white());
    // The message can be replaced by one of another length, so it wraps inside its 820 wide box.
    message.setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    ctr.msgtxt = &message;
    PopupNoConnectionCtr* self = &ctr;
    button("Ok", box, {0.0f, -190.0f}, {320.0f, 100.0f}, "OK", Color::rgba8(60, 160, 90))
        .onClick()
        .addListener([self] { self->onClose(); });
    root.gameObject().setActive(true);
    return root.gameObject();
}

GameObject& buildUpdate(GameObject* parent) {
    RectTransform& root = popupRoot("PopupUpdate", parent);
    RectTransform& box = panel(root, {900.0f, 620.0f});
    auto& ctr = root.gameObject().addComponent<UpdateGameController>();
    ctr.txtTitle = &text("Title", box, {0.0f, 220.0f}, {840.0f, 80.0f}, "NEW VERSION", 52.0f, kAccent);
    engine::Text& des = text("Description", box, {0.0f, 40.0f}, {820.0f, 220.0f},
                             "A new version of the game is ready. Update now to get the latest sounds.", 30.0f,
                             Color::white());
    des.setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    ctr.txtDes = &des;
    UpdateGameController* self = &ctr;
    button("Update", box, {0.0f, -200.0f}, {360.0f, 110.0f}, "UPDATE", Color::rgba8(60, 160, 90))
        .onClick()
        .addListener([self] { self->onClickUpdate(); });
    // With a centre at 390, 250 and a size of 90, the button ends 15 short of the right and top
    // edges of the 900 by 620 panel.
    engine::Button& close = button("Close", box, {390.0f, 250.0f}, {90.0f, 90.0f}, "X", Color::rgba8(190, 60, 60));
    close.onClick().addListener([self] { self->onclickClose(); });
    ctr.btClose = &close.gameObject();
    // Left inactive: the prompt shows only when its version test passes.
    return root.gameObject();
}

GameObject& buildNotSupportIAP(GameObject* parent) {
    RectTransform& root = popupRoot("PopupNotSupportIAP", parent);
    RectTransform& box = panel(root, {860.0f, 480.0f});
    text("Title", box, {0.0f, 150.0f}, {800.0f, 80.0f}, "SORRY", 52.0f, kAccent);
    engine::Text& message = text("Message", box, {0.0f, 10.0f}, {800.0f, 160.0f},
                                 "Purchases are not supported on this device.", 30.0f, Color::white());
    message.setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    // This notice has no controller: the OK button hides the root directly, and the object stays
    // in place to be shown again.
    GameObject* self = &root.gameObject();
    button("Ok", box, {0.0f, -160.0f}, {320.0f, 100.0f}, "OK", Color::rgba8(60, 160, 90))
        .onClick()
        .addListener([self] { self->setActive(false); });
    root.gameObject().setActive(true);
    return root.gameObject();
}

}  // namespace

// The builders are passed, not called, so no popup exists yet when this returns. Register them
// before the first load of one of these paths.
void registerSdkPopups(engine::ResourceRegistry& resources) {
    resources.registerPrefab(PopupRateCtl::kResourcePath, buildRate);
    resources.registerPrefab(PopupNoConnectionCtr::kResourcePath, buildNoConnection);
    resources.registerPrefab(UpdateGameController::kResourcePath, buildUpdate);
    resources.registerPrefab(kPopupNotSupportIAPPath, buildNotSupportIAP);
}

}  // namespace mygame::sdk

/*
 * Builds the age popup as a prefab and ends it once, through the confirm button or a timer.
 * registerPrefab stores a builder that assembles the tree while it is inactive, gives the same
 * confirm button to ChooseAgeCtr and to the wrapper, and then activates the root. start ties that
 * button and the optional timer to onClose, where isCallAction lets only the first of them
 * through. onClose reports the end to the session manager, or raises CBFinishShowLanAge itself
 * when there is none, and destroys the popup.
 */
#include "sdk/facade/WrapperChoiseAge.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/ChooseAgeCtr.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/TextMutil.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr const char* kAutoClose = "wrapper age auto close";

// Returns the button and hands its empty label area back through labelRect, so the caller chooses
// the text, its size and whether it is localised.
engine::Button& plateButton(const char* name, RectTransform& parent, Vector2 position, Vector2 size, Color plate,
                            RectTransform*& labelRect) {
    RectTransform& rect = engine::uibuild::node(name, parent, kCentre, kCentre, position, size);
    engine::uibuild::image(rect, plate);
    labelRect = &engine::uibuild::stretched("Label", rect);
    return rect.gameObject().addComponent<engine::Button>();
}

}  // namespace

void WrapperChoiseAge::registerPrefab(engine::ResourceRegistry& resources) {
    resources.registerPrefab(kResourcePath, [](GameObject* parent) -> GameObject& {
        RectTransform& root = RectTransform::create("UIChooseAge", parent ? RectTransform::of(*parent) : nullptr);
        root.gameObject().setActive(false);  // activated last, so that the components see their fields
        root.stretchToParent();
        engine::uibuild::image(root, Color::rgba8(18, 16, 34));  // takes every touch while it is up

        RectTransform& title = engine::uibuild::node("Title", root, kCentre, kCentre, {0.0f, 420.0f}, {1000.0f, 120.0f});
        engine::uibuild::label(title, "How old are you?", 64.0f, Color::white());
        title.gameObject().addComponent<TextMutil>().key = "age_title";

        RectTransform& ageRect = engine::uibuild::node("Agetxt", root, kCentre, kCentre, {0.0f, 120.0f}, {400.0f, 200.0f});
        engine::Text& age = engine::uibuild::label(ageRect, "---", 140.0f, Color::rgba8(250, 200, 60));

        const Color step = Color::rgba8(60, 56, 90);
        // Shared by the three buttons: each plateButton call overwrites it, so a button's text
        // must be set before the next button is built.
        RectTransform* label = nullptr;
        engine::Button& left = plateButton("LeftBtn", root, {-330.0f, 120.0f}, {170.0f, 170.0f}, step, label);
        engine::uibuild::label(*label, "<", 96.0f, Color::white());
        engine::Button& right = plateButton("RightBtn", root, {330.0f, 120.0f}, {170.0f, 170.0f}, step, label);
        engine::uibuild::label(*label, ">", 96.0f, Color::white());
        engine::Button& confirm =
            plateButton("ConfirmBtn", root, {0.0f, -300.0f}, {520.0f, 140.0f}, Color::rgba8(70, 170, 90), label);
        engine::uibuild::label(*label, "Confirm", 56.0f, Color::white());
        label->gameObject().addComponent<TextMutil>().key = "age_confirm";

        auto& ctr = root.gameObject().addComponent<ChooseAgeCtr>();
        ctr.Agetxt = &age;
        ctr.LeftBtn = &left;
        ctr.RightBtn = &right;
        ctr.ConfirmBtn = &confirm;
        auto& wrapper = root.gameObject().addComponent<WrapperChoiseAge>();
        // TimeAutoClose is left at -1 here, so the popup waits for the button unless other code
        // sets a time before start runs.
        wrapper.btClose = &confirm;
        root.gameObject().setActive(true);
        return root.gameObject();
    });
}

void WrapperChoiseAge::start() {
    if (engine::Button* button = btClose.get()) button->onClick().addListener([this] { onClose(); });
    // The test is strict: 5 starts no timer, 6 closes the popup after 6 seconds. The value is read
    // once, so a change after start has no effect.
    if (TimeAutoClose > 5) invoke(kAutoClose, static_cast<double>(TimeAutoClose), [this] { onClose(); });
}

void WrapperChoiseAge::onClose() {
    // A second click, or the timer after a click, stops here; otherwise the end of the choice
    // would be reported twice.
    if (isCallAction) return;
    isCallAction = true;
    cancelInvoke(kAutoClose);
    if (SDKManager* session = SDKManager::Instance()) {
        session->showFullChooseAge(true);  // nothing when the rule's flag is below 1
        session->onCloseLangAge(0);
    } else {
        engine::Log::warning("mysdk: WrapperChoiseAge no session manager; the choice ends here");
        // Without a session manager nothing else in this method would tell the listeners that the
        // choice is over.
        if (!SDKManager::CBFinishShowLanAge.empty()) SDKManager::CBFinishShowLanAge.raise(0);
    }
    engine::destroy(gameObject());
}

}  // namespace mygame::sdk

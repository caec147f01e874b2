/*
 * Builds the language popup as a prefab and decides what follows when it closes. registerPrefab
 * stores a builder that gives one done button to both ChooseLanguageCtr and the wrapper, and start
 * ties that button to onClose. onClose runs its work once: it reads a stored setting, then either
 * opens the age popup and leaves the end of the choice to it, or ends the choice through the
 * session manager. With no session manager it raises CBFinishShowLanAge itself. The popup is
 * destroyed on each of these paths.
 */
#include "sdk/facade/WrapperChoiseLang.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/ChooseLanguageCtr.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/TextMutil.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};

// A label whose text follows the language table under `key`.
void localisedLabel(RectTransform& rect, const char* key, const char* text, float size) {
    // The given text is what the label holds until TextMutil replaces it, so it also serves as the
    // fallback wording.
    engine::uibuild::label(rect, text, size, Color::white());
    rect.gameObject().addComponent<TextMutil>().key = key;
}

}  // namespace

void WrapperChoiseLang::registerPrefab(engine::ResourceRegistry& resources) {
    resources.registerPrefab(kResourcePath, [](GameObject* parent) -> GameObject& {
        RectTransform& root = RectTransform::create("UIChooseLanguage", parent ? RectTransform::of(*parent) : nullptr);
        root.gameObject().setActive(false);  // activated last, so that the components see their fields
        root.stretchToParent();
        engine::uibuild::image(root, Color::rgba8(18, 16, 34));  // takes every touch while it is up

        RectTransform& title = engine::uibuild::node("Title", root, {0.5f, 1.0f}, kCentre, {0.0f, -200.0f}, {1000.0f, 120.0f});
        localisedLabel(title, "lang_title", "Choose your language", 64.0f);

        RectTransform& list = engine::uibuild::node("List", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -330.0f},
                                                    {760.0f, 1000.0f});

        RectTransform& doneRect = engine::uibuild::node("DoneBtn", root, {0.5f, 0.0f}, kCentre, {0.0f, 220.0f}, {520.0f, 140.0f});
        engine::uibuild::image(doneRect, Color::rgba8(70, 170, 90));
        auto& done = doneRect.gameObject().addComponent<engine::Button>();
        localisedLabel(engine::uibuild::stretched("Label", doneRect), "lang_done", "Done", 56.0f);

        auto& ctr = root.gameObject().addComponent<ChooseLanguageCtr>();
        ctr.DoneBtn = &done;
        ctr.listRoot = &list;
        // After the controller: its start binds the done button first, so the language is set before
        // the wrapper closes the popup.
        auto& wrapper = root.gameObject().addComponent<WrapperChoiseLang>();
        wrapper.btClose = &done;
        root.gameObject().setActive(true);
        return root.gameObject();
    });
}

void WrapperChoiseLang::start() {
    // The button is this component's only way to onClose; unlike the age popup there is no timer.
    if (engine::Button* button = btClose.get()) button->onClick().addListener([this] { onClose(); });
}

void WrapperChoiseLang::onClose() {
    if (isCallAction) return;
    isCallAction = true;
    SDKManager* session = SDKManager::Instance();
    const int32_t cf = PlayerPrefsBase::Instance().getInt("cf_show_langage", 0);
    // Only this bit is tested: a stored 2 or 3 asks for the age popup, while 0, 1 or a missing
    // setting (read as 0) goes to the branches below. Without a session the bit does not matter
    // and the last branch runs.
    if ((cf & 2) != 0 && session) {
        // The age comes next; its close shows the interstitial and ends the choice.
        if (session->createLangAgePopup(SDKManager::kAgePopup)) {
            // Stored only after the popup has been created, so a failed creation leaves the saved
            // progress as it was.
            PlayerPrefsBase::Instance().setInt(SDKManager::kLangAgeProgressKey, 2);
        } else {
            // No age popup came up that could end the choice later, so it has to end here.
            session->onCloseLangAge(0);
        }
    } else if (session) {
        // The age popup passes true to the same call; false marks the close of the language popup.
        session->showFullChooseAge(false);
        session->onCloseLangAge(0);
    } else {
        engine::Log::warning("mysdk: WrapperChoiseLang no session manager; the choice ends here");
        if (!SDKManager::CBFinishShowLanAge.empty()) SDKManager::CBFinishShowLanAge.raise(0);
    }
    engine::destroy(gameObject());
}

}  // namespace mygame::sdk

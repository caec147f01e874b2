// The first-run language and age choice at the splash end: which popup the configuration and the
// stored progress call for, what each close leads to (the age popup, the "full_chooseage" interstitial,
// the end of the choice with CBFinishShowLanAge(0)), the language list a device's country gets, and
// the age steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orchestration/AdCfPlacement.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/ChooseAgeCtr.h"
#include "sdk/core/ChooseLanguageCtr.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/MutilLanguage.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/WrapperChoiseAge.h"
#include "sdk/facade/WrapperChoiseLang.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdCallBack;
using mygame::sdk::ChooseAgeCtr;
using mygame::sdk::ChooseLanguageCtr;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using mygame::sdk::WrapperChoiseAge;
using mygame::sdk::WrapperChoiseLang;

// An ad manager that notes the interstitial preloads and shows of the choice.
class ChoiceAdsHelper : public mygame::sdk::AdsHelper {
public:
    // Each ad call is kept as one line of text, arguments included, so a test compares the order,
    // the number and the parameters of the calls in a single vector comparison.
    std::vector<std::string> requests;
    // Only notes the request: nothing is loaded and the callback is never called, so the popups
    // must go on without an answer. Booleans are written as 0 or 1, and cb tells only whether a
    // callback was passed.
    void loadFull4ThisTurn(std::string placement, bool isSplash, int level, int typeImg, bool ischecknumover,
                           AdCallBack cb) override {
        requests.push_back("load " + placement + " splash=" + std::to_string(isSplash) + " lv=" + std::to_string(level) +
                           " img=" + std::to_string(typeImg) + " over=" + std::to_string(ischecknumover) +
                           " cb=" + std::to_string(static_cast<bool>(cb)));
    }
    bool showFull(std::string placement, int level, int typeShowImg, int typeShowOnPlaying, bool isShowLoad,
                  bool isHideBtClose, bool ischecknumover, AdCallBack cb, bool isCheckDeltaTime,
                  bool isAllowShow2) override {
        requests.push_back("show " + placement + " lv=" + std::to_string(level) + " img=" + std::to_string(typeShowImg) +
                           " playing=" + std::to_string(typeShowOnPlaying) + " load=" + std::to_string(isShowLoad) +
                           " hide=" + std::to_string(isHideBtClose) + " over=" + std::to_string(ischecknumover) +
                           " cb=" + std::to_string(static_cast<bool>(cb)) + " delta=" +
                           std::to_string(isCheckDeltaTime) + " two=" + std::to_string(isAllowShow2));
        // False means no ad came up. No closing callback will follow either, so the choice has to
        // reach its end from this return value alone.
        return false;
    }
};

const std::string kLoad = "load full_chooseage splash=0 lv=1 img=2 over=1 cb=0";
// The two expected shows differ in one argument: over=0 when the language popup was the last one,
// over=1 when the age popup was.
const std::string kShowAfterLanguage =
    "show full_chooseage lv=1 img=2 playing=0 load=0 hide=0 over=0 cb=0 delta=0 two=0";
const std::string kShowAfterAge = "show full_chooseage lv=1 img=2 playing=0 load=0 hide=0 over=1 cb=0 delta=0 two=0";

// Builds the scene up to the moment before its first frame; the test's first step then runs the
// splash end and with it the choice. Member order matters: the subscription is declared last, so
// it is destroyed before the vector its callback writes to, and the world is created first and
// goes last.
struct ChoiceWorld {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    ChoiceAdsHelper* ads = nullptr;
    engine::GameObject* canvas = nullptr;
    SDKManager* session = nullptr;
    std::vector<int32_t> finished;
    engine::Event<int32_t>::Subscription finishes;

    // `cf`: "cf_show_langage"; `progress`: "mem_show_langage" before the start; `country`: the device's.
    ChoiceWorld(int32_t cf, int32_t progress = 0, const char* country = "us", bool withAds = true) {
        // The stored values have to be in place before the first frame, when the session reads
        // them to pick a popup.
        auto& prefs = PlayerPrefsBase::Instance();
        prefs.setInt("cf_show_langage", cf);
        prefs.setInt("mem_show_langage", progress);
        // Both popups are created from registered prefabs. A test can register another one under
        // the same key after construction, as long as it does so before the first step.
        WrapperChoiseLang::registerPrefab(world.engine().resources());
        WrapperChoiseAge::registerPrefab(world.engine().resources());
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        if (withAds) ads = &engine::GameObject::create("AdsHelper").addComponent<ChoiceAdsHelper>();
        auto& device = engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        device.countryCode = country;

        engine::GameObject& object = engine::GameObject::create("SDKManager");
        // Kept inactive while its fields are filled in, so the session does not start with the
        // default splash flag or without its overlay. Activating it is the last step of the setup.
        object.setActive(false);
        canvas = &engine::RectTransform::create("CanvasWaitAds").gameObject();
        auto& overlay = engine::RectTransform::create("PopupShowFirstAds", engine::RectTransform::of(*canvas));
        overlay.gameObject().setActive(false);
        session = &object.addComponent<SDKManager>();
        session->flagShowSplashLoading = 0;  // the splash end runs on the first frame
        session->PopupShowFirstAds = &overlay.gameObject();
        // Subscribed before the activation because a choice with nothing to ask finishes within
        // the first frame, and that event must be caught too.
        finishes = SDKManager::CBFinishShowLanAge.subscribe([this](int32_t flag) { finished.push_back(flag); });
        object.setActive(true);
    }

    // The default of -1 keeps a value that was never stored apart from a stored 0.
    int32_t progress() const { return PlayerPrefsBase::Instance().getInt("mem_show_langage", -1); }
    template <typename T>
    T* popup() const {
        // A popup counts only when it is a direct child of the wait canvas; one created anywhere
        // else reads as absent. Controllers that sit on the popup's own object can be looked up
        // the same way.
        T* found = engine::GameObject::findObjectOfType<T>();
        return found && found->gameObject().parent() == canvas ? found : nullptr;
    }
    // The choice's interstitial requests (the splash end's first-open try is not one of them).
    std::vector<std::string> requests() const {
        // The filter looks for the placement name with a space on each side, which fits the "load
        // name splash=" and "show name lv=" layout of the noted lines. Without an ad manager the
        // result is empty.
        std::vector<std::string> out;
        if (ads)
            for (const std::string& r : ads->requests)
                if (r.find(" full_chooseage ") != std::string::npos) out.push_back(r);
        return out;
    }
    // Runs one frame after the press, so that a closed popup is really gone and its successor
    // exists when the caller looks. A dead button fails the test and leaves this helper before the
    // press.
    void press(const engine::Weak<engine::Button>& button) {
        ASSERT_TRUE(button);
        button->press();
        world.step();
    }
};

TEST(FirstRunChoice, BothAskedTheLanguageThenTheAgeThenTheInterstitialAndTheEnd) {
    ChoiceWorld w(3);
    w.world.step();
    auto* language = w.popup<WrapperChoiseLang>();
    ASSERT_NE(language, nullptr);
    // Progress is stored when a popup opens, not when it closes: 1 with the language still on
    // screen, later 2 with the age. A session cut off in between therefore does not ask the same
    // question again.
    EXPECT_EQ(w.progress(), 1);
    // The preload goes out together with the first popup, which gives the ad the time of the
    // choice to load. The second popup does not ask again.
    EXPECT_EQ(w.requests(), std::vector<std::string>{kLoad});
    EXPECT_TRUE(w.finished.empty());
    const auto* rect = engine::RectTransform::of(language->gameObject());
    // Anchors from (0,0) to (1,1) with no extra size stretch the popup over its whole parent
    // canvas.
    EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1.0f, 1.0f}));
    EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{0.0f, 0.0f}));

    w.world.step();  // the popup's components started: its done button is bound
    w.press(language->btClose);
    EXPECT_EQ(w.popup<WrapperChoiseLang>(), nullptr) << "destroyed";
    auto* age = w.popup<WrapperChoiseAge>();
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(w.progress(), 2);
    EXPECT_EQ(w.requests(), std::vector<std::string>{kLoad}) << "no interstitial between the two popups";
    EXPECT_TRUE(w.finished.empty());

    w.world.step();
    w.press(age->btClose);
    EXPECT_EQ(w.popup<WrapperChoiseAge>(), nullptr);
    EXPECT_EQ(w.requests(), (std::vector<std::string>{kLoad, kShowAfterAge}));
    EXPECT_EQ(w.finished, std::vector<int32_t>{0});
}

// The configuration reads as 1 for language, 2 for age, 3 for both and 0 for neither; progress is
// the last step reached. With 3 and 1 the language is skipped and the age opens, moving progress
// to 2. With 1 and 1 progress stays 1, so a later configuration of 3 would still ask the age.
TEST(FirstRunChoice, WhatEachConfigurationAndProgressShows) {
    const struct {
        const char* name;
        int32_t cf, progress;
        bool language, age;
        int32_t progressAfter;
    } cases[] = {
        {"language only", 1, 0, true, false, 1},
        {"age only", 2, 0, false, true, 2},
        {"a session that ended after the language resumes at the age", 3, 1, false, true, 2},
        {"language done, no age asked", 1, 1, false, false, 1},
        {"all done", 3, 2, false, false, 2},
        {"nothing asked: done for good", 0, 0, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoiceWorld w(c.cf, c.progress);
        w.world.step();
        EXPECT_EQ(w.popup<WrapperChoiseLang>() != nullptr, c.language);
        EXPECT_EQ(w.popup<WrapperChoiseAge>() != nullptr, c.age);
        EXPECT_EQ(w.progress(), c.progressAfter);
        // With a popup up, the choice is still open: one preload and no end event. With none, the
        // end event comes in the first frame and no ad is requested.
        const bool shown = c.language || c.age;
        EXPECT_EQ(w.requests(), shown ? std::vector<std::string>{kLoad} : std::vector<std::string>{});
        EXPECT_EQ(w.finished, shown ? std::vector<int32_t>{} : std::vector<int32_t>{0});
    }
}

TEST(FirstRunChoice, TheLanguageAloneEndsWithTheInterstitialAtItsClose) {
    ChoiceWorld w(1);
    // The first frame creates the popup, the second starts its components; before that the done
    // button has no handler.
    w.world.stepFrames(2);
    auto* language = w.popup<WrapperChoiseLang>();
    ASSERT_NE(language, nullptr);
    w.press(language->btClose);
    // The press destroyed the popup, so the pointer is cleared to keep it from being used again.
    language = nullptr;
    EXPECT_EQ(w.popup<WrapperChoiseAge>(), nullptr);
    EXPECT_EQ(w.requests(), (std::vector<std::string>{kLoad, kShowAfterLanguage}));
    EXPECT_EQ(w.finished, std::vector<int32_t>{0});
    EXPECT_EQ(w.progress(), 1);
}

TEST(FirstRunChoice, ARuleWithFlagZeroShowsThePopupsButNoInterstitial) {
    ChoiceWorld w(3);
    // The rule has to change before the first step, since the preload is decided in the frame that
    // opens the first popup. Flag 0 stops both the preload and the show at the end.
    w.ads->getCfAdsPlacement("full_chooseage", 0)->flagShow = 0;
    w.world.stepFrames(2);
    w.press(w.popup<WrapperChoiseLang>()->btClose);
    // The age popup was created during the press; one more frame starts it and binds its button.
    w.world.step();
    ASSERT_NE(w.popup<WrapperChoiseAge>(), nullptr);
    w.press(w.popup<WrapperChoiseAge>()->btClose);
    EXPECT_TRUE(w.requests().empty());
    EXPECT_EQ(w.finished, std::vector<int32_t>{0});
}

TEST(FirstRunChoice, AClosesOnceAndAPopupThatCannotBeMadeEndsTheChoiceWithoutProgress) {
    {
        ChoiceWorld w(2);
        w.world.stepFrames(2);
        auto* age = w.popup<WrapperChoiseAge>();
        ASSERT_NE(age, nullptr);
        // Both closes come in the same frame, before the world steps. The second must add neither
        // an end event nor another interstitial.
        age->onClose();
        age->onClose();
        EXPECT_EQ(w.finished, std::vector<int32_t>{0});
        EXPECT_EQ(w.requests(), (std::vector<std::string>{kLoad, kShowAfterAge}));
    }
    {
        ChoiceWorld w(1);
        // Replaces the working prefab from the constructor with one that throws. The session has
        // to absorb the exception and end the choice, or the player would be stuck at the splash
        // end.
        w.world.engine().resources().registerPrefab(SDKManager::kLanguagePopup, [](engine::GameObject*) -> engine::GameObject& {
            throw std::runtime_error("broken");
        });
        w.world.step();
        EXPECT_EQ(w.finished, std::vector<int32_t>{0});
        EXPECT_EQ(w.progress(), 0) << "the next start asks again";
        // No preload either: the ad is requested only once a popup really exists.
        EXPECT_TRUE(w.requests().empty());
    }
}

// Values up to 5, including -1, switch the automatic close off. With 6 the popup is still open
// after 5.9 s and closed at 6.1 s; the further 10 s show that it ends only once and that a value
// of 5 does not close late.
TEST(FirstRunChoice, TheAgePopupClosesByItselfOnlyAfterMoreThanFiveSeconds) {
    const struct {
        int32_t seconds;
        bool closes;
    } cases[] = {{-1, false}, {5, false}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ChoiceWorld w(2);
        w.world.step();
        w.popup<WrapperChoiseAge>()->TimeAutoClose = c.seconds;
        w.world.advance(5.9);
        EXPECT_TRUE(w.finished.empty());
        w.world.advance(0.2);
        EXPECT_EQ(w.finished.size(), c.closes ? 1u : 0u);
        w.world.advance(10.0);
        EXPECT_EQ(w.finished.size(), c.closes ? 1u : 0u);
    }
}

// The device's country puts its language first (selected); the done button sets the selected one.
TEST(FirstRunChoice, TheLanguageListOfACountryAndTheLanguageSet) {
    // "FR" in capitals still gives French, so case does not matter, and an empty country falls
    // back to English.
    const struct {
        const char* country;
        const char* first;
    } cases[] = {{"us", "en"}, {"FR", "fr"}, {"vn", "vi"}, {"br", "pt"}, {"gb", "en"}, {"", "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        ChoiceWorld w(1, 0, c.country);
        w.world.stepFrames(2);
        auto* list = w.popup<ChooseLanguageCtr>();
        ASSERT_NE(list, nullptr);
        // The country changes which language leads, not how many are offered; each shown language
        // has its own row and sprite, at the same index.
        ASSERT_EQ(list->shown().size(), ChooseLanguageCtr::languages().size());
        EXPECT_EQ(list->shown().front().code, c.first);
        EXPECT_EQ(list->rows.size(), list->shown().size());
        EXPECT_EQ(list->sprites.size(), list->shown().size());
        EXPECT_EQ(list->selected(), 0u);
    }

    ChoiceWorld w(1);
    w.world.stepFrames(2);
    auto* list = w.popup<ChooseLanguageCtr>();
    ASSERT_NE(list, nullptr);
    // Pins the order for "us" first, because the row press and the stored code below both rely on
    // index 2 being German.
    ASSERT_EQ(list->shown()[2].code, "de");
    w.press(list->rows[2]);
    list->select(99);  // ignored
    EXPECT_EQ(list->selected(), 2u);
    EXPECT_EQ(PlayerPrefsBase::Instance().getString("mem_set_lang", ""), "") << "set only when done";
    w.press(list->DoneBtn);
    EXPECT_EQ(PlayerPrefsBase::Instance().getString("mem_set_lang", ""), "de");
    EXPECT_EQ(w.finished, std::vector<int32_t>{0});
}

TEST(FirstRunChoice, TheAgeStepsWithinItsLimitsAndIsNotStored) {
    ChoiceWorld w(2);
    w.world.stepFrames(2);
    auto* age = w.popup<ChooseAgeCtr>();
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->Agetxt->text(), "---");
    // The limits are set after the popup has started, so the buttons must read them at each press.
    age->minValue = 16;
    age->maxValue = 19;
    // The table traces the limits 16 to 19: the first step right lands on 19, a second one stays
    // there, then the left button goes 18, 17, 16 and stays at 16. Each row picks its button
    // through a member pointer.
    const struct {
        engine::Weak<engine::Button> ChooseAgeCtr::*button;
        const char* shown;
    } steps[] = {{&ChooseAgeCtr::RightBtn, "19"}, {&ChooseAgeCtr::RightBtn, "19"}, {&ChooseAgeCtr::LeftBtn, "18"},
                 {&ChooseAgeCtr::LeftBtn, "17"},  {&ChooseAgeCtr::LeftBtn, "16"},  {&ChooseAgeCtr::LeftBtn, "16"}};
    for (const auto& s : steps) {
        w.press(age->*s.button);
        EXPECT_EQ(age->Agetxt->text(), s.shown);
    }
    // Progress was already written when the popup opened, so confirming must leave it as it is.
    const auto before = PlayerPrefsBase::Instance().getInt("mem_show_langage", -1);
    w.press(age->ConfirmBtn);
    EXPECT_EQ(w.finished, std::vector<int32_t>{0});
    EXPECT_EQ(PlayerPrefsBase::Instance().getInt("mem_show_langage", -1), before);
}

}  // namespace

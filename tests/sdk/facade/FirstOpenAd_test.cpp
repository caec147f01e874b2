// The session's first-open ad on a real ad manager with scripted adapters: the pause it holds (time
// scale 0) and how it ends (the ad's closing callback, or a touch after more than 200 frozen frames),
// the interstitial wait with its 1 s freeze, and the wait's time-out when no ad comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Input.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using testing_support::ScriptedAdapter;

void store(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

// The first scene's objects: queues, an ad manager with a scripted AdMob line (key 0) and low line (key
// 10), the device facade and the session manager with its wait overlay. The open-ad gate is open at the
// first start: "cf_open_ad_show_firstopen" 2, shown from the first open and from level 0.
struct FirstOpenWorld {
    explicit FirstOpenWorld(int32_t newLogic, int32_t showType = 4, int32_t waitSeconds = 0, int32_t splash = 0) {
        store("cf_open_ad_showat", 1);
        store("cf_open_ad_level_show", 0);
        store("cf_open_ad_show_firstopen", 2);
        store("cf_open_newlogic", newLogic);
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        ScriptedAdapter::Options admobOptions;
        admobOptions.adsType = 0;
        admob = &engine::GameObject::create("admob").addComponent<ScriptedAdapter>(admobOptions);
        ScriptedAdapter::Options lowOptions;
        lowOptions.adsType = 10;
        low = &engine::GameObject::create("low").addComponent<ScriptedAdapter>(lowOptions);
        engine::GameObject& adsObject = engine::GameObject::create("AdsHelper");
        adsObject.setActive(false);
        ads = &adsObject.addComponent<AdsHelper>();
        ads->adsAdmobMy = admob;
        ads->adsAdmobMyLower = low;
        adsObject.setActive(true);
        ads->currConfig->OpenAdShowtype = showType;
        ads->currConfig->OpenAdTimeWaitShowFirst = waitSeconds;
        ads->currConfig->OpenAdIsShowFirstOpen = 2;  // the wait loop stays on after the splash end
        ads->currConfig->fullStepShowCircle = {0};
        ads->currConfig->fullStepShowRe.clear();
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();

        engine::GameObject& sessionObject = engine::GameObject::create("SDKManager");
        sessionObject.setActive(false);
        overlay = &engine::GameObject::create("PopupShowFirstAds", &sessionObject);
        engine::GameObject::create("Dim", overlay);
        engine::GameObject::create("Loading", overlay);
        overlay->setActive(false);
        session = &sessionObject.addComponent<SDKManager>();
        session->PopupShowFirstAds = overlay;
        session->flagShowSplashLoading = splash;
        pauses = session->CBPauseGame.subscribe([this](bool paused) { pauseEvents.push_back(paused); });
        sessionObject.setActive(true);
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    ScriptedAdapter* admob = nullptr;
    ScriptedAdapter* low = nullptr;
    AdsHelper* ads = nullptr;
    engine::GameObject* overlay = nullptr;
    SDKManager* session = nullptr;
    std::vector<bool> pauseEvents;
    engine::Event<bool>::Subscription pauses;
};

// The splash end's try shows the low line's "full_splash" ad: the game is paused until its closing
// callback, which resumes it once.
TEST(FirstOpenAd, TheClosingCallbackEndsThePauseOfAnAdShownAtTheSplashEnd) {
    const struct {
        const char* name;
        AD_State end;
    } cases[] = {{"closed", AD_State::AD_CLOSE}, {"failed to show", AD_State::AD_SHOW_FAIL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstOpenWorld w(1);  // logic 1: the low line, second line allowed
        w.low->setShowResult("full_splash", true);
        w.world.step();  // first frame: no splash, the splash end runs at once
        EXPECT_EQ(w.low->requests("showFull").size(), 1u);
        EXPECT_EQ(engine::Time::timeScale(), 0.0);
        EXPECT_GE(w.session->flagTimeScale, 1);
        EXPECT_EQ(w.pauseEvents, std::vector<bool>{true});
        EXPECT_EQ(w.session->tcheckFirstShow, 10000.0f);

        ASSERT_TRUE(w.low->answerShow("full_splash", AD_State::AD_SHOW));
        w.world.stepFrames(3);
        EXPECT_EQ(engine::Time::timeScale(), 0.0) << "still on screen";
        ASSERT_TRUE(w.low->answerShow("full_splash", c.end));
        w.world.step();
        EXPECT_EQ(engine::Time::timeScale(), 1.0);
        EXPECT_EQ(w.session->flagTimeScale, 0);
        EXPECT_FALSE(w.overlay->activeSelf());
        EXPECT_EQ(w.pauseEvents, (std::vector<bool>{true, false}));
        w.world.stepFrames(300);
        EXPECT_EQ(w.pauseEvents, (std::vector<bool>{true, false})) << "no second resume";
    }
}

// A lost ad result: the pause guard counts frozen frames and lets a touch resume the game only once the
// count is above 200; without a touch the game stays paused.
TEST(FirstOpenAd, ATouchAfterMoreThan200FrozenFramesResumesTheGame) {
    const struct {
        const char* name;
        bool touch;
    } cases[] = {{"finger held", true}, {"no touch", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstOpenWorld w(1);
        w.low->setShowResult("full_splash", true);
        if (c.touch) engine::Input::pointerDown(0, 10.0f, 10.0f);
        w.world.step();
        ASSERT_EQ(engine::Time::timeScale(), 0.0);
        int resumedAfter = -1;
        for (int frame = 0; frame < 400 && resumedAfter < 0; ++frame) {
            const int before = w.session->flagTimeScale;
            w.world.step();
            if (engine::Time::timeScale() == 1.0) resumedAfter = before;
        }
        if (c.touch) {
            EXPECT_EQ(resumedAfter, 200) << "the frame that takes the count above 200 resumes";
            EXPECT_EQ(w.session->flagTimeScale, 0);
            EXPECT_EQ(w.pauseEvents, (std::vector<bool>{true, false}));
            EXPECT_TRUE(w.world.log().contains("mysdk: ads SDKManager flagTimeScale resumegame"));
        } else {
            EXPECT_EQ(resumedAfter, -1);
            EXPECT_EQ(engine::Time::timeScale(), 0.0);
            EXPECT_EQ(w.pauseEvents, std::vector<bool>{true});
        }
    }
}

// The interstitial type: once "full_splash" is ready the overlay comes up and the game freezes for 1 s
// of real time, then the ad is asked for. A try that answers false then still gives the game back.
TEST(FirstOpenAd, AnInterstitialFirstOpenFreezesOneSecondThenTriesAndNeverStaysFrozen) {
    enum Meanwhile { Nothing, AdsRemoved, PluginShowedItsAd };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        bool paused;
    } cases[] = {
        {"the try shows the ad", Nothing, true},
        {"ads removed during the freeze", AdsRemoved, false},
        {"the plugin's first-open ad arrived during the freeze", PluginShowedItsAd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstOpenWorld w(1, /*showType*/ 1, /*waitSeconds*/ 20);
        w.low->setShowResult("full_splash", false);  // the splash end's try shows nothing
        w.world.step();
        ASSERT_EQ(engine::Time::timeScale(), 1.0);
        EXPECT_TRUE(w.session->isAllowShowFirstOpen);
        w.world.advance(2.0);
        EXPECT_FALSE(w.overlay->activeSelf()) << "nothing is ready";

        w.admob->getPlFull(AdsBase::PLFullDefault, false)->isloaded = true;
        w.low->setShowResult("full_splash", true);
        for (int frame = 0; frame < 60 && w.session->stateShowFirstAds != 1; ++frame) w.world.step();  // next check
        ASSERT_TRUE(w.overlay->activeSelf());
        ASSERT_EQ(engine::Time::timeScale(), 0.0);
        EXPECT_EQ(w.session->stateShowFirstAds, 1);
        const size_t triesBefore = w.low->requests("showFull").size();
        if (c.meanwhile == AdsRemoved) store("key_mem_rm_ads", 1);
        if (c.meanwhile == PluginShowedItsAd) w.session->onFirstAdShow();
        w.world.stepFrames(59);
        EXPECT_EQ(w.session->stateShowFirstAds, 1) << "not yet 1 s";
        w.world.step(0.02);
        EXPECT_EQ(w.session->stateShowFirstAds, 0);
        EXPECT_TRUE(w.world.log().contains("mysdk: SdkManager doShowFirst Update5"));
        EXPECT_EQ(w.low->requests("showFull").size(), triesBefore + (c.paused ? 1u : 0u));
        EXPECT_EQ(engine::Time::timeScale(), c.paused ? 0.0 : 1.0);
        EXPECT_EQ(w.pauseEvents, c.paused ? std::vector<bool>{true} : std::vector<bool>{});
        if (!c.paused) {
            EXPECT_FALSE(w.overlay->activeSelf());
        }
    }
}

// With nothing loaded the wait makes its checks until the configured wait is over; the game runs
// throughout and no ad is asked for after the splash end's one try.
TEST(FirstOpenAd, WithNoAdTheWaitEndsByItsTimeOutAndTheGameRuns) {
    const struct {
        const char* name;
        int32_t showType;
        const char* lastLine;  // the line of the try at the time-out; "" for none
    } cases[] = {
        {"app-open type 2 tries once more at the limit", 2, "mysdk: SdkManager doShowFirst Update2"},
        {"interstitial type 3 tries once more at the limit", 3, "mysdk: SdkManager doShowFirst Update4"},
        {"app-open type 4 ends quietly", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstOpenWorld w(1, c.showType, /*waitSeconds*/ 5);
        w.world.step();
        w.world.advance(4.8);
        EXPECT_LT(w.session->tcheckFirstShow, 5.0f);
        EXPECT_FALSE(w.world.log().contains("doShowFirst Update"));
        w.world.advance(0.4);
        EXPECT_GE(w.session->tcheckFirstShow, 5.0f);
        if (*c.lastLine) {
            EXPECT_EQ(w.world.log().containing(c.lastLine).size(), 1u);
        } else {
            EXPECT_FALSE(w.world.log().contains("doShowFirst Update"));
        }
        w.world.advance(3.0);
        EXPECT_EQ(engine::Time::timeScale(), 1.0);
        EXPECT_TRUE(w.pauseEvents.empty());
        EXPECT_FALSE(w.overlay->activeSelf());
    }
}

// The first frame disarms the wait when ads are removed or the open-ad gate answers 0 or 1.
TEST(FirstOpenAd, TheFirstFrameDisarmsTheWaitWhenNoFirstOpenAdCanCome) {
    const struct {
        const char* name;
        int32_t gate;  // "cf_open_ad_show_firstopen"
        int32_t removed;
        bool armed;
    } cases[] = {{"gate 2", 2, 0, true}, {"gate 1", 1, 0, false}, {"gate 0", 0, 0, false}, {"ads removed", 2, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstOpenWorld w(1, 4, 5, /*splash: host*/ 2);
        store("cf_open_ad_show_firstopen", c.gate);
        w.ads->currConfig->OpenAdIsShowFirstOpen = c.gate;  // the manager's first frame stores its configuration
        store("key_mem_rm_ads", c.removed);
        w.world.step();
        EXPECT_EQ(w.session->tcheckFirstShow < 5.0f, c.armed);
    }
}

// A closing result resumes the game, but raises the resume event only when the SDK held a pause.
TEST(FirstOpenAd, AClosingResultRaisesTheResumeOnlyForAPauseTheSdkHeld) {
    for (const int32_t held : {0, 1, 250}) {
        SCOPED_TRACE(held);
        FirstOpenWorld w(-1);  // logic -1: no first-open ad is ever shown
        w.world.step();
        w.session->flagTimeScale = held;
        engine::Time::setTimeScale(held ? 0.0 : 1.0);
        mygame::sdk::GameHelper::onFirstOpenResultFull(AD_State::AD_CLOSE);
        EXPECT_EQ(engine::Time::timeScale(), 1.0);
        EXPECT_EQ(w.session->flagTimeScale, 0);
        EXPECT_EQ(w.pauseEvents, held ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

}  // namespace

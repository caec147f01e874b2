// The app-open rules over scripted adapters: the gate's boundaries that the core tests leave out, the
// TopOn splash ad asked also while its adapter is disabled, and the start-up preload's three requests at
// 0.2 s, 2.3 s and 4.3 s after the networks' initialisation, as the scene's switches select them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/android/Java.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using testing_support::RecordingAdsHelper;
using testing_support::ScriptedAdapter;
using Strings = std::vector<std::string>;

class SplashAdapter : public ScriptedAdapter {
public:
    using ScriptedAdapter::ScriptedAdapter;
    int splashAsked = 0;
    bool showSplashAds() override {
        ++splashAsked;
        return true;
    }
};

class AdsHelperOpenAdTest : public ::testing::Test {
protected:
    AdsHelperOpenAdTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal", [this](const testing_support::JavaCall&) {
            return android::JavaValue(world.clock().utcMillis());
        });
    }

    SplashAdapter& adapter(int32_t key, bool enable = true) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        options.enable = enable;
        return engine::GameObject::create(options.name).addComponent<SplashAdapter>(options);
    }

    // A manager of type T over AdMob (and `topon` when given), with the scene's start-up switches; its
    // first frame is not run.
    template <typename T>
    T& makeManager(bool fullStart, bool giftStart, SplashAdapter* topon = nullptr) {
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        object.setActive(false);
        T& manager = object.addComponent<T>();
        manager.adsAdmobMy = &admob;
        if (topon) manager.adsToponMe = topon;
        manager.isFullLoadStart = fullStart;
        manager.isGiftLoadStart = giftStart;
        object.setActive(true);
        return manager;
    }

    static void store(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }
    static void openAdsDue(int32_t firstOpenMode) {
        store("cf_open_ad_showat", 2);
        store("mem_gl_count_play", 2);
        store("cf_open_ad_show_firstopen", firstOpenMode);
        mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, 4);
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    mygame::sdk::GameHelper& device =
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
    SplashAdapter& admob = adapter(0);
};

// ---- The gate's remaining boundaries ----

TEST_F(AdsHelperOpenAdTest, GateBoundariesOfTheCountsLevelAndFirstOpenMode) {
    AdsHelper& manager = makeManager<AdsHelper>(false, false);
    world.step();
    struct Case {
        const char* name;
        int32_t showAt, opens, levelShow, level, first;
        int32_t resume, firstOpen;
    };
    const std::vector<Case> cases = {
        {"a stored -1 switches off", -1, 9, 1, 9, 2, 0, 0},
        {"from the first open", 1, 1, 1, 1, 1, 1, 1},
        {"opens above the count", 3, 4, 3, 3, 1, 1, 1},
        {"one open short", 4, 3, 1, 9, 1, 0, 0},
        {"level one below a stored threshold", 1, 1, 5, 4, 3, 0, 0},
        {"level above the threshold", 1, 1, 5, 6, 3, 1, 3},
        {"a negative first-open mode", 1, 1, 1, 1, -2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store("cf_open_ad_showat", c.showAt);
        store("mem_gl_count_play", c.opens);
        store("cf_open_ad_level_show", c.levelShow);
        mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, c.level);
        store("cf_open_ad_show_firstopen", c.first);
        EXPECT_EQ(manager.isShowOpenAds(false), c.resume);
        EXPECT_EQ(manager.isShowOpenAds(true), c.firstOpen);
    }
}

TEST_F(AdsHelperOpenAdTest, TheSplashAdIsAskedOfARegisteredToponAdapterAlsoWhenDisabled) {
    SplashAdapter& topon = adapter(12, false);
    AdsHelper& manager = makeManager<AdsHelper>(false, false, &topon);
    world.step();
    EXPECT_TRUE(manager.showOpenAds());
    EXPECT_EQ(topon.splashAsked, 1);
    EXPECT_EQ(admob.splashAsked, 0);
}

// ---- Start-up preload ----

TEST_F(AdsHelperOpenAdTest, StartUpPreloadsComeAtTheirTimesAsTheSwitchesAndTheFirstOpenModeSelect) {
    struct Case {
        const char* name;
        int32_t firstOpenMode;  // 0: no first-open ad
        bool fullStart, giftStart;
        Strings expected;  // "<ms after the first frame> <request>"
    };
    const std::string first = "loadFull4ThisTurn full_splash splash=1 lv=4";
    const std::string full = "loadFull4ThisTurn full_splash splash=0 lv=4";
    const std::string gift = "loadGift4ThisTurn gift_default splash=0 lv=4";
    const std::vector<Case> cases = {
        {"everything", 1, true, true, {"200 " + first, "2300 " + full, "4300 " + gift}},
        {"no first-open ad", 0, true, true, {"2300 " + full, "4300 " + gift}},
        {"no rewarded preload: the routine ends after the interstitial", 2, true, false, {"200 " + first, "2300 " + full}},
        {"no interstitial preload, the rewarded one still at 4.3 s", 1, false, true, {"200 " + first, "4300 " + gift}},
        {"neither switch", 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.restart();
        engine::PlayerPrefs::deleteAll();
        engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
        // The session's splash end (and with it its first-open try) is left to the host: only the ad
        // manager's own start-up preloads are watched here.
        engine::GameObject::create("SDKManager").addComponent<SDKManager>().flagShowSplashLoading = 2;
        engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        SplashAdapter& ads0 = adapter(0);
        openAdsDue(c.firstOpenMode);
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        object.setActive(false);
        RecordingAdsHelper& manager = object.addComponent<RecordingAdsHelper>();
        manager.adsAdmobMy = &ads0;
        manager.isFullLoadStart = c.fullStart;
        manager.isGiftLoadStart = c.giftStart;
        object.setActive(true);

        world.step(0.01);  // the first frame initialises the networks and starts the routine
        ASSERT_TRUE(manager.isinitCall);
        EXPECT_EQ(ads0.requests("InitAds").size(), 1u);
        const int64_t t0 = world.clock().utcMillis();
        auto seen = [&] {
            Strings out;
            for (const RecordingAdsHelper::Preload& p : manager.preloads) {
                EXPECT_FALSE(p.withCallback);
                EXPECT_EQ(p.typeImg, 0);
                EXPECT_FALSE(p.ischecknumover);
                // The moment, rounded to the 100 ms that the frames of 1/60 s straddle.
                const int64_t at = (p.at - t0 + 50) / 100 * 100;
                out.push_back(std::to_string(at) + " " + p.operation + " " + p.placement +
                              " splash=" + std::to_string(p.isSplash) + " lv=" + std::to_string(p.level));
            }
            return out;
        };
        auto until = [&](double seconds) {
            Strings due;
            for (const std::string& e : c.expected)
                if (std::stod(e) / 1000.0 <= seconds) due.push_back(e);
            return due;
        };
        // Just before and just after each moment.
        double elapsed = 0;
        for (double t : {0.19, 0.21, 2.29, 2.31, 4.29, 4.31, 10.0}) {
            world.advance(t - elapsed, 100);
            elapsed = t;
            EXPECT_EQ(seen(), until(t)) << "at " << t << " s";
        }
    }
}

// Over the real manager the first-open interstitial reaches the adapter as a "full_splash" load, and the
// routine's waits are scaled game time: with the time scale at 0 nothing comes.
TEST_F(AdsHelperOpenAdTest, TheFirstOpenPreloadReachesTheAdapterAfterTwoTenthsOfGameTime) {
    openAdsDue(1);
    makeManager<AdsHelper>(false, false);
    world.step();
    engine::Time::setTimeScale(0.0);
    world.advance(1.0);
    EXPECT_TRUE(admob.requests("loadFull").empty());
    engine::Time::setTimeScale(1.0);
    world.advance(0.19, 100);
    EXPECT_TRUE(admob.requests("loadFull").empty());
    world.advance(0.02, 100);
    const auto loads = admob.requests("loadFull");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].placement, "full_splash");
}

}  // namespace

// The ad manager's banners over scripted adapters: the banner network lists (fallback, key 20), the walk
// over the circle and repeat lists and its rotation across requests, one walk per request, late banners
// hidden, the wait for the networks' initialisation and its replay, the native collapsible and the
// collapsible banner with its level, count, delay and interval rules, the rectangle banner, the hides,
// the refusals, the adapters' callbacks and the 20 s reload routine on the manual clock.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/engine/SettingsStore.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "platform/engine/ui/Image.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/facade/GameRes.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_BANNER_POS;
using mygame::sdk::AD_State;
using mygame::sdk::AdCfPlacement;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::App_Open_ad_Orien;
using mygame::sdk::FIRhelper;
using mygame::sdk::GameRes;
using mygame::sdk::Level_type;
using mygame::sdk::PlayerPrefsBase;
using testing_support::ScriptedAdapter;
using Keys = std::vector<int32_t>;
using Strings = std::vector<std::string>;

class AdsHelperBannerTest : public ::testing::Test {
protected:
    AdsHelperBannerTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
    }

    ScriptedAdapter& adapter(int32_t key, bool enable = true) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        options.enable = enable;
        ScriptedAdapter& made = engine::GameObject::create(options.name).addComponent<ScriptedAdapter>(options);
        all_.push_back(&made);
        return made;
    }

    // The scene's manager with keys 0, 10, 3 and 9 (9 disabled); lists from `circle` and `re`; the
    // networks taken as initialised unless `initialised` is false.
    AdsHelper& manager(Keys circle, Keys re, bool initialised = true) {
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        object.setActive(false);
        AdsHelper& m = object.addComponent<AdsHelper>();
        m.adsAdmobMy = &admob;
        m.adsAdmobMyLower = &low;
        m.adsIron = &iron;
        m.adsMyYandex = &yandex;
        m.ImgBgBanner = &bg;
        object.setActive(true);
        world.step();
        m.currConfig->bnStepShowCircle = std::move(circle);
        m.currConfig->bnStepShowRe = std::move(re);
        m.initListBN();
        m.isInitSuc = initialised;
        clear();
        return m;
    }

    void clear() {
        for (ScriptedAdapter* a : all_) a->clearRequests();
        FIRhelper::listWaitLog().clear();
    }

    static void show(AdsHelper& m, const std::string& placement = "home", int flagCollapse = 0, int lvShow = -1) {
        m.showBanner(placement, AD_BANNER_POS::BOTTOM, App_Open_ad_Orien::Orien_Portraid, flagCollapse, -2, -2, 0.0f, 1,
                     lvShow);
    }

    // Banner shows asked since the last clear, by adapter.
    size_t showCount(const ScriptedAdapter& a) const { return a.requests("showBanner").size(); }
    static Strings ops(const ScriptedAdapter& a) { return a.operations(); }

    // Delivers `state` to the latest banner show of `a` and lets the answer arrive.
    void answer(ScriptedAdapter& a, AD_State state, const std::string& placement = "bn_home") {
        ASSERT_TRUE(a.answerShow(placement, state));
        world.step();
    }

    static size_t errEvents() {
        size_t n = 0;
        for (const auto& queued : FIRhelper::listWaitLog()) n += queued.nameevent == "ErrShowBanner";
        return n;
    }

    static Keys keysOf(const std::vector<engine::Weak<AdsBase>>& list) {
        Keys out;
        for (const auto& entry : list) out.push_back(entry.get() ? entry.get()->adsType : -1);
        return out;
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    std::vector<ScriptedAdapter*> all_;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    engine::Image& bg = engine::GameObject::create("bgBanner").addComponent<engine::Image>();
    ScriptedAdapter& admob = adapter(0);
    ScriptedAdapter& low = adapter(10);
    ScriptedAdapter& iron = adapter(3);
    ScriptedAdapter& yandex = adapter(9, false);
};

// ---- Lists ----

TEST_F(AdsHelperBannerTest, ListsFollowTheConfigurationWithTheirFallbackAndTheBannerNativeEntry) {
    struct Case {
        const char* name;
        Keys circle, re, expectCircle, expectRe;
    };
    const Case cases[] = {
        {"registered keys in order", {3, 0}, {0}, {3, 0}, {0}},
        {"disabled adapter skipped while others are enabled", {9, 3}, {9}, {3}, {}},
        {"unregistered keys: every enabled adapter but the low lines", {7, 8}, {7}, {0, 3}, {}},
        {"20 stands for the banner-native through key 10", {20, 3}, {20}, {10, 3}, {10}},
    };
    AdsHelper& m = manager({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.currConfig->bnStepShowCircle = c.circle;
        m.currConfig->bnStepShowRe = c.re;
        m.idxBNShowCircle = 5;
        m.initListBN();
        EXPECT_EQ(keysOf(m.listStepShowBNCircle), c.expectCircle);
        EXPECT_EQ(keysOf(m.listStepShowBNRe), c.expectRe);
        EXPECT_EQ(m.idxBNShowCircle, 0);
    }

    // The house banner: image and action of "key_my_banner"; a text too short changes nothing.
    PlayerPrefsBase::Instance().setString("key_my_banner", "a;b");
    m.initListBN();
    EXPECT_EQ(m.imgBanner, "");
    PlayerPrefsBase::Instance().setString("key_my_banner", ";img.png;;open_shop");
    m.initListBN();
    EXPECT_EQ(m.imgBanner, "img.png");
    EXPECT_EQ(m.actionBanner, "open_shop");
}

// ---- The walk ----

TEST_F(AdsHelperBannerTest, TheWalkTriesCircleThenRepeatReportsErrShowBannerAndRotatesAcrossRequests) {
    AdsHelper& m = manager({0, 3}, {0});
    show(m);
    ASSERT_EQ(admob.requests("showBanner").size(), 1u);
    EXPECT_EQ(admob.requests("showBanner")[0].placement, "bn_home");
    EXPECT_EQ(admob.requests("showBanner")[0].args, "pos=1 width=-2 maxH=-2 dxCenter=0 highP=false");
    EXPECT_TRUE(m.isShowBanner);
    EXPECT_EQ(m.bnCurrShow, 0);

    answer(admob, AD_State::AD_LOAD_FAIL);
    EXPECT_EQ(showCount(iron), 1u);
    EXPECT_EQ(m.bnCurrShow, 3);
    answer(iron, AD_State::AD_LOAD_FAIL);
    EXPECT_EQ(showCount(admob), 2u);  // the repeat list
    EXPECT_EQ(errEvents(), 0u);
    answer(admob, AD_State::AD_LOAD_FAIL);
    EXPECT_EQ(errEvents(), 1u);
    EXPECT_FALSE(m.isBannerLoading);
    EXPECT_TRUE(world.log().contains("err showbanner stepbn=cir:0,3,#re:0,"));

    // The circle went round: the next request starts at the AdMob adapter again.
    clear();
    show(m, "shop");
    EXPECT_EQ(showCount(admob), 1u);
    EXPECT_EQ(showCount(iron), 0u);
    answer(admob, AD_State::AD_LOAD_OK, "bn_shop");
    EXPECT_FALSE(m.isBannerLoading);

    // The AdMob adapter showed it: the next request starts at ironSource.
    clear();
    show(m, "home");
    EXPECT_EQ(showCount(admob), 0u);
    EXPECT_EQ(showCount(iron), 1u);
}

TEST_F(AdsHelperBannerTest, ARequestMidWalkRunsOneWalkAndLateBannersAreHiddenAtOnce) {
    AdsHelper& m = manager({0, 3}, {});
    show(m, "a");
    show(m, "b");  // the first walk is still waiting for the AdMob adapter
    EXPECT_EQ(admob.requests("showBanner").size(), 1u);
    EXPECT_EQ(iron.requests("showBanner").size(), 1u);

    // The first walk's failure continues nothing; its late banner is hidden, the one in force stays.
    clear();
    answer(admob, AD_State::AD_LOAD_FAIL, "bn_a");
    EXPECT_TRUE(admob.requests().empty());
    EXPECT_TRUE(iron.requests().empty());
    answer(admob, AD_State::AD_LOAD_OK, "bn_a");
    EXPECT_EQ(ops(admob), (Strings{"hideBanner"}));
    answer(iron, AD_State::AD_LOAD_OK, "bn_b");
    EXPECT_TRUE(iron.requests("hideBanner").empty());

    // A banner that comes after a hide is hidden at once.
    m.hideBanner(0, false);
    clear();
    answer(iron, AD_State::AD_SHOW, "bn_b");
    EXPECT_EQ(ops(iron), (Strings{"hideBanner"}));

    // ... and one that comes after ads were removed (stored by another path).
    show(m, "c");
    ScriptedAdapter& asked = showCount(admob) ? admob : iron;
    PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 1);
    clear();
    answer(asked, AD_State::AD_LOAD_OK, "bn_c");
    EXPECT_EQ(ops(asked), (Strings{"hideBanner"}));
}

TEST_F(AdsHelperBannerTest, KeyTwentyShowsTheAdMobBannerNativeAndItsHideOtherLeavesItVisible) {
    AdsHelper& m = manager({20}, {});
    show(m);
    ASSERT_EQ(admob.requests("showBnNt").size(), 1u);
    EXPECT_EQ(admob.requests("showBnNt")[0].placement, "bn_home");
    EXPECT_TRUE(low.requests("showBanner").empty());
    EXPECT_EQ(m.bnCurrShow, 20);

    clear();
    m.hideOtherBanner(20);
    for (ScriptedAdapter* a : {&admob, &low, &iron}) EXPECT_EQ(a->requests("hideBanner").size(), 1u);
    EXPECT_TRUE(admob.requests("hideBnNt").empty());
    clear();
    m.hideOtherBanner(3);
    EXPECT_TRUE(iron.requests("hideBanner").empty());
    EXPECT_EQ(admob.requests("hideBnNt").size(), 1u);

    // A late banner-native after a hide is hidden with the banner-native hide.
    m.hideBanner(0, true);
    clear();
    answer(admob, AD_State::AD_LOAD_OK);
    EXPECT_EQ(ops(admob), (Strings{"hideBnNt"}));
}

// ---- Initialisation ----

TEST_F(AdsHelperBannerTest, RequestsBeforeInitialisationWaitAndAreReplayedOnce) {
    AdsHelper& m = manager({0}, {}, false);
    show(m, "home");
    EXPECT_TRUE(m.isWaitShowBanner);
    EXPECT_TRUE(admob.requests().empty());
    EXPECT_TRUE(world.log().contains("ads bn helper wait show banner"));

    world.advance(7.1);  // the manager's 7 s initialisation routine
    EXPECT_TRUE(m.isInitSuc);
    EXPECT_FALSE(m.isWaitShowBanner);
    ASSERT_EQ(admob.requests("showBanner").size(), 1u);
    EXPECT_EQ(admob.requests("showBanner")[0].placement, "bn_home");
    m.onAdsInitSuc();  // a second report finds nothing waiting
    EXPECT_EQ(admob.requests("showBanner").size(), 1u);
}

TEST_F(AdsHelperBannerTest, AWaitingCollapsibleIsReplayedAndAHideClearsIt) {
    AdsHelper& m = manager({0}, {}, false);
    m.useNativeCollapse = 0;
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden before" : "replayed");
        world.advance(5.1);  // past the collapsible's delay (and the manager's 7 s routine)
        m.isInitSuc = false;
        show(m, "home", 1);
        EXPECT_TRUE(m.isWaitShowCollapseBanner);
        if (hide) m.hideBanner(0, false);
        clear();
        m.onAdsInitSuc();
        EXPECT_EQ(admob.requests("showCollapseBanner").size(), hide ? 0u : 1u);
        if (!hide) {
            EXPECT_EQ(admob.requests("showCollapseBanner")[0].placement, "cl_home");
        }
    }
}

// ---- Refusals ----

TEST_F(AdsHelperBannerTest, RemovedAdsRefuseEveryBannerKindAndHideTheBackground) {
    AdsHelper& m = manager({0, 3}, {0});
    PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 1);
    bg.gameObject().setActive(true);
    show(m, "home");
    show(m, "home", 1);
    m.showBannerCollapse("home", AD_BANNER_POS::BOTTOM, App_Open_ad_Orien::Orien_Portraid, -2, -2, 0, 1, -1);
    m.showBannerRect("home", AD_BANNER_POS::CENTER, 300, 250, 0, 0, 1);
    for (ScriptedAdapter* a : all_) EXPECT_TRUE(a->requests().empty());
    EXPECT_FALSE(bg.gameObject().activeSelf());
    EXPECT_FALSE(m.isShowBanner);
    EXPECT_TRUE(world.log().contains("ads bn bn_home showBanner is removee ads or disable"));
    EXPECT_TRUE(world.log().contains("ads bncl cl_home showBannerCollapse is removee ads or disable"));
    EXPECT_TRUE(world.log().contains("ads rect rect_home helper is removee ads or disable"));
}

// Each case in a fresh engine (a region switch lasts as long as its engine).
TEST_F(AdsHelperBannerTest, EachRefusalAloneStopsTheRequest) {
    struct Case {
        const char* name;
        std::function<void(AdsHelper&)> set;
    };
    const Case cases[] = {
        {"no-ads window", [](AdsHelper& m) { m.setStartTimeNoAds(); }},
        {"banners masked off", [](AdsHelper& m) { m.currConfig->maskAdsStatus = 6; }},
        {"region switched off", [](AdsHelper&) { AdsHelper::switchOffForRegion(); }},
        {"android below the stored level",
         [this](AdsHelper&) {
             PlayerPrefsBase::Instance().setInt("android_build_ver_show_bn", 30);
             java.answer("android.os.Build$VERSION", "SDK_INT", android::JavaValue(int32_t{29}));
         }},
        {"android level unreadable",
         [this](AdsHelper&) {
             PlayerPrefsBase::Instance().setInt("android_build_ver_show_bn", 30);
             java.fail("android.os.Build$VERSION", "SDK_INT",
                       android::JavaException("java.lang.NoSuchFieldError", "SDK_INT"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.restart();
        engine::PlayerPrefs::deleteAll();
        all_.clear();
        AdsProcessCB& q = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
        (void)q;
        ScriptedAdapter& a0 = adapter(0);
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        object.setActive(false);
        AdsHelper& m = object.addComponent<AdsHelper>();
        m.adsAdmobMy = &a0;
        object.setActive(true);
        world.step();
        m.isInitSuc = true;
        c.set(m);
        a0.clearRequests();
        show(m, "home");
        EXPECT_TRUE(a0.requests("showBanner").empty());
        EXPECT_FALSE(m.isShowBanner);
    }
}

// ---- Native collapsible (the default) ----

TEST_F(AdsHelperBannerTest, ACollapsibleRequestShowsTheNativeCollapsibleAndPreloadsTheBanner) {
    AdsHelper& m = manager({0, 3}, {});
    admob.setShowResult("cl_home", true);
    show(m, "home", 1);
    ASSERT_EQ(admob.requests("showNtCl").size(), 1u);
    EXPECT_EQ(admob.requests("showNtCl")[0].args, "pos=1 width=-2 dxCenter=0 isHideBtClose=true");
    EXPECT_EQ(m.statusShowBannerAfterCloseNtCl, 1);
    EXPECT_FALSE(m.isPreBannerWhenCloseNtCl);
    EXPECT_TRUE(admob.requests("showBanner").empty());
    // The banner for when it closes is preloaded where the next show would start, and the next collapsible.
    EXPECT_EQ(admob.requests("loadBanner").size(), 1u);
    ASSERT_EQ(admob.requests("loadNtCl").size(), 1u);
    EXPECT_EQ(admob.requests("loadNtCl")[0].placement, "cl_home");
    ASSERT_TRUE(admob.answerLoad("loadBanner", "bn_home", AD_State::AD_LOAD_FAIL));
    world.step();
    EXPECT_EQ(iron.requests("loadBanner").size(), 1u);

    // Flag 2 shows the close button; a collapsible that does not show leaves a plain banner.
    clear();
    admob.setShowResult("cl_home", false);
    show(m, "home", 2);
    EXPECT_EQ(admob.requests("showNtCl")[0].args, "pos=1 width=-2 dxCenter=0 isHideBtClose=false");
    EXPECT_TRUE(m.isPreBannerWhenCloseNtCl);
    EXPECT_EQ(showCount(admob) + showCount(iron), 1u);
}

TEST_F(AdsHelperBannerTest, TheCollapsibleGateFallsBackToAPlainBanner) {
    struct Case {
        const char* name;
        int flagShow, lvStart, level, lvShow, flagFor2vscl;
        bool collapsible;
    };
    const Case cases[] = {
        {"allowed", 1, 3, 3, -1, 7, true},
        {"rule off", 0, -1, 3, -1, 7, false},
        {"below the rule's level", 1, 3, 2, -1, 7, false},
        {"any negative level is the Normal level", 1, 3, 3, -7, 7, true},
        {"a given level is judged", 1, 3, 9, 2, 7, false},
        {"collapsible banners not allowed", 1, -1, 3, -1, 3, false},
    };
    AdsHelper& m = manager({0}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdCfPlacement* rule = m.getCfAdsPlacement("cl_home", 1);
        rule->flagShow = c.flagShow;
        rule->lvStart = c.lvStart;
        GameRes::SetLevel(Level_type::Normal, c.level);
        m.currConfig->fullFlagFor2vscl = c.flagFor2vscl;
        clear();
        show(m, "home", 1, c.lvShow);
        EXPECT_EQ(admob.requests("showNtCl").size(), c.collapsible ? 1u : 0u);
        EXPECT_EQ(m.bnNmFlagCl, c.collapsible ? 1 : 0);
    }
}

TEST_F(AdsHelperBannerTest, ClosingTheNativeCollapsibleStepsTheCircleBackNeverBelowZero) {
    AdsHelper& m = manager({0, 3}, {});
    show(m);
    EXPECT_EQ(m.idxBNShowCircle, 1);
    m.prebannerwhenCloseNtCl();
    EXPECT_EQ(m.idxBNShowCircle, 0);
    m.prebannerwhenCloseNtCl();  // once per banner
    EXPECT_EQ(m.idxBNShowCircle, 0);
    m.isPreBannerWhenCloseNtCl = true;
    m.prebannerwhenCloseNtCl();  // from 0 to the last position
    EXPECT_EQ(m.idxBNShowCircle, 1);

    m.listStepShowBNCircle.clear();
    m.idxBNShowCircle = 0;
    m.isPreBannerWhenCloseNtCl = true;
    m.prebannerwhenCloseNtCl();
    EXPECT_EQ(m.idxBNShowCircle, 0);
}

// ---- The collapsible banner ----

TEST_F(AdsHelperBannerTest, TheCollapsibleBannerKeepsItsLevelCountAndDelayRules) {
    AdsHelper& m = manager({0}, {});
    m.useNativeCollapse = 0;
    AdCfPlacement* rule = m.getCfAdsPlacement("cl_home", 1);
    rule->lvStart = 3;
    rule->maxShow = 1;
    rule->delTime = 5;
    admob.setShowResult("cl_home", true);
    auto request = [&] {
        clear();
        show(m, "home", 1);
        return admob.requests("showCollapseBanner").size() == 1;
    };

    GameRes::SetLevel(Level_type::Normal, 2);
    EXPECT_FALSE(request());
    EXPECT_EQ(showCount(admob), 1u);  // a plain banner instead
    EXPECT_EQ(admob.requests("showBanner")[0].placement, "bn_home");

    GameRes::SetLevel(Level_type::Normal, 3);
    EXPECT_TRUE(request());  // count 0
    EXPECT_EQ(admob.requests("showCollapseBanner")[0].args, "pos=1 width=-2 maxH=-2 dxCenter=0");
    EXPECT_EQ(admob.requests("hideBanner").size(), 1u);  // the collapsible is in charge
    EXPECT_FALSE(m.isShowBanner);
    world.advance(4.5);
    EXPECT_FALSE(request());  // within the delay
    world.advance(0.6);
    EXPECT_TRUE(request());  // count 1
    world.advance(5.1);
    EXPECT_FALSE(request());  // over its number at this level
    EXPECT_TRUE(world.log().contains("showBannerCollapse location=1 over num show"));
    GameRes::SetLevel(Level_type::Normal, 4);
    EXPECT_TRUE(request());  // a new level counts afresh
}

TEST_F(AdsHelperBannerTest, TheCollapsibleIntervalAppliesWithinItsLevelRange) {
    AdsHelper& m = manager({0}, {});
    m.useNativeCollapse = 0;
    AdCfPlacement* rule = m.getCfAdsPlacement("cl_home", 1);
    rule->delTime = 0;
    rule->apply_interval = 1;
    m.currConfig->clListIntervalShow = {mygame::sdk::IntervalLevelShowfull(5, 10, 3)};
    admob.setShowResult("cl_home", true);
    for (int level : {5, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameRes::SetLevel(Level_type::Normal, level);
        m.deltaloverCountCl = 0;
        Keys shownAt;
        for (int i = 1; i <= 6; ++i) {
            clear();
            show(m, "home", 1);
            if (!admob.requests("showCollapseBanner").empty()) shownAt.push_back(i);
        }
        EXPECT_EQ(shownAt, level == 5 ? (Keys{3, 6}) : (Keys{1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(AdsHelperBannerTest, APlainBannerFillsThePlaceWhileTheCollapsibleLoadsAndAfterItFails) {
    AdsHelper& m = manager({0}, {});
    m.useNativeCollapse = 0;
    show(m, "home", 1);  // the collapsible is not loaded yet: answers false
    ASSERT_EQ(admob.requests("showCollapseBanner").size(), 1u);
    ASSERT_EQ(showCount(admob), 1u);
    EXPECT_TRUE(m.bnIsCl);
    EXPECT_TRUE(m.isShowBanner);

    // The collapsible loads: it takes the place.
    clear();
    answer(admob, AD_State::AD_LOAD_OK, "cl_home");
    EXPECT_EQ(admob.requests("hideBanner").size(), 1u);
    EXPECT_FALSE(m.isShowBanner);

    // Next time it fails: the plain banner comes and stays when it loads.
    world.advance(5.1);
    show(m, "home", 1);
    clear();
    answer(admob, AD_State::AD_LOAD_FAIL, "cl_home");
    EXPECT_EQ(showCount(admob), 1u);
    answer(admob, AD_State::AD_LOAD_FAIL, "cl_home");  // only the first failure
    EXPECT_EQ(showCount(admob), 1u);
    clear();
    answer(admob, AD_State::AD_LOAD_OK, "bn_home");
    EXPECT_TRUE(admob.requests("hideBanner").empty());
    EXPECT_TRUE(m.isShowBanner);

    // A collapsible that comes after its hide does not stay.
    m.hideBannerCollapse(false);
    clear();
    answer(admob, AD_State::AD_LOAD_OK, "cl_home");
    EXPECT_EQ(ops(admob), (Strings{"hideCollapseBanner"}));
}

// ---- Rectangle ----

TEST_F(AdsHelperBannerTest, TheRectangleGoesToTheAdMobAdapterUnderItsRule) {
    AdsHelper& m = manager({0}, {}, false);  // rectangles do not wait for initialisation
    m.showBannerRect("splash", AD_BANNER_POS::CENTER, 300.0f, 250, 0.5f, -10.0f, 1);
    ASSERT_EQ(admob.requests("showRectBanner").size(), 1u);
    EXPECT_EQ(admob.requests("showRectBanner")[0].placement, "rect_splash");
    EXPECT_EQ(admob.requests("showRectBanner")[0].args, "pos=2 width=300 maxH=250 dxCenter=0.5 dyVertical=-10");
    EXPECT_EQ(m.memPlacementRect, "rect_splash");

    m.hideBannerRect();
    clear();
    answer(admob, AD_State::AD_LOAD_OK, "rect_splash");  // late: hidden at once
    EXPECT_EQ(ops(admob), (Strings{"hideRectBanner"}));

    m.getCfAdsPlacement("rect_off", 1)->flagShow = 0;
    clear();
    m.showBannerRect("off", AD_BANNER_POS::CENTER, 300.0f, 250, 0, 0, 1);
    EXPECT_TRUE(admob.requests().empty());
    EXPECT_TRUE(world.log().contains("ads rect rect_off helper not cf show"));
}

// ---- Hides ----

TEST_F(AdsHelperBannerTest, HidesReachEveryAdapterAndTheAdMobFormats) {
    AdsHelper& m = manager({0}, {});
    struct Case {
        const char* name;
        std::function<void()> hide;
        Strings admobOps, otherOps;
    };
    const Case cases[] = {
        {"hideBanner", [&] { m.hideBanner(0, false); }, {"hideBanner", "hideBnNt", "hideNtCl"}, {"hideBanner"}},
        {"hideBanner only banners", [&] { m.hideBanner(0, true); }, {"hideBanner", "hideBnNt"}, {"hideBanner"}},
        {"destroyBanner", [&] { m.destroyBanner(); },
         {"hideBanner", "destroyBanner", "destroyBnNt"}, {"hideBanner", "destroyBanner"}},
        {"hideBannerCollapse", [&] { m.hideBannerCollapse(false); }, {"hideCollapseBanner"}, {}},
        {"hideBannerCollapse destroying", [&] { m.hideBannerCollapse(true); }, {"destroyCollapseBanner"}, {}},
        {"hideNtCl", [&] { m.hideNtCl(); }, {"hideNtCl"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(m);
        clear();
        c.hide();
        EXPECT_EQ(ops(admob), c.admobOps);
        EXPECT_EQ(ops(low), c.otherOps);  // the low line is asked too: its banner operations do nothing
        EXPECT_EQ(ops(iron), c.otherOps);
    }
}

// ---- Callbacks and events ----

TEST_F(AdsHelperBannerTest, AdapterReportsAndEventsReachTheirListeners) {
    AdsHelper& m = manager({0}, {});
    m.onBannerLoadFail(0);
    const int64_t firstFail = m.tbnLoadFail;
    world.advance(1.0);
    m.onBannerLoadFail(0);  // a lasting failure keeps its first time
    EXPECT_EQ(m.tbnLoadFail, firstFail);
    EXPECT_EQ(m.statusLoadBanner, -1);
    m.onBannerLoadOk(0);
    EXPECT_EQ(m.statusLoadBanner, 1);
    EXPECT_TRUE(m.isLoadBannerok);
    EXPECT_EQ(m.tbnLoadOk, m.tbnLoadFail);

    std::vector<std::pair<std::string, AD_State>> cl;
    std::vector<std::pair<int, engine::Rect>> high;
    m.onBnClCb("cl_home", AD_State::AD_SHOW);  // nobody listens: nothing
    auto subCl = AdsHelper::CB4BnCl().subscribe([&](std::string p, AD_State s) { cl.emplace_back(p, s); });
    auto subHigh = AdsHelper::CBGetHighBanner().subscribe([&](int t, engine::Rect r) { high.emplace_back(t, r); });
    m.onBnClCb("cl_home", AD_State::AD_CLOSE);
    m.onGetBanner(20, engine::Rect(0, 10, 320, 50));
    ASSERT_EQ(cl.size(), 1u);
    EXPECT_EQ(cl[0], (std::pair<std::string, AD_State>{"cl_home", AD_State::AD_CLOSE}));
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].second, engine::Rect(0, 10, 320, 50));
    EXPECT_FLOAT_EQ(m.getBannerSize(50), 420.0f * 50 / 160);
}

// ---- The reload routine ----

TEST_F(AdsHelperBannerTest, ALastingFailureReShowsEveryTwentySecondsUntilABannerLoaded) {
    AdsHelper& m = manager({0}, {});
    show(m);
    EXPECT_TRUE(m.isCallReloadBanner);
    m.onBannerLoadFail(0);
    clear();
    world.advance(19.9);
    EXPECT_TRUE(admob.requests("destroyBanner").empty());
    world.advance(0.2);
    EXPECT_EQ(admob.requests("destroyBanner").size(), 1u);
    EXPECT_EQ(showCount(admob), 1u);
    EXPECT_TRUE(world.log().contains("ads bn destroy banner and reshow"));

    // Without a new failure report the next cycle does nothing; with one it re-shows again.
    clear();
    world.advance(20.0);
    EXPECT_TRUE(admob.requests("destroyBanner").empty());
    m.onBannerLoadFail(0);  // just after a cycle: the next one finds it younger than 20 s
    world.advance(20.0);
    EXPECT_TRUE(admob.requests("destroyBanner").empty());
    world.advance(20.0);
    EXPECT_EQ(admob.requests("destroyBanner").size(), 1u);

    // Unreachable network: no check.
    m.onBannerLoadFail(0);
    engine::Network::setReachability(engine::NetworkReachability::NotReachable);
    clear();
    world.advance(20.0);
    EXPECT_TRUE(admob.requests("destroyBanner").empty());
    engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    // Once a banner loaded in this process, a failure never re-shows.
    m.onBannerLoadOk(0);
    m.onBannerLoadFail(0);
    clear();
    world.advance(60.0);
    EXPECT_TRUE(admob.requests("destroyBanner").empty());
}

TEST_F(AdsHelperBannerTest, TheReloadRoutineEndsAfterAdsWereRemoved) {
    AdsHelper& m = manager({0}, {});
    show(m);
    AdsHelper::setRemoveAds(1, 0, 0);
    world.advance(20.1);
    EXPECT_TRUE(world.log().contains("ads bn reload banner ends: ads removed"));

    // Ads back (the store cleared): the routine stays ended.
    PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 0);
    show(m);
    m.onBannerLoadFail(0);
    clear();
    world.advance(60.0);
    EXPECT_TRUE(admob.requests("destroyBanner").empty());
}

}  // namespace

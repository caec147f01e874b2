// The ironSource banner: the size and position sent, the watchdog of the first unanswered request, the
// retry after a failure (a load meanwhile joins it), position changes, hides, and loads that replace a
// waiting callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/networks/AdsIronWorld.h"

namespace {

using namespace iron_testing;
using Calls = std::vector<std::string>;
using Got = std::vector<AD_State>;

constexpr int kTop = 0, kBottom = 1, kCenter = 2;

TEST(AdsIronBanner, SizeAndPositionFollowTheWidthAndTheScreen) {
    struct Case {
        bool tablet;
        int width, pos;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {false, -2, kBottom, "loadBanner(std 320x50 container=360x60 adaptive, Bottom)"},
        {true, -3, kTop, "loadBanner(std 320x50 container=360x100 adaptive, Top)"},
        {true, 320, kBottom, "loadBanner(std 320x50 container=320x90, Bottom)"},
        {false, 320, kTop, "loadBanner(std 320x50 container=320x50, Top)"},
        {true, 0, kBottom, "loadBanner(new 728x90, Bottom)"},
        {false, 0, kCenter, "loadBanner(std 320x50, Bottom)"},
        {false, 9, 3, "loadBanner(std 320x50, Bottom)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tablet ? "tablet " : "phone ") + std::to_string(c.width));
        IronWorld w(c.tablet);
        w.startReady();
        EXPECT_FALSE(w.iron->showBanner("bn_home", c.pos, c.width, 0, nullptr, 0.0f, false));
        EXPECT_EQ(w.bannerLoads(), (Calls{c.sent}));
    }
}

TEST(AdsIronBanner, LoadedWhileWantedItIsShown) {
    IronWorld w;
    w.startReady();
    w.helper->isShowBanner = true;
    w.helper->bnCurrShow = 3;
    States shown;
    EXPECT_FALSE(w.iron->showBanner("bn_home", kBottom, 0, 0, shown.cb(), 0.0f, false));
    w.sdk->bannerLoaded();
    w.world.step();
    EXPECT_EQ(shown.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(w.sdk->callsOf("displayBanner").size(), 1u);
    EXPECT_TRUE(w.logged("ads bn bn_home iron bn BannerAdLoadedEvent hide other"));
    EXPECT_TRUE(w.logged("ads bn onBannerLoadOk 0"));
    EXPECT_EQ(w.iron->statusLoadBanner, -1);

    // A hide forgets that it was on screen: the next show displays it again.
    w.iron->hideBanner();
    EXPECT_TRUE(w.iron->showBanner("bn_home", kBottom, 0, 0, nullptr, 0.0f, false));
    EXPECT_EQ(w.sdk->callsOf("displayBanner").size(), 2u);
}

TEST(AdsIronBanner, LoadedWhileNotWantedItIsHiddenAndStillAnswered) {
    IronWorld h;
    h.startReady();
    States loaded;
    h.iron->loadBanner("bn_home", loaded.cb());
    h.sdk->bannerLoaded();
    h.world.step();
    EXPECT_EQ(loaded.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(h.sdk->callsOf("hideBanner").size(), 1u);
    EXPECT_EQ(h.sdk->count("displayBanner"), 0u);
    // A loaded banner answers a new load at once and keeps no callback.
    States again;
    h.iron->loadBanner("bn_home", again.cb());
    EXPECT_EQ(again.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(h.bannerLoads().size(), 1u);
}

TEST(AdsIronBanner, TheFirstUnansweredRequestIsDestroyedAfter85sAndFailsTwoSecondsLater) {
    IronWorld w;
    w.startReady();
    States cb;
    w.iron->loadBanner("bn_home", cb.cb());
    EXPECT_EQ(w.iron->statusLoadBanner, 1);
    w.world.advance(84.9);
    EXPECT_EQ(w.sdk->count("destroyBanner"), 0u);
    w.world.advance(0.2);
    EXPECT_EQ(w.sdk->count("destroyBanner"), 1u);
    EXPECT_EQ(w.iron->statusLoadBanner, 0);
    EXPECT_TRUE(cb.got.empty());
    w.world.advance(2.0);
    EXPECT_TRUE(w.logged("ads bn bn_home iron bn waitCheckLoadBannerErr"));
    EXPECT_EQ(cb.got, Got{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(w.bannerLoads().size(), 1u);  // the limit of 1 allows no second request
    EXPECT_TRUE(w.logged("ads bn helper onBannerLoadFail 0"));
}

TEST(AdsIronBanner, OnceTheSdkAnsweredLaterRequestsRunWithoutWatchdog) {
    IronWorld w;
    w.startReady();
    States first;
    w.iron->loadBanner("bn_home", first.cb());
    w.sdk->bannerLoadFailed();
    w.world.step();
    EXPECT_EQ(w.iron->statusLoadBanner, -1);
    EXPECT_TRUE(first.got.empty());
    w.world.advance(1.1);  // the retry: over the limit
    EXPECT_EQ(first.got, Got{AD_State::AD_LOAD_FAIL});
    States later;
    w.iron->loadBanner("bn_home", later.cb());
    EXPECT_EQ(w.bannerLoads().size(), 2u);
    w.world.advance(90.0);
    EXPECT_EQ(w.sdk->count("destroyBanner"), 0u);
    EXPECT_TRUE(later.got.empty());
}

TEST(AdsIronBanner, ALoadDuringTheRetryWaitJoinsTheRunningLoad) {
    IronWorld w;
    w.startReady();
    States first, second;
    w.iron->loadBanner("bn_home", first.cb());
    w.sdk->bannerLoadFailed();
    w.world.step();
    w.iron->loadBanner("bn_home", second.cb());
    EXPECT_EQ(first.got, Got{AD_State::AD_LOAD_FAIL});  // replaced: answered once
    EXPECT_EQ(w.bannerLoads().size(), 1u);             // no second request beside the retry
    w.world.advance(1.1);
    EXPECT_EQ(second.got, Got{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(first.got.size(), 1u);
    EXPECT_EQ(w.bannerLoads().size(), 1u);
    // A failure report while nothing loads only clears the marks and tells the manager.
    w.world.log().clear();
    w.sdk->bannerLoadFailed();
    w.world.step();
    EXPECT_TRUE(w.logged("ads bn helper onBannerLoadFail 0"));
    EXPECT_FALSE(w.iron->dicPLBanner.find("bn_default")->isloaded);
}

TEST(AdsIronBanner, ANewPositionDestroysTheBannerAndLoadsAgainAQuarterSecondLater) {
    IronWorld w;
    w.startReady();
    w.helper->isShowBanner = true;
    States bottom;
    w.iron->showBanner("bn_home", kBottom, 0, 0, bottom.cb(), 0.0f, false);
    w.sdk->bannerLoaded();
    w.world.step();
    EXPECT_EQ(bottom.got, Got{AD_State::AD_LOAD_OK});
    w.sdk->clearCalls();

    States top1, top2;
    EXPECT_FALSE(w.iron->showBanner("bn_home", kTop, 0, 0, top1.cb(), 0.0f, false));
    EXPECT_EQ(w.sdk->calls(), (Calls{"destroyBanner"}));
    w.world.advance(0.1);
    // Within the quarter second a second call at the same place only replaces the callback.
    EXPECT_FALSE(w.iron->showBanner("bn_home", kTop, 0, 0, top2.cb(), 0.0f, false));
    EXPECT_EQ(top1.got, Got{AD_State::AD_LOAD_FAIL});
    EXPECT_TRUE(w.bannerLoads().empty());
    w.world.advance(0.2);
    EXPECT_EQ(w.bannerLoads(), (Calls{"loadBanner(std 320x50, Top)"}));
    w.sdk->bannerLoaded();
    w.world.step();
    EXPECT_EQ(top2.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(top1.got.size(), 1u);
    EXPECT_EQ(w.bannerLoads().size(), 1u);
}

TEST(AdsIronBanner, ADestroyAnswersTheLoadItAbandons) {
    IronWorld w;
    w.startReady();
    States cb;
    w.iron->loadBanner("bn_home", cb.cb());
    w.iron->destroyBanner();
    EXPECT_EQ(cb.got, Got{AD_State::AD_LOAD_FAIL});
    // The record is free again: the next load asks the SDK.
    w.iron->loadBanner("bn_home", nullptr);
    EXPECT_EQ(w.bannerLoads().size(), 2u);
    w.world.advance(90.0);
    EXPECT_EQ(cb.got.size(), 1u);
}

}  // namespace

// The ironSource mediation SDK stand-in on the manual clock: the start-up and the rewarded video it
// loads by itself, banners drawn only when displayed, interstitials used up by their show, rewarded
// shows with and without their reward, no-fill answers, and refusals before the start or without an engine.
#include "platform/sdks/ironsource/IronSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "tests/platform/sdks/IronSourceTestRig.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace vendor::ironsource;
using ironsource_test::Heard;
using ironsource_test::RecordingScreen;
using Lines = std::vector<std::string>;

// Start-up and loads take 0.5 s; the rewarded video takes 1 s; a shown ad stays 5 s.
constexpr const char* kSimulation = R"({"ironsource": {
    "default": {"latency": 0.5, "showSeconds": 5, "closeButtonSeconds": 2, "paid": {"micros": 2500}},
    "units": [{"id": "rewarded", "latency": 1.0}]}})";

// A text that does not parse fails the expectation with the parser's own error. The parsed value
// is moved into a shared const object because the service takes its simulation as a shared
// pointer.
std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation(const char* json) {
    auto sim = vendor::adsim::AdNetworkSimulation::fromJson(json);
    EXPECT_TRUE(sim) << sim.error();
    return std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(sim).value());
}

// One service with a screen and an event recorder, driven by a manual clock. The order of the
// members matters: the world is built first and destroyed last, and the recorder comes after the
// service whose events it listens to.
struct Rig {
    testing_support::TestWorld world;
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
    std::shared_ptr<IronSource> service;
    std::unique_ptr<Heard> heard;

    explicit Rig(const char* json = kSimulation)
        : service(std::make_shared<IronSource>(simulation(json), screen)), heard(std::make_unique<Heard>(service->events())) {
        world.step();
    }
    // The recorder goes before the service it was built on. The null check is needed because a
    // test may already have dropped the service, as AServiceThatEndsTakesDownWhatItDrew does;
    // otherwise the pending work is finished before the members go.
    ~Rig() {
        heard.reset();
        if (service) service->waitIdle();
    }
    // Moves the clock, lets the service thread work off what came due, then hands over the lines
    // heard since the last take. Without the wait, events still queued on that thread would turn
    // up in a later check or not at all.
    Lines after(double seconds) {
        world.advance(seconds);
        EXPECT_TRUE(service->waitIdle());
        return heard->take();
    }
    // No time passes, but the wait still happens, so this returns what the calls just made have
    // raised and nothing that needs a latency.
    Lines now() { return after(0.0); }
    // Started, its first rewarded video loaded (or not filled), what it raised taken.
    void start() {
        service->init("key-1234567");
        // With kSimulation the start-up ends at 0.5 s and the first rewarded video at 0.5 + 1.0 =
        // 1.5 s, so 1.6 s covers both. The returned lines are dropped so that each test begins
        // with an empty record.
        after(1.6);
    }
};

TEST(IronSourceTest, StartsOnceAfterTheDefaultLatencyThenLoadsARewardedVideoByItself) {
    Rig rig;
    rig.service->setMetaData("do_not_sell", "true");
    rig.service->setMetaData("is_child_directed", "false");
    rig.service->setConsent(false);
    rig.service->setConsent(true);
    rig.service->shouldTrackNetworkState(true);
    rig.service->init("secretkey42");
    rig.service->init("another-key");
    rig.service->onApplicationPause(true);

    const IronSource::Signals s = rig.service->signals();
    // Both pairs come back as texts in the order they were set. For the consent below, the later
    // call wins: false was followed by true.
    EXPECT_EQ(s.metaData, (std::vector<std::pair<std::string, std::string>>{{"do_not_sell", "true"}, {"is_child_directed", "false"}}));
    EXPECT_EQ(s.consent, std::optional<bool>(true));
    EXPECT_TRUE(s.trackNetworkState);
    EXPECT_EQ(s.appKey, "secretkey42") << "a second start is ignored";
    EXPECT_TRUE(s.paused);
    // The key may reach the log only in its shortened form. Looking for "secretk" as well catches
    // a log line that cuts the key but still shows more than its first four characters.
    EXPECT_FALSE(rig.world.log().contains("secretkey42"));
    EXPECT_FALSE(rig.world.log().contains("secretk"));
    EXPECT_TRUE(rig.world.log().contains("secr..."));

    // The clock stands at 0.45 s here, just short of the 0.5 s latency, and at 0.55 s after the
    // next step. The rewarded load runs from 0.5 s to 1.5 s, so 1.45 s is still silent and 1.60 s
    // has the video.
    EXPECT_EQ(rig.after(0.45), Lines{}) << "started before its latency";
    EXPECT_EQ(rig.after(0.1), Lines{"initialised"}) << "once, however often init was called";
    EXPECT_FALSE(rig.service->isRewardedVideoAvailable());
    EXPECT_EQ(rig.after(0.9), Lines{});
    EXPECT_EQ(rig.after(0.15), Lines{"rewardedAvailable rewarded_video"});
    EXPECT_TRUE(rig.service->isRewardedVideoAvailable());
    EXPECT_EQ(rig.after(30.0), Lines{}) << "one rewarded video is kept, not more";
}

TEST(IronSourceTest, BeforeTheStartUpHasCompletedEveryLoadAndShowAnswersItsFailure) {
    // Both states must answer alike: calling init is not enough, the start-up must have completed.
    for (bool initCalled : {false, true}) {
        SCOPED_TRACE(initCalled ? "init called, start-up under way" : "init not called");
        Rig rig;
        if (initCalled) rig.service->init("key-1234567");
        rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Bottom);
        rig.service->loadInterstitial();
        rig.service->showInterstitial();
        rig.service->showRewardedVideo();
        rig.service->displayBanner();
        // Five calls give four lines: displayBanner has no failure event and stays silent. The
        // lines keep the order of the calls, and the leading 1 is the error code for an SDK that
        // is not initialised.
        EXPECT_EQ(rig.now(), (Lines{"bannerLoadFailed 1 the SDK is not initialised", "interstitialLoadFailed 1 the SDK is not initialised",
                                    "interstitialShowFailed 1 the SDK is not initialised interstitial",
                                    "rewardedShowFailed 1 the SDK is not initialised rewarded_video"}));
        EXPECT_FALSE(rig.service->isRewardedVideoAvailable());
        EXPECT_EQ(rig.screen->shown(), 0u) << "no ad is made up";
        if (initCalled) {
            // The start-up comes due at 0.5 s, which is also when a banner or interstitial load
            // accepted at the init would have answered. Hearing the start alone shows that the
            // refused loads were not queued for later.
            EXPECT_EQ(rig.after(0.5), Lines{"initialised"}) << "the refused loads left nothing behind";
        }
    }
}

TEST(IronSourceTest, ABannerIsDrawnOnlyWhenDisplayedAndEveryDisplayIsAnImpression) {
    Rig rig;
    rig.start();
    rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Top);
    EXPECT_EQ(rig.after(0.45), Lines{});
    EXPECT_EQ(rig.after(0.1), Lines{"bannerLoaded banner"});
    EXPECT_TRUE(rig.screen->up().empty()) << "loaded, not displayed";

    rig.service->displayBanner();
    rig.service->displayBanner();  // drawn already: nothing more
    EXPECT_EQ(rig.now(), Lines{"impression banner"});
    // A copy of the views on screen at this moment. Its id is used again after hideBanner, when
    // the view itself is gone.
    auto up = rig.screen->up();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].look.format, "banner");
    EXPECT_EQ(up[0].look.network, "ironSource");
    EXPECT_FALSE(up[0].look.fullScreen);
    EXPECT_EQ(up[0].look.position, BannerPosition::Top);
    EXPECT_EQ(up[0].look.width, 320.0f);
    EXPECT_EQ(up[0].look.height, 50.0f);
    const auto imp = rig.heard->impressions();
    ASSERT_EQ(imp.size(), 1u);
    EXPECT_EQ(imp[0].adUnit, "banner");
    EXPECT_EQ(imp[0].adNetwork, "ironSource");
    EXPECT_FALSE(imp[0].instanceName.empty());
    // The simulation pays 2500 micros, and 2500 / 1,000,000 = 0.0025 in whole currency units.
    EXPECT_EQ(imp[0].revenue, std::optional<double>(0.0025));
    EXPECT_FALSE(imp[0].country.empty());
    EXPECT_EQ(imp[0].placement, "DefaultBanner");
    EXPECT_EQ(imp[0].ab, "A");

    // One tap on a banner raises three events in a fixed order: the click, then the opening and
    // the closing of the page behind it.
    rig.screen->tap(up[0].id);
    EXPECT_EQ(rig.now(), (Lines{"bannerClicked banner", "bannerScreenPresented banner", "bannerScreenDismissed banner"}));

    rig.service->hideBanner();
    EXPECT_TRUE(rig.screen->up().empty());
    rig.screen->tap(up[0].id);  // a tap on the view taken down reaches nobody
    EXPECT_EQ(rig.now(), Lines{});
    rig.service->displayBanner();  // hidden, kept: displayed again
    EXPECT_EQ(rig.now(), Lines{"impression banner"});
    ASSERT_EQ(rig.screen->up().size(), 1u);

    rig.service->destroyBanner();
    EXPECT_TRUE(rig.screen->up().empty());
    rig.service->displayBanner();  // forgotten: nothing to draw
    EXPECT_EQ(rig.now(), Lines{});
    EXPECT_TRUE(rig.screen->up().empty());
}

TEST(IronSourceTest, TheBannerIsDrawnAtTheSizeItWasAskedFor) {
    Rig rig;
    rig.start();
    // The cases run in order on one service and depend on it. The third changes the size object
    // that the service hands out as its standard size, and the fourth asks for that size again and
    // expects 412 x 60 instead of 320 x 50.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BannerSize>()> size;
        float width, height;
    } cases[] = {
        {"a made size", [] { return std::make_shared<BannerSize>(728, 90); }, 728.0f, 90.0f},
        {"the standard size", [&] { return rig.service->standardBannerSize(); }, 320.0f, 50.0f},
        {"the standard size in a container",
         [&] {
             auto s = rig.service->standardBannerSize();
             s->setContainerParams(412.0f, 60.0f);
             s->setAdaptive(true);
             return s;
         },
         412.0f, 60.0f},
        {"the standard size keeps its container", [&] { return rig.service->standardBannerSize(); }, 412.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.service->loadBanner(c.size(), BannerPosition::Bottom);
        EXPECT_EQ(rig.after(0.6), Lines{"bannerLoaded banner"});
        rig.service->displayBanner();
        // Takes the impression line out of the record, or the next round would find it in front of
        // its bannerLoaded.
        rig.now();
        auto up = rig.screen->up();
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].look.position, BannerPosition::Bottom);
        EXPECT_EQ(up[0].look.width, c.width);
        EXPECT_EQ(up[0].look.height, c.height);
        rig.service->destroyBanner();
    }
}

TEST(IronSourceTest, ABannerSizeThatIsNotASizeIsRefusedWithoutALoad) {
    Rig rig;
    rig.start();
    // NaN needs its own case because it compares false with everything: a check for "width <= 0"
    // alone would let it through. The last case has a good width, so both sides of the container
    // must be looked at.
    const struct {
        const char* name;
        int32_t width, height;
        bool container;
        float containerWidth, containerHeight;
    } cases[] = {
        {"no width", 0, 50, false, 0, 0},
        {"a negative height", 320, -50, false, 0, 0},
        {"a container without a number", 320, 50, true, std::numeric_limits<float>::quiet_NaN(), 60},
        {"a container without a height", 320, 50, true, 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = std::make_shared<BannerSize>(c.width, c.height);
        // Container cases use the service's standard size, whose own 320 x 50 is valid, so only
        // the container can be the reason for the refusal. It keeps its container between rounds,
        // so each such case sets both values anew.
        if (c.container) {
            size = rig.service->standardBannerSize();
            size->setContainerParams(c.containerWidth, c.containerHeight);
        }
        rig.service->loadBanner(size, BannerPosition::Bottom);
        // One second is twice the 0.5 s load time, so a load started in spite of the refusal would
        // have added a second line by now.
        const Lines got = rig.after(1.0);
        ASSERT_EQ(got.size(), 1u);
        // Finding the prefix at position 0 means the line begins with it. The text between the two
        // checked parts is left open.
        EXPECT_EQ(got[0].rfind("bannerLoadFailed 2 the banner size ", 0), 0u) << got[0];
        EXPECT_NE(got[0].find("is not a size"), std::string::npos) << got[0];
    }
    rig.service->displayBanner();
    EXPECT_EQ(rig.now(), Lines{});
    EXPECT_EQ(rig.screen->shown(), 0u);
}

TEST(IronSourceTest, AServiceThatEndsTakesDownWhatItDrew) {
    Rig rig;
    rig.start();
    rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Bottom);
    rig.service->loadInterstitial();
    rig.after(0.6);
    rig.service->displayBanner();
    rig.service->showInterstitial();
    rig.now();
    // A banner and a full-screen ad may be up together; the rule of one ad on screen holds between
    // full-screen ads.
    ASSERT_EQ(rig.screen->up().size(), 2u);
    rig.heard.reset();
    // Drops the rig's hold on the service while both ads are up and the interstitial's close, due
    // 5 s after its show, is still pending.
    rig.service.reset();
    EXPECT_TRUE(rig.screen->up().empty());
    rig.world.advance(6.0);  // its close was due: nothing is left to run it
}

TEST(IronSourceTest, TheAnswerOfADestroyedOrReplacedBannerLoadIsDropped) {
    Rig rig;
    rig.start();
    rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Bottom);
    // The load is 0.2 s into its 0.5 s when it is destroyed. The following 1.0 s goes well past
    // the moment it would have answered.
    rig.after(0.2);
    rig.service->destroyBanner();
    EXPECT_EQ(rig.after(1.0), Lines{});
    rig.service->displayBanner();
    EXPECT_EQ(rig.now(), Lines{});
    EXPECT_EQ(rig.screen->shown(), 0u);

    // A displayed banner is taken down by a new load, which answers once.
    rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Bottom);
    EXPECT_EQ(rig.after(0.6), Lines{"bannerLoaded banner"});
    rig.service->displayBanner();
    rig.now();
    rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Top);
    // The old banner goes as soon as the new load is asked for, not when that load answers.
    EXPECT_TRUE(rig.screen->up().empty());
    rig.after(0.2);
    rig.service->loadBanner(std::make_shared<BannerSize>(300, 250), BannerPosition::Top);
    // Counted from the second load, the third began at 0.2 s. This check stands at 0.6 s, after
    // the replaced load's 0.5 s but before the new one's 0.7 s; the next stands at 0.8 s.
    EXPECT_EQ(rig.after(0.4), Lines{}) << "the replaced load does not answer";
    EXPECT_EQ(rig.after(0.2), Lines{"bannerLoaded banner"});
    rig.service->displayBanner();
    rig.now();
    auto up = rig.screen->up();
    ASSERT_EQ(up.size(), 1u);
    // The width 300 belongs to the last load, which shows that the replaced load's size was not
    // kept.
    EXPECT_EQ(up[0].look.width, 300.0f);
}

TEST(IronSourceTest, AUnitThatDoesNotFillAnswersItsErrorAndMakesNoAd) {
    // Only the two failing units are named, so the rewarded unit and the latencies come from the
    // simulation's built-in defaults.
    Rig rig(R"({"ironsource": {"units": [{"id": "banner", "fills": false, "error": "No fill"},
                                          {"id": "interstitial", "fills": false, "error": "No fill"}]}})");
    rig.start();
    EXPECT_TRUE(rig.service->isRewardedVideoAvailable()) << "the rewarded unit still fills";
    rig.service->loadBanner(rig.service->standardBannerSize(), BannerPosition::Bottom);
    rig.service->loadInterstitial();
    EXPECT_EQ(rig.after(0.6), (Lines{"bannerLoadFailed 3 No fill", "interstitialLoadFailed 3 No fill"}));
    // With nothing loaded, displayBanner does nothing and says nothing, while showInterstitial
    // must answer. Code 3 stands for a load without fill, code 4 for a show that cannot take
    // place.
    rig.service->displayBanner();
    rig.service->showInterstitial();
    EXPECT_EQ(rig.now(), Lines{"interstitialShowFailed 4 no ad is ready to show interstitial"});
    EXPECT_EQ(rig.screen->shown(), 0u);
}

TEST(IronSourceTest, AnInterstitialShowsOnceAndClosesAfterItsShowTime) {
    Rig rig;
    rig.start();
    rig.service->loadInterstitial();
    rig.service->loadInterstitial();  // one ad at a time: the load under way answers both
    EXPECT_EQ(rig.after(0.6), Lines{"interstitialReady interstitial"});
    rig.service->loadInterstitial();  // the one held is still ready
    // The answer comes without any time passing, so no second load was started for the ad already
    // held.
    EXPECT_EQ(rig.now(), Lines{"interstitialReady interstitial"});

    rig.service->showInterstitial();
    // The order is part of the check: opened, then shown, then the impression.
    EXPECT_EQ(rig.now(), (Lines{"interstitialOpened interstitial", "interstitialShowSucceeded interstitial", "impression interstitial"}));
    auto up = rig.screen->up();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_TRUE(up[0].look.fullScreen);
    EXPECT_EQ(up[0].look.format, "interstitial");
    EXPECT_EQ(up[0].look.closeButtonAfter, 2.0);
    EXPECT_EQ(up[0].look.placement, "DefaultInterstitial");
    EXPECT_EQ(rig.heard->impressions().back().placement, "DefaultInterstitial");

    rig.screen->tap(up[0].id);
    // The tap does not end the ad. It is still up at 4.8 s and closes by itself at 5 s, which the
    // next step to 5.05 s covers.
    EXPECT_EQ(rig.after(4.8), Lines{"interstitialClicked interstitial"});
    EXPECT_EQ(rig.after(0.25), Lines{"interstitialClosed interstitial"});
    EXPECT_TRUE(rig.screen->up().empty());

    rig.service->showInterstitial();  // used up
    EXPECT_EQ(rig.now(), Lines{"interstitialShowFailed 4 no ad is ready to show interstitial"});
}

TEST(IronSourceTest, AFullScreenAdClosedByThePlayerEndsAtOnceAndARewardNeedsTheWholeVideo) {
    // Each case gives the simulation, whether the player closes the ad, and the lines that must
    // end the show. The reward comes before the close, and only when the video ran its full time
    // on a unit that is watched to its end.
    struct Case {
        const char* name;
        const char* json;
        bool closeEarly;
        Lines end;
    } cases[] = {
        {"watched to its end", kSimulation, false,
         {"rewardedRewarded DefaultRewardedVideo rewarded_video", "rewardedClosed rewarded_video"}},
        {"closed before its end", kSimulation, true, {"rewardedClosed rewarded_video"}},
        {"a unit not watched to its end",
         R"({"ironsource": {"units": [{"id": "rewarded", "latency": 1.0, "watchedToEnd": false}]}})", false,
         {"rewardedClosed rewarded_video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.json);
        rig.start();
        ASSERT_TRUE(rig.service->isRewardedVideoAvailable());
        rig.service->showRewardedVideo();
        EXPECT_EQ(rig.now(), (Lines{"rewardedOpened rewarded_video", "impression rewarded_video"}));
        EXPECT_FALSE(rig.service->isRewardedVideoAvailable()) << "the shown video is used up";
        auto up = rig.screen->up();
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].look.format, "rewarded");
        EXPECT_EQ(rig.heard->impressions().back().placement, "DefaultRewardedVideo");
        rig.service->showInterstitial();  // one full-screen ad at a time
        // No interstitial was loaded here, so the answer names the missing ad.
        // AShowWhileAnotherAdIsOnScreenFails covers the refusal of an ad that is loaded.
        EXPECT_EQ(rig.now(), Lines{"interstitialShowFailed 4 no ad is ready to show interstitial"});
        rig.screen->tap(up[0].id);
        EXPECT_EQ(rig.now(), Lines{"rewardedClicked DefaultRewardedVideo rewarded_video"});
        if (c.closeEarly) {
            rig.screen->tapClose(up[0].id);
            EXPECT_EQ(rig.now(), c.end);
            // Six seconds cover the next video's 1 s load and also the 5 s at which the closed
            // show would have ended, so a second close or a late reward would be heard here.
            EXPECT_EQ(rig.after(6.0), Lines{"rewardedAvailable rewarded_video"}) << "closed once; the next one loaded";
        } else {
            // The silence up to 4.9 s also shows that the next video is not loaded during the
            // show, since its 1 s would long have passed. It starts at the close at 5 s and is
            // ready at 6 s, within the 6.05 s reached below.
            EXPECT_EQ(rig.after(4.9), Lines{});
            EXPECT_EQ(rig.after(0.15), c.end);
            EXPECT_EQ(rig.after(1.0), Lines{"rewardedAvailable rewarded_video"}) << "the SDK loads the next one by itself";
        }
        EXPECT_TRUE(rig.screen->up().empty());
        EXPECT_TRUE(rig.service->isRewardedVideoAvailable());
    }
}

TEST(IronSourceTest, AShowWhileAnotherAdIsOnScreenFails) {
    Rig rig;
    rig.start();
    rig.service->loadInterstitial();
    rig.after(0.6);
    rig.service->showInterstitial();
    rig.now();
    rig.service->showRewardedVideo();
    // The rewarded video is ready, so the interstitial on screen is the only reason for this
    // refusal.
    EXPECT_EQ(rig.now(), Lines{"rewardedShowFailed 4 another ad is on screen rewarded_video"});
    EXPECT_TRUE(rig.service->isRewardedVideoAvailable()) << "the refused show kept its video";
    EXPECT_EQ(rig.screen->up().size(), 1u);
}

TEST(IronSourceTest, ARewardedVideoThatDoesNotFillIsTriedAgainTenSecondsLater) {
    Rig rig(R"({"ironsource": {"units": [{"id": "rewarded", "fills": false, "latency": 1.0}]}})");
    rig.service->init("key-1234567");
    EXPECT_EQ(rig.after(1.55), (Lines{"initialised", "rewardedUnavailable"}));
    // The first refusal comes at 0.5 + 1.0 = 1.5 s. The retry starts 10 s later and takes its own
    // 1 s, so it answers at 12.5 s: this check stands at 12.45 s and the next at 12.6 s. The third
    // answer, due at 23.5 s, falls within the last 11 s.
    EXPECT_EQ(rig.after(10.9), Lines{});
    EXPECT_EQ(rig.after(0.15), Lines{"rewardedUnavailable"});
    EXPECT_EQ(rig.after(11.0), Lines{"rewardedUnavailable"});
    EXPECT_FALSE(rig.service->isRewardedVideoAvailable());
    rig.service->showRewardedVideo();
    EXPECT_EQ(rig.now(), Lines{"rewardedShowFailed 4 no ad is ready to show rewarded_video"});
}

TEST(IronSourceTest, WithoutARunningEngineNothingStartsOrLoadsAndTheScreenWidthIsTheDefault) {
    {
        // Started while an engine ran, then the engine ended: a load says why it fails.
        auto world = std::make_unique<testing_support::TestWorld>();
        auto service = std::make_shared<IronSource>(simulation(kSimulation));
        Heard heard(service->events());
        world->step();
        service->init("key-1234567");
        world->advance(0.6);
        world.reset();
        service->loadBanner(service->standardBannerSize(), BannerPosition::Bottom);
        service->loadInterstitial();
        ASSERT_TRUE(service->waitIdle());
        // The SDK counts as started here, so the loads fail with code 0 for the missing clock and
        // not with code 1. These answers too must come on the service thread, as checked below.
        EXPECT_EQ(heard.take(), (Lines{"initialised", "bannerLoadFailed 0 the ad network clock is not running",
                                       "interstitialLoadFailed 0 the ad network clock is not running"}));
        for (std::thread::id t : heard.threads()) EXPECT_EQ(t, service->serviceThreadId());
        EXPECT_EQ(service->deviceScreenWidth(), 320);
    }
    {
        testing_support::LogCapture log;
        auto service = std::make_shared<IronSource>(simulation(kSimulation));
        Heard heard(service->events());
        service->init("key-1234567");
        service->loadInterstitial();
        ASSERT_TRUE(service->waitIdle());
        // Without a clock the init never completes, so the load is refused with code 1 as if init
        // had not been called. The reason for the failed start appears only in the log.
        EXPECT_EQ(heard.take(), Lines{"interstitialLoadFailed 1 the SDK is not initialised"});
        EXPECT_TRUE(log.contains("the SDK cannot start: the ad network clock is not running"));
    }
}

TEST(IronSourceTest, TheDeviceScreenWidthIsInTheHostsAdViewPoints) {
    testing_support::TestWorld world;
    IronSource service;
    // The shorter side always counts as 320 points and the longer one is scaled with it and
    // rounded. For 1920 x 1080 the width is 1920 * 320 / 1080 = 568.9, so 569; for 2048 x 1536 it
    // is 426.7, so 427.
    const struct {
        int width, height, points;
    } cases[] = {{1080, 1920, 320}, {1920, 1080, 569}, {1536, 2048, 320}, {2048, 1536, 427}};
    for (const auto& c : cases) {
        engine::Screen::setResolution(c.width, c.height);
        EXPECT_EQ(service.deviceScreenWidth(), c.points) << c.width << "x" << c.height;
    }
}

}  // namespace

// The AdMob bridge over the host's simulated controller, as the product runs them: commands go out through
// the bridge, the simulated network answers on the controller's thread after its latency, the events
// reach their subscribers on the main thread through the queue, and a shown ad is drawn over the game
// until it closes itself or its close button is tapped.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/bridge/AdsAdmobMyLowBridge.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/AdViews.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/Png.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdsAdmobMyBridge;
using mygame::sdk::AdsAdmobMyLowBridge;

// Units not listed under "units", such as "unit/a" or "unit/r", fall back to the default entry:
// loaded after 0.5 s, closable after 2 s, over after 5 s. The tests' waits are chosen around these
// figures. The micros value exceeds 4294967295, so cutting it to 32 bits anywhere on the way would
// change the "Paid" line.
constexpr const char* kSimulation = R"({
  "admob": {
    "default": {"latency": 0.5, "showSeconds": 5, "closeButtonSeconds": 2,
                "paid": {"precision": 3, "currency": "EUR", "micros": 6000000001}},
    "units": [
      {"id": "unit/empty", "fills": false, "error": "No fill."}
    ]
  }
})";

struct Seen {
    std::string what;
    bool onMain = false;
};

// Members are destroyed in reverse order, so the subscriptions go before the mutex and list their
// handlers write to, and the installation goes before the host and the world.
class AdmobOverHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::setResolution(320, 480);
        const auto file = world.dataDir() / "ad-networks.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read back.
        std::ofstream(file) << kSimulation;
        auto simulation = vendor::adsim::AdNetworkSimulation::fromFile(file);
        ASSERT_TRUE(simulation.ok()) << simulation.error();
        android::host::HostConfig config;
        config.adNetworks = std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(simulation).value());
        host = android::host::HostRuntime::create(std::move(config));
        installation_ = android::JavaRuntime::install(host);
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        engine::GameObject::create("main").addComponent<AdsAdmobMyBridge>();
        engine::GameObject::create("low").addComponent<AdsAdmobMyLowBridge>();
        world.step();
        main_ = std::this_thread::get_id();
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are dropped before the wait for the
        // controller's remaining work.
        subscriptions_.clear();
        EXPECT_TRUE(host->waitIdle());
    }

    // Takes events with any further arguments after placement and id. Holding the subscription as
    // shared_ptr<void> lets one vector keep every event's type, while the stored deleter still
    // destroys the real one.
    template <typename Event>
    void record(Event& event, const std::string& label) {
        subscriptions_.push_back(std::make_shared<typename Event::Subscription>(
            event.subscribe([this, label](const std::string& placement, const std::string& id, const auto&... rest) {
                // Each extra argument is appended after a space, so a paid event becomes "Paid
                // full_default unit/a 3 EUR 6000000001".
                std::string line = label + " " + placement + " " + id;
                ((line += " " + describe(rest)), ...);
                // Clicks are recorded on the controller's thread while the test thread may be
                // reading, hence the lock.
                std::lock_guard<std::mutex> lock(seenMutex_);
                seen_.push_back({line, std::this_thread::get_id() == main_});
            })));
    }
    static std::string describe(const std::string& s) { return s; }
    template <typename T>
    static std::string describe(const T& v) {
        return std::to_string(v);
    }

    // Moves frame time on in frames of 1/60 s, letting the controller's thread answer between frames.
    void advance(double seconds) {
        // The small margin keeps rounding in the summed t from adding a frame: advance(0.1) runs 6
        // frames here and one after the loop.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            world.step(1.0 / 60);
            // Waiting every frame ties the controller's progress to frame time, not to real time.
            // A failed assertion leaves only this helper, and the test goes on.
            ASSERT_TRUE(host->waitIdle());
        }
        world.step(1.0 / 60);  // the queue pass of what came last
    }

    // What the subscribers saw; every event came on the main thread, but a click, which comes at once on
    // the controller's thread.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(seenMutex_);
        std::vector<std::string> out;
        for (const Seen& s : seen_) {
            // A prefix test on the label given to record(), so click events must be recorded under
            // a label starting with "Click", and other events must not.
            const bool click = s.what.rfind("Click", 0) == 0;
            EXPECT_EQ(s.onMain, !click) << s.what << (click ? " came on the main thread" : " came off the main thread");
            out.push_back(s.what);
        }
        // Emptying the list makes each call return only what arrived since the previous one.
        seen_.clear();
        return out;
    }

    std::vector<android::host::AdViewState> onScreen() {
        std::vector<android::host::AdViewState> out;
        for (const auto& v : android::host::AdViews::views())
            if (v.onScreen) out.push_back(v);
        return out;
    }

    testing_support::TestWorld world;
    std::shared_ptr<android::host::HostRuntime> host;

private:
    android::JavaRuntime::Installation installation_;
    std::thread::id main_;
    std::mutex seenMutex_;
    std::vector<Seen> seen_;
    std::vector<std::shared_ptr<void>> subscriptions_;
};

using Lines = std::vector<std::string>;

TEST_F(AdmobOverHostTest, AnInterstitialLoadsShowsIsDrawnAndClosesItselfAfterItsShowTime) {
    record(AdsAdmobMyBridge::onInterstitialLoaded(), "Loaded");
    record(AdsAdmobMyBridge::onInterstitialLoadFail(), "LoadFail");
    record(AdsAdmobMyBridge::onInterstitialShowed(), "Showed");
    record(AdsAdmobMyBridge::onInterstitialImpresstion(), "Impresstion");
    record(AdsAdmobMyBridge::onInterstitialPaid(), "Paid");
    record(AdsAdmobMyBridge::onInterstitialDismissed(), "Dismissed");

    AdsAdmobMyBridge* bridge = AdsAdmobMyBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->showFull("full_default")) << "nothing is loaded yet";
    bridge->loadFull("full_default", "unit/a");
    bridge->loadFull("full_other", "unit/empty");
    advance(0.6);
    // Both loads have the same latency, so the answers come in the order of the requests.
    EXPECT_EQ(take(), (Lines{"Loaded full_default unit/a", "LoadFail full_other unit/empty No fill."}));

    ASSERT_TRUE(bridge->showFull("full_default"));
    advance(0.1);
    EXPECT_EQ(take(), (Lines{"Showed full_default unit/a", "Impresstion full_default unit/a",
                             "Paid full_default unit/a 3 EUR 6000000001"}));
    auto views = onScreen();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0].look.fullScreen);
    EXPECT_EQ(views[0].look.placement, "full_default");
    // About 0.1 s into the show, well before the 2 s close delay.
    EXPECT_FALSE(views[0].closeButtonShown);

    // The card is what a screenshot shows.
    const auto png = world.dataDir() / "interstitial.png";
    ASSERT_TRUE(engine::UIRasterizer::screenshot(png).ok());
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    // Brings the show to about 2.1 s: the close button is out, its appearance raises no event, and
    // the ad has not ended.
    advance(2.0);
    ASSERT_EQ(onScreen().size(), 1u);
    EXPECT_TRUE(onScreen()[0].closeButtonShown);
    EXPECT_TRUE(take().empty());
    advance(3.0);  // five seconds on screen
    EXPECT_EQ(take(), Lines{"Dismissed full_default unit/a"});
    EXPECT_TRUE(onScreen().empty());
    EXPECT_FALSE(bridge->showFull("full_default")) << "a shown ad is used up";
}

TEST_F(AdmobOverHostTest, TappingTheCloseButtonEndsARewardedAdEarlyWithoutItsReward) {
    record(AdsAdmobMyBridge::onRewardLoaded(), "Loaded");
    record(AdsAdmobMyBridge::onRewardReward(), "Reward");
    record(AdsAdmobMyBridge::onRewardDismissed(), "Dismissed");
    record(AdsAdmobMyBridge::onRewardClick(), "Click");
    AdsAdmobMyBridge* bridge = AdsAdmobMyBridge::Instance();
    bridge->loadGift("gift_default", "unit/r");
    advance(0.6);
    EXPECT_EQ(take(), Lines{"Loaded gift_default unit/r"});
    ASSERT_TRUE(bridge->showGift("gift_default"));
    advance(1.0);

    // The close box sits in the top-right corner of the 320 x 480 screen; before its delay a tap there
    // is a click on the ad.
    engine::Input::tap(296, 456);
    // The tap came about 1 s into the show, too early to close. The exact match below also proves
    // that nothing was dismissed.
    advance(0.1);
    EXPECT_EQ(take(), Lines{"Click gift_default unit/r"});
    // Takes the show past 2 s but far short of 5, so the same point now hits the close button.
    advance(1.0);
    engine::Input::tap(296, 456);
    advance(0.1);
    // Neither a second click nor a reward is in the list, although both events are recorded.
    EXPECT_EQ(take(), Lines{"Dismissed gift_default unit/r"});
    EXPECT_TRUE(onScreen().empty());
}

// Both lines use the same placement name, so any state or event shared between them would show up
// as a "MainLoaded" line or a successful show on the main bridge.
TEST_F(AdmobOverHostTest, TheTwoLinesAreIndependentObjects) {
    record(AdsAdmobMyBridge::onInterstitialLoaded(), "MainLoaded");
    record(AdsAdmobMyLowBridge::onInterstitialLoaded(), "LowLoaded");
    record(AdsAdmobMyLowBridge::onInterstitialDismissed(), "LowDismissed");
    AdsAdmobMyLowBridge::Instance()->loadFull("full_default", "unit/low");
    advance(0.6);
    EXPECT_EQ(take(), Lines{"LowLoaded full_default unit/low"});
    EXPECT_FALSE(AdsAdmobMyBridge::Instance()->showFull("full_default")) << "the main controller has nothing loaded";
    ASSERT_TRUE(AdsAdmobMyLowBridge::Instance()->showFull("full_default", 0));
    // Runs past the 5 s show time in one go, so the ad closes itself without a tap.
    advance(5.1);
    EXPECT_EQ(take(), Lines{"LowDismissed full_default unit/low"});
}

}  // namespace

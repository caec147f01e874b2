// The host's simulated AdMob controller, driven as the system drives it: through Java calls on manual
// frame time, answering from a small simulation file, with a listener that records what it is told.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/Java.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/host/AdViews.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Input.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "platform/sdks/adnetworks/AdScheduler.h"
#include "tests/support/TestWorld.h"

namespace {

using android::JavaArgs;
using android::JavaException;
using android::JavaObject;
using android::JavaValue;
using android::host::AdViews;
using android::host::AdViewState;

constexpr const char* kController = "mygame.plugin.myads.adsmob.AdsAdmobMy";
constexpr const char* kListener = "mygame.plugin.myads.adsmob.IFAdsAdmobMy";

// Every unit fills after 0.5 s and stays 5 s, paid 5,000,000,123 micros (above 32 bits) but for the rules.
constexpr const char* kSimulation = R"({
  "admob": {
    "default": {"latency": 0.5, "showSeconds": 5,
                "paid": {"precision": 3, "currency": "EUR", "micros": 5000000123}},
    "units": [
      {"id": "unit/empty", "fills": false, "error": "No fill."},
      {"id": "unit/slow-*", "latency": 2},
      {"id": "unit/skipped", "watchedToEnd": false, "showSeconds": 8}
    ]
  }
})";

// Turns a Java argument into text that keeps its type visible where it matters: a 64-bit value
// gets an "L", so a paid value sent as a 32-bit int would not match "5000000123L". Types without a
// branch here become "?".
std::string text(const JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* l = std::get_if<int64_t>(&v)) return std::to_string(*l) + "L";
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "?";
}

// The controller's listener: each callback as one line, "onLoaded 4 full_default unit/a", and its thread.
class Listener final : public android::JavaProxy {
public:
    Listener() : JavaProxy(kListener) {}
    // Disconnects while the mutex and the lists still exist. Callbacks come on another thread, and
    // the base class's destructor would run only after these members are gone.
    ~Listener() override { disconnect(); }

    // Runs on the thread that delivers the callback. The line and its thread id are added under
    // one lock, so both lists keep the same length and order, and a waiting test is woken after
    // the lock is released. The empty value returned stands for a void result.
    JavaValue invoke(const std::string& method, const JavaArgs& args) override {
        std::string line = method;
        for (const JavaValue& a : args) line += " " + text(a);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(line));
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
        return {};
    }

    // Waits until `n` callbacks have come (10 s at most) and answers them all.
    std::vector<std::string> waitFor(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers callbacks that came before the wait began, and spurious wake-ups.
        // After a timeout the list is returned as it is, so the caller's comparison fails and
        // prints what did come instead of hanging. The answer can also hold more than `n` lines.
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_.size() >= n; });
        return calls_;
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    bool anyOn(std::thread::id thread) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto t : threads_)
            if (t == thread) return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

using Lines = std::vector<std::string>;

class AdmobControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = world.dataDir() / "ad-networks.json";
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before fromFile reads it.
        std::ofstream(file) << kSimulation;
        auto simulation = vendor::adsim::AdNetworkSimulation::fromFile(file);
        ASSERT_TRUE(simulation.ok()) << simulation.error();
        android::host::HostConfig config;
        config.adNetworks = std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(simulation).value());
        host = android::host::HostRuntime::create(std::move(config));
        // The installation is held in a member declared after the host and the world, so it is
        // released before either of them is destroyed.
        installation_ = android::JavaRuntime::install(host);
        world.step();  // a first frame: ad time counts from the frames
    }
    // By now the test body's listeners and Java objects have gone out of scope. Waiting for the
    // host to be idle lets work still under way drop its references, and a count above zero then
    // means that something kept a Java object alive.
    void TearDown() override {
        EXPECT_TRUE(host->waitIdle());
        EXPECT_EQ(host->liveReferenceCount(), 0u);
    }

    JavaObject controller(Listener& listener) { return JavaObject(kController, android::currentActivity(), listener); }
    // Ad work waiting for its time: none means nothing more will be posted to a listener.
    size_t waiting() {
        auto* scheduler = world.engine().subsystems().find<vendor::adsim::AdScheduler>();
        return scheduler ? scheduler->pending() : 0;
    }
    // Compares with the thread that calls it, so it must be called from the test's own thread, the
    // one that steps the frames.
    void expectOffTheMainThread(Listener& listener) { EXPECT_FALSE(listener.anyOn(std::this_thread::get_id())); }

    testing_support::TestWorld world;
    std::shared_ptr<android::host::HostRuntime> host;

private:
    android::JavaRuntime::Installation installation_;
};

// Brackets the latency by a millisecond on either side. For "unit/slow-1", which the "unit/slow-*"
// rule gives 2 s, the first step ends at 1.999 s with the load still pending and the second at
// 2.001 s with it answered. The number 4 in the answers is the format code of full-screen ads
// loaded by loadFull.
TEST_F(AdmobControllerTest, ALoadIsAnsweredJustAfterItsLatencyWithTheFillOrTheErrorText) {
    const struct {
        const char* unit;
        double latency;
        const char* answer;
    } cases[] = {
        {"unit/a", 0.5, "onLoaded 4 full_default unit/a"},
        {"unit/empty", 0.5, "onLoadFail 4 full_default unit/empty No fill."},
        {"unit/slow-1", 2.0, "onLoaded 4 full_default unit/slow-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Listener listener;
        JavaObject ads = controller(listener);
        ads.call<void>("loadFull", "full_default", c.unit);
        world.step(c.latency - 0.001);
        EXPECT_EQ(waiting(), 1u) << "answered before its latency";
        // Lets the host finish what it has before the list is read. Without this, an empty list
        // could just mean that a callback posted too early had not been delivered yet.
        ASSERT_TRUE(host->waitIdle());
        EXPECT_TRUE(listener.calls().empty());
        world.step(0.002);
        EXPECT_EQ(waiting(), 0u);
        EXPECT_EQ(listener.waitFor(1), Lines{c.answer});
        expectOffTheMainThread(listener);
    }
}

TEST_F(AdmobControllerTest, AFullScreenAdShowsOnceWithItsPaidValueAndClosesAfterItsShowTime) {
    using Load = std::function<void(JavaObject&, const char*)>;
    using Show = std::function<bool(JavaObject&)>;
    // The formats differ in method names and argument lists, so a row wraps its own load and show
    // and gives the code that its callbacks carry. The steps below can then be the same for the
    // five formats.
    const struct {
        const char* name;
        int code;
        Load load;
        Show show;
    } cases[] = {
        {"interstitial", 4, [](JavaObject& a, const char* id) { a.call<void>("loadFull", "p", id); },
         [](JavaObject& a) { return a.call<bool>("showFull", "p", 0); }},
        {"rewarded", 5, [](JavaObject& a, const char* id) { a.call<void>("loadGift", "p", id); },
         [](JavaObject& a) { return a.call<bool>("showGift", "p"); }},
        {"app-open", 7, [](JavaObject& a, const char* id) { a.call<void>("loadOpenAd", "p", id); },
         [](JavaObject& a) { return a.call<bool>("showOpenAd", "p"); }},
        {"native full screen", 3, [](JavaObject& a, const char* id) { a.call<void>("loadNativeFull", "p", id); },
         [](JavaObject& a) { return a.call<bool>("showNativeFull", "p", true, 2, 0); }},
        {"multi-native full screen", 9,
         [](JavaObject& a, const char* id) { a.call<void>("loadMultiNtFull", "p", id, false); },
         [](JavaObject& a) { return a.call<bool>("showMultiNtFull", "p", false, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = std::to_string(c.code);
        Listener listener;
        JavaObject ads = controller(listener);
        EXPECT_FALSE(c.show(ads)) << "shown with nothing loaded";

        c.load(ads, "unit/a");
        world.step(0.5);
        ASSERT_EQ(listener.waitFor(1).size(), 1u);
        EXPECT_TRUE(c.show(ads));
        // The first show takes the loaded ad, so a second one finds nothing even while that ad is
        // still on screen. It must also add no callback, which the exact list of four below
        // confirms.
        EXPECT_FALSE(c.show(ads)) << "the loaded ad is used up by its show";
        Lines expected = {"onLoaded " + code + " p unit/a", "onShowed " + code + " p unit/a",
                          "onImpresstion " + code + " p unit/a", "onPaidEvent " + code + " p unit/a 3 EUR 5000000123L"};
        EXPECT_EQ(listener.waitFor(4), expected);

        // The close is due 5 s after the show. This step stops at 4.999 s with the close still
        // pending, and the next one passes it at 5.001 s.
        world.step(5.0 - 0.001);
        EXPECT_EQ(waiting(), 1u) << "closed before its show time";
        ASSERT_TRUE(host->waitIdle());
        EXPECT_EQ(listener.calls(), expected);
        world.step(0.002);
        // Only the rewarded format, code 5, reports a reward, and it must come before the
        // dismissal. A game that settles the reward when the ad closes depends on this order.
        if (c.code == 5) expected.push_back("onRewarded 5 p unit/a");
        expected.push_back("onDismissed " + code + " p unit/a");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        // Closing does not load a new ad, so a further show fails until the next load has been
        // answered.
        EXPECT_FALSE(c.show(ads));
        expectOffTheMainThread(listener);
    }
}

// The unit overrides two defaults: its show time is 8 s instead of 5, and it is not watched to the
// end. Its latency is still the default 0.5 s. The expected five callbacks are the load, the show,
// the impression, the paid value and the dismissal, with no reward between the last two.
TEST_F(AdmobControllerTest, ARewardedAdNotWatchedToItsEndClosesWithoutItsRewardAlsoWhileTheGameIsPaused) {
    Listener listener;
    JavaObject ads = controller(listener);
    // With a time scale of zero scaled time stands still, so the load could not be answered and
    // the ad could not close if they were counted on it.
    engine::Time::setTimeScale(0.0);  // ads run on unscaled frame time
    ads.call<void>("loadGift", "gift_default", "unit/skipped");
    world.step(0.5);
    ASSERT_EQ(listener.waitFor(1).size(), 1u);
    ASSERT_TRUE(ads.call<bool>("showGift", "gift_default"));
    ASSERT_EQ(listener.waitFor(4).size(), 4u);
    world.step(8.0 - 0.001);  // its own show time
    EXPECT_EQ(waiting(), 1u);
    world.step(0.002);
    const Lines calls = listener.waitFor(5);
    EXPECT_EQ(calls.back(), "onDismissed 5 gift_default unit/skipped");
    // rfind with position 0 looks for a match at the start of the line only, which makes it a
    // prefix test: npos means that the line does not begin with "onRewarded".
    for (const auto& line : calls) EXPECT_EQ(line.rfind("onRewarded", 0), std::string::npos) << line;
}

TEST_F(AdmobControllerTest, ABannerLikeAdStaysUntilHiddenAndADestroyReleasesIt) {
    using Call = std::function<void(JavaObject&)>;
    using Show = std::function<bool(JavaObject&)>;
    // The shows deliberately use different positions, sizes and flags, because here only the life
    // of the ad is tested and not its layout. The argument types still have to be exact, such as
    // the float width and int height of the rectangle banner.
    const struct {
        const char* name;
        int code;
        Call load;
        Show show;
        const char* hide;
        const char* destroy;  // null: the format has no destroy command
    } cases[] = {
        {"banner", 0, [](JavaObject& a) { a.call<void>("loadBanner", "bn_default", "unit/b", false); },
         [](JavaObject& a) { return a.call<bool>("showBanner", "bn_default", 1, -2, -2, 0, false, 0.0f); },
         "hideBanner", "destroyBanner"},
        {"collapsible banner", 1, [](JavaObject& a) { a.call<void>("loadBannerCl", "bn_default", "unit/b", true); },
         [](JavaObject& a) { return a.call<bool>("showBannerCl", "bn_default", 0, 320, 50, 0, true, 1.5f); },
         "hideBannerCl", "destroyBannerCl"},
        {"rectangle banner", 2, [](JavaObject& a) { a.call<void>("loadBannerRect", "bn_default", "unit/b"); },
         [](JavaObject& a) { return a.call<bool>("showBannerRect", "bn_default", 2, 300.0f, 250, 0.0f, 10.0f); },
         "hideBannerRect", "destroyBannerRect"},
        {"banner-native", 10, [](JavaObject& a) { a.call<void>("loadBnNt", "bn_default", "unit/b", false); },
         [](JavaObject& a) { return a.call<bool>("showBnNt", "bn_default", 1, -2, -2, 0, false, 0.0f, 0.0f, 0); },
         "hideBnNt", "destroyBnNt"},
        {"collapsible native", 6, [](JavaObject& a) { a.call<void>("loadNativeCl", "bn_default", "unit/b", 0); },
         [](JavaObject& a) { return a.call<bool>("showNativeCl", "bn_default", 1, 320, 0.0f, false, true); },
         "hideNativeCl", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = std::to_string(c.code);
        const Lines shown = {"onShowed " + code + " bn_default unit/b", "onImpresstion " + code + " bn_default unit/b",
                             "onPaidEvent " + code + " bn_default unit/b 3 EUR 5000000123L"};
        Listener listener;
        JavaObject ads = controller(listener);
        EXPECT_FALSE(c.show(ads));
        ads.call<void>(c.hide);  // forgets that show, which would come up with the load
        c.load(ads);
        world.step(0.5);
        Lines expected = {"onLoaded " + code + " bn_default unit/b"};
        EXPECT_EQ(listener.waitFor(1), expected);

        EXPECT_TRUE(c.show(ads));
        EXPECT_TRUE(c.show(ads)) << "a show of the ad on screen answers true and reports nothing again";
        // A minute is far beyond the simulated show time of 5 s, so a format that closed by itself
        // would have done so by now. The collapsible banner does use that time, but for
        // collapsing: it reports a dismissal and stays on screen.
        world.advance(60.0);
        EXPECT_EQ(waiting(), 0u) << "a banner-like ad closes only when hidden";
        ASSERT_TRUE(host->waitIdle());
        expected.insert(expected.end(), shown.begin(), shown.end());
        if (c.code == 1) expected.push_back("onDismissed 1 bn_default unit/b");  // collapsed, still up
        EXPECT_EQ(listener.calls(), expected) << "a show of the ad on screen reports nothing again";
        ads.call<void>(c.hide);
        // The collapsible native spends its ad when it is shown, like a full-screen format. Hiding
        // it leaves nothing to show again, and as it has no destroy command either, its case ends
        // here.
        if (c.code == 6) {
            EXPECT_FALSE(c.show(ads)) << "the collapsible native's show used its ad up";
            continue;
        }
        // Hiding takes the view down but keeps the ad, so showing it again needs no load. That
        // counts as a new showing and reports its three lines, shown, impression and paid, a
        // second time.
        EXPECT_TRUE(c.show(ads)) << "a hidden ad stays loaded";
        expected.insert(expected.end(), shown.begin(), shown.end());
        EXPECT_EQ(listener.waitFor(expected.size()), expected);

        // A destroy does report to the listener, unlike a hide, and it releases the loaded ad. The
        // show after it therefore answers false.
        if (c.destroy) {
            ads.call<void>(c.destroy);
            expected.push_back("onDesTroyAd " + code + " bn_default unit/b");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            EXPECT_FALSE(c.show(ads)) << "a destroyed ad is released";
        }
        expectOffTheMainThread(listener);
    }
}

// Both objects use the placement name "full_default", so a state shared by name would show up
// here. At 0.5 s the main object has its ad while the low one's is due at 2 s. The low load is
// cleared and the main ad shown, to close at 5.5 s. At 2 s the main close is then the one item
// pending.
TEST_F(AdmobControllerTest, TwoControllersLoadShowAndClearIndependently) {
    Listener mainListener, lowListener;
    JavaObject mainAds = controller(mainListener);
    JavaObject lowAds = controller(lowListener);
    mainAds.call<void>("loadFull", "full_default", "unit/a");
    lowAds.call<void>("loadFull", "full_default", "unit/slow-low");
    world.step(0.5);
    EXPECT_EQ(mainListener.waitFor(1), Lines{"onLoaded 4 full_default unit/a"});
    EXPECT_FALSE(lowAds.call<bool>("showFull", "full_default", 0)) << "the other object's ad is not this one's";
    lowAds.call<void>("clearCurrFull", "full_default");  // drops the low line's load under way only
    EXPECT_TRUE(mainAds.call<bool>("showFull", "full_default", 0));
    world.step(1.5);
    EXPECT_EQ(waiting(), 1u);  // the main line's close
    // Whatever either listener was going to hear has been posted behind these.
    lowAds.call<void>("loadGift", "gift_default", "unit/a");
    world.step(0.5);
    EXPECT_EQ(lowListener.waitFor(1), Lines{"onLoaded 5 gift_default unit/a"});
    ASSERT_TRUE(host->waitIdle());
    EXPECT_EQ(mainListener.calls().size(), 4u);
    EXPECT_EQ(lowListener.calls().size(), 1u);
}

// The step of 2.5 s goes past both latencies, 0.5 s and 2 s, so a dropped load that was still
// alive would have answered. Nothing of "full_default" or "unit/slow-1" may appear.
TEST_F(AdmobControllerTest, AClearOrANewerLoadDropsWhatThePlacementHad) {
    Listener listener;
    JavaObject ads = controller(listener);
    ads.call<void>("loadFull", "full_default", "unit/a");
    ads.call<void>("clearCurrFull", "full_default");           // before its answer
    ads.call<void>("loadGift", "gift_default", "unit/slow-1");
    ads.call<void>("loadGift", "gift_default", "unit/a");       // a newer load of the same placement
    world.step(2.5);
    EXPECT_EQ(waiting(), 0u);
    ads.call<void>("loadGift", "gift_2", "unit/b");  // its answer comes behind anything posted before
    world.step(0.5);
    EXPECT_EQ(listener.waitFor(2), (Lines{"onLoaded 5 gift_default unit/a", "onLoaded 5 gift_2 unit/b"}));
    // A clear also drops an ad that has already loaded, but for the named placement alone:
    // "gift_2" can still be shown.
    ads.call<void>("clearCurrGift", "gift_default");
    EXPECT_FALSE(ads.call<bool>("showGift", "gift_default"));
    EXPECT_TRUE(ads.call<bool>("showGift", "gift_2"));
}

// A call is matched by the exact types of its arguments and its result, with no conversion: the
// int 1 does not fit a boolean, nor a double a float. The fitting calls need not succeed in
// showing something, as most have no loaded ad. They just must be found.
TEST_F(AdmobControllerTest, EveryCommandTakesItsExactJavaTypesAndNoOthers) {
    using Call = std::function<void(JavaObject&)>;
    Listener listener;
    JavaObject ads = controller(listener);
    const std::vector<std::pair<const char*, Call>> fitting = {
        {"Initialize", [](JavaObject& a) { a.call<void>("Initialize"); }},
        {"setLog", [](JavaObject& a) { a.call<void>("setLog", true); }},
        {"setTestDevices", [](JavaObject& a) { a.call<void>("setTestDevices", "device"); }},
        {"loadOpenAd", [](JavaObject& a) { a.call<void>("loadOpenAd", "p", "u"); }},
        {"showOpenAd", [](JavaObject& a) { a.call<bool>("showOpenAd", "p"); }},
        {"loadBanner", [](JavaObject& a) { a.call<void>("loadBanner", "p", "u", false); }},
        {"showBanner", [](JavaObject& a) { a.call<bool>("showBanner", "p", 1, 2, 3, 0, false, 0.5f); }},
        {"hideBanner", [](JavaObject& a) { a.call<void>("hideBanner"); }},
        {"destroyBanner", [](JavaObject& a) { a.call<void>("destroyBanner"); }},
        {"loadBannerCl", [](JavaObject& a) { a.call<void>("loadBannerCl", "p", "u", true); }},
        {"showBannerCl", [](JavaObject& a) { a.call<bool>("showBannerCl", "p", 1, 2, 3, 1, true, 0.5f); }},
        {"hideBannerCl", [](JavaObject& a) { a.call<void>("hideBannerCl"); }},
        {"destroyBannerCl", [](JavaObject& a) { a.call<void>("destroyBannerCl"); }},
        {"loadBannerRect", [](JavaObject& a) { a.call<void>("loadBannerRect", "p", "u"); }},
        {"showBannerRect", [](JavaObject& a) { a.call<bool>("showBannerRect", "p", 1, 2.0f, 3, 0.5f, 0.5f); }},
        {"hideBannerRect", [](JavaObject& a) { a.call<void>("hideBannerRect"); }},
        {"destroyBannerRect", [](JavaObject& a) { a.call<void>("destroyBannerRect"); }},
        {"loadBnNt", [](JavaObject& a) { a.call<void>("loadBnNt", "p", "u", false); }},
        {"showBnNt", [](JavaObject& a) { a.call<bool>("showBnNt", "p", 1, 2, 3, 0, false, 0.5f, 0.0f, 20); }},
        {"hideBnNt", [](JavaObject& a) { a.call<void>("hideBnNt"); }},
        {"destroyBnNt", [](JavaObject& a) { a.call<void>("destroyBnNt"); }},
        {"loadNativeCl", [](JavaObject& a) { a.call<void>("loadNativeCl", "p", "u", 0); }},
        {"showNativeCl", [](JavaObject& a) { a.call<bool>("showNativeCl", "p", 1, 2, 0.5f, false, true); }},
        {"hideNativeCl", [](JavaObject& a) { a.call<void>("hideNativeCl"); }},
        {"setCfNtFull", [](JavaObject& a) { a.call<void>("setCfNtFull", 30, 105, 70, 2, 10, true); }},
        {"setCfAreaExcluseFlicAsFull", [](JavaObject& a) { a.call<void>("setCfAreaExcluseFlicAsFull", 3, 3, "1,2"); }},
        {"setCfAreaExcluseFlicAscl", [](JavaObject& a) { a.call<void>("setCfAreaExcluseFlicAscl", 3, 3, "1,2"); }},
        {"setTypeBnnt", [](JavaObject& a) { a.call<void>("setTypeBnnt", true); }},
        {"loadNativeFull", [](JavaObject& a) { a.call<void>("loadNativeFull", "p", "u"); }},
        {"showNativeFull", [](JavaObject& a) { a.call<bool>("showNativeFull", "p", true, 2, 0); }},
        {"loadMultiNtFull", [](JavaObject& a) { a.call<void>("loadMultiNtFull", "p", "u", true); }},
        {"showMultiNtFull", [](JavaObject& a) { a.call<bool>("showMultiNtFull", "p", true, 3); }},
        {"clearCurrFull", [](JavaObject& a) { a.call<void>("clearCurrFull", "p"); }},
        {"loadFull", [](JavaObject& a) { a.call<void>("loadFull", "p", "u"); }},
        {"showFull", [](JavaObject& a) { a.call<bool>("showFull", "p", 0); }},
        {"clearCurrGift", [](JavaObject& a) { a.call<void>("clearCurrGift", "p"); }},
        {"loadGift", [](JavaObject& a) { a.call<void>("loadGift", "p", "u"); }},
        {"showGift", [](JavaObject& a) { a.call<bool>("showGift", "p"); }},
    };
    for (const auto& [name, call] : fitting) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(call(ads));
    }
    // What the wire does not carry, and types that are not the command's.
    const std::vector<std::pair<const char*, Call>> misfits = {
        {"showOpenAd with a delay", [](JavaObject& a) { a.call<bool>("showOpenAd", "p", 5); }},
        {"loadNativeFull with an orientation", [](JavaObject& a) { a.call<void>("loadNativeFull", "p", "u", 1); }},
        {"showNativeFull with the auto-close flag",
         [](JavaObject& a) { a.call<bool>("showNativeFull", "p", true, 2, 0, true); }},
        {"showMultiNtFull with the auto-close flag", [](JavaObject& a) { a.call<bool>("showMultiNtFull", "p", true, 3, true); }},
        {"setCfNtFull with an int flag", [](JavaObject& a) { a.call<void>("setCfNtFull", 30, 105, 70, 2, 10, 1); }},
        {"showFull without the delay", [](JavaObject& a) { a.call<bool>("showFull", "p"); }},
        {"showBannerRect with an int width", [](JavaObject& a) { a.call<bool>("showBannerRect", "p", 1, 2, 3, 0.5f, 0.5f); }},
        {"showBanner with a double offset", [](JavaObject& a) { a.call<bool>("showBanner", "p", 1, 2, 3, 0, false, 0.5); }},
        {"a show read as void", [](JavaObject& a) { a.call<void>("showGift", "p"); }},
        {"the Java name of setCfNtFullFbExcluse", [](JavaObject& a) { a.call<void>("setCfNtFullFbExcluse", 3, 3, "1"); }},
    };
    // The exception is caught by hand because its Java class matters too: a misfit has to be
    // reported as a missing method, not as some other Java failure.
    for (const auto& [name, call] : misfits) {
        SCOPED_TRACE(name);
        try {
            call(ads);
            ADD_FAILURE() << "accepted";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
        }
    }
    world.advance(1.0);  // the loads above are answered, and reach the listener off the main thread
    EXPECT_GE(listener.waitFor(1).size(), 1u);
    expectOffTheMainThread(listener);
}

TEST_F(AdmobControllerTest, AControllerIsMadeOnlyWithAnActivityAndItsListener) {
    Listener listener;
    // A null in the right place fits the constructor's signature and is refused afterwards as a
    // null pointer. A wrong order or a missing argument fits no constructor at all, so the error
    // is the one for a missing method.
    const struct {
        const char* name;
        std::function<void()> make;
        const char* javaClass;
    } cases[] = {
        {"null listener", [] { JavaObject(kController, android::currentActivity(), nullptr); }, "java.lang.NullPointerException"},
        {"null activity", [&] { JavaObject(kController, nullptr, listener); }, "java.lang.NullPointerException"},
        {"listener first", [&] { JavaObject(kController, listener, android::currentActivity()); }, "java.lang.NoSuchMethodError"},
        {"no listener", [] { JavaObject(kController, android::currentActivity()); }, "java.lang.NoSuchMethodError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            ADD_FAILURE() << "made";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass);
        }
    }
}

// The banner-like formats, each shown at the top, 300 points wide (no refresh, close button drawn).
struct BannerFormat {
    const char* name;
    int code;
    // Placement and unit are parameters here, since the tests below load several units into one
    // placement and keep several placements apart in one format.
    std::function<void(JavaObject&, const char* placement, const char* unit)> load;
    std::function<bool(JavaObject&, const char* placement)> show;
    const char* hide;
    const char* destroy;  // null: none
};

// Built once, at the first call, and shared by the tests that loop over it. The collapsible
// native, code 6, is the odd one: it has no destroy command and its show uses its ad up, so some
// loops skip it or part of their steps.
const std::vector<BannerFormat>& bannerFormats() {
    static const std::vector<BannerFormat> formats = {
        {"banner", 0, [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadBanner", p, u, false); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showBanner", p, 0, 300, 50, 0, false, 0.0f); },
         "hideBanner", "destroyBanner"},
        {"collapsible banner", 1, [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadBannerCl", p, u, false); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showBannerCl", p, 0, 300, 50, 0, false, 0.0f); },
         "hideBannerCl", "destroyBannerCl"},
        {"rectangle banner", 2, [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadBannerRect", p, u); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showBannerRect", p, 0, 300.0f, 250, 0.0f, 0.0f); },
         "hideBannerRect", "destroyBannerRect"},
        {"banner-native", 10, [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadBnNt", p, u, false); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showBnNt", p, 0, 300, 50, 0, false, 0.0f, 0.0f, 0); },
         "hideBnNt", "destroyBnNt"},
        {"collapsible native", 6, [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadNativeCl", p, u, 0); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showNativeCl", p, 0, 300, 0.0f, false, false); },
         "hideNativeCl", nullptr},
    };
    return formats;
}

// A 320 x 480 screen, one point a pixel: a view at the top spans y 430..480 (banner) or 230..480 (large).
class AdmobControllerBannerTest : public AdmobControllerTest {
protected:
    void SetUp() override {
        // Set before the base class's SetUp, because that runs the first frame and the frame
        // should already have this screen size.
        engine::Screen::setResolution(320, 480);
        AdmobControllerTest::SetUp();
    }
    // The views after a frame has applied what the controller did.
    std::vector<AdViewState> viewsNow() {
        // This costs a frame, so time moves on by about 1/60 s with each call. A test that stops
        // just short of a deadline has to leave room for it.
        world.step();
        return AdViews::views();
    }
    void tap(float x, float y) {
        engine::Input::tap(x, y);
        world.step();
    }
    // The lines reported for an ad that is seen: impression, then paid value. A reload or refresh
    // under a view already on screen gives just these, for example "onImpresstion 10 p unit/b" and
    // its paid line.
    static Lines seen(int code, const std::string& placement, const std::string& unit) {
        const std::string tail = " " + std::to_string(code) + " " + placement + " " + unit;
        return {"onImpresstion" + tail, "onPaidEvent" + tail + " 3 EUR 5000000123L"};
    }
    // A view coming up is reported first, followed by the impression and paid lines of the ad in
    // it. A new showing can thus be told from a new ad in an old view.
    static Lines cameUp(int code, const std::string& placement, const std::string& unit) {
        Lines lines = {"onShowed " + std::to_string(code) + " " + placement + " " + unit};
        for (auto& l : seen(code, placement, unit)) lines.push_back(l);
        return lines;
    }
    // The two lists must be different objects, since inserting a vector's own range into itself is
    // not allowed.
    static void add(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }
    // Nothing more than `expected` was posted (the controller's thread has run all it had).
    void expectOnly(Listener& listener, const Lines& expected) {
        ASSERT_TRUE(host->waitIdle());
        EXPECT_EQ(listener.calls(), expected);
    }
};

// A show that finds no ad answers false but is remembered together with its layout. A failed load
// leaves it remembered, and the first load that fills brings the view up without another show
// call. Position 0 and width 300 can therefore come only from that early show.
TEST_F(AdmobControllerBannerTest, AShowBeforeTheLoadComesUpAtItsLayoutWhenALoadFillsAndNotWhenItFails) {
    for (const BannerFormat& f : bannerFormats()) {
        SCOPED_TRACE(f.name);
        const std::string code = std::to_string(f.code);
        Listener listener;
        JavaObject ads = controller(listener);
        EXPECT_FALSE(f.show(ads, "p")) << "nothing loaded yet";
        f.load(ads, "p", "unit/empty");
        world.step(0.5);
        Lines expected = {"onLoadFail " + code + " p unit/empty No fill."};
        EXPECT_EQ(listener.waitFor(1), expected);
        EXPECT_TRUE(viewsNow().empty()) << "a failed load puts nothing up";

        f.load(ads, "p", "unit/b");  // the next id of the waterfall: the show still waits for it
        world.step(0.5);
        expected.push_back("onLoaded " + code + " p unit/b");
        add(expected, cameUp(f.code, "p", "unit/b"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        const auto views = viewsNow();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_TRUE(views[0].onScreen);
        EXPECT_EQ(views[0].look.placement, "p");
        EXPECT_EQ(views[0].look.pos, 0);
        EXPECT_EQ(views[0].look.width, 300.0f);
        EXPECT_TRUE(f.show(ads, "p")) << "on screen";

        ads.call<void>(f.hide);
        EXPECT_TRUE(viewsNow().empty());
        expectOnly(listener, expected);
    }
}

// Three things end a remembered show. A hide forgets "p", so its load is answered without a view.
// The show of "r" replaces that of "q", so loading "q" puts nothing up. A destroy then forgets "r"
// in the formats that have one.
TEST_F(AdmobControllerBannerTest, ARememberedShowIsForgottenByAHideADestroyOrAShowOfAnotherPlacement) {
    for (const BannerFormat& f : bannerFormats()) {
        SCOPED_TRACE(f.name);
        const std::string code = std::to_string(f.code);
        Listener listener;
        JavaObject ads = controller(listener);
        EXPECT_FALSE(f.show(ads, "p"));
        ads.call<void>(f.hide);
        f.load(ads, "p", "unit/b");
        world.step(0.5);
        Lines expected = {"onLoaded " + code + " p unit/b"};
        EXPECT_EQ(listener.waitFor(1), expected);

        EXPECT_FALSE(f.show(ads, "q"));
        EXPECT_FALSE(f.show(ads, "r"));  // the format's last show wins
        f.load(ads, "q", "unit/b");
        world.step(0.5);
        expected.push_back("onLoaded " + code + " q unit/b");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        EXPECT_TRUE(viewsNow().empty());
        expectOnly(listener, expected);

        if (f.destroy) {
            ads.call<void>(f.destroy);
            f.load(ads, "r", "unit/b");
            world.step(0.5);
            // The destroy covers the whole format, not one placement: "p" and "q" both hold a
            // loaded ad by now and are reported in the order they were loaded. "r" had none yet,
            // so it has no such line.
            expected.push_back("onDesTroyAd " + code + " p unit/b");
            expected.push_back("onDesTroyAd " + code + " q unit/b");
            expected.push_back("onLoaded " + code + " r unit/b");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            EXPECT_TRUE(viewsNow().empty());
            expectOnly(listener, expected);
        }
    }
}

TEST_F(AdmobControllerBannerTest, AReloadOnScreenKeepsTheViewAndReportsTheNewAdAFailedOneKeepsTheOld) {
    for (const BannerFormat& f : bannerFormats()) {
        if (f.code == 6) continue;  // its loads wait for the next show (below)
        SCOPED_TRACE(f.name);
        const std::string code = std::to_string(f.code);
        Listener listener;
        JavaObject ads = controller(listener);
        f.load(ads, "p", "unit/b");
        world.step(0.5);
        ASSERT_EQ(listener.waitFor(1).size(), 1u);
        ASSERT_TRUE(f.show(ads, "p"));
        const auto before = viewsNow();
        ASSERT_EQ(before.size(), 1u);

        // The new ad takes the old one's place in the view, so it reports an impression and a paid
        // value but no second onShowed. The failed load after it changes nothing, and "unit/c"
        // stays up.
        f.load(ads, "p", "unit/c");
        world.step(0.5);
        Lines expected = {"onLoaded " + code + " p unit/b"};
        add(expected, cameUp(f.code, "p", "unit/b"));
        expected.push_back("onLoaded " + code + " p unit/c");
        add(expected, seen(f.code, "p", "unit/c"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        f.load(ads, "p", "unit/empty");
        world.step(0.5);
        expected.push_back("onLoadFail " + code + " p unit/empty No fill.");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);

        const auto after = viewsNow();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].id, before[0].id) << "the view stays through the reloads";
        EXPECT_TRUE(after[0].onScreen);
        // A view 300 wide is centred at x 10..310, so (20, 470) is inside it for the low formats
        // (y 430..480) and the large ones (y 230..480) alike, and away from the close box on the
        // right. The click must name the ad now in the view, not the first one.
        tap(20, 470);
        expected.push_back("onClick " + code + " p unit/c");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        if (f.code != 1) expectOnly(listener, expected);  // the collapsible collapses later
    }
}

TEST_F(AdmobControllerBannerTest, TheCollapsibleComesUpExpandedAndCollapsesByItsTimeOrItsCloseButtonStayingUp) {
    Listener listener;
    JavaObject ads = controller(listener);
    ads.call<void>("loadBannerCl", "cl_home", "unit/b", false);
    world.step(0.5);
    ASSERT_EQ(listener.waitFor(1).size(), 1u);
    ASSERT_TRUE(ads.call<bool>("showBannerCl", "cl_home", 1, 0, 0, 0, false, 0.0f));
    Lines expected = {"onLoaded 1 cl_home unit/b"};
    add(expected, cameUp(1, "cl_home", "unit/b"));
    EXPECT_EQ(listener.waitFor(expected.size()), expected);
    auto views = viewsNow();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0].look.expanded);
    EXPECT_TRUE(views[0].closeButtonShown);

    // The frame run by viewsNow has already used 1/60 s of the 5 s, which is why the margin is
    // 0.05 and not a millisecond. This step ends at about 4.967 s, still expanded, and the next at
    // about 5.067 s, collapsed.
    world.step(5.0 - 0.05);  // the unit's show time
    expectOnly(listener, expected);
    world.step(0.1);
    expected.push_back("onDismissed 1 cl_home unit/b");
    EXPECT_EQ(listener.waitFor(expected.size()), expected);
    const uint64_t id = views[0].id;
    views = viewsNow();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].id, id);
    EXPECT_TRUE(views[0].onScreen) << "collapsed, still on screen";
    EXPECT_FALSE(views[0].look.expanded);
    EXPECT_FALSE(views[0].closeButtonShown);
    // The point is above the collapsed banner, which reaches up to y 50, so the tap may cause
    // neither a click nor a second dismissal. The 30 s after it show that no further timer was
    // left behind.
    tap(304, 234);  // where the close box was: the game's now
    world.advance(30.0);
    EXPECT_EQ(waiting(), 0u);
    expectOnly(listener, expected);

    // Shown again: expanded again, and its close button collapses it at once.
    ads.call<void>("hideBannerCl");
    // The hide before this is needed: showing an ad that is still on screen answers true without
    // starting over, so the view would stay collapsed.
    ASSERT_TRUE(ads.call<bool>("showBannerCl", "cl_home", 1, 0, 0, 0, false, 0.0f));
    add(expected, cameUp(1, "cl_home", "unit/b"));
    EXPECT_EQ(listener.waitFor(expected.size()), expected);
    // The view comes on screen with a frame, so it needs this one before a tap can reach its close
    // box.
    world.step();
    tap(304, 234);  // the close box: top-right of the 320 x 250 view at the bottom
    expected.push_back("onDismissed 1 cl_home unit/b");
    EXPECT_EQ(listener.waitFor(expected.size()), expected);
    // Runs past the 5 s at which the view would have collapsed by itself. The tap has already done
    // that, so a second onDismissed would mean that the timer was not cancelled.
    world.advance(10.0);
    views = viewsNow();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0].look.expanded);
    expectOnly(listener, expected);
}

// The view is 320 x 250 at the bottom, so (304, 234) lies 16 points in from its top-right corner,
// in the close box, and (20, 240) in the ad itself. The two flags decide whether the box is drawn
// and whether a click also closes the view. With both off, a click is reported and the view stays.
TEST_F(AdmobControllerBannerTest, TheCollapsibleNativeClosesByItsButtonOrAClickThatClosesAndEachShowUsesUpItsAd) {
    const struct {
        const char* name;
        bool hideCloseButton, closeWhenClicked;
        float tapX, tapY;  // top-left corner of the ad, or its close box
        const char* after;  // the callbacks of the tap
    } cases[] = {
        {"its close button", false, false, 304.0f, 234.0f, "onDismissed"},
        {"a click that closes", true, true, 20.0f, 240.0f, "onClick onDismissed"},
        {"a click", false, false, 20.0f, 240.0f, "onClick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Listener listener;
        JavaObject ads = controller(listener);
        ads.call<void>("loadNativeCl", "cl_home", "unit/b", 0);
        world.step(0.5);
        ASSERT_EQ(listener.waitFor(1).size(), 1u);
        ASSERT_TRUE(ads.call<bool>("showNativeCl", "cl_home", 1, 320, 0.0f, c.hideCloseButton, c.closeWhenClicked));
        Lines expected = {"onLoaded 6 cl_home unit/b"};
        add(expected, cameUp(6, "cl_home", "unit/b"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        auto views = viewsNow();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].closeButtonShown, !c.hideCloseButton);

        // A load while it is up waits for the next show.
        ads.call<void>("loadNativeCl", "cl_home", "unit/c", 0);
        world.step(0.5);
        expected.push_back("onLoaded 6 cl_home unit/c");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);

        tap(c.tapX, c.tapY);
        const std::string after = c.after;
        // The lines are built in the order click, then dismissal, and name "unit/b": the callbacks
        // belong to the ad on screen, although "unit/c" is already loaded behind it.
        if (after.find("onClick") != std::string::npos) expected.push_back("onClick 6 cl_home unit/b");
        if (after.find("onDismissed") != std::string::npos) expected.push_back("onDismissed 6 cl_home unit/b");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        const bool closed = after.find("onDismissed") != std::string::npos;
        EXPECT_EQ(viewsNow().size(), closed ? 0u : 1u);
        expectOnly(listener, expected);
        // Where the tap left the view up, it has to be hidden first. Otherwise the next show would
        // find the old ad still on screen and not bring up the new one.
        if (!closed) ads.call<void>("hideNativeCl");

        ASSERT_TRUE(ads.call<bool>("showNativeCl", "cl_home", 1, 320, 0.0f, false, false)) << "with the ad loaded meanwhile";
        add(expected, cameUp(6, "cl_home", "unit/c"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        ads.call<void>("hideNativeCl");
        EXPECT_FALSE(ads.call<bool>("showNativeCl", "cl_home", 1, 320, 0.0f, false, false)) << "used up by its show";
        EXPECT_TRUE(viewsNow().empty());
        expectOnly(listener, expected);
    }
}

// The last argument of showBnNt is the refresh time, here 20 s. A round stops 0.001 s before the
// refresh with one item pending, then steps 0.002 s over it. The fresh ad adds an impression and a
// paid value, without an onShowed, as the view has not changed. No new load is called for or
// reported.
TEST_F(AdmobControllerBannerTest, TheBannerNativeReportsAFreshAdEveryRefreshTimeWhileItIsUp) {
    Listener listener;
    JavaObject ads = controller(listener);
    ads.call<void>("loadBnNt", "bn_default", "unit/b", false);
    world.step(0.5);
    ASSERT_EQ(listener.waitFor(1).size(), 1u);
    ASSERT_TRUE(ads.call<bool>("showBnNt", "bn_default", 1, 0, 0, 0, false, 0.0f, 0.0f, 20));
    Lines expected = {"onLoaded 10 bn_default unit/b"};
    add(expected, cameUp(10, "bn_default", "unit/b"));
    EXPECT_EQ(listener.waitFor(expected.size()), expected);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        world.step(20.0 - 0.001);
        EXPECT_EQ(waiting(), 1u);
        expectOnly(listener, expected);
        world.step(0.002);
        add(expected, seen(10, "bn_default", "unit/b"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
    }
    ads.call<void>("hideBnNt");
    // Long enough for two more refreshes. None may come, and nothing may be left pending, because
    // the hide has to cancel the refresh that was already scheduled.
    world.advance(40.0);
    EXPECT_EQ(waiting(), 0u) << "a hidden banner-native refreshes no more";
    expectOnly(listener, expected);
}

}  // namespace

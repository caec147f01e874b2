// The host's simulated MAX controller, driven through Java calls on manual frame time, answering from a
// small simulation, with a listener that records what it is told and on which thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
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

// The Java class the tests construct through JavaObject. The interface name below it is the one
// Listener gives JavaProxy, so Java can take a Listener where the constructor wants that type.
constexpr const char* kController = "mygame.plugin.myads.adsmax.AdsMaxMy";
constexpr const char* kListener = "mygame.plugin.myads.adsmax.IFAdsMaxMy";

// A unit that matches no entry under "units", such as unit/a or unit/b, gets the defaults: loaded
// after 0.5 s, closed after 5 s of showing. The paid value of 2500000 micros is 2.5 in currency
// units, which the listener records as "d:2.5". The currency itself does not appear in the
// expected lines.
constexpr const char* kSimulation = R"({
  "max": {
    "default": {"latency": 0.5, "showSeconds": 5,
                "paid": {"precision": 3, "currency": "EUR", "micros": 2500000}},
    "units": [
      {"id": "unit/empty", "fills": false, "error": "No fill."},
      {"id": "unit/slow-*", "latency": 2}
    ]
  }
})";

// Each argument with its Java type: "s:" String, "i:" int, "d:" double.
std::string text(const JavaValue& v) {
    // The prefix keeps values of different types apart once they are text: an int 7 becomes "i:7"
    // and a string "7" becomes "s:7", so a callback sending the wrong Java type fails the
    // comparison. An empty string leaves a bare "s:".
    if (auto* s = std::get_if<std::string>(&v)) return "s:" + *s;
    if (auto* i = std::get_if<int32_t>(&v)) return "i:" + std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char out[32];
        // %g drops trailing zeros, so 2.5 is written "d:2.5" and not "d:2.500000".
        std::snprintf(out, sizeof out, "d:%g", *d);
        return out;
    }
    if (auto* l = std::get_if<int64_t>(&v)) return "l:" + std::to_string(*l);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "z:true" : "z:false";
    // A value of another kind, null for instance, still yields a word, so the number of arguments
    // stays visible in the line.
    return "?";
}

// Turns each callback into one line, the method name followed by its typed arguments, and keeps
// the calling thread beside it. Java calls invoke() on a thread of its own while the test thread
// reads, so both vectors are touched only under mutex_.
class Listener final : public android::JavaProxy {
public:
    Listener() : JavaProxy(kListener) {}
    // Disconnecting here, and not later in the base class, matters: a call under way is waited for
    // while the mutex, the vectors and this invoke() still exist.
    ~Listener() override { disconnect(); }

    JavaValue invoke(const std::string& method, const JavaArgs& args) override {
        std::string line = method;
        for (const JavaValue& a : args) line += " " + text(a);
        {
            // The line is built before the lock is taken, and line and thread are added under the
            // same lock, so entry i of threads_ belongs to entry i of calls_.
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(line));
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
        return {};
    }
    // Waits in real time, not frame time, for at least n lines. On timeout it fails nothing by
    // itself: it returns what has arrived, and the caller's comparison reports the difference.
    // Lines beyond n are returned too, so a surplus callback that is already there also shows up.
    std::vector<std::string> waitFor(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_.size() >= n; });
        return calls_;
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Used with the test's own thread id, to prove that no callback was delivered synchronously
    // from inside a command or a frame step.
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

// The two formats: their code, load and show commands (the native full screen's close button after 2 s).
struct Format {
    // The name doubles as the expected look.format of the view on screen, so it is compared and
    // not just printed in traces.
    const char* name;
    int code;
    const char* paidFormat;
    // The return type given to call<> is part of the Java signature: a load has to be called as
    // void and a show as bool, or the call ends in NoSuchMethodError.
    std::function<void(JavaObject&, const char* placement, const char* unit)> load;
    std::function<bool(JavaObject&, const char* placement)> show;
};
const std::vector<Format>& formats() {
    // Built once and kept for the whole run, so the references the tests take while looping stay
    // valid.
    static const std::vector<Format> all = {
        {"app-open", 7, "APP_OPEN", [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadOpenAd", p, u); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showOpenAd", p); }},
        {"native full screen", 3, "NATIVE",
         [](JavaObject& a, const char* p, const char* u) { a.call<void>("loadNativeFull", p, u); },
         [](JavaObject& a, const char* p) { return a.call<bool>("showNativeFull", p, 2, 0); }},
    };
    return all;
}

// A 320 x 480 screen, one point a pixel: a card's close box is at x 280..312, y 440..472.
class MaxControllerTest : public ::testing::Test {
protected:
    // The order counts: the simulation is read from its file into the config, the host is created
    // from that config, and only an installed host can answer the JavaObject calls of the tests.
    void SetUp() override {
        engine::Screen::setResolution(320, 480);
        const auto file = world.dataDir() / "ad-networks.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before fromFile() reads it.
        std::ofstream(file) << kSimulation;
        auto simulation = vendor::adsim::AdNetworkSimulation::fromFile(file);
        ASSERT_TRUE(simulation.ok()) << simulation.error();
        android::host::HostConfig config;
        config.adNetworks = std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(simulation).value());
        host = android::host::HostRuntime::create(std::move(config));
        installation_ = android::JavaRuntime::install(host);
        world.step();
    }
    void TearDown() override {
        // By now the test body has returned and its listeners and controllers are destroyed. Once
        // the host is idle too, a count above zero means that some Java reference was not
        // released.
        EXPECT_TRUE(host->waitIdle());
        EXPECT_EQ(host->liveReferenceCount(), 0u);
    }

    // Declare the listener before the controller in a test: locals are destroyed in reverse order,
    // so the controller goes first and the listener outlives it.
    JavaObject controller(Listener& listener) { return JavaObject(kController, android::currentActivity(), listener); }
    // Ad events still scheduled. An engine without a scheduler counts as having none.
    size_t waiting() {
        auto* scheduler = world.engine().subsystems().find<vendor::adsim::AdScheduler>();
        return scheduler ? scheduler->pending() : 0;
    }
    // Steps one frame before reading, so a show or a close made just before is reflected. That
    // frame also moves the simulated time on.
    std::vector<AdViewState> viewsNow() {
        world.step();
        return AdViews::views();
    }
    void tap(float x, float y) {
        engine::Input::tap(x, y);
        world.step();
    }
    // Stricter than waitFor(): it lets the host finish first, then compares the whole record, so
    // late, repeated or unexpected callbacks fail it. It also checks that none ran on the test
    // thread. An empty list asserts silence.
    void expectOnly(Listener& listener, const Lines& expected) {
        ASSERT_TRUE(host->waitIdle());
        EXPECT_EQ(listener.calls(), expected);
        EXPECT_FALSE(listener.anyOn(std::this_thread::get_id()));
    }
    // The arguments shared by the callbacks, in order: tail(7, "p", "unit/a") gives " i:7 s:p
    // s:unit/a". The leading space lets it follow a method name directly.
    static std::string tail(int code, const std::string& placement, const std::string& unit) {
        return " i:" + std::to_string(code) + " s:" + placement + " s:" + unit;
    }
    // The three callbacks of a successful show, in the order they must arrive. For the app-open
    // format the last reads "onPaidEvent i:7 s:p s:unit/a s:max s:APP_OPEN s:p s:unit/a d:2.5".
    static Lines shown(const Format& f, const std::string& placement, const std::string& unit) {
        const std::string t = tail(f.code, placement, unit);
        return {"onShowed" + t, "onImpresstion" + t,
                "onPaidEvent" + t + " s:max s:" + f.paidFormat + " s:" + placement + " s:" + unit + " d:2.5"};
    }
    static void add(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

    // Members are destroyed in reverse order: the installation goes first, then this reference to
    // the host, then the world they ran in. Keep the declarations in this order.
    testing_support::TestWorld world;
    std::shared_ptr<android::host::HostRuntime> host;

private:
    android::JavaRuntime::Installation installation_;
};

// Java finds a method by its name, parameter types and return type together, so a near match must
// fail instead of being converted.
TEST_F(MaxControllerTest, EveryCommandTakesItsExactJavaTypesAndNoOthers) {
    using Call = std::function<void(JavaObject&)>;
    Listener listener;
    JavaObject ads = controller(listener);
    const std::vector<std::pair<const char*, Call>> fitting = {
        {"Initialize", [](JavaObject& a) { a.call<void>("Initialize"); }},
        {"Initialize(boolean)", [](JavaObject& a) { a.call<void>("Initialize", true); }},
        {"setTestDevices", [](JavaObject& a) { a.call<void>("setTestDevices", "device"); }},
        {"setCfNtFull", [](JavaObject& a) { a.call<void>("setCfNtFull", 30, 105, 70, 2, 10, true); }},
        {"loadOpenAd", [](JavaObject& a) { a.call<void>("loadOpenAd", "open_default", "unit/a"); }},
        {"showOpenAd", [](JavaObject& a) { a.call<bool>("showOpenAd", "open_default"); }},
        {"loadNativeFull", [](JavaObject& a) { a.call<void>("loadNativeFull", "ntfull_default", "unit/a"); }},
        {"showNativeFull", [](JavaObject& a) { a.call<bool>("showNativeFull", "ntfull_default", 3, 0); }},
    };
    // Only the absence of an exception is checked here. The two shows come right after their
    // loads, before any time has passed, so they answer false and report a failure.
    for (const auto& [name, call] : fitting) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(call(ads));
    }
    // What the wire does not carry, and types that are not the command's.
    const std::vector<std::pair<const char*, Call>> misfits = {
        {"showOpenAd with its delay", [](JavaObject& a) { a.call<bool>("showOpenAd", "p", 5); }},
        {"loadNativeFull with its orientation", [](JavaObject& a) { a.call<void>("loadNativeFull", "p", "u", 1); }},
        {"showNativeFull with the auto-close flag", [](JavaObject& a) { a.call<bool>("showNativeFull", "p", 3, 0, true); }},
        {"setCfNtFull with an int sixth value", [](JavaObject& a) { a.call<void>("setCfNtFull", 30, 105, 70, 2, 10, 1); }},
        {"Initialize with an int", [](JavaObject& a) { a.call<void>("Initialize", 1); }},
        {"a show read as void", [](JavaObject& a) { a.call<void>("showOpenAd", "p"); }},
        {"a load read as a boolean", [](JavaObject& a) { a.call<bool>("loadOpenAd", "p", "u"); }},
        {"an AdMob-only command", [](JavaObject& a) { a.call<void>("loadFull", "p", "u"); }},
    };
    // A misfit must be refused before it has any effect; the full comparison at the end would
    // reveal a callback caused by one of them.
    for (const auto& [name, call] : misfits) {
        SCOPED_TRACE(name);
        try {
            call(ads);
            ADD_FAILURE() << "accepted";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
        }
    }
    // One second is past the 0.5 s latency of both loads. The show failures come first because
    // they were reported at once, and they name unit/a because its load had already been
    // requested.
    world.advance(1.0);
    expectOnly(listener, {"onShowFail i:7 s:open_default s:unit/a s:no ad loaded",
                          "onShowFail i:3 s:ntfull_default s:unit/a s:no ad loaded",
                          "onLoaded i:7 s:open_default s:unit/a s:max", "onLoaded i:3 s:ntfull_default s:unit/a s:max"});
}

TEST_F(MaxControllerTest, AControllerIsMadeOnlyWithAnActivityAndItsListener) {
    Listener listener;
    // Two kinds of refusal: a null in the right position matches the constructor and is rejected
    // for its value, while swapped arguments match no constructor at all.
    const struct {
        const char* name;
        std::function<void()> make;
        const char* javaClass;
    } cases[] = {
        {"null listener", [] { JavaObject(kController, android::currentActivity(), nullptr); }, "java.lang.NullPointerException"},
        {"null activity", [&] { JavaObject(kController, nullptr, listener); }, "java.lang.NullPointerException"},
        {"listener first", [&] { JavaObject(kController, listener, android::currentActivity()); }, "java.lang.NoSuchMethodError"},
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

TEST_F(MaxControllerTest, AnAdLoadsAfterItsLatencyShowsOnceWithItsPaidValueAndClosesAfterItsShowTime) {
    for (const Format& f : formats()) {
        SCOPED_TRACE(f.name);
        Listener listener;
        JavaObject ads = controller(listener);
        f.load(ads, "p", "unit/a");
        // Checks both sides of the 0.5 s latency: nothing at 0.499 s, the answer at 0.501 s.
        world.step(0.5 - 0.001);
        expectOnly(listener, {});
        world.step(0.002);
        Lines expected = {"onLoaded" + tail(f.code, "p", "unit/a") + " s:max"};
        EXPECT_EQ(listener.waitFor(1), expected);

        EXPECT_TRUE(f.show(ads, "p"));
        // The first show consumes the ad. The second is refused at once, yet its callback still
        // names the unit last loaded for the placement.
        EXPECT_FALSE(f.show(ads, "p")) << "used up by its show";
        add(expected, shown(f, "p", "unit/a"));
        expected.push_back("onShowFail" + tail(f.code, "p", "unit/a") + " s:no ad loaded");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        auto views = viewsNow();
        // One view, not two: the refused show put nothing on the screen.
        ASSERT_EQ(views.size(), 1u);
        EXPECT_TRUE(views[0].look.fullScreen);
        EXPECT_EQ(views[0].look.format, f.name);
        EXPECT_EQ(views[0].look.placement, "p");

        // Stops just short of the 5 s show time, with 0.05 s to spare for the frame viewsNow() has
        // already stepped. The next 0.1 s crosses the limit.
        world.step(5.0 - 0.05);
        expectOnly(listener, expected);
        world.step(0.1);
        expected.push_back("onDismissed" + tail(f.code, "p", "unit/a"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        EXPECT_TRUE(viewsNow().empty());
        expectOnly(listener, expected);
    }
}

TEST_F(MaxControllerTest, ATapOnTheCardClicksAndItsCloseButtonClosesOnceItIsUp) {
    for (const Format& f : formats()) {
        SCOPED_TRACE(f.name);
        Listener listener;
        JavaObject ads = controller(listener);
        f.load(ads, "p", "unit/a");
        world.step(0.5);
        ASSERT_EQ(listener.waitFor(1).size(), 1u);
        ASSERT_TRUE(f.show(ads, "p"));
        Lines expected = {"onLoaded" + tail(f.code, "p", "unit/a") + " s:max"};
        add(expected, shown(f, "p", "unit/a"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        world.step();
        // The middle of the 320 x 480 screen, well away from the close box, so the tap counts as a
        // click.
        tap(160, 240);
        expected.push_back("onClick" + tail(f.code, "p", "unit/a"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);

        // The native full screen's close button comes after the 2 s its show asked; the app-open ad's at once.
        const bool closesAtOnce = f.code == 7;
        // The middle of the close box: 296 lies halfway between 280 and 312, and 456 between 440
        // and 472.
        tap(296, 456);
        if (!closesAtOnce) {
            expected.push_back("onClick" + tail(f.code, "p", "unit/a"));  // not up yet: the card takes the tap
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            // About 2 s and a few frames have passed since the show, still under the 5 s show
            // time, so the dismissal that follows comes from the tap.
            world.step(2.0);
            tap(296, 456);
        }
        expected.push_back("onDismissed" + tail(f.code, "p", "unit/a"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        EXPECT_TRUE(viewsNow().empty());
        // Runs past the moment the ad would have closed by itself. Nothing may remain scheduled
        // and no second onDismissed may arrive.
        world.advance(6.0);
        EXPECT_EQ(waiting(), 0u);
        expectOnly(listener, expected);
    }
}

TEST_F(MaxControllerTest, PlacementsAreIndependentANewerLoadDropsTheOlderAnswerAndNoFillLeavesNothingToShow) {
    for (const Format& f : formats()) {
        SCOPED_TRACE(f.name);
        Listener listener;
        JavaObject ads = controller(listener);
        EXPECT_FALSE(f.show(ads, "q"));
        // Nothing was ever loaded for q, so the unit in the failure is empty. After the failed
        // load further down, the same failure names unit/empty.
        Lines expected = {"onShowFail" + tail(f.code, "q", "") + " s:no ad loaded"};
        f.load(ads, "p", "unit/slow-1");
        f.load(ads, "q", "unit/empty");
        f.load(ads, "p", "unit/b");  // the slow answer of p is dropped
        // Three seconds also covers the 2 s at which the replaced unit/slow-1 would have answered,
        // so its absence from the record shows that it was dropped.
        world.advance(3.0);
        expected.push_back("onLoadFail" + tail(f.code, "q", "unit/empty") + " s:No fill.");
        expected.push_back("onLoaded" + tail(f.code, "p", "unit/b") + " s:max");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        expectOnly(listener, expected);

        EXPECT_FALSE(f.show(ads, "q"));
        expected.push_back("onShowFail" + tail(f.code, "q", "unit/empty") + " s:no ad loaded");
        EXPECT_TRUE(f.show(ads, "p"));
        add(expected, shown(f, "p", "unit/b"));
        world.advance(6.0);
        expected.push_back("onDismissed" + tail(f.code, "p", "unit/b"));
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        expectOnly(listener, expected);
    }
    // The two formats do not share a placement's ad.
    Listener listener;
    JavaObject ads = controller(listener);
    ads.call<void>("loadOpenAd", "p", "unit/a");
    world.step(0.5);
    ASSERT_EQ(listener.waitFor(1).size(), 1u);
    // The placement p holds an app-open ad only, so the native show fails and leaves that ad for
    // the show after it.
    EXPECT_FALSE(ads.call<bool>("showNativeFull", "p", 0, 0));
    EXPECT_TRUE(ads.call<bool>("showOpenAd", "p"));
    world.advance(6.0);
    // Six lines are due: onLoaded, this onShowFail, the three of a successful show, and
    // onDismissed. Index 1 is the failed native show, with an empty unit because that format
    // loaded nothing for p.
    EXPECT_EQ(listener.waitFor(6).at(1), "onShowFail i:3 s:p s: s:no ad loaded");
}

}  // namespace

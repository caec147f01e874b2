// The host's simulated myTarget and Yandex controllers, driven through Java calls on manual frame time,
// answering from a small simulation, with a listener that records what it is told and on which thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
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
#include "platform/android/host/FloorNetController.h"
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
using android::host::FloorNetNames;

// Both networks answer alike: every unit fills after 0.5 s and stays 5 s, paid 5,000,000,123 micros
// (above 32 bits), but for the rules.
constexpr const char* kNetworkModel = R"({
    "default": {"latency": 0.5, "showSeconds": 5,
                "paid": {"precision": 3, "currency": "EUR", "micros": 5000000123}},
    "units": [
      {"id": "unit/empty", "fills": false, "error": "No fill."},
      {"id": "unit/slow-*", "latency": 2},
      {"id": "unit/skipped", "watchedToEnd": false, "showSeconds": 8}
    ]
  })";

// Each argument with its Java type: "s:" String, "i:" int, "l:" long, "z:" boolean.
std::string text(const JavaValue& v) {
    // The tag keeps arguments of equal value but different Java type apart, so a paid value sent
    // as an int would read "i:..." and fail a comparison with "l:...". A kind not tried here, such
    // as a float, comes out as "?".
    if (auto* s = std::get_if<std::string>(&v)) return "s:" + *s;
    if (auto* i = std::get_if<int32_t>(&v)) return "i:" + std::to_string(*i);
    if (auto* l = std::get_if<int64_t>(&v)) return "l:" + std::to_string(*l);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "z:true" : "z:false";
    return "?";
}

// The controller's listener: each callback as one line, "onBannerLoadFail s:No fill.", and its thread.
class Listener final : public android::JavaProxy {
public:
    explicit Listener(const char* interfaceName) : JavaProxy(interfaceName) {}
    // Disconnecting here, and not leaving it to the base class, matters because the mutex and
    // vectors that invoke uses are already destroyed by the time a base destructor runs.
    ~Listener() override { disconnect(); }

    // Callbacks arrive on a thread other than the test's, so the record is guarded by the mutex.
    // The line is built before the lock is taken, and the line and its thread id are added under
    // one lock so that the two vectors stay the same length. The empty value returned stands for a
    // void result.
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
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_.size() >= n; });
        return calls_;
    }
    // Takes a snapshot without waiting. It is complete only once the host is idle, so expectOnly
    // calls waitIdle first.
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

// The order counts: one test picks "the other" network by comparing addresses with the first
// entry, and the last test uses entry 0 as myTarget and entry 1 as Yandex.
const FloorNetNames kNetworks[] = {android::host::kMyTargetController, android::host::kYandexController};

// What one banner coming on screen reports, in order. The paid values are those of the model's
// default. The micros need a Java long: cut to 32 bits, 5000000123 would read 705032827.
const Lines kBannerUp = {"onBannerLoaded", "onBannerImpression", "onBannerPaidEvent i:3 s:EUR l:5000000123"};

// A 320 x 480 screen, one point a pixel: a banner at the top spans y 430..480; a full-screen card's
// close box is at x 280..312, y 440..472.
class FloorNetControllerTest : public ::testing::Test {
protected:
    // The simulation has to be loaded before the host is created, because it goes in through the
    // config, and the host has to be installed before a test makes its first JavaObject.
    void SetUp() override {
        engine::Screen::setResolution(320, 480);
        const auto file = world.dataDir() / "ad-networks.json";
        // The same model is written under both network keys, so each test can run one body for
        // both networks with the same expected lines.
        std::ofstream(file) << "{\"mytarget\": " << kNetworkModel << ", \"yandex\": " << kNetworkModel << "}";
        auto simulation = vendor::adsim::AdNetworkSimulation::fromFile(file);
        // A fatal failure here makes googletest skip the test body, so no test runs against a host
        // without its ad model.
        ASSERT_TRUE(simulation.ok()) << simulation.error();
        android::host::HostConfig config;
        config.adNetworks = std::make_shared<const vendor::adsim::AdNetworkSimulation>(std::move(simulation).value());
        host = android::host::HostRuntime::create(std::move(config));
        installation_ = android::JavaRuntime::install(host);
        world.step();  // a first frame: ad time counts from the frames
    }
    // The queue is drained first so that references are not counted while work is still in flight.
    // By now the test body's locals are gone, so a count above zero means that a Java reference
    // outlived the object holding it.
    void TearDown() override {
        EXPECT_TRUE(host->waitIdle());
        EXPECT_EQ(host->liveReferenceCount(), 0u);
    }

    // The controller is given the listener by reference. The tests declare the listener before the
    // controller, so the controller is destroyed first.
    JavaObject controller(const FloorNetNames& n, Listener& listener) {
        return JavaObject(n.controllerClass, android::currentActivity(), listener);
    }
    // The number of ad answers still scheduled. A world in which no scheduler is found counts as
    // having nothing waiting.
    size_t waiting() {
        auto* scheduler = world.engine().subsystems().find<vendor::adsim::AdScheduler>();
        return scheduler ? scheduler->pending() : 0;
    }
    // A frame is stepped before the views are read, so commands called just before have taken
    // effect. That frame also moves ad time on a little, which tests close to a deadline have to
    // allow for.
    std::vector<AdViewState> viewsNow() {
        world.step();
        return AdViews::views();
    }
    // The tap is only queued as input; the frame stepped after it is what delivers it to a banner
    // or card.
    void tap(float x, float y) {
        engine::Input::tap(x, y);
        world.step();
    }
    // Nothing more than `expected` was posted, and nothing reached the listener on the main thread.
    void expectOnly(Listener& listener, const Lines& expected) {
        // Waiting for idle comes before the comparison, since otherwise a surplus callback still
        // in the queue would go unnoticed. The assertion leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(host->waitIdle());
        EXPECT_EQ(listener.calls(), expected);
        EXPECT_FALSE(listener.anyOn(std::this_thread::get_id()));
    }
    static void add(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

    testing_support::TestWorld world;
    std::shared_ptr<android::host::HostRuntime> host;

private:
    // Members are destroyed in reverse order, so the installation goes first, then the host, then
    // the world they ran in.
    android::JavaRuntime::Installation installation_;
};

TEST_F(FloorNetControllerTest, EveryCommandTakesItsExactJavaTypesAndNoOthers) {
    using Call = std::function<void(JavaObject&)>;
    // The order of the rows decides the callbacks expected below. hideBanner follows showBanner
    // before any time has passed, so the banner loads without being drawn. Each clearCurr comes
    // before its load, so it drops nothing. Each show comes right after its load, before the 0.5 s
    // latency, so it finds no ad and reports a failure.
    const std::vector<std::pair<const char*, Call>> fitting = {
        {"Initialize", [](JavaObject& a) { a.call<void>("Initialize"); }},
        {"Initialize(boolean)", [](JavaObject& a) { a.call<void>("Initialize", true); }},
        {"addTestDevice", [](JavaObject& a) { a.call<void>("addTestDevice", "device"); }},
        {"setTestMode", [](JavaObject& a) { a.call<void>("setTestMode", false); }},
        {"setBannerPos", [](JavaObject& a) { a.call<void>("setBannerPos", 1, 320, 0.5f); }},
        {"showBanner", [](JavaObject& a) { a.call<void>("showBanner", "unit/b", 1, 320, 0, false, 0.5f); }},
        {"hideBanner", [](JavaObject& a) { a.call<void>("hideBanner"); }},
        {"clearCurrFull", [](JavaObject& a) { a.call<void>("clearCurrFull"); }},
        {"loadFull", [](JavaObject& a) { a.call<void>("loadFull", "unit/f"); }},
        {"showFull", [](JavaObject& a) { a.call<bool>("showFull"); }},
        {"clearCurrGift", [](JavaObject& a) { a.call<void>("clearCurrGift"); }},
        {"loadGift", [](JavaObject& a) { a.call<void>("loadGift", "unit/g"); }},
        {"showGift", [](JavaObject& a) { a.call<bool>("showGift"); }},
    };
    // Each row departs from a real command in one respect: an argument's type, the number of
    // arguments, the return type or the method name. The return type counts because a Java method
    // is looked up by its whole signature. A plain 0.5 is a C++ double and so does not match the
    // float that 0.5f gives.
    const std::vector<std::pair<const char*, Call>> misfits = {
        {"Initialize with an int", [](JavaObject& a) { a.call<void>("Initialize", 1); }},
        {"setTestMode with an int", [](JavaObject& a) { a.call<void>("setTestMode", 1); }},
        {"setBannerPos with an int offset", [](JavaObject& a) { a.call<void>("setBannerPos", 1, 320, 0); }},
        {"showBanner with a double offset", [](JavaObject& a) { a.call<void>("showBanner", "u", 1, 320, 0, false, 0.5); }},
        {"showBanner with an int tablet flag", [](JavaObject& a) { a.call<void>("showBanner", "u", 1, 320, 0, 0, 0.5f); }},
        {"showBanner read as a boolean", [](JavaObject& a) { a.call<bool>("showBanner", "u", 1, 320, 0, false, 0.5f); }},
        {"loadFull with a placement", [](JavaObject& a) { a.call<void>("loadFull", "full_default", "u"); }},
        {"showFull with a placement", [](JavaObject& a) { a.call<bool>("showFull", "full_default"); }},
        {"showGift read as void", [](JavaObject& a) { a.call<void>("showGift"); }},
        {"clearCurrGift with a placement", [](JavaObject& a) { a.call<void>("clearCurrGift", "gift_default"); }},
        {"the other controllers' setTestDevices", [](JavaObject& a) { a.call<void>("setTestDevices", "device"); }},
    };
    for (const FloorNetNames& n : kNetworks) {
        SCOPED_TRACE(n.label);
        Listener listener(n.listenerInterface);
        JavaObject ads = controller(n, listener);
        for (const auto& [name, call] : fitting) {
            SCOPED_TRACE(name);
            EXPECT_NO_THROW(call(ads));
        }
        // These run on the controller that has just taken the fitting calls. A misfit that got
        // through would also add a line of its own in some rows, such as showGift, and upset the
        // exact list below.
        for (const auto& [name, call] : misfits) {
            SCOPED_TRACE(name);
            try {
                call(ads);
                ADD_FAILURE() << "accepted";
            } catch (const JavaException& e) {
                EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
            }
        }
        // 1 s is past the 0.5 s latency of the three loads. They come due together and are
        // answered in the order they were asked: banner, full, gift.
        world.advance(1.0);
        // The two shows with nothing loaded, then the three loads.
        EXPECT_EQ(listener.waitFor(5), (Lines{"onFullFailedToShow s:no ad loaded", "onGiftFailedToShow s:no ad loaded",
                                              "onBannerLoaded", "onFullLoaded", "onGiftLoaded"}));
        EXPECT_TRUE(viewsNow().empty()) << "the banner was hidden before it loaded";
        // The argument is copied before expectOnly waits for idle, so this checks that nothing
        // more arrives during the wait and that no callback ran on the test's thread.
        expectOnly(listener, listener.calls());
    }
}

TEST_F(FloorNetControllerTest, AControllerIsMadeOnlyWithAnActivityAndItsOwnNetworksListener) {
    for (const FloorNetNames& n : kNetworks) {
        SCOPED_TRACE(n.label);
        // The comparison by address works because the loop binds `n` by reference to the array's
        // own element.
        const FloorNetNames& other = &n == &kNetworks[0] ? kNetworks[1] : kNetworks[0];
        Listener own(n.listenerInterface), foreign(other.listenerInterface);
        // The two exceptions mark two stages. A listener of the wrong interface, or none at all,
        // matches no constructor, so the lookup fails with NoSuchMethodError. A null fits a
        // constructor's parameter and is turned down by the constructor itself with
        // NullPointerException.
        const struct {
            const char* name;
            std::function<void()> make;
            const char* javaClass;
        } cases[] = {
            {"the other network's listener", [&] { JavaObject(n.controllerClass, android::currentActivity(), foreign); },
             "java.lang.NoSuchMethodError"},
            {"null listener", [&] { JavaObject(n.controllerClass, android::currentActivity(), nullptr); },
             "java.lang.NullPointerException"},
            {"null activity", [&] { JavaObject(n.controllerClass, nullptr, own); }, "java.lang.NullPointerException"},
            {"no listener", [&] { JavaObject(n.controllerClass, android::currentActivity()); }, "java.lang.NoSuchMethodError"},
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
}

TEST_F(FloorNetControllerTest, ABannerComesUpAfterItsLatencyMovesTapsHidesAndShowsAgainAtOnce) {
    for (const FloorNetNames& n : kNetworks) {
        SCOPED_TRACE(n.label);
        Listener listener(n.listenerInterface);
        JavaObject ads = controller(n, listener);
        // The second argument comes back as look.pos, the third as look.width, and the last is the
        // offset seen as look.dxCenter.
        ads.call<void>("showBanner", "unit/b", 0, 300, 0, false, 0.0f);
        // Steps to 0.499 s and then to 0.501 s, to pin the 0.5 s latency from both sides.
        world.step(0.5 - 0.001);
        expectOnly(listener, {});
        world.step(0.002);
        // The listener is not cleared between stages, so the expected list grows through the test
        // and each comparison covers the whole history again.
        Lines expected = kBannerUp;
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        auto views = viewsNow();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_TRUE(views[0].onScreen);
        EXPECT_EQ(views[0].look.network, n.label);
        EXPECT_FALSE(views[0].look.fullScreen);
        EXPECT_EQ(views[0].look.pos, 0);
        EXPECT_EQ(views[0].look.width, 300.0f);

        // With pos 0 the banner is at the top, and y 470 lies within its 430..480 band, so the tap
        // counts as a click.
        tap(20, 470);
        expected.push_back("onBannerClick");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);

        // A move changes the layout of the existing view, so its id stays the same, and it reports
        // nothing: the next expectOnly adds no line for it.
        ads.call<void>("setBannerPos", 1, 320, 12.5f);
        const auto moved = viewsNow();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].id, views[0].id) << "moved in its view";
        EXPECT_EQ(moved[0].look.pos, 1);
        EXPECT_EQ(moved[0].look.dxCenter, 12.5f);
        tap(20, 470);  // where it was: the game's now
        expectOnly(listener, expected);

        ads.call<void>("hideBanner");
        EXPECT_TRUE(viewsNow().empty());
        ads.call<void>("showBanner", "unit/b", 2, 0, 0, false, 0.0f);
        // Checked before another frame is stepped, so a load started by this showBanner would
        // still be counted.
        EXPECT_EQ(waiting(), 0u) << "the unit it holds is not loaded again";
        // Coming back on screen after a hide is a new showing, with its own impression and paid
        // value, although the ad was not loaded anew.
        add(expected, kBannerUp);
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        views = viewsNow();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].look.pos, 2);
        ads.call<void>("showBanner", "unit/b", 2, 0, 0, false, 0.0f);  // already up: answered, not seen again
        expected.push_back("onBannerLoaded");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        EXPECT_EQ(viewsNow().size(), 1u);
        ads.call<void>("hideBanner");
        EXPECT_TRUE(viewsNow().empty());
        expectOnly(listener, expected);
    }
}

TEST_F(FloorNetControllerTest, ABannerLoadIsAnsweredOnceAndItsLayoutAndHideApplyToTheBannerComing) {
    for (const FloorNetNames& n : kNetworks) {
        SCOPED_TRACE(n.label);
        Listener listener(n.listenerInterface);
        JavaObject ads = controller(n, listener);

        // No fill: the error text, nothing drawn.
        ads.call<void>("showBanner", "unit/empty", 1, 0, 0, false, 0.0f);
        // The unit has no latency of its own and takes the default, so its refusal is due at
        // exactly 0.5 s.
        world.step(0.5);
        Lines expected = {"onBannerLoadFail s:No fill."};
        EXPECT_EQ(listener.waitFor(1), expected);
        EXPECT_TRUE(viewsNow().empty());

        // A newer showBanner drops the answer of the slower one under way; the position asked meanwhile
        // places the banner that comes.
        ads.call<void>("showBanner", "unit/slow-1", 1, 0, 0, false, 0.0f);
        ads.call<void>("showBanner", "unit/b", 1, 0, 0, false, 0.0f);
        ads.call<void>("setBannerPos", 0, 300, -4.0f);
        // The slow unit would answer at 2 s and the newer one at 0.5 s. Running to 3 s gives a
        // wrongly kept slow answer time to show up in the list.
        world.advance(3.0);
        add(expected, kBannerUp);
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        auto views = viewsNow();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].look.placement, "unit/b");
        EXPECT_EQ(views[0].look.pos, 0);
        EXPECT_EQ(views[0].look.dxCenter, -4.0f);
        expectOnly(listener, expected);

        // A failed load of another unit leaves the banner up; one that fills takes its view.
        ads.call<void>("showBanner", "unit/empty", 0, 300, 0, false, 0.0f);
        world.step(0.5);
        expected.push_back("onBannerLoadFail s:No fill.");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        ads.call<void>("showBanner", "unit/c", 0, 300, 0, false, 0.0f);
        world.step(0.5);
        add(expected, kBannerUp);
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        const auto reloaded = viewsNow();
        ASSERT_EQ(reloaded.size(), 1u);
        EXPECT_EQ(reloaded[0].id, views[0].id);
        EXPECT_EQ(reloaded[0].look.placement, "unit/c");

        // Hidden while it loads: answered, not drawn, and shown at once by the next showBanner.
        ads.call<void>("hideBanner");
        ads.call<void>("showBanner", "unit/d", 1, 0, 0, false, 0.0f);
        ads.call<void>("hideBanner");
        // The load is only answered. There is no impression and no paid value, because the banner
        // was hidden before it could be drawn.
        world.step(0.5);
        expected.push_back("onBannerLoaded");
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        EXPECT_TRUE(viewsNow().empty());
        ads.call<void>("showBanner", "unit/d", 1, 0, 0, false, 0.0f);
        // No frame is stepped between the showBanner and the wait, so these three lines come
        // straight from the unit already held and not from a new load.
        add(expected, kBannerUp);
        EXPECT_EQ(listener.waitFor(expected.size()), expected);
        // This pass ends with a banner up, while the next network's pass expects no views after
        // its first refusal. The banner therefore has to go away with its controller at the end of
        // the pass.
        EXPECT_EQ(viewsNow().size(), 1u);
        expectOnly(listener, expected);
    }
}

// The two full-screen formats of a controller, by the words of their commands and callbacks.
struct FullFormat {
    const char* word;  // "Full" or "Gift"
    const char* format;
};
const FullFormat kFullFormats[] = {{"Full", "interstitial"}, {"Gift", "rewarded"}};

TEST_F(FloorNetControllerTest, AFullScreenAdShowsOnceReportsItsPaidValueAndClosesAfterItsShowTime) {
    for (const FloorNetNames& n : kNetworks) {
        for (const FullFormat& f : kFullFormats) {
            SCOPED_TRACE(std::string(n.label) + " " + f.word);
            const std::string w = f.word;
            Listener listener(n.listenerInterface);
            JavaObject ads = controller(n, listener);
            ads.call<void>("load" + w, "unit/a");
            world.step(0.5 - 0.001);
            expectOnly(listener, {});
            world.step(0.002);
            Lines expected = {"on" + w + "Loaded"};
            EXPECT_EQ(listener.waitFor(1), expected);

            // show answers at once whether the ad was shown, and a refusal also reaches the
            // listener. The second call is refused with "no ad loaded" although a card is on
            // screen, since the lack of an ad is what is reported first.
            EXPECT_TRUE(ads.call<bool>("show" + w));
            EXPECT_FALSE(ads.call<bool>("show" + w)) << "used up by its show";
            // The callback names are compared letter for letter, so "Impresstion" has to stay
            // spelled as it is here.
            add(expected, {"on" + w + "Showed", "on" + w + "Impresstion", "on" + w + "PaidEvent i:3 s:EUR l:5000000123",
                           "on" + w + "FailedToShow s:no ad loaded"});
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            auto views = viewsNow();
            ASSERT_EQ(views.size(), 1u);
            EXPECT_TRUE(views[0].look.fullScreen);
            EXPECT_EQ(views[0].look.network, n.label);
            EXPECT_EQ(views[0].look.format, f.format);

            // A load while it is on screen fills, but waits for the card to go.
            ads.call<void>("load" + w, "unit/a");
            world.step(0.5);
            expected.push_back("on" + w + "Loaded");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            // This time an ad is loaded, so the refusal names the card on screen instead. The
            // refused ad is kept: the show after the dismissal succeeds without another load.
            EXPECT_FALSE(ads.call<bool>("show" + w));
            expected.push_back("on" + w + "FailedToShow s:an ad is on screen");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);

            // Since the show, 0.5 s and 4.47 s make 4.97 s, and the remaining 0.03 s leaves room
            // for the frame that viewsNow stepped. The 0.05 s after it takes the total past 5 s.
            world.step(4.5 - 0.03);  // 5 s since the show, just before
            expectOnly(listener, expected);
            world.step(0.05);
            // The reward comes before the dismissal, and only the rewarded format has one.
            if (w == "Gift") expected.push_back("onGiftReward");
            expected.push_back("on" + w + "Dismissed");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            EXPECT_TRUE(viewsNow().empty());

            EXPECT_TRUE(ads.call<bool>("show" + w)) << "the ad loaded meanwhile";
            ads.call<void>("clearCurr" + w);  // drops what it holds, not what is on screen
            add(expected, {"on" + w + "Showed", "on" + w + "Impresstion", "on" + w + "PaidEvent i:3 s:EUR l:5000000123"});
            // 6 s outlasts the 5 s show. The card still ends with its reward and dismissal
            // although clearCurr was called while it was up.
            world.advance(6.0);
            if (w == "Gift") expected.push_back("onGiftReward");
            expected.push_back("on" + w + "Dismissed");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            expectOnly(listener, expected);
        }
    }
}

// The Full format goes through the same cases to show that the way an interstitial closes never
// produces a reward line.
TEST_F(FloorNetControllerTest, ARewardCountsOnlyForAnAdWatchedToItsEndAndNotClosedEarly) {
    const struct {
        const char* name;
        const char* unit;
        bool closeTap;  // its close button, 1 s after it came up
        bool rewarded;
    } cases[] = {
        {"watched to its end", "unit/a", false, true},
        {"not watched to its end", "unit/skipped", false, false},
        {"closed by its button", "unit/a", true, false},
    };
    for (const FloorNetNames& n : kNetworks) {
        for (const FullFormat& f : kFullFormats) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(n.label) + " " + f.word + " " + c.name);
                const std::string w = f.word;
                Listener listener(n.listenerInterface);
                JavaObject ads = controller(n, listener);
                ads.call<void>("load" + w, c.unit);
                world.step(0.5);
                // Fatal, because without a loaded ad the show and everything after it would fail
                // for the wrong reason.
                ASSERT_EQ(listener.waitFor(1).size(), 1u);
                ASSERT_TRUE(ads.call<bool>("show" + w));
                Lines expected = {"on" + w + "Loaded", "on" + w + "Showed", "on" + w + "Impresstion",
                                  "on" + w + "PaidEvent i:3 s:EUR l:5000000123"};
                EXPECT_EQ(listener.waitFor(expected.size()), expected);
                world.step(1.0);
                // The point is the middle of the close box, x 280..312 and y 440..472.
                if (c.closeTap) tap(296, 456);
                // Together with the second before it, this passes both the 5 s of unit/a and the 8
                // s of unit/skipped. For the card closed early it also runs past the time it would
                // have ended by itself, so a second dismissal or a late reward would be caught.
                world.advance(10.0);
                if (w == "Gift" && c.rewarded) expected.push_back("onGiftReward");
                expected.push_back("on" + w + "Dismissed");
                EXPECT_EQ(listener.waitFor(expected.size()), expected);
                EXPECT_TRUE(viewsNow().empty());
                expectOnly(listener, expected);
            }
        }
    }
}

TEST_F(FloorNetControllerTest, ANewerLoadOrAClearDropsTheOlderAnswerAndANoFillLeavesNothingToShow) {
    for (const FloorNetNames& n : kNetworks) {
        for (const FullFormat& f : kFullFormats) {
            SCOPED_TRACE(std::string(n.label) + " " + f.word);
            const std::string w = f.word;
            Listener listener(n.listenerInterface);
            JavaObject ads = controller(n, listener);

            ads.call<void>("load" + w, "unit/slow-1");
            ads.call<void>("load" + w, "unit/a");  // answered at 0.5 s; the slow one's answer is dropped
            // Runs past the slow unit's 2 s, so its answer would have appeared if the newer load
            // had not replaced it.
            world.advance(3.0);
            Lines expected = {"on" + w + "Loaded"};
            EXPECT_EQ(listener.waitFor(1), expected);
            expectOnly(listener, expected);

            ads.call<void>("load" + w, "unit/a");
            // Drops both the load just started and the unit/a ad held from the first part.
            ads.call<void>("clearCurr" + w);
            world.advance(1.0);
            // After 1 s the cleared load can no longer be waiting, and the listener has not heard
            // of it.
            EXPECT_EQ(waiting(), 0u);
            expectOnly(listener, expected);

            ads.call<void>("load" + w, "unit/empty");
            world.step(0.5);
            expected.push_back("on" + w + "LoadFail s:No fill.");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            // This show finds nothing for two reasons: the refused load left no ad, and the
            // earlier one went with the clear.
            EXPECT_FALSE(ads.call<bool>("show" + w));
            expected.push_back("on" + w + "FailedToShow s:no ad loaded");
            EXPECT_EQ(listener.waitFor(expected.size()), expected);
            EXPECT_TRUE(viewsNow().empty());
            expectOnly(listener, expected);
        }
    }
}

TEST_F(FloorNetControllerTest, TheTwoNetworksAndTheirFormatsKeepTheirOwnAds) {
    Listener target(kNetworks[0].listenerInterface), yandex(kNetworks[1].listenerInterface);
    JavaObject a = controller(kNetworks[0], target);
    JavaObject b = controller(kNetworks[1], yandex);
    a.call<void>("loadFull", "unit/a");
    b.call<void>("loadGift", "unit/a");
    world.step(0.5);
    EXPECT_EQ(target.waitFor(1), Lines{"onFullLoaded"});
    EXPECT_EQ(yandex.waitFor(1), Lines{"onGiftLoaded"});
    // Each controller is asked for the format that only the other one has loaded, so an ad shared
    // between networks or between formats would make one of these shows succeed.
    EXPECT_FALSE(a.call<bool>("showGift"));
    EXPECT_FALSE(b.call<bool>("showFull"));
    a.call<void>("clearCurrGift");  // the interstitial stays
    EXPECT_TRUE(a.call<bool>("showFull"));
    // Both cards are up at the same time. The ad on screen from one network does not block the
    // other's show.
    EXPECT_TRUE(b.call<bool>("showGift"));
    world.advance(6.0);
    // Each listener hears only its own controller, in order. The reward line appears on the Yandex
    // side alone because its ad is the rewarded one.
    expectOnly(target, {"onFullLoaded", "onGiftFailedToShow s:no ad loaded", "onFullShowed", "onFullImpresstion",
                        "onFullPaidEvent i:3 s:EUR l:5000000123", "onFullDismissed"});
    expectOnly(yandex, {"onGiftLoaded", "onFullFailedToShow s:no ad loaded", "onGiftShowed", "onGiftImpresstion",
                        "onGiftPaidEvent i:3 s:EUR l:5000000123", "onGiftReward", "onGiftDismissed"});
}

}  // namespace

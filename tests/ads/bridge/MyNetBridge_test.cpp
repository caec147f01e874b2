// The myTarget and Yandex bridges over a scripted Java controller, both networks through the same cases:
// the wire of every command, the proxy's creation, registration, a controller that cannot be made, a
// Java error in a command, every callback and message to its event on the main thread, subscribers
// that change between a callback and the queue's pass, and a missing queue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "tests/ads/bridge/MyNetBridgeTestSupport.h"

namespace {

using namespace mynet_testing;
using android::JavaArgs;
using android::JavaValue;

// These helpers fix the C++ type each value is wrapped from: I(7) holds an int32_t and L(7) an
// int64_t, which matters wherever a listener method checks its argument types.
JavaValue S(const char* text) { return JavaValue(std::string(text)); }
JavaValue I(int32_t v) { return JavaValue(v); }
JavaValue L(int64_t v) { return JavaValue(v); }
JavaValue F(float v) { return JavaValue(v); }
JavaValue B(bool v) { return JavaValue(v); }

template <typename Net>
class MyNetBridge : public ::testing::Test {
protected:
    using Bridge = typename Net::Bridge;
    using Proxy = typename Net::Proxy;

    // The test's world, made on first use; fresh() replaces it.
    NetWorld& w() { return world_ ? *world_ : fresh(); }
    // The old world is dropped before the new one is built, because a plain assignment would have
    // both alive at once. References taken from the old world are invalid afterwards.
    NetWorld& fresh(bool withQueue = true) {
        world_.reset();
        world_ = std::make_unique<NetWorld>(withQueue);
        return *world_;
    }

    Bridge& add(const char* name = "bridge") { return w().template add<Bridge>(name); }
    // Proxies are counted in the order they were made, so 0 belongs to the first bridge and 1 to
    // the bridge that came after it. A missing index throws from at().
    android::JavaInstancePtr proxy(size_t i = 0) { return w().java.proxies(Net::listener).at(i); }
    // Runs the listener method on the test's own thread and returns its result, or throws, before
    // the next line. What has not reached a handler by then must be waiting in the queue.
    JavaValue fire(size_t proxyIndex, const std::string& method, JavaArgs args) {
        return android::invokeProxy(JavaValue(proxy(proxyIndex)), method, std::move(args));
    }

private:
    std::unique_ptr<NetWorld> world_;
};

// Runs its action once, in the late update of the next frame (after the queue's pass of that frame).
struct LateOnce : engine::Component {
    std::function<void()> action;
    void lateUpdate() override {
        // The field is emptied before the function runs, so later frames find nothing to do. The
        // function itself lives on as a temporary until its call ends.
        if (action) std::exchange(action, nullptr)();
    }
};
TYPED_TEST_SUITE(MyNetBridge, Networks);

// ---- commands ----

// One command: what the bridge is asked, and the one Java call it must send.
template <typename Bridge>
struct CommandRow {
    // Names the row in failure output; the Java method expected is held separately.
    const char* command;
    std::function<std::optional<bool>(Bridge&)> run;  // the answer of a show; none for the others
    const char* method;
    JavaArgs args;
};

template <typename Bridge>
std::vector<CommandRow<Bridge>> commandRows() {
    // Wraps a command that returns nothing so that it yields nullopt. The two show rows skip the
    // wrapper and return a bool, and that is how callers tell the kinds apart.
    auto run = [](auto f) {
        return [f](Bridge& b) -> std::optional<bool> {
            f(b);
            return std::nullopt;
        };
    };
    // The float values -1.5 and 0.25 are exact in binary, so comparing them for equality is
    // reliable. In showBanner the width 728 stands between two equal values, so a shift of the
    // arguments shows up.
    return {
        {"Initialize", run([](Bridge& b) { b.Initialize(); }), "Initialize", {}},
        {"addTestDevice", run([](Bridge& b) { b.addTestDevice("dev-1"); }), "addTestDevice", {S("dev-1")}},
        {"setTestMode", run([](Bridge& b) { b.setTestMode(true); }), "setTestMode", {B(true)}},
        {"setBannerPos", run([](Bridge& b) { b.setBannerPos(3, 320, -1.5f); }), "setBannerPos",
         {I(3), I(320), F(-1.5f)}},
        {"showBanner", run([](Bridge& b) { b.showBanner("unit-bn", 1, 728, 1, true, 0.25f); }), "showBanner",
         {S("unit-bn"), I(1), I(728), I(1), B(true), F(0.25f)}},
        {"hideBanner", run([](Bridge& b) { b.hideBanner(); }), "hideBanner", {}},
        {"clearCurrFull", run([](Bridge& b) { b.clearCurrFull(); }), "clearCurrFull", {}},
        {"loadFull", run([](Bridge& b) { b.loadFull("unit-full"); }), "loadFull", {S("unit-full")}},
        {"showFull", [](Bridge& b) -> std::optional<bool> { return b.showFull(); }, "showFull", {}},
        {"clearCurrGift", run([](Bridge& b) { b.clearCurrGift(); }), "clearCurrGift", {}},
        {"loadGift", run([](Bridge& b) { b.loadGift("unit-gift"); }), "loadGift", {S("unit-gift")}},
        {"showGift", [](Bridge& b) -> std::optional<bool> { return b.showGift(); }, "showGift", {}},
    };
}

TYPED_TEST(MyNetBridge, TheProxyMakesItsControllerWithTheActivityAndItselfAsListener) {
    auto& bridge = this->add();
    // An assertion that stops the test, because the pointer is dereferenced further down.
    ASSERT_NE(TypeParam::target(bridge), nullptr);
    const auto made = this->w().made(TypeParam::controller);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0].args.size(), 2u);
    // The order is part of the contract with Java: the activity comes first and the listener
    // second.
    EXPECT_EQ(made[0].args[0], JavaValue(this->w().java.activity()));
    EXPECT_EQ(made[0].args[1], JavaValue(this->proxy()));
    EXPECT_EQ(this->w().java.proxies(TypeParam::listener).size(), 1u);
    // The reference form of dynamic_cast throws if the bridge's target is some other class, so
    // this also checks that the bridge made the expected proxy.
    auto& proxy = dynamic_cast<typename TypeParam::Proxy&>(*TypeParam::target(bridge));
    EXPECT_EQ(proxy.interfaceName(), TypeParam::listener);
    EXPECT_TRUE(proxy.hasController());
    EXPECT_EQ(this->w().java.liveReferences(), 1u);  // the controller alone; the activity was let go of
}

TYPED_TEST(MyNetBridge, EveryCommandSendsOneCallWithItsJavaTypes) {
    auto& bridge = this->add();
    // Both answers are tried, so a bridge that returned a fixed value would fail one of the
    // rounds.
    for (bool shown : {true, false}) {
        this->w().java.answer(TypeParam::controller, "showFull", shown);
        this->w().java.answer(TypeParam::controller, "showGift", shown);
        for (const auto& row : commandRows<typename TypeParam::Bridge>()) {
            SCOPED_TRACE(row.command);
            // Cleared for each row, so the count of one below belongs to this command and not to
            // earlier rows or the constructor.
            this->w().java.clearCalls();
            const std::optional<bool> answer = row.run(bridge);
            const auto calls = this->w().callsOn(TypeParam::controller);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].member, row.method);
            EXPECT_EQ(calls[0].args, row.args) << calls[0].describe();
            // Tests whether there is an answer, not whether it is true: a show that answered false
            // still enters and is compared.
            if (answer) {
                EXPECT_EQ(*answer, shown);  // the controller's answer, as is
            }
        }
    }
    // The log switch, outside the command interface, goes as the start command with one boolean.
    this->w().java.clearCalls();
    // The cast is needed because setLog belongs to the proxy class and not to the interface the
    // bridge holds.
    dynamic_cast<typename TypeParam::Proxy&>(*TypeParam::target(bridge)).setLog(true);
    const auto calls = this->w().callsOn(TypeParam::controller);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].member, "Initialize");
    EXPECT_EQ(calls[0].args, (JavaArgs{B(true)}));
    // Read at the end, so it covers the commands of both rounds and the log switch.
    EXPECT_EQ(this->w().world.log().count(engine::LogLevel::Error), 0u);
}

// A command target a test puts in place of the proxy gets the bridge's commands.
template <typename IF>
struct FakeTarget : IF {
    // Keeps the command's name and, where there is a single text argument or an id, that text.
    // Numbers and flags are dropped.
    std::vector<std::string> heard;
    void Initialize() override { heard.push_back("Initialize"); }
    void addTestDevice(const std::string& d) override { heard.push_back("addTestDevice " + d); }
    void setTestMode(bool) override { heard.push_back("setTestMode"); }
    void setBannerPos(int, int, float) override { heard.push_back("setBannerPos"); }
    void showBanner(const std::string& id, int, int, int, bool, float) override { heard.push_back("showBanner " + id); }
    void hideBanner() override { heard.push_back("hideBanner"); }
    void clearCurrFull() override { heard.push_back("clearCurrFull"); }
    void loadFull(const std::string& id) override { heard.push_back("loadFull " + id); }
    bool showFull() override {
        heard.push_back("showFull");
        return true;
    }
    void clearCurrGift() override { heard.push_back("clearCurrGift"); }
    void loadGift(const std::string& id) override { heard.push_back("loadGift " + id); }
    bool showGift() override {
        heard.push_back("showGift");
        return true;
    }
};

TYPED_TEST(MyNetBridge, ACommandTargetSetByHandTakesTheCommands) {
    auto& bridge = this->add();
    using IF = std::remove_pointer_t<decltype(TypeParam::target(bridge))>;
    FakeTarget<IF> fake;
    // The bridge keeps a plain pointer to this local, so no command may go through the bridge once
    // the test body has ended.
    TypeParam::setTarget(bridge, &fake);
    this->w().java.clearCalls();
    bridge.loadFull("u1");
    EXPECT_TRUE(bridge.showGift());
    EXPECT_EQ(fake.heard, (std::vector<std::string>{"loadFull u1", "showGift"}));
    // The proxy and its controller still exist at this point, so an empty list shows that the
    // commands went to the replacement alone.
    EXPECT_TRUE(this->w().callsOn(TypeParam::controller).empty());
}

// ---- registration ----

TYPED_TEST(MyNetBridge, TheFirstBridgeTakesChargeADuplicateStaysUnused) {
    using Bridge = typename TypeParam::Bridge;
    // Read before add() has made a world, so it also shows that no registration is left over from
    // an earlier test.
    EXPECT_EQ(Bridge::Instance(), nullptr);
    auto& first = this->add("first");
    auto& second = this->add("second");
    EXPECT_EQ(Bridge::Instance(), &first);
    EXPECT_EQ(first.gameObject().name(), TypeParam::object);
    EXPECT_EQ(second.gameObject().name(), "second");
    // The duplicate makes no proxy, which is why the counts of controllers and listeners below
    // stay at one with two bridges alive.
    EXPECT_EQ(TypeParam::target(second), nullptr);
    EXPECT_EQ(this->w().made(TypeParam::controller).size(), 1u);
    EXPECT_EQ(this->w().java.proxies(TypeParam::listener).size(), 1u);

    // The duplicate refuses: nothing is sent, a show answers false; its handlers reach nothing.
    this->w().java.answer(TypeParam::controller, "showFull", true);
    // The controller has just been told to answer true, so the false below can only come from the
    // duplicate's own refusal.
    this->w().java.clearCalls();
    EXPECT_FALSE(second.showFull());
    second.loadGift("u");
    EXPECT_TRUE(this->w().callsOn(TypeParam::controller).empty());
    EXPECT_TRUE(this->w().world.log().contains(std::string(TypeParam::object) + " showFull: refused"));
    Recorder recorder;
    auto subs = subscribeAll<Bridge>(recorder);
    // Both handlers are called directly on the bridges. The events are shared by the class, so the
    // recorder would hear the duplicate's onFullLoaded if it were passed on; only the first
    // bridge's onFullShowed arrives.
    second.onFullLoaded();
    first.onFullShowed();
    this->w().world.step();
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"onInterstitialShowed", "", {}}}));
}

TYPED_TEST(MyNetBridge, AProxyReachesOnlyTheBridgeThatMadeIt) {
    using Bridge = typename TypeParam::Bridge;
    Recorder recorder;
    auto& first = this->add("first");
    auto subs = subscribeAll<Bridge>(recorder);

    // Queued while the first bridge lives, then the bridge goes before the next pass: dropped.
    engine::GameObject::create("late").addComponent<LateOnce>().action = [&] {
        // The queue's pass for this frame is already over when this runs, so the action stays
        // queued while the bridge is destroyed behind it. Fired from the test body instead, it
        // would be delivered by the next step with the bridge still alive.
        this->fire(0, "onFullLoaded", {});
        engine::destroy(first.gameObject());
    };
    this->w().world.step();
    EXPECT_EQ(Bridge::Instance(), nullptr);
    // The action outlives its bridge in the queue, so it is the action itself that must notice the
    // bridge has gone when it runs.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 1u);
    this->fire(0, "onFullShowed", {});
    // Runs the action left from the previous frame. The recorder is still subscribed, so its
    // silence shows that the action was dropped and not merely unheard.
    this->w().world.step();
    EXPECT_TRUE(recorder.take().empty());

    // A new bridge makes its own proxy and controller; the old proxy still reaches nothing.
    auto& next = this->add("next");
    EXPECT_EQ(Bridge::Instance(), &next);
    EXPECT_EQ(next.gameObject().name(), TypeParam::object);
    EXPECT_EQ(this->w().made(TypeParam::controller).size(), 2u);
    // Index 0 is the destroyed bridge's proxy and 1 the new bridge's. Both fire with the same
    // subscribers in place, and only the second is heard, so a proxy is tied to its own bridge and
    // not to whichever is registered.
    this->fire(0, "onFullDismissed", {});
    this->fire(1, "onGiftLoaded", {});
    this->w().world.step();
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"onRewardLoaded", "", {}}}));
}

TEST(MyNetBridges, TheTwoNetworksAreApart) {
    NetWorld w;
    w.add<mygame::sdk::AdsMyTargetBridge>("t");
    w.add<mygame::sdk::AdsMyYandexBridge>("y");
    Recorder recorder;
    // Both bridges have events of the same name, so the prefixes are what show which network
    // raised one.
    auto t = subscribeAll<mygame::sdk::AdsMyTargetBridge>(recorder, "target.");
    auto y = subscribeAll<mygame::sdk::AdsMyYandexBridge>(recorder, "yandex.");
    android::invokeProxy(JavaValue(w.java.proxies(MyTargetNet::listener).at(0)), "onFullLoaded", {});
    android::invokeProxy(JavaValue(w.java.proxies(MyYandexNet::listener).at(0)), "onGiftLoadFail", {S("no fill")});
    // Both networks share one queue, and a single step delivers their callbacks in the order they
    // were fired.
    w.world.step();
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"target.onInterstitialLoaded", "", {}},
                                                      {"yandex.onRewardLoadFail", "no fill", {}}}));
    // Removes the two constructor calls and anything else from setup, leaving just the command
    // below to be counted.
    w.java.clearCalls();
    mygame::sdk::AdsMyYandexBridge::Instance()->hideBanner();
    EXPECT_TRUE(w.callsOn(MyTargetNet::controller).empty());
    EXPECT_EQ(w.callsOn(MyYandexNet::controller).size(), 1u);
}

// ---- failures ----

TYPED_TEST(MyNetBridge, AControllerThatCannotBeMadeLeavesTheBridgeInChargeRefusingQuietly) {
    struct Case {
        const char* name;
        // Prepares the Java side of a fresh world. It has to run before the bridge is added,
        // because adding the bridge is what creates the controller.
        std::function<void(testing_support::ScriptedJava&)> script;
    };
    const std::vector<Case> cases = {
        {"class missing", [](auto& java) { java.removeClass(TypeParam::controller); }},
        {"constructor throws",
         [](auto& java) {
             // "<init>" is Java's name for a constructor, so this makes creation fail although the
             // class exists.
             java.fail(TypeParam::controller, "<init>",
                       android::JavaException(android::java_errors::kRuntime, "no network module"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so the log and reference counts below start from nothing.
        // The reference is good until the next fresh().
        NetWorld& w = this->fresh();
        c.script(w.java);
        auto& bridge = w.add<typename TypeParam::Bridge>("bridge");
        EXPECT_EQ(TypeParam::Bridge::Instance(), &bridge);
        EXPECT_EQ(bridge.gameObject().name(), TypeParam::object);
        // The proxy exists even though its controller does not, so the commands below reach it and
        // are refused there.
        ASSERT_NE(TypeParam::target(bridge), nullptr);
        w.java.clearCalls();
        for (const auto& row : commandRows<typename TypeParam::Bridge>()) {
            const std::optional<bool> answer = row.run(bridge);
            if (answer) {
                // Only the two shows have an answer to check; the other commands pass by returning
                // without throwing.
                EXPECT_FALSE(*answer) << row.command;
            }
        }
        // The refusal happens before Java is reached, so there is not even a failed attempt in the
        // list.
        EXPECT_TRUE(w.java.calls().empty());
        // One line after twelve commands: the failure is logged when the proxy is created and not
        // again for each refused command.
        EXPECT_EQ(w.world.log().containing(std::string(TypeParam::proxy) + ": the controller").size(), 1u);
        // The line is logged below warning level, so a build without the network's classes does
        // not fill the log with problems.
        EXPECT_EQ(w.world.log().count(engine::LogLevel::Warning) + w.world.log().count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(w.java.liveReferences(), 0u);
    }
}

TYPED_TEST(MyNetBridge, AJavaErrorInACommandIsLoggedWithItsNameAndAShowAnswersFalse) {
    auto& bridge = this->add();
    const android::JavaException boom(android::java_errors::kRuntime, "boom");
    // Two commands with an answer and two without, so both ways of handling a Java error are run.
    for (const char* m : {"showFull", "showGift", "loadFull", "setBannerPos"})
        this->w().java.fail(TypeParam::controller, m, boom);
    EXPECT_FALSE(bridge.showFull());
    EXPECT_FALSE(bridge.showGift());
    // The command returns nothing, so the log line checked below is the only trace of the Java
    // error.
    EXPECT_NO_THROW(bridge.loadFull("u"));
    EXPECT_NO_THROW(bridge.setBannerPos(1, 320, 0.0f));
    for (const char* command : {"showFull", "showGift", "loadFull", "setBannerPos"}) {
        // Builds the exact text expected, the object's fixed name first, then the command and the
        // Java error, so each failure can be traced to its bridge and command.
        const std::string line = std::string(TypeParam::object) + " " + command + " failed: " + boom.what();
        EXPECT_TRUE(this->w().world.log().contains(line)) << line;
    }
}

TYPED_TEST(MyNetBridge, WithoutTheQueueACallbackIsLoggedAndLostNotThrownToJava) {
    // Called before anything else touches the fixture's world, since w() would make one with a
    // queue.
    NetWorld& w = this->fresh(/*withQueue=*/false);
    w.add<typename TypeParam::Bridge>("bridge");
    int calls = 0;
    // The subscriber is needed: a callback nobody listens to queues nothing, so the missing queue
    // would never be noticed.
    auto sub = TypeParam::Bridge::onBNClick().subscribe([&] { ++calls; });
    const auto proxy = JavaValue(w.java.proxies(TypeParam::listener).at(0));
    // Java gets the ordinary empty result, so the loss of the event stays on this side of the
    // bridge.
    EXPECT_EQ(android::invokeProxy(proxy, "onBannerClick", {}), JavaValue());
    w.world.step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(w.world.log().contains(std::string(TypeParam::object) + ": a callback is lost: onBannerClick"));
}

// ---- callbacks ----

// The arguments each listener method is called with, and what its event should carry.
struct CallbackRow {
    // The listener method's name differs from the event's: Full callbacks raise Interstitial
    // events and Gift callbacks raise Reward events.
    const char* method;
    const char* event;
    JavaArgs args;
    const char* carried;
};
const std::vector<CallbackRow>& callbackRows() {
    // Built once and shared by both networks' tests. The amount 5,000,000,123 does not fit in 32
    // bits, so it would come out changed if the value were narrowed anywhere on its way to the
    // event.
    static const std::vector<CallbackRow> rows = {
        {"onBannerLoaded", "onBNLoaded", {}, ""},
        {"onBannerLoadFail", "onBNLoadFail", {S("bn err")}, "bn err"},
        {"onBannerClose", "onBNClose", {}, ""},
        {"onBannerOpen", "onBNOpen", {}, ""},
        {"onBannerClick", "onBNClick", {}, ""},
        {"onBannerImpression", "onBNImpression", {}, ""},
        {"onBannerPaidEvent", "onBNPaid", {I(1), S("USD"), L(1200)}, "1|USD|1200"},
        {"onFullLoaded", "onInterstitialLoaded", {}, ""},
        {"onFullLoadFail", "onInterstitialLoadFail", {S("full err")}, "full err"},
        {"onFullFailedToShow", "onInterstitialFailedToShow", {S("cannot show")}, "cannot show"},
        {"onFullShowed", "onInterstitialShowed", {}, ""},
        {"onFullDismissed", "onInterstitialDismissed", {}, ""},
        {"onFullImpresstion", "onInterstitialImpresstion", {}, ""},
        {"onFullPaidEvent", "onInterstitialPaid", {I(2), S("EUR"), L(5'000'000'123)}, "2|EUR|5000000123"},
        {"onGiftLoaded", "onRewardLoaded", {}, ""},
        {"onGiftLoadFail", "onRewardLoadFail", {S("gift err")}, "gift err"},
        {"onGiftFailedToShow", "onRewardFailedToShow", {JavaValue()}, ""},  // a null String reads as ""
        {"onGiftShowed", "onRewardShowed", {}, ""},
        {"onGiftDismissed", "onRewardDismissed", {}, ""},
        {"onGiftImpresstion", "onRewardImpresstion", {}, ""},
        {"onGiftReward", "onRewardReward", {}, ""},
        {"onGiftPaidEvent", "onRewardPaid", {I(3), JavaValue(), I(7)}, "3||7"},  // an int widens to long
    };
    return rows;
}

TYPED_TEST(MyNetBridge, EveryCallbackReachesItsEventOnTheMainThroughTheQueue) {
    this->add();
    Recorder recorder;
    auto subs = subscribeAll<typename TypeParam::Bridge>(recorder);
    std::vector<Received> expected;
    for (const CallbackRow& row : callbackRows()) {
        // An empty result means that the callback was accepted and returned to Java normally.
        EXPECT_EQ(this->fire(0, row.method, row.args), JavaValue()) << row.method;
        expected.push_back(Received{row.event, row.carried, {}});
    }
    // Checked before the step, while the actions are still waiting.
    EXPECT_TRUE(recorder.take().empty());  // not one on the calling thread, the click included
    // One action for each callback, 22 in all. Callbacks are not merged, and none is dropped.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), expected.size());
    this->w().world.step();
    const auto got = recorder.take();
    // Compares the order as well, so the queue has to deliver in the order the callbacks came. The
    // threads are checked on the next line, since equality leaves them out.
    EXPECT_EQ(got, expected);
    for (const auto& r : got) EXPECT_EQ(r.thread, std::this_thread::get_id()) << r;
    EXPECT_EQ(this->w().world.log().count(engine::LogLevel::Warning), 0u);
}

TYPED_TEST(MyNetBridge, CallbacksWithWrongArgumentsAreIgnoredWithAWarning) {
    this->add();
    Recorder recorder;
    auto subs = subscribeAll<typename TypeParam::Bridge>(recorder);
    // Covers an extra argument, a missing one and a wrong type in each of the three paid
    // positions. A float in place of the long is refused, although an int there is accepted and
    // widened.
    const std::vector<std::pair<const char*, JavaArgs>> wrong = {
        {"onFullLoaded", {S("extra")}},
        {"onFullLoadFail", {}},
        {"onFullLoadFail", {I(4)}},
        {"onBannerPaidEvent", {I(1), S("USD")}},
        {"onBannerPaidEvent", {S("1"), S("USD"), L(5)}},
        {"onGiftPaidEvent", {I(1), I(2), L(5)}},
        {"onGiftPaidEvent", {I(1), S("USD"), F(5.0f)}},
    };
    for (const auto& [method, args] : wrong) {
        SCOPED_TRACE(std::string(method) + android::describe(args));
        // Cleared for each case, because onFullLoadFail and the paid methods appear more than once
        // and an earlier warning would satisfy the check.
        this->w().world.log().clear();
        EXPECT_EQ(this->fire(0, method, args), JavaValue());
        EXPECT_TRUE(this->w().world.log().contains(std::string(TypeParam::proxy) + " " + method + " ignored"));
    }
    // The recorder is subscribed to these events, so an empty queue shows that the arguments were
    // refused before queuing.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
    // A method the listener does not have is Java's error, not a callback.
    EXPECT_THROW(this->fire(0, "onFullClicked", {}), android::JavaException);
    // Gives anything wrongly queued a chance to be delivered before the recorder is read.
    this->w().world.step();
    EXPECT_TRUE(recorder.take().empty());
}

TYPED_TEST(MyNetBridge, TheQueuedActionReadsTheSubscribersWhenItRuns) {
    using Bridge = typename TypeParam::Bridge;
    this->add();
    // No subscriber at the callback: nothing is queued, even when one comes before the next frame.
    this->fire(0, "onGiftReward", {});
    // Whether there is a subscriber is checked at the callback, and who they are is read again
    // when the action runs. This is the first of those two checks.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
    Recorder recorder;
    // Subscribes after the callback but before the step, so the silence below shows that the
    // callback was not kept for it.
    auto keep = hook(&Bridge::onRewardReward)(recorder, "kept");
    this->w().world.step();
    EXPECT_TRUE(recorder.take().empty());

    // Added between the callback and the pass: called; removed in between: not.
    this->fire(0, "onGiftReward", {});
    auto late = hook(&Bridge::onRewardReward)(recorder, "added");
    auto gone = hook(&Bridge::onRewardReward)(recorder, "removed");
    // Drops the only copy of the subscription, which ends it while the action is still queued.
    gone.reset();
    this->w().world.step();
    // One queued action calls both handlers, the older subscription first.
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"kept", "", {}}, {"added", "", {}}}));

    // The last one removed in between: the action runs and calls nothing.
    this->fire(0, "onGiftReward", {});
    // A subscriber was present at the callback, so an action is already queued. These two resets
    // leave it with nobody to call.
    keep.reset();
    late.reset();
    this->w().world.step();
    EXPECT_TRUE(recorder.take().empty());
    // The action is used up even though it called nothing, so it does not come back in a later
    // frame.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
}

// ---- native messages ----

struct MessageRow {
    // The receiver is found by this name, so the spelling must match the bridge's method exactly,
    // as in iOSCBonFullLoadFail.
    const char* message;
    const char* event;  // null: raises nothing
    // A message brings one text whether or not its event takes an argument. In the first row it is
    // "ignored" and the event carries nothing.
    const char* text;
    const char* carried;
};
// The load and show failures pass their text on unchanged, an empty one included. The three paid
// messages are received but raise no event, whatever their text holds.
const MessageRow kMessages[] = {
    {"iOSCBBannerLoaded", "onBNLoaded", "ignored", ""},
    {"iOSCBBannerLoadFail", "onBNLoadFail", "no fill", "no fill"},
    {"iOSCBBannerClose", "onBNClose", "", ""},
    {"iOSCBBannerOpen", "onBNOpen", "", ""},
    {"iOSCBBannerClick", "onBNClick", "", ""},
    {"iOSCBBannerImpression", "onBNImpression", "", ""},
    {"iOSCBBannerPaid", nullptr, "1;USD;100", ""},
    {"iOSCBFullLoaded", "onInterstitialLoaded", "", ""},
    {"iOSCBonFullLoadFail", "onInterstitialLoadFail", "timeout", "timeout"},
    {"iOSCBFullFailedToShow", "onInterstitialFailedToShow", "busy", "busy"},
    {"iOSCBFullShowed", "onInterstitialShowed", "", ""},
    {"iOSCBFullDismissed", "onInterstitialDismissed", "", ""},
    {"iOSCBFullImpresstion", "onInterstitialImpresstion", "", ""},
    {"iOSCBFullPaid", nullptr, "1;USD;100", ""},
    {"iOSCBGiftLoaded", "onRewardLoaded", "", ""},
    {"iOSCBGiftLoadFail", "onRewardLoadFail", "", ""},
    {"iOSCBGiftFailedToShow", "onRewardFailedToShow", "gone", "gone"},
    {"iOSCBGiftShowed", "onRewardShowed", "", ""},
    {"iOSCBGiftDismissed", "onRewardDismissed", "", ""},
    {"iOSCBGiftImpresstion", "onRewardImpresstion", "", ""},
    {"iOSCBGiftReward", "onRewardReward", "", ""},
    {"iOSCBGiftPaid", nullptr, "1;USD;100", ""},
};

TYPED_TEST(MyNetBridge, NativeMessagesToTheBridgeObjectReachTheirEvents) {
    this->add();
    Recorder recorder;
    auto subs = subscribeAll<typename TypeParam::Bridge>(recorder);
    std::vector<Received> expected;
    for (const MessageRow& row : kMessages) {
        // The object was created as "bridge" and is found here under the name it took on
        // registering, so this also depends on that renaming.
        this->w().world.engine().sendMessage(TypeParam::object, row.message, row.text);
        // Rows without an event add nothing to the expected list, so an event raised by a paid
        // message would make the comparison fail.
        if (row.event) expected.push_back(Received{row.event, row.carried, {}});
    }
    this->w().world.step();
    // Compares order and carried text together, so a message wired to the wrong event shows up at
    // its own place in the list.
    EXPECT_EQ(recorder.take(), expected);
    // Every message, the three paid ones too, has its receiver.
    EXPECT_EQ(this->w().world.log().count(engine::LogLevel::Warning), 0u);
}

}  // namespace

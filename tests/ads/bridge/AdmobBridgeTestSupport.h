/*
 * Turns the bridges' static events into values that can be compared, and the scripted runtime's
 * call log into lists per controller. mainEvents() and lowEvents() pair each event name with a
 * Hook, and subscribeAll() runs those hooks against one Recorder. When a bridge raises an event,
 * the hook's lambda passes the label and arguments to Recorder::add(), and the test drains them
 * with take(). The subscriptions must be kept for as long as the test listens, and the recorder
 * must outlive them because it is captured by reference. BridgeWorld rescans java.calls() on each
 * query, so clearing that log empties its answers too.
 */
#pragma once
// What the AdMob bridge tests share: a world with the scripted Java runtime and the main-thread queue,
// a recorder that every event of a line can be subscribed to by name, and the controllers' calls.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/bridge/AdmobControllerProxy.h"
#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/bridge/AdsAdmobMyLowBridge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace admob_testing {

using mygame::plugin::Android::AdmobControllerProxy;
using mygame::sdk::AdsAdmobMyBridge;
using mygame::sdk::AdsAdmobMyLowBridge;

// Both names are taken from the proxy, so the tests script and look up the same Java class and
// listener interface that the proxy asks for.
inline constexpr const char* kController = AdmobControllerProxy::AdsAdmobMyName;
inline constexpr const char* kListener = AdmobControllerProxy::IFAdsAdmobMyName;

// One event a handler saw: its label, the arguments (err, or "precision|currency|micros" as `extra`)
// and the thread it ran on.
struct Received {
    // The label given at subscription, such as "main.onBNLoaded", which also tells apart events of
    // the two bridges that share a name.
    std::string event;
    std::string placement;
    std::string adsId;
    std::string extra;
    // Filled in by the recorder and left out of equality, so expected values can be written with
    // {} in this place.
    std::thread::id thread;

    // Compares what was delivered and ignores where it ran. Two events that differ only in their
    // thread count as equal.
    bool operator==(const Received& o) const {
        return event == o.event && placement == o.placement && adsId == o.adsId && extra == o.extra;
    }
};

// Lets a failed gtest comparison print events in readable form. A paid event prints as
// main.onBNPaid(p, unit, 1|USD|1200), and an event with an empty extra has no third part.
inline std::ostream& operator<<(std::ostream& os, const Received& r) {
    return os << r.event << "(" << r.placement << ", " << r.adsId << (r.extra.empty() ? "" : ", " + r.extra) << ")";
}

// Collects events under a mutex, so handlers may run on another thread while the test waits or
// drains. It can be neither copied nor moved because of the mutex, and hooks refer to it by
// address.
class Recorder {
public:
    // Serves events with two strings and, through the last parameter, those that add an error
    // text. The thread id is read here, inside the handler's call, so it names the thread that
    // delivered the event. The notification wakes a waitFor() that may be waiting for this count.
    void add(const std::string& event, const std::string& placement, const std::string& adsId, std::string extra = {}) {
        std::lock_guard<std::mutex> lock(mutex_);
        got_.push_back(Received{event, placement, adsId, std::move(extra), std::this_thread::get_id()});
        cv_.notify_all();
    }
    // Chosen by its six arguments for paid events. It folds the last three into one string, so 1,
    // "USD" and 1200 become "1|USD|1200", and an empty currency leaves two bars side by side. It
    // takes no lock itself: the mutex is not recursive and the other overload locks it.
    void add(const std::string& event, const std::string& placement, const std::string& adsId, int32_t precision,
             const std::string& currency, int64_t micros) {
        add(event, placement, adsId, std::to_string(precision) + "|" + currency + "|" + std::to_string(micros));
    }
    // Hands over the events and empties the list under a single lock, so an event arriving
    // meanwhile is neither lost nor returned twice. Two calls in a row therefore split events into
    // those before and those after the first call.
    std::vector<Received> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(got_, {});
    }
    // Waits, with a deadline, until `n` events were seen.
    bool waitFor(size_t n) {
        // Counts what is in the list now, so events that came before the call are included and
        // events already taken are not. The condition is tested before sleeping and again on each
        // wake-up. After ten seconds without enough events the answer is false instead of a hang.
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return got_.size() >= n; });
    }

private:
    // Guards got_. The condition variable releases it while waiting, which is what lets add() get
    // in.
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Received> got_;
};

// Subscribes a recorder to one event under a label; the answer keeps the subscription.
using Hook = std::function<std::shared_ptr<void>(Recorder&, const std::string& label)>;

// Deduces the event's argument types from the accessor, so one template covers the plain, error
// and paid events. The accessor is called when the hook is run, not when it is made.
template <typename... A>
Hook hook(engine::Event<A...>& (*accessor)()) {
    // The label is copied into the handler but the recorder is held by reference, so the recorder
    // must live at least as long as the subscription.
    return [accessor](Recorder& recorder, const std::string& label) -> std::shared_ptr<void> {
        using Subscription = typename engine::Event<A...>::Subscription;
        // Subscriptions of different events have different types. Storing each in a
        // shared_ptr<void> lets them share one vector, and the pointer still destroys the real
        // Subscription type when the last owner goes.
        return std::make_shared<Subscription>(
            accessor().subscribe([&recorder, label](A... args) { recorder.add(label, args...); }));
    };
}

// Keeps the event's name beside its hook so that subscribeAll() can build the label from it.
struct NamedHook {
    std::string name;
    Hook subscribe;
};

// Every event of the main bridge, in declaration order.
inline std::vector<NamedHook> mainEvents() {
    // Each label repeats the accessor's spelling exactly, including "Impression" for the banner
    // events and "Impresstion" for the others, because the callback test builds the expected names
    // from the same parts. An event that is not listed here goes unheard, so a new event needs a
    // new line, and the count of 81 asserted in the callback test must then change too.
    return {
        {"onOpenAdLoaded", hook(&AdsAdmobMyBridge::onOpenAdLoaded)},
        {"onOpenAdLoadFail", hook(&AdsAdmobMyBridge::onOpenAdLoadFail)},
        {"onOpenAdFailedToShow", hook(&AdsAdmobMyBridge::onOpenAdFailedToShow)},
        {"onOpenAdShowed", hook(&AdsAdmobMyBridge::onOpenAdShowed)},
        {"onOpenAdClick", hook(&AdsAdmobMyBridge::onOpenAdClick)},
        {"onOpenAdImpresstion", hook(&AdsAdmobMyBridge::onOpenAdImpresstion)},
        {"onOpenAdDismissed", hook(&AdsAdmobMyBridge::onOpenAdDismissed)},
        {"onOpenAdPaid", hook(&AdsAdmobMyBridge::onOpenAdPaid)},
        {"onBNLoaded", hook(&AdsAdmobMyBridge::onBNLoaded)},
        {"onBNLoadFail", hook(&AdsAdmobMyBridge::onBNLoadFail)},
        {"onBNOpen", hook(&AdsAdmobMyBridge::onBNOpen)},
        {"onBNClick", hook(&AdsAdmobMyBridge::onBNClick)},
        {"onBNImpression", hook(&AdsAdmobMyBridge::onBNImpression)},
        {"onBNClose", hook(&AdsAdmobMyBridge::onBNClose)},
        {"onBNPaid", hook(&AdsAdmobMyBridge::onBNPaid)},
        {"onBNClLoaded", hook(&AdsAdmobMyBridge::onBNClLoaded)},
        {"onBNClLoadFail", hook(&AdsAdmobMyBridge::onBNClLoadFail)},
        {"onBNClOpen", hook(&AdsAdmobMyBridge::onBNClOpen)},
        {"onBNClClick", hook(&AdsAdmobMyBridge::onBNClClick)},
        {"onBNClImpression", hook(&AdsAdmobMyBridge::onBNClImpression)},
        {"onBNClClose", hook(&AdsAdmobMyBridge::onBNClClose)},
        {"onBNClPaid", hook(&AdsAdmobMyBridge::onBNClPaid)},
        {"onBNRectLoaded", hook(&AdsAdmobMyBridge::onBNRectLoaded)},
        {"onBNRectLoadFail", hook(&AdsAdmobMyBridge::onBNRectLoadFail)},
        {"onBNRectOpen", hook(&AdsAdmobMyBridge::onBNRectOpen)},
        {"onBNRectClick", hook(&AdsAdmobMyBridge::onBNRectClick)},
        {"onBNRectImpression", hook(&AdsAdmobMyBridge::onBNRectImpression)},
        {"onBNRectClose", hook(&AdsAdmobMyBridge::onBNRectClose)},
        {"onBNRectPaid", hook(&AdsAdmobMyBridge::onBNRectPaid)},
        {"onBNNativeLoaded", hook(&AdsAdmobMyBridge::onBNNativeLoaded)},
        {"onBNNativeLoadFail", hook(&AdsAdmobMyBridge::onBNNativeLoadFail)},
        {"onBNNativeOpen", hook(&AdsAdmobMyBridge::onBNNativeOpen)},
        {"onBNNativeClick", hook(&AdsAdmobMyBridge::onBNNativeClick)},
        {"onBNNativeImpression", hook(&AdsAdmobMyBridge::onBNNativeImpression)},
        {"onBNNativeClose", hook(&AdsAdmobMyBridge::onBNNativeClose)},
        {"onBNNativePaid", hook(&AdsAdmobMyBridge::onBNNativePaid)},
        {"onNativeClLoaded", hook(&AdsAdmobMyBridge::onNativeClLoaded)},
        {"onNativeClLoadFail", hook(&AdsAdmobMyBridge::onNativeClLoadFail)},
        {"onNativeClFailedToShow", hook(&AdsAdmobMyBridge::onNativeClFailedToShow)},
        {"onNativeClShowed", hook(&AdsAdmobMyBridge::onNativeClShowed)},
        {"onNativeClClick", hook(&AdsAdmobMyBridge::onNativeClClick)},
        {"onNativeClImpresstion", hook(&AdsAdmobMyBridge::onNativeClImpresstion)},
        {"onNativeClDismissed", hook(&AdsAdmobMyBridge::onNativeClDismissed)},
        {"onNativeClPaid", hook(&AdsAdmobMyBridge::onNativeClPaid)},
        {"onNativeFullLoaded", hook(&AdsAdmobMyBridge::onNativeFullLoaded)},
        {"onNativeFullLoadFail", hook(&AdsAdmobMyBridge::onNativeFullLoadFail)},
        {"onNativeFullFailedToShow", hook(&AdsAdmobMyBridge::onNativeFullFailedToShow)},
        {"onNativeFullShowed", hook(&AdsAdmobMyBridge::onNativeFullShowed)},
        {"onNativeFullClick", hook(&AdsAdmobMyBridge::onNativeFullClick)},
        {"onNativeFullImpresstion", hook(&AdsAdmobMyBridge::onNativeFullImpresstion)},
        {"onNativeFullDismissed", hook(&AdsAdmobMyBridge::onNativeFullDismissed)},
        {"onNativeFullFinishShow", hook(&AdsAdmobMyBridge::onNativeFullFinishShow)},
        {"onNativeFullPaid", hook(&AdsAdmobMyBridge::onNativeFullPaid)},
        {"onMultiNtFullLoaded", hook(&AdsAdmobMyBridge::onMultiNtFullLoaded)},
        {"onMultiNtFullLoadFail", hook(&AdsAdmobMyBridge::onMultiNtFullLoadFail)},
        {"onMultiNtFullFailedToShow", hook(&AdsAdmobMyBridge::onMultiNtFullFailedToShow)},
        {"onMultiNtFullShowed", hook(&AdsAdmobMyBridge::onMultiNtFullShowed)},
        {"onMultiNtFullClick", hook(&AdsAdmobMyBridge::onMultiNtFullClick)},
        {"onMultiNtFullImpresstion", hook(&AdsAdmobMyBridge::onMultiNtFullImpresstion)},
        {"onMultiNtFullDismissed", hook(&AdsAdmobMyBridge::onMultiNtFullDismissed)},
        {"onMultiNtFullFinishShow", hook(&AdsAdmobMyBridge::onMultiNtFullFinishShow)},
        {"onMultiNtFullPaid", hook(&AdsAdmobMyBridge::onMultiNtFullPaid)},
        {"onInterstitialLoaded", hook(&AdsAdmobMyBridge::onInterstitialLoaded)},
        {"onInterstitialLoadFail", hook(&AdsAdmobMyBridge::onInterstitialLoadFail)},
        {"onInterstitialFailedToShow", hook(&AdsAdmobMyBridge::onInterstitialFailedToShow)},
        {"onInterstitialShowed", hook(&AdsAdmobMyBridge::onInterstitialShowed)},
        {"onInterstitialClick", hook(&AdsAdmobMyBridge::onInterstitialClick)},
        {"onInterstitialImpresstion", hook(&AdsAdmobMyBridge::onInterstitialImpresstion)},
        {"onInterstitialDismissed", hook(&AdsAdmobMyBridge::onInterstitialDismissed)},
        {"onInterstitialFinishShow", hook(&AdsAdmobMyBridge::onInterstitialFinishShow)},
        {"onInterstitialPaid", hook(&AdsAdmobMyBridge::onInterstitialPaid)},
        {"onRewardLoaded", hook(&AdsAdmobMyBridge::onRewardLoaded)},
        {"onRewardLoadFail", hook(&AdsAdmobMyBridge::onRewardLoadFail)},
        {"onRewardFailedToShow", hook(&AdsAdmobMyBridge::onRewardFailedToShow)},
        {"onRewardShowed", hook(&AdsAdmobMyBridge::onRewardShowed)},
        {"onRewardClick", hook(&AdsAdmobMyBridge::onRewardClick)},
        {"onRewardImpresstion", hook(&AdsAdmobMyBridge::onRewardImpresstion)},
        {"onRewardDismissed", hook(&AdsAdmobMyBridge::onRewardDismissed)},
        {"onRewardFinishShow", hook(&AdsAdmobMyBridge::onRewardFinishShow)},
        {"onRewardReward", hook(&AdsAdmobMyBridge::onRewardReward)},
        {"onRewardPaid", hook(&AdsAdmobMyBridge::onRewardPaid)},
    };
}

// Every event of the low-floor bridge, in declaration order.
inline std::vector<NamedHook> lowEvents() {
    // Many names repeat those of the main bridge, so a test listening to both needs different
    // prefixes. This list of 56 has no open-ad, native-banner or multi-native events. The
    // onNativeCl events are listed although the callback test expects none of them on this line,
    // so one raised by mistake would be recorded.
    return {
        {"onBNLoaded", hook(&AdsAdmobMyLowBridge::onBNLoaded)},
        {"onBNLoadFail", hook(&AdsAdmobMyLowBridge::onBNLoadFail)},
        {"onBNOpen", hook(&AdsAdmobMyLowBridge::onBNOpen)},
        {"onBNClick", hook(&AdsAdmobMyLowBridge::onBNClick)},
        {"onBNImpression", hook(&AdsAdmobMyLowBridge::onBNImpression)},
        {"onBNClose", hook(&AdsAdmobMyLowBridge::onBNClose)},
        {"onBNPaid", hook(&AdsAdmobMyLowBridge::onBNPaid)},
        {"onBNClLoaded", hook(&AdsAdmobMyLowBridge::onBNClLoaded)},
        {"onBNClLoadFail", hook(&AdsAdmobMyLowBridge::onBNClLoadFail)},
        {"onBNClOpen", hook(&AdsAdmobMyLowBridge::onBNClOpen)},
        {"onBNClClick", hook(&AdsAdmobMyLowBridge::onBNClClick)},
        {"onBNClImpression", hook(&AdsAdmobMyLowBridge::onBNClImpression)},
        {"onBNClClose", hook(&AdsAdmobMyLowBridge::onBNClClose)},
        {"onBNClPaid", hook(&AdsAdmobMyLowBridge::onBNClPaid)},
        {"onBNRectLoaded", hook(&AdsAdmobMyLowBridge::onBNRectLoaded)},
        {"onBNRectLoadFail", hook(&AdsAdmobMyLowBridge::onBNRectLoadFail)},
        {"onBNRectOpen", hook(&AdsAdmobMyLowBridge::onBNRectOpen)},
        {"onBNRectClick", hook(&AdsAdmobMyLowBridge::onBNRectClick)},
        {"onBNRectImpression", hook(&AdsAdmobMyLowBridge::onBNRectImpression)},
        {"onBNRectClose", hook(&AdsAdmobMyLowBridge::onBNRectClose)},
        {"onBNRectPaid", hook(&AdsAdmobMyLowBridge::onBNRectPaid)},
        {"onNativeFullLoaded", hook(&AdsAdmobMyLowBridge::onNativeFullLoaded)},
        {"onNativeFullLoadFail", hook(&AdsAdmobMyLowBridge::onNativeFullLoadFail)},
        {"onNativeFullFailedToShow", hook(&AdsAdmobMyLowBridge::onNativeFullFailedToShow)},
        {"onNativeFullShowed", hook(&AdsAdmobMyLowBridge::onNativeFullShowed)},
        {"onNativeFullClick", hook(&AdsAdmobMyLowBridge::onNativeFullClick)},
        {"onNativeFullImpresstion", hook(&AdsAdmobMyLowBridge::onNativeFullImpresstion)},
        {"onNativeFullDismissed", hook(&AdsAdmobMyLowBridge::onNativeFullDismissed)},
        {"onNativeFullPaid", hook(&AdsAdmobMyLowBridge::onNativeFullPaid)},
        {"onNativeClLoaded", hook(&AdsAdmobMyLowBridge::onNativeClLoaded)},
        {"onNativeClLoadFail", hook(&AdsAdmobMyLowBridge::onNativeClLoadFail)},
        {"onNativeClFailedToShow", hook(&AdsAdmobMyLowBridge::onNativeClFailedToShow)},
        {"onNativeClShowed", hook(&AdsAdmobMyLowBridge::onNativeClShowed)},
        {"onNativeClClick", hook(&AdsAdmobMyLowBridge::onNativeClClick)},
        {"onNativeClImpresstion", hook(&AdsAdmobMyLowBridge::onNativeClImpresstion)},
        {"onNativeClDismissed", hook(&AdsAdmobMyLowBridge::onNativeClDismissed)},
        {"onNativeClPaid", hook(&AdsAdmobMyLowBridge::onNativeClPaid)},
        {"onInterstitialLoaded", hook(&AdsAdmobMyLowBridge::onInterstitialLoaded)},
        {"onInterstitialLoadFail", hook(&AdsAdmobMyLowBridge::onInterstitialLoadFail)},
        {"onInterstitialFailedToShow", hook(&AdsAdmobMyLowBridge::onInterstitialFailedToShow)},
        {"onInterstitialShowed", hook(&AdsAdmobMyLowBridge::onInterstitialShowed)},
        {"onInterstitialClick", hook(&AdsAdmobMyLowBridge::onInterstitialClick)},
        {"onInterstitialImpresstion", hook(&AdsAdmobMyLowBridge::onInterstitialImpresstion)},
        {"onInterstitialDismissed", hook(&AdsAdmobMyLowBridge::onInterstitialDismissed)},
        {"onInterstitialFinishShow", hook(&AdsAdmobMyLowBridge::onInterstitialFinishShow)},
        {"onInterstitialPaid", hook(&AdsAdmobMyLowBridge::onInterstitialPaid)},
        {"onRewardLoaded", hook(&AdsAdmobMyLowBridge::onRewardLoaded)},
        {"onRewardLoadFail", hook(&AdsAdmobMyLowBridge::onRewardLoadFail)},
        {"onRewardFailedToShow", hook(&AdsAdmobMyLowBridge::onRewardFailedToShow)},
        {"onRewardShowed", hook(&AdsAdmobMyLowBridge::onRewardShowed)},
        {"onRewardClick", hook(&AdsAdmobMyLowBridge::onRewardClick)},
        {"onRewardImpresstion", hook(&AdsAdmobMyLowBridge::onRewardImpresstion)},
        {"onRewardDismissed", hook(&AdsAdmobMyLowBridge::onRewardDismissed)},
        {"onRewardFinishShow", hook(&AdsAdmobMyLowBridge::onRewardFinishShow)},
        {"onRewardReward", hook(&AdsAdmobMyLowBridge::onRewardReward)},
        {"onRewardPaid", hook(&AdsAdmobMyLowBridge::onRewardPaid)},
    };
}

// Subscribes `recorder` to every event of `events`, each labelled `prefix` + its name.
inline std::vector<std::shared_ptr<void>> subscribeAll(Recorder& recorder, const std::vector<NamedHook>& events,
                                                       const std::string& prefix) {
    // The caller owns the result. Letting the vector go releases the subscriptions, so it has to
    // be stored in a variable even if it is never read again.
    std::vector<std::shared_ptr<void>> kept;
    for (const NamedHook& e : events) kept.push_back(e.subscribe(recorder, prefix + e.name));
    return kept;
}

// The scripted Java runtime (declared first: it outlives the engine), a test world on a phone-shaped
// screen, and the queue component.
struct BridgeWorld {
    // Members are destroyed in reverse order, so the engine and its components go first and can
    // still reach the runtime while they shut down.
    testing_support::ScriptedJava java;
    testing_support::TestWorld world;

    // Pass false to leave the queue component out and see what a bridge does when it has nowhere
    // to post a callback.
    explicit BridgeWorld(bool withQueue = true) {
        // A 9:16 portrait screen makes the tablet flag false, which is the value the command
        // tables expect. A test that wants the other value changes the resolution afterwards.
        engine::Screen::setResolution(1080, 1920);
        if (withQueue) engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    }

    // Creates an object holding just this component. The reference belongs to the engine and is no
    // longer valid once that object is destroyed. The bridge's controller can be looked up as soon
    // as this returns, without a step.
    template <typename Bridge>
    Bridge& add(const char* objectName) {
        return engine::GameObject::create(objectName).addComponent<Bridge>();
    }

    // The controllers made so far, oldest first.
    std::vector<android::JavaInstancePtr> controllers() const {
        // Reads constructions from the call log and skips those that threw. The order follows the
        // order of adding, so with the main bridge added first it is at index 0 and the low one at
        // 1. Fetch the controllers before clearing the log, since their constructions are cleared
        // with it.
        std::vector<android::JavaInstancePtr> made;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::New && c.className == kController && c.thrown.empty())
                made.push_back(c.object);
        return made;
    }
    // The calls made on `controller`, in order.
    std::vector<testing_support::JavaCall> callsOn(const android::JavaInstancePtr& controller) const {
        // Matches by object identity. Both bridges use the same Java class, so the class name
        // could not tell their controllers apart.
        std::vector<testing_support::JavaCall> on;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::Call && c.object == controller) on.push_back(c);
        return on;
    }
    // Every call made on a controller of the class, in order.
    std::vector<testing_support::JavaCall> controllerCalls() const {
        // Matches by class name and so covers both bridges' controllers. That makes it the right
        // query for showing that nothing at all was sent.
        std::vector<testing_support::JavaCall> on;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::Call && c.className == kController) on.push_back(c);
        return on;
    }
};

}  // namespace admob_testing

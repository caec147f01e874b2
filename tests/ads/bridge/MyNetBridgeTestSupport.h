/*
 * Lets one test body run against both networks' bridges and compare what Java was sent with what
 * the events raised. MyTargetNet and MyYandexNet offer the same member names for their own classes
 * and Java names, and Networks hands them to the typed suite. A test adds a bridge to a NetWorld,
 * subscribes a Recorder through subscribeAll, fires callbacks, steps the world and takes what was
 * recorded. Outgoing commands are read back from the scripted Java's call list through made and
 * callsOn. A Recorder must outlive its subscriptions, because their handlers hold it by reference.
 */
#pragma once
// What the myTarget and Yandex bridge tests share: the names of each network, a world with the scripted
// Java runtime and the main-thread queue, and a recorder that every event of a bridge can feed.
#include <gtest/gtest.h>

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

#include "ads/bridge/AdsMyTargetBridge.h"
#include "ads/bridge/AdsMyYandexBridge.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace mynet_testing {

// The typed tests use these members by name, so one added here is needed in MyYandexNet too.
struct MyTargetNet {
    using Bridge = mygame::sdk::AdsMyTargetBridge;
    using Proxy = mygame::plugin::Android::AdsMyTargetAndroid;
    // Spelled out here instead of being read from the proxy class, so the tests check the Java
    // names independently.
    static constexpr const char* controller = "mygame.plugin.myads.mytarget.AdsMyTarget";
    static constexpr const char* listener = "mygame.plugin.myads.mytarget.IFAdsMyTarget";
    static constexpr const char* object = "AdsMyTargetBridge";
    static constexpr const char* proxy = "AdsMyTargetAndroid";
    // The field has a different name in each bridge, and this pair hides that. It is null on a
    // duplicate bridge.
    static mygame::sdk::AdsMyTargetIF* target(Bridge& b) { return b.adsMyTargetIF; }
    static void setTarget(Bridge& b, mygame::sdk::AdsMyTargetIF* p) { b.adsMyTargetIF = p; }
};

struct MyYandexNet {
    using Bridge = mygame::sdk::AdsMyYandexBridge;
    using Proxy = mygame::plugin::Android::AdsMyYandexAndroid;
    static constexpr const char* controller = "mygame.plugin.myads.myyandex.AdsMyYandex";
    static constexpr const char* listener = "mygame.plugin.myads.myyandex.IFAdsMyYandex";
    static constexpr const char* object = "AdsMyYandexBridge";
    static constexpr const char* proxy = "AdsMyYandexAndroid";
    static mygame::sdk::AdsMyYandexIF* target(Bridge& b) { return b.adsMyYandexIF; }
    static void setTarget(Bridge& b, mygame::sdk::AdsMyYandexIF* p) { b.adsMyYandexIF = p; }
};

using Networks = ::testing::Types<MyTargetNet, MyYandexNet>;

// One event a handler saw: its name, what it carried ("" / err / "precision|currency|micros") and the
// thread it ran on.
struct Received {
    std::string event;
    std::string carried;
    std::thread::id thread;

    // The thread is left out, so an expected list can give {} for it. A test that cares about the
    // thread checks it separately.
    bool operator==(const Received& o) const { return event == o.event && carried == o.carried; }
};

inline std::ostream& operator<<(std::ostream& os, const Received& r) {
    return os << r.event << "(" << r.carried << ")";
}

// Handlers may add from different threads while a test takes, so both go through the mutex.
class Recorder {
public:
    void add(const std::string& event, std::string carried = {}) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The thread id is read inside the handler's own call, so it names the thread that raised
        // the event.
        got_.push_back(Received{event, std::move(carried), std::this_thread::get_id()});
        cv_.notify_all();
    }
    // Flattens a paid event into one comparable text: 2, "EUR" and 5000000123 become
    // "2|EUR|5000000123".
    void add(const std::string& event, int32_t precision, const std::string& currency, int64_t micros) {
        add(event, std::to_string(precision) + "|" + currency + "|" + std::to_string(micros));
    }
    // Leaves the list empty, so the next take shows only what came after this one.
    std::vector<Received> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(got_, {});
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Received> got_;
};

// Subscribes a recorder to one event under a label; the answer keeps the subscription.
using Hook = std::function<std::shared_ptr<void>(Recorder&, const std::string& label)>;

// The argument types are deduced from the accessor, so events with no argument, an error text or
// three paid values all become the same Hook type.
template <typename... A>
Hook hook(engine::Event<A...>& (*accessor)()) {
    return [accessor](Recorder& recorder, const std::string& label) -> std::shared_ptr<void> {
        using Subscription = typename engine::Event<A...>::Subscription;
        // A shared_ptr<void> still destroys the real Subscription type, so dropping the last copy
        // ends the subscription. The label is captured by value and the recorder by reference.
        return std::make_shared<Subscription>(
            accessor().subscribe([&recorder, label](A... args) { recorder.add(label, args...); }));
    };
}

struct NamedHook {
    const char* name;
    Hook subscribe;
};

// Every event of a bridge, in declaration order (the order of the callbacks).
template <typename B>
std::vector<NamedHook> eventsOf() {
    return {
        {"onBNLoaded", hook(&B::onBNLoaded)},
        {"onBNLoadFail", hook(&B::onBNLoadFail)},
        {"onBNClose", hook(&B::onBNClose)},
        {"onBNOpen", hook(&B::onBNOpen)},
        {"onBNClick", hook(&B::onBNClick)},
        {"onBNImpression", hook(&B::onBNImpression)},
        {"onBNPaid", hook(&B::onBNPaid)},
        {"onInterstitialLoaded", hook(&B::onInterstitialLoaded)},
        {"onInterstitialLoadFail", hook(&B::onInterstitialLoadFail)},
        {"onInterstitialFailedToShow", hook(&B::onInterstitialFailedToShow)},
        {"onInterstitialShowed", hook(&B::onInterstitialShowed)},
        {"onInterstitialDismissed", hook(&B::onInterstitialDismissed)},
        {"onInterstitialImpresstion", hook(&B::onInterstitialImpresstion)},
        {"onInterstitialPaid", hook(&B::onInterstitialPaid)},
        {"onRewardLoaded", hook(&B::onRewardLoaded)},
        {"onRewardLoadFail", hook(&B::onRewardLoadFail)},
        {"onRewardFailedToShow", hook(&B::onRewardFailedToShow)},
        {"onRewardShowed", hook(&B::onRewardShowed)},
        {"onRewardDismissed", hook(&B::onRewardDismissed)},
        {"onRewardImpresstion", hook(&B::onRewardImpresstion)},
        {"onRewardReward", hook(&B::onRewardReward)},
        {"onRewardPaid", hook(&B::onRewardPaid)},
    };
}

// The caller has to keep the returned vector: letting it go ends the subscriptions. The prefix
// tells two bridges apart when they feed one recorder.
template <typename B>
std::vector<std::shared_ptr<void>> subscribeAll(Recorder& recorder, const std::string& prefix = {}) {
    std::vector<std::shared_ptr<void>> kept;
    for (const NamedHook& e : eventsOf<B>()) kept.push_back(e.subscribe(recorder, prefix + e.name));
    return kept;
}

// The scripted Java runtime (declared first: it outlives the engine), a test world and the queue.
struct NetWorld {
    testing_support::ScriptedJava java;
    testing_support::TestWorld world;

    // The queue is created before a bridge can be added. Without it, callbacks have nowhere to
    // wait for the main thread.
    explicit NetWorld(bool withQueue = true) {
        if (withQueue) engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    }

    template <typename Bridge>
    Bridge& add(const char* objectName) {
        return engine::GameObject::create(objectName).addComponent<Bridge>();
    }

    // The objects of `className` made so far, oldest first.
    std::vector<testing_support::JavaCall> made(const std::string& className) const {
        // A constructor that threw made no object, so calls with a recorded exception are left
        // out.
        std::vector<testing_support::JavaCall> out;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::New && c.className == className && c.thrown.empty())
                out.push_back(c);
        return out;
    }
    // Every call made on an object of `className`, in order.
    std::vector<testing_support::JavaCall> callsOn(const std::string& className) const {
        // Constructor calls are not counted here, but a call that threw is, since it was still
        // sent.
        std::vector<testing_support::JavaCall> out;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::Call && c.className == className) out.push_back(c);
        return out;
    }
};

}  // namespace mynet_testing

/*
 * Gives the MAX bridge tests a ready-made world and a uniform way to see what the bridge raises. A
 * test builds a MaxWorld, adds a bridge to it, fires listener calls through the scripted Java
 * runtime and steps the world so that queued events are delivered. The hook overloads flatten the
 * three event shapes into one Recorder entry form, and subscribeAll applies them across the
 * bridge's events. The returned subscriptions must be kept for as long as events are to be
 * recorded, and the Recorder must outlive them.
 */
#pragma once
// What the MAX bridge tests share: a world with the scripted Java runtime and the main-thread queue, a
// recorder subscribed to every event of the bridge by name, and the controller's calls.
#include <memory>
#include <string>
#include <vector>

#include "tests/ads/bridge/AdmobBridgeTestSupport.h"
#include "ads/bridge/AdsMaxMyAndroid.h"
#include "ads/bridge/AdsMaxMyBridge.h"

namespace max_testing {

using admob_testing::Received;
using admob_testing::Recorder;
using mygame::plugin::Android::AdsMaxMyAndroid;
using mygame::sdk::AdsMaxMyBridge;

// Both names come from the proxy class itself, so the scripted runtime is asked about the same
// Java classes the bridge uses.
inline constexpr const char* kController = AdsMaxMyAndroid::AdsMaxMyName;
inline constexpr const char* kListener = AdsMaxMyAndroid::IFAdsMaxMyName;

// Subscribes `recorder` to one event under `label`: (placement, adsId) with the third text as `extra`,
// or for a paid event "netName|format|adPlacement|netPlacement|value".
inline std::shared_ptr<void> hook(mygame::sdk::MaxAdEvent& event, Recorder& recorder, const std::string& label) {
    // Held as shared_ptr<void> so that subscriptions of different event types fit in one vector.
    // The pointer still runs the real Subscription destructor, which ends the subscription. The
    // recorder is captured by reference, the label by copy.
    return std::make_shared<mygame::sdk::MaxAdEvent::Subscription>(event.subscribe(
        [&recorder, label](const std::string& p, const std::string& id) { recorder.add(label, p, id); }));
}
inline std::shared_ptr<void> hook(mygame::sdk::MaxTextEvent& event, Recorder& recorder, const std::string& label) {
    return std::make_shared<mygame::sdk::MaxTextEvent::Subscription>(
        event.subscribe([&recorder, label](const std::string& p, const std::string& id, const std::string& text) {
            recorder.add(label, p, id, text);
        }));
}
inline std::shared_ptr<void> hook(mygame::sdk::MaxPaidEvent& event, Recorder& recorder, const std::string& label) {
    return std::make_shared<mygame::sdk::MaxPaidEvent::Subscription>(event.subscribe(
        [&recorder, label](const std::string& p, const std::string& id, const std::string& net, const std::string& format,
                           const std::string& adPl, const std::string& netPl, double value) {
            // std::to_string writes six decimals, so a value of 0.25 ends the text as "0.250000".
            recorder.add(label, p, id, net + "|" + format + "|" + adPl + "|" + netPl + "|" + std::to_string(value));
        }));
}

// Every event of the bridge, each labelled with its name.
inline std::vector<std::shared_ptr<void>> subscribeAll(Recorder& r) {
    using B = AdsMaxMyBridge;
    // Ignoring the result would destroy the subscriptions at once and leave the recorder empty.
    return {
        hook(B::onOpenAdLoaded(), r, "onOpenAdLoaded"),
        hook(B::onOpenAdLoadFail(), r, "onOpenAdLoadFail"),
        hook(B::onOpenAdFailedToShow(), r, "onOpenAdFailedToShow"),
        hook(B::onOpenAdShowed(), r, "onOpenAdShowed"),
        hook(B::onOpenAdClick(), r, "onOpenAdClick"),
        hook(B::onOpenAdImpresstion(), r, "onOpenAdImpresstion"),
        hook(B::onOpenAdDismissed(), r, "onOpenAdDismissed"),
        hook(B::onOpenAdPaid(), r, "onOpenAdPaid"),
        hook(B::onNativeFullLoaded(), r, "onNativeFullLoaded"),
        hook(B::onNativeFullLoadFail(), r, "onNativeFullLoadFail"),
        hook(B::onNativeFullFailedToShow(), r, "onNativeFullFailedToShow"),
        hook(B::onNativeFullShowed(), r, "onNativeFullShowed"),
        hook(B::onNativeFullClick(), r, "onNativeFullClick"),
        hook(B::onNativeFullImpresstion(), r, "onNativeFullImpresstion"),
        hook(B::onNativeFullDismissed(), r, "onNativeFullDismissed"),
        hook(B::onNativeFullFinishShow(), r, "onNativeFullFinishShow"),
        hook(B::onNativeFullPaid(), r, "onNativeFullPaid"),
    };
}

// Members are destroyed in reverse order, so the engine world goes before the Java runtime that
// its components still refer to.
struct MaxWorld {
    testing_support::ScriptedJava java;  // first: it outlives the engine
    testing_support::TestWorld world;

    // AdsProcessCB carries callbacks to the main thread. Passing false leaves it out, to test what
    // happens when there is no queue.
    explicit MaxWorld(bool withQueue = true) {
        if (withQueue) engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    }
    AdsMaxMyBridge& add(const char* objectName) {
        return engine::GameObject::create(objectName).addComponent<AdsMaxMyBridge>();
    }
    // Constructions of the controller, in call order; other classes and method calls are filtered
    // out.
    std::vector<testing_support::JavaCall> made() const {
        std::vector<testing_support::JavaCall> out;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::New && c.className == kController) out.push_back(c);
        return out;
    }
    // Method calls on the controller; its construction is not among them, so a test can expect
    // exactly one entry per command.
    std::vector<testing_support::JavaCall> controllerCalls() const {
        std::vector<testing_support::JavaCall> out;
        for (const auto& c : java.calls())
            if (c.kind == testing_support::JavaCallKind::Call && c.className == kController) out.push_back(c);
        return out;
    }
};

}  // namespace max_testing

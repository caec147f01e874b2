#pragma once
// The AdMob adapter over the real main bridge and the scripted Java controller: a test world with the
// main-thread queue, an ad manager that notes the preloads it is asked for (its configuration holds the
// remote placement lists), the bridge, and the adapter, started by the first frame.
#include <string>
#include <vector>

#include "ads/admob/AdsAdmobMy.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/config/ObjectAdsCf.h"
#include "tests/ads/bridge/AdmobBridgeTestSupport.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"

namespace admob_testing {

using android::JavaArgs;
using android::JavaValue;
using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsAdmobMy;

inline JavaValue S(const std::string& text) { return JavaValue(text); }
inline JavaValue I(int32_t v) { return JavaValue(v); }
inline JavaValue L(int64_t v) { return JavaValue(v); }
inline JavaValue B(bool v) { return JavaValue(v); }

// The states a callback received, in order.
struct States {
    std::vector<AD_State> got;
    AdCallBack cb() {
        return [this](AD_State s) { got.push_back(s); };
    }
};

// The calls of `method` the scripted controller received, as their arguments.
inline std::vector<JavaArgs> controllerSent(const BridgeWorld& w, const std::string& method) {
    std::vector<JavaArgs> got;
    for (const auto& c : w.controllerCalls())
        if (c.member == method) got.push_back(c.args);
    return got;
}
// The unit ids (second argument) of the loads sent with `method`.
inline std::vector<std::string> controllerLoadedIds(const BridgeWorld& w, const std::string& method) {
    std::vector<std::string> ids;
    for (const JavaArgs& args : controllerSent(w, method)) ids.push_back(std::get<std::string>(args.at(1)));
    return ids;
}
// The controller reports `method` (typeAds first) on the calling thread; the bridge queues it for the
// next frame, which this runs.
inline void controllerReports(BridgeWorld& w, const std::string& method, JavaArgs args) {
    android::invokeProxy(JavaValue(w.java.proxies(kListener).at(0)), method, args);
    w.world.step();
}

struct AdapterWorld {
    BridgeWorld w;
    testing_support::RecordingAdsHelper& helper =
        engine::GameObject::create("AdsHelper").addComponent<testing_support::RecordingAdsHelper>();
    AdsAdmobMyBridge& bridge = w.add<AdsAdmobMyBridge>("bridge");
    AdsAdmobMy& admob = makeAdapter(helper);

    static AdsAdmobMy& makeAdapter(testing_support::RecordingAdsHelper& manager) {
        AdsAdmobMy& adapter = engine::GameObject::create("AdsAdmobMy").addComponent<AdsAdmobMy>();
        adapter.advhelper = &manager;
        return adapter;
    }

    mygame::sdk::ObjectAdsCf& config() { return *helper.currConfig; }
    // One frame: the adapter's first one subscribes to the bridge and builds its tables.
    void step() { w.world.step(); }

    // The calls of `method` the controller received, as their arguments.
    std::vector<JavaArgs> sent(const std::string& method) const { return controllerSent(w, method); }
    // The unit ids of the loads sent with `method` ("loadFull", "loadGift").
    std::vector<std::string> loadedIds(const std::string& method) const { return controllerLoadedIds(w, method); }
    // The controller reports `method` (typeAds first) on the calling thread; the bridge queues it for the
    // next frame, which this runs.
    void report(const std::string& method, JavaArgs args) { controllerReports(w, method, std::move(args)); }
};

// How many times the analytics event `name` waits to be sent (the services are not ready in tests).
inline int eventCount(const std::string& name) {
    int n = 0;
    for (const auto& queued : mygame::sdk::FIRhelper::listWaitLog())
        if (queued.nameevent == name) ++n;
    return n;
}

}  // namespace admob_testing

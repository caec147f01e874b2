/*
 * Simulates the MAX controller's app-open and native full-screen ads, kept apart by format and
 * placement. A load schedules its answer after the unit's latency, and a show moves the loaded ad
 * onto the screen until its close button or its show time ends it. Each load and show takes a
 * token, and a delayed answer, tap or timer acts only if its token is still current. State changes
 * happen under one mutex, while listener calls are queued to the controller's own worker thread.
 */
#include "platform/android/host/MaxController.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/host/AdViews.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/android/host/HostWorker.h"
#include "platform/android/host/SimulatedClass.h"
#include "platform/engine/Log.h"
#include "platform/sdks/adnetworks/AdScheduler.h"

namespace android::host {

namespace {

constexpr const char* kNetwork = "max";  // its name in the ad-network simulation, and the serving network's
constexpr const char* kNetworkLabel = "MAX";
constexpr const char* kActivity = "android.app.Activity";
// The typeAds codes passed to the listener as the first argument of each callback. They are also
// half of a slot's key, so both formats can use the same placement name without mixing.
constexpr int kOpenAd = 7;
constexpr int kNativeFull = 3;

const char* formatName(int code) { return code == kOpenAd ? "app-open" : "native full screen"; }
// The format as the paid event names it.
const char* paidFormat(int code) { return code == kOpenAd ? "APP_OPEN" : "NATIVE"; }

}  // namespace

// The state lives apart from the controller so that scheduled work and view handlers can hold weak
// references to it. Once the controller is gone they find nothing and do nothing.
struct MaxController::Core : std::enable_shared_from_this<Core> {
    struct Ad {
        std::string adId;
        vendor::adsim::UnitBehaviour behaviour;
    };
    // A loaded ad and one on screen are held separately, so a load during a show replaces the
    // loaded ad and leaves the visible one alone.
    struct Slot {
        // Kept after a failed load too, so that onShowFail can name the unit that was asked for.
        std::string adId;           // the unit of the latest load
        uint64_t loadToken = 0;     // the load under way (0: none)
        std::optional<Ad> loaded;
        uint64_t showToken = 0;     // the show on screen (0: none)
        std::optional<Ad> showing;
        // Stays 0 between the start of a show and the moment AdViews::show has returned its id.
        uint64_t viewId = 0;
    };
    using Key = std::pair<int, std::string>;  // (typeAds, placement)

    Core(JavaInstancePtr listenerObject, std::shared_ptr<const vendor::adsim::AdNetworkSimulation> sim)
        : listener(std::move(listenerObject)),
          simulation(std::move(sim)),
          worker(std::make_shared<HostWorker>("the MAX controller")) {}

    // Calls the listener on the controller's thread, in the order of the calls; what it throws is logged.
    void emit(std::string method, JavaArgs args) {
        // The task holds the listener itself, not the Core, so callbacks already posted do not
        // depend on the Core's lifetime. Callers may hold the mutex: posting only queues the call,
        // so the queue order matches the state changes and the listener runs without that lock.
        worker->post([target = listener, method = std::move(method), args = std::move(args)] {
            try {
                invokeProxy(target, method, args);
            } catch (const JavaException& e) {
                engine::Log::debug("android host: AdsMaxMy listener " + method + ": " + e.what());
            }
        });
    }

    // Takes the mutex to read the switch, so it must not be called with the mutex held; std::mutex
    // is not recursive.
    void trace(const std::string& line) {
        bool on;
        {
            std::lock_guard<std::mutex> lock(mutex);
            on = logOn;
        }
        if (on) engine::Log::debug("AdsMaxMy: " + line);
    }

    void answerLoad(int code, const std::string& placement, const std::string& adId, uint64_t token) {
        std::lock_guard<std::mutex> lock(mutex);
        Slot& slot = slots[{code, placement}];
        // Say one load takes token 1 and a second for the same placement takes token 2. The first
        // answer then finds 2 in the slot and returns without a callback, and only the second is
        // reported.
        if (slot.loadToken != token) return;  // a newer load dropped it
        // Cleared before the outcome is known, as a failed load is finished as well; loaded then
        // stays empty and a later show reports "no ad loaded".
        slot.loadToken = 0;
        const auto& behaviour = simulation->behaviour(kNetwork, adId);
        if (!behaviour.fills) {
            emit("onLoadFail", {code, placement, adId, behaviour.error});
            return;
        }
        slot.loaded = Ad{adId, behaviour};
        emit("onLoaded", {code, placement, adId, std::string(kNetwork)});
    }

    // Reached from the close button and from the show timer. Whichever comes first clears
    // showToken, so the other fails the check below and onDismissed is sent once for each show.
    void finishShow(int code, const std::string& placement, uint64_t token) {
        uint64_t view = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = slots.find({code, placement});
            if (found == slots.end() || found->second.showToken != token) return;
            Slot& slot = found->second;
            slot.showToken = 0;
            // May be 0 if the show ends before show() has stored the id; show() then notices the
            // cleared token and hides the view itself.
            view = std::exchange(slot.viewId, 0);
            // Queued before showing is reset, since the unit id is read from it.
            emit("onDismissed", {code, placement, slot.showing ? slot.showing->adId : std::string()});
            slot.showing.reset();
        }
        // Called after the mutex is released, because the view's own handlers lock it.
        AdViews::hide(view);
        trace(std::string("closed ") + formatName(code) + " " + placement);
    }

    void click(int code, const std::string& placement, uint64_t token) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = slots.find({code, placement});
        // A tap that arrives after the ad has closed, or that belongs to an earlier show, raises
        // no onClick.
        if (found == slots.end() || found->second.showToken != token || !found->second.showing) return;
        emit("onClick", {code, placement, found->second.showing->adId});
    }

    const JavaInstancePtr listener;
    const std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation;
    std::mutex mutex;
    std::map<Key, Slot> slots;
    uint64_t nextToken = 1;
    bool logOn = false;
    // Last: it ends (after the callbacks already posted) before the rest goes, unless the host's waitIdle
    // holds it for a moment longer.
    const std::shared_ptr<HostWorker> worker;
};

MaxController::MaxController(JavaInstancePtr listener, std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation)
    : JavaInstance(kMaxControllerClass), core_(std::make_shared<Core>(std::move(listener), std::move(simulation))) {}

// Takes down what is on screen without sending onDismissed. Clearing the show tokens makes a timer
// or tap already under way find its show over. The view ids are gathered under the lock and hidden
// after it.
MaxController::~MaxController() {
    std::vector<uint64_t> views;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        for (auto& [key, slot] : core_->slots) {
            if (slot.viewId) views.push_back(std::exchange(slot.viewId, 0));
            slot.showToken = 0;
        }
    }
    for (uint64_t view : views) AdViews::hide(view);
}

std::weak_ptr<const HostWorker> MaxController::worker() const { return core_->worker; }

void MaxController::setLog(bool on) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->logOn = on;
}

void MaxController::trace(const std::string& line) { core_->trace(line); }

// Starts a load and returns at once; the outcome arrives through answerLoad. Whatever the
// placement had loaded is gone from this moment, even if the new load later fails.
void MaxController::load(int typeAds, const std::string& placement, const std::string& adId) {
    double latency = 0.0;
    uint64_t token = 0;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Slot& slot = core_->slots[{typeAds, placement}];
        // The same number goes into the slot and into the scheduled callback; the two are compared
        // when the answer is due. Counting starts at 1, which leaves 0 free to mean none.
        token = slot.loadToken = core_->nextToken++;
        slot.adId = adId;
        slot.loaded.reset();  // the load replaces what the placement had
        latency = core_->simulation->behaviour(kNetwork, adId).latencySeconds;
    }
    core_->trace(std::string("load ") + formatName(typeAds) + " " + placement + " after " + std::to_string(latency) + " s");
    const bool scheduled = vendor::adsim::AdScheduler::after(
        latency, [weak = std::weak_ptr<Core>(core_), typeAds, placement, adId, token] {
            if (auto core = weak.lock()) core->answerLoad(typeAds, placement, adId, token);
        });
    if (!scheduled) engine::Log::debug("android host: AdsMaxMy: no engine runs, the load of " + placement + " is never answered");
}

// Claims the loaded ad and queues its callbacks under the lock, then draws the view without it.
// Returning true means the show began, not that it is still on screen. closeButtonAfter is in
// seconds.
bool MaxController::show(int typeAds, const std::string& placement, double closeButtonAfter) {
    uint64_t token = 0;
    Core::Ad ad;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Slot& slot = core_->slots[{typeAds, placement}];
        if (slot.showToken || !slot.loaded) {
            // When an ad is on screen and nothing else is loaded, both conditions hold and the
            // reason given is "no ad loaded". "an ad is on screen" is reported only if a further
            // ad was loaded meanwhile.
            core_->emit("onShowFail", {typeAds, placement, slot.adId,
                                       std::string(!slot.loaded ? "no ad loaded" : "an ad is on screen")});
            return false;
        }
        token = slot.showToken = core_->nextToken++;
        // A copy, because the rest of the function reads the ad after the lock is released, when
        // the slot may already have been changed.
        ad = *slot.loaded;
        slot.showing = std::move(slot.loaded);
        // Needed after the move: a moved-from optional still counts as holding a value, so without
        // the reset the used-up ad could be shown again.
        slot.loaded.reset();
        core_->emit("onShowed", {typeAds, placement, ad.adId});
        core_->emit("onImpresstion", {typeAds, placement, ad.adId});
        // The revenue is converted from millionths to whole units: 2,500 micros are sent as
        // 0.0025. Placement and unit id appear twice because the argument list has two places for
        // each.
        core_->emit("onPaidEvent", {typeAds, placement, ad.adId, std::string(kNetwork), std::string(paidFormat(typeAds)),
                                    placement, ad.adId, static_cast<double>(ad.behaviour.paid.micros) / 1e6});
    }
    AdViewLook look;
    look.network = kNetworkLabel;
    look.format = formatName(typeAds);
    look.placement = placement;
    look.fullScreen = true;
    // Zero or a negative delay means the unit's own setting. showOpenAd passes 0.0 and so gets
    // closeButtonSeconds, while showNativeFull with 5 shows the button after 5 seconds.
    look.closeButtonAfter = closeButtonAfter > 0.0 ? closeButtonAfter : ad.behaviour.closeButtonSeconds;
    const std::weak_ptr<Core> weak = core_;
    AdViewHandlers handlers;
    handlers.onCloseTap = [weak, typeAds, placement, token] {
        if (auto core = weak.lock()) core->finishShow(typeAds, placement, token);
    };
    handlers.onClick = [weak, typeAds, placement, token] {
        if (auto core = weak.lock()) core->click(typeAds, placement, token);
    };
    // The mutex is free here, so the show can end, or the controller's state change, before the
    // view's id is known; the check that follows covers that gap.
    const uint64_t view = AdViews::show(std::move(look), std::move(handlers));
    bool stillShown;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Slot& slot = core_->slots[{typeAds, placement}];
        // If the token has changed, the show ended in the meantime and finishShow had no id to
        // hide, so the view just made is taken down below.
        stillShown = slot.showToken == token;
        if (stillShown) slot.viewId = view;
    }
    if (!stillShown) AdViews::hide(view);
    core_->trace(std::string("show ") + formatName(typeAds) + " " + placement);
    // The timer is not cancelled when the user closes the ad early; its token no longer matches
    // and finishShow ignores it, even if a newer show is on screen.
    vendor::adsim::AdScheduler::after(ad.behaviour.showSeconds, [weak, typeAds, placement, token] {
        if (auto core = weak.lock()) core->finishShow(typeAds, placement, token);
    });
    return true;
}

void registerMaxController(HostRuntime& runtime) {
    auto simulation = runtime.config().adNetworks;
    // One simulation is shared by all controllers this class constructs, whether it comes from the
    // configuration or is the default made here.
    if (!simulation) simulation = std::make_shared<const vendor::adsim::AdNetworkSimulation>();
    using C = MaxController;
    using J = JavaType;
    const Param S = kString, I = kInt, Z = kBoolean;
    SimulatedClass c(kMaxControllerClass);
    HostRuntime* host = &runtime;  // the runtime outlives its classes
    c.constructor({object(kActivity), object(kMaxListenerInterface)}, [host, simulation](const JavaArgs& args) {
        // The activity must be given, as the Java signature asks, but it is not kept.
        requireObject(args, 0, "the activity");
        auto made = std::make_shared<MaxController>(requireObject(args, 1, "the listener"), simulation);
        // Registered so that HostRuntime::waitIdle also waits for this controller's callbacks. The
        // runtime gets a weak reference and does not extend the thread's life.
        host->addWorker(made->worker());
        return made;
    });

    // The two Initialize overloads differ in effect: this one only writes a trace line, while the
    // boolean one sets the log switch.
    c.methodOf<C>("Initialize", {}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.trace("Initialize");
        return JavaNull{};
    });
    c.methodOf<C>("Initialize", {Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.setLog(boolArg(a, 0));
        return JavaNull{};
    });
    c.methodOf<C>("setTestDevices", {S}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.trace("setTestDevices(...)");  // device ids are identifiers: never logged
        return JavaNull{};
    });
    c.methodOf<C>("setCfNtFull", {I, I, I, I, I, Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        std::string values;
        // Each of the five integers brings its own trailing comma, so the boolean can follow
        // directly, as in "setCfNtFull(1, 2, 3, 4, 5, true)". The values are traced and not
        // stored, so they do not affect later shows.
        for (size_t i = 0; i < 5; ++i) values += std::to_string(intArg(a, i)) + ", ";
        self.trace("setCfNtFull(" + values + (boolArg(a, 5) ? "true" : "false") + ")");
        return JavaNull{};
    });
    c.methodOf<C>("loadOpenAd", {S, S}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.load(kOpenAd, stringArg(a, 0), stringArg(a, 1));
        return JavaNull{};
    });
    c.methodOf<C>("showOpenAd", {S}, J::Boolean,
                  [](C& self, const JavaArgs& a) -> JavaValue { return self.show(kOpenAd, stringArg(a, 0), 0.0); });
    c.methodOf<C>("loadNativeFull", {S, S}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.load(kNativeFull, stringArg(a, 0), stringArg(a, 1));
        return JavaNull{};
    });
    // (placement, timeShowBtClose, timeDelay): the close button's delay; the other delay is the caller's.
    c.methodOf<C>("showNativeFull", {S, I, I}, J::Boolean, [](C& self, const JavaArgs& a) -> JavaValue {
        return self.show(kNativeFull, stringArg(a, 0), intArg(a, 1));
    });
    runtime.classes().add(std::move(c));
}

}  // namespace android::host

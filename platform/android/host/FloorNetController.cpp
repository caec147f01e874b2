/*
 * Simulates Java ad controller classes inside the host: each object loads, draws and ends one
 * banner, one interstitial and one rewarded ad, and reports every step to a Java listener. A call
 * changes the state in Core under its mutex, a scheduler timer later brings the simulated answer,
 * and the views are drawn or hidden with the lock released. Listener callbacks are queued on a
 * worker, so they run in the order the state changed. Loads and shows carry number tokens, and a
 * timer, tap or draw that comes back with an outdated token changes nothing. Registration at the
 * end binds the Java method names to these calls.
 */
#include "platform/android/host/FloorNetController.h"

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

constexpr const char* kActivity = "android.app.Activity";

// The callback names of one full-screen format.
struct FullNames {
    const char* word;  // "Full" or "Gift": in the logs
    const char* format;  // on the drawn card
    const char* loaded;
    const char* loadFail;
    const char* failedToShow;
    const char* showed;
    const char* impression;
    const char* paid;
    const char* dismissed;
};

constexpr FullNames kFull{"Full",          "interstitial",       "onFullLoaded",      "onFullLoadFail",
                          "onFullFailedToShow", "onFullShowed", "onFullImpresstion", "onFullPaidEvent",
                          "onFullDismissed"};
constexpr FullNames kGift{"Gift",          "rewarded",           "onGiftLoaded",      "onGiftLoadFail",
                          "onGiftFailedToShow", "onGiftShowed", "onGiftImpresstion", "onGiftPaidEvent",
                          "onGiftDismissed"};

// Returns a reference to a namespace constant, so callers may keep it without a lock or a copy.
const FullNames& namesOf(bool gift) { return gift ? kGift : kFull; }

// The order is the argument order of the listener's paid callbacks: precision, currency, micros.
// The banner and both full-screen formats share it.
JavaArgs paidArgs(const vendor::adsim::UnitBehaviour& behaviour) {
    return {behaviour.paid.precision, behaviour.paid.currency, behaviour.paid.micros};
}

}  // namespace

// The state lives apart from the Java object so that timers and view handlers can hold it weakly:
// a late one finds it gone and does nothing. weak_from_this works only while a shared_ptr owns the
// Core, which the controller's constructor sees to with make_shared.
struct FloorNetController::Core : std::enable_shared_from_this<Core> {
    struct Ad {
        std::string unitId;
        vendor::adsim::UnitBehaviour behaviour;
    };
    // The load and the show are tracked apart, so a banner can stay on screen while its successor
    // loads. With a fresh controller, showBanner takes token 1 for the load, and its answer takes
    // token 2 for the show.
    struct Banner {
        uint64_t loadToken = 0;      // the load under way (0: none)
        std::optional<Ad> loaded;    // the banner the controller holds
        FloorNetBannerLayout layout;
        bool wanted = false;         // asked up by showBanner and not hidden since
        uint64_t showToken = 0;      // on screen (0: not)
        uint64_t viewId = 0;
    };
    // loaded and showing are separate, so the next ad can be loaded while the present one is still
    // on screen.
    struct Full {
        uint64_t loadToken = 0;
        std::optional<Ad> loaded;
        uint64_t showToken = 0;      // the show on screen (0: none)
        std::optional<Ad> showing;
        // Stays 0 between the claim of the show and the return of the draw call; whoever ends the
        // show in that gap has no view to hide, and show() then hides it.
        uint64_t viewId = 0;
    };

    Core(const FloorNetNames& n, JavaInstancePtr listenerObject,
         std::shared_ptr<const vendor::adsim::AdNetworkSimulation> sim)
        : names(n),
          listener(std::move(listenerObject)),
          simulation(std::move(sim)),
          worker(std::make_shared<HostWorker>(std::string("the ") + n.label + " controller")) {}

    // Calls the listener on the controller's thread, in the order of the calls; what the listener throws
    // is logged.
    void emit(std::string method, JavaArgs args = {}) {
        // The job carries its own copies and never touches Core, so it needs no lock. Callers emit
        // while holding the mutex, which makes the queue order match the order of the state
        // changes.
        worker->post([target = listener, method = std::move(method), args = std::move(args), label = names.label] {
            try {
                invokeProxy(target, method, args);
            } catch (const JavaException& e) {
                engine::Log::debug(std::string("android host: ") + label + " listener " + method + ": " + e.what());
            }
        });
    }

    // Takes the mutex itself, and std::mutex is not recursive: never call this with the lock held.
    // The flag is copied out so that logging happens unlocked.
    void trace(const std::string& line) {
        bool on;
        {
            std::lock_guard<std::mutex> lock(mutex);
            on = logOn;
        }
        if (on) engine::Log::debug(std::string(names.label) + " controller: " + line);
    }

    // The returned slot is shared state: use the reference only while holding the mutex.
    Full& full(bool gift) { return gift ? gifts : fulls; }

    AdViewLook bannerLook(const Ad& ad, const FloorNetBannerLayout& layout) const {
        AdViewLook look;
        look.network = names.label;
        look.format = "banner";
        look.placement = ad.unitId;
        look.fullScreen = false;
        look.pos = layout.pos;
        // Zero and negative widths both become 0: -1 gives 0.0f, while 320 gives 320.0f.
        look.width = layout.width > 0 ? static_cast<float>(layout.width) : 0.0f;
        look.dxCenter = layout.dxCenter;
        return look;
    }

    // The click handler is tied to one show. If a banner drawn under token 2 is replaced by one
    // under token 5, a late tap on the first compares 2 with 5 and is not reported.
    AdViewHandlers bannerHandlers(uint64_t token) {
        AdViewHandlers handlers;
        handlers.onClick = [weak = weak_from_this(), token] {
            auto core = weak.lock();
            if (!core) return;
            std::lock_guard<std::mutex> lock(core->mutex);
            if (core->banner.showToken == token) core->emit("onBannerClick");
        };
        return handlers;
    }

    // Under the lock: the loaded banner goes on screen under a new token, reported as seen. Answers the
    // token; the caller draws it (outside the lock) with putUp.
    uint64_t claimBanner() {
        // banner.loaded must hold an ad here, since its behaviour is read below without a check.
        // Each claim reports an impression and a payment, so a banner that is merely moved or
        // redrawn must keep its token and not come through here.
        banner.showToken = nextToken++;
        emit("onBannerImpression");
        emit("onBannerPaidEvent", paidArgs(banner.loaded->behaviour));
        return banner.showToken;
    }

    // Draws (or redraws) the banner claimed under `token`; a view that lost its token meanwhile goes.
    void putUp(uint64_t token, const Ad& ad, const FloorNetBannerLayout& layout, uint64_t oldView) {
        uint64_t view = oldView;
        // An old view is updated in place; a new one is made when there is none or the update is
        // refused.
        if (!view || !AdViews::update(view, bannerLook(ad, layout), bannerHandlers(token)))
            view = AdViews::show(bannerLook(ad, layout), bannerHandlers(token));
        bool stillShown;
        {
            // The banner may have been hidden or claimed anew while drawing ran unlocked. Callers
            // set viewId to 0 beforehand, so a hideBanner in that gap could not reach this view,
            // and it has to be taken down here.
            std::lock_guard<std::mutex> lock(mutex);
            stillShown = banner.showToken == token;
            if (stillShown) banner.viewId = view;
        }
        if (!stillShown) AdViews::hide(view);
    }

    void answerBanner(const std::string& unitId, uint64_t token) {
        std::optional<Ad> draw;
        FloorNetBannerLayout layout;
        uint64_t showToken = 0, oldView = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The token is checked before anything is changed or reported, so a dropped load ends
            // without any callback.
            if (banner.loadToken != token) return;  // a newer showBanner dropped it
            banner.loadToken = 0;
            const auto& behaviour = simulation->behaviour(names.network, unitId);
            if (!behaviour.fills) {
                emit("onBannerLoadFail", {behaviour.error});
                return;  // the banner it had, if any, stays
            }
            banner.loaded = Ad{unitId, behaviour};
            emit("onBannerLoaded");
            if (!banner.wanted) return;  // hidden while it loaded: it waits for the next showBanner
            oldView = std::exchange(banner.viewId, 0);  // a banner on screen shows the new ad in its view
            // A replaced banner also gets a fresh token, because the new ad counts as a new
            // impression; clicks bound to the old token stop counting.
            showToken = claimBanner();
            // Copied under the lock, as banner.loaded may change once it is released.
            draw = banner.loaded;
            layout = banner.layout;
        }
        putUp(showToken, *draw, layout, oldView);
    }

    void answerLoad(bool gift, const std::string& unitId, uint64_t token) {
        const FullNames& n = namesOf(gift);
        std::lock_guard<std::mutex> lock(mutex);
        Full& slot = full(gift);
        // For example, two loads in a row take tokens 3 and 4: the answer for 3 meets 4 here and
        // leaves silently, so the listener hears one result, that of the second load.
        if (slot.loadToken != token) return;  // a newer load or a clear dropped it
        slot.loadToken = 0;
        const auto& behaviour = simulation->behaviour(names.network, unitId);
        if (!behaviour.fills) {
            emit(n.loadFail, {behaviour.error});
            return;
        }
        slot.loaded = Ad{unitId, behaviour};
        emit(n.loaded);
    }

    // The shown ad of the format ends: `byTime` after its show time, otherwise by its close button.
    void finishShow(bool gift, uint64_t token, bool byTime) {
        const FullNames& n = namesOf(gift);
        uint64_t view = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            Full& slot = full(gift);
            // Both the show timer and the close button lead here, and the first to arrive wins.
            // With token 5, the first sets showToken to 0, and the second finds 0 instead of 5 and
            // returns, so the dismissal is reported once.
            if (slot.showToken != token) return;
            slot.showToken = 0;
            view = std::exchange(slot.viewId, 0);
            // A reward needs a gift ad that ran its full show time and whose behaviour says it was
            // watched to the end; closing by the button earns none. It is queued ahead of the
            // dismissal, so the listener knows the outcome when the ad closes.
            if (gift && byTime && slot.showing && slot.showing->behaviour.watchedToEnd) emit("onGiftReward");
            slot.showing.reset();
            emit(n.dismissed);
        }
        // Done after the lock is released, as is the trace, which would deadlock under it.
        AdViews::hide(view);
        trace(std::string(n.word) + " closed " + (byTime ? "after its show time" : "by its close button"));
    }

    const FloorNetNames names;
    const JavaInstancePtr listener;
    const std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation;
    std::mutex mutex;
    Banner banner;
    Full fulls, gifts;
    // Starts at 1 because 0 means no load or no show. Banner and full-screen ads draw from the
    // same counter, so no two operations of a controller share a token.
    uint64_t nextToken = 1;
    bool logOn = false;
    // Last: it ends (after the callbacks already posted) before the rest goes, unless the host's waitIdle
    // holds it for a moment longer.
    const std::shared_ptr<HostWorker> worker;
};

FloorNetController::FloorNetController(const FloorNetNames& names, JavaInstancePtr listener,
                                       std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation)
    : JavaInstance(names.controllerClass),
      core_(std::make_shared<Core>(names, std::move(listener), std::move(simulation))) {}

// A timer or tap may hold the Core for a moment longer than this object lives. Clearing the show
// tokens makes such a callback, or a draw under way, find itself outdated, and wanted = false
// keeps a late banner answer from drawing.
FloorNetController::~FloorNetController() {
    std::vector<uint64_t> views;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        for (uint64_t* view : {&core_->banner.viewId, &core_->fulls.viewId, &core_->gifts.viewId})
            if (*view) views.push_back(std::exchange(*view, 0));
        core_->banner.showToken = core_->fulls.showToken = core_->gifts.showToken = 0;
        core_->banner.wanted = false;
    }
    for (uint64_t view : views) AdViews::hide(view);
}

// Handed out weakly, so the receiver does not keep the worker alive by holding this.
std::weak_ptr<const HostWorker> FloorNetController::worker() const { return core_->worker; }

void FloorNetController::setLog(bool on) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->logOn = on;
}

void FloorNetController::trace(const std::string& line) { core_->trace(line); }

// Asking for the unit already held answers without a load; any other unit starts one, and the
// present banner stays up until that load fills. If A is on screen and B is asked for, B replaces
// A on success, and A remains on failure.
void FloorNetController::showBanner(const std::string& unitId, const FloorNetBannerLayout& layout) {
    std::optional<Core::Ad> draw;
    uint64_t showToken = 0, oldView = 0;
    double latency = 0.0;
    uint64_t loadToken = 0;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Banner& banner = core_->banner;
        banner.layout = layout;
        banner.wanted = true;
        if (banner.loaded && banner.loaded->unitId == unitId) {
            // The unit it holds: answered at once, and up again (or moved when it is up).
            banner.loadToken = 0;
            core_->emit("onBannerLoaded");
            // A banner already up keeps its token, so only the loaded callback is sent and no
            // second impression or payment. One that was hidden is claimed again and reports both.
            if (banner.showToken) {
                showToken = banner.showToken;
                oldView = std::exchange(banner.viewId, 0);
            } else {
                showToken = core_->claimBanner();
            }
            draw = banner.loaded;
        } else {
            loadToken = banner.loadToken = core_->nextToken++;
            // Only the delay is read now; whether the unit fills is looked up when the answer is
            // due.
            latency = core_->simulation->behaviour(core_->names.network, unitId).latencySeconds;
        }
    }
    if (draw) {
        core_->trace("banner shown again");
        core_->putUp(showToken, *draw, layout, oldView);
        return;
    }
    core_->trace("banner load after " + std::to_string(latency) + " s");
    const bool scheduled = vendor::adsim::AdScheduler::after(
        latency, [weak = std::weak_ptr<Core>(core_), unitId, loadToken] {
            // A weak reference, so a pending load does not keep a released controller alive.
            if (auto core = weak.lock()) core->answerBanner(unitId, loadToken);
        });
    if (!scheduled) engine::Log::debug(std::string("android host: ") + core_->names.label + ": no engine runs, a banner load is never answered");
}

void FloorNetController::setBannerPos(const FloorNetBannerLayout& layout) {
    std::optional<Core::Ad> draw;
    uint64_t token = 0, view = 0;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Banner& banner = core_->banner;
        banner.layout = layout;  // also the layout of a banner still loading
        // With nothing on screen the stored layout is enough: the next draw of a loading banner
        // uses it.
        if (!banner.showToken) return;
        token = banner.showToken;
        // Taking the view id out hands the view to putUp, which stores it back if the banner is
        // still shown under the same token.
        view = std::exchange(banner.viewId, 0);
        draw = banner.loaded;
    }
    core_->putUp(token, *draw, layout, view);
}

// The loaded ad is kept, so showing the same unit again needs no new load. A load under way also
// goes on and still reports its result, but its banner is not drawn.
void FloorNetController::hideBanner() {
    uint64_t view = 0;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->banner.wanted = false;
        core_->banner.showToken = 0;
        view = std::exchange(core_->banner.viewId, 0);
    }
    AdViews::hide(view);
    core_->trace("banner hidden");
}

// An earlier load of the same format is superseded without a callback. An ad of that format on
// screen is not touched, since showToken and showing stay as they are.
void FloorNetController::load(bool gift, const std::string& unitId) {
    double latency = 0.0;
    uint64_t token = 0;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Full& slot = core_->full(gift);
        token = slot.loadToken = core_->nextToken++;
        slot.loaded.reset();  // one ad of the format at a time: the load replaces what it had
        latency = core_->simulation->behaviour(core_->names.network, unitId).latencySeconds;
    }
    core_->trace(std::string(namesOf(gift).word) + " load after " + std::to_string(latency) + " s");
    const bool scheduled = vendor::adsim::AdScheduler::after(
        latency, [weak = std::weak_ptr<Core>(core_), gift, unitId, token] {
            if (auto core = weak.lock()) core->answerLoad(gift, unitId, token);
        });
    if (!scheduled) engine::Log::debug(std::string("android host: ") + core_->names.label + ": no engine runs, a load is never answered");
}

void FloorNetController::clear(bool gift) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    Core::Full& slot = core_->full(gift);
    // Any pending answer now meets 0 and is dropped, so neither success nor failure is reported.
    // An ad already on screen carries on.
    slot.loadToken = 0;
    slot.loaded.reset();
}

// Uses up the loaded ad: true means that the show was claimed and its callbacks queued, false that
// the failure callback was queued instead. A second show needs a new load, even after the first
// has closed.
bool FloorNetController::show(bool gift) {
    const FullNames& n = namesOf(gift);
    uint64_t token = 0;
    Core::Ad ad;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Full& slot = core_->full(gift);
        if (!slot.loaded || slot.showToken) {
            core_->emit(n.failedToShow, {std::string(!slot.loaded ? "no ad loaded" : "an ad is on screen")});
            return false;
        }
        token = slot.showToken = core_->nextToken++;
        // A copy for the drawing and timing below, which run unlocked while a close may already be
        // resetting showing.
        ad = *slot.loaded;
        slot.showing = std::move(slot.loaded);
        // Needed after the move: a moved-from std::optional still counts as holding a value, so
        // without this the slot would look loaded.
        slot.loaded.reset();
        core_->emit(n.showed);
        core_->emit(n.impression);
        core_->emit(n.paid, paidArgs(ad.behaviour));
    }
    AdViewLook look;
    look.network = core_->names.label;
    look.format = n.format;
    look.placement = ad.unitId;
    look.fullScreen = true;
    look.closeButtonAfter = ad.behaviour.closeButtonSeconds;
    AdViewHandlers handlers;
    const std::weak_ptr<Core> weak = core_;
    handlers.onCloseTap = [weak, gift, token] {
        if (auto core = weak.lock()) core->finishShow(gift, token, false);
    };
    const uint64_t view = AdViews::show(std::move(look), std::move(handlers));
    bool stillShown;
    {
        // The close button can be tapped before the view id is stored. finishShow then found
        // viewId 0, so the view is hidden here instead.
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Full& slot = core_->full(gift);
        stillShown = slot.showToken == token;
        if (stillShown) slot.viewId = view;
    }
    if (!stillShown) AdViews::hide(view);
    core_->trace(std::string(n.word) + " shown");
    // The timer is not cancelled when the button closes the ad first; its token no longer matches
    // by then, even if another ad of the format is on screen.
    vendor::adsim::AdScheduler::after(ad.behaviour.showSeconds, [weak, gift, token] {
        if (auto core = weak.lock()) core->finishShow(gift, token, true);
    });
    return true;
}

namespace {

void registerFloorNet(HostRuntime& runtime, const FloorNetNames& names,
                      std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation) {
    using C = FloorNetController;
    using J = JavaType;
    const Param S = kString, I = kInt, Z = kBoolean, F = kFloat;
    SimulatedClass c(names.controllerClass);
    HostRuntime* host = &runtime;  // the runtime outlives its classes
    c.constructor({object(kActivity), object(names.listenerInterface)},
                  [host, names, simulation](const JavaArgs& args) {
                      requireObject(args, 0, "the activity");
                      // The activity is only checked for presence; the listener is what the
                      // controller keeps.
                      auto made = std::make_shared<C>(names, requireObject(args, 1, "the listener"), simulation);
                      // Makes the new controller's callback thread known to the runtime.
                      host->addWorker(made->worker());
                      return made;
                  });

    // Initialize is registered twice, told apart by parameters: without any it just leaves a
    // trace, and with a boolean it switches the tracing on or off.
    c.methodOf<C>("Initialize", {}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.trace("Initialize");
        return JavaNull{};
    });
    c.methodOf<C>("Initialize", {Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.setLog(boolArg(a, 0));
        return JavaNull{};
    });
    c.methodOf<C>("addTestDevice", {S}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.trace("addTestDevice(...)");  // device ids are identifiers: never logged
        return JavaNull{};
    });
    c.methodOf<C>("setTestMode", {Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.trace(std::string("setTestMode(") + (boolArg(a, 0) ? "true" : "false") + ")");
        return JavaNull{};
    });
    c.methodOf<C>("setBannerPos", {I, I, F}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.setBannerPos({intArg(a, 0), intArg(a, 1), std::get<float>(a.at(2))});
        return JavaNull{};
    });
    // (adsId, pos, width, orien, iPad, dxCenter): the orientation and the tablet flag do not change the view.
    c.methodOf<C>("showBanner", {S, I, I, I, Z, F}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.showBanner(stringArg(a, 0), {intArg(a, 1), intArg(a, 2), std::get<float>(a.at(5))});
        return JavaNull{};
    });
    c.methodOf<C>("hideBanner", {}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.hideBanner();
        return JavaNull{};
    });
    // Registers clearCurrFull, loadFull and showFull, then the same three for Gift. The lambdas
    // capture gift by value, as they outlive the loop.
    for (const bool gift : {false, true}) {
        const std::string word = gift ? "Gift" : "Full";
        c.methodOf<C>("clearCurr" + word, {}, J::Void, [gift](C& self, const JavaArgs&) -> JavaValue {
            self.clear(gift);
            return JavaNull{};
        });
        c.methodOf<C>("load" + word, {S}, J::Void, [gift](C& self, const JavaArgs& a) -> JavaValue {
            self.load(gift, stringArg(a, 0));
            return JavaNull{};
        });
        c.methodOf<C>("show" + word, {}, J::Boolean,
                      [gift](C& self, const JavaArgs&) -> JavaValue { return self.show(gift); });
    }
    runtime.classes().add(std::move(c));
}

}  // namespace

void registerFloorNetControllers(HostRuntime& runtime) {
    auto simulation = runtime.config().adNetworks;
    // Core uses the simulation without a null check, so a default one stands in when the
    // configuration has none. Both controller classes share the object, which is const.
    if (!simulation) simulation = std::make_shared<const vendor::adsim::AdNetworkSimulation>();
    registerFloorNet(runtime, kMyTargetController, simulation);
    registerFloorNet(runtime, kYandexController, simulation);
}

}  // namespace android::host

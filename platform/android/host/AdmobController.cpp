/*
 * Simulates an ad controller behind a Java class: registered methods turn Java calls into loads,
 * shows and hides, and a listener gets the results. The state is a slot per format code and
 * placement, changed under one mutex, while views are drawn or removed and callbacks posted after
 * it is released. Loads and shows take a number from one counter, and timers and taps carry that
 * number back, so a late one finds another number in the slot and does nothing. A load is answered
 * by a timer, a show draws the loaded ad and reports it, and a close tap, a timer or a hide ends
 * it. Listener calls go through one worker.
 */
#include "platform/android/host/AdmobController.h"

#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/host/AdViews.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/android/host/HostWorker.h"
#include "platform/engine/Log.h"
#include "platform/sdks/adnetworks/AdScheduler.h"

namespace android::host {

namespace {

constexpr const char* kNetwork = "admob";        // its name in the ad-network simulation
constexpr const char* kNetworkLabel = "AdMob";   // its name on the drawn views
constexpr const char* kActivity = "android.app.Activity";

struct Format {
    int code;
    const char* name;  // as the views name it
    bool fullScreen;
};

// The code is not the index: code 9 sits at index 8 and code 10 at index 9, so entries are found
// by searching.
constexpr Format kFormats[] = {
    {0, "banner", false},          {1, "collapsible banner", false}, {2, "rectangle banner", false},
    {3, "native full screen", true}, {4, "interstitial", true},      {5, "rewarded", true},
    {6, "collapsible native", false}, {7, "app-open", true},         {9, "multi-native full screen", true},
    {10, "banner-native", false},
};

const Format& format(int code) {
    for (const Format& f : kFormats)
        if (f.code == code) return f;
    // Index 4 is also code 4, the interstitial.
    return kFormats[4];  // every caller names a code of the table
}

// The formats whose shows differ from the rest of their group and are tested for by code.
constexpr int kCollapsible = 1;
constexpr int kRewarded = 5;
constexpr int kNativeCollapsible = 6;
constexpr int kBannerNative = 10;

}  // namespace

// The controller owns this through a shared pointer, while timers and tap handlers hold weak ones,
// so after the controller is gone they find nothing to act on. Code that holds the mutex must not
// call trace(), which takes the same non-recursive mutex.
struct AdmobController::Core : std::enable_shared_from_this<Core> {
    // The behaviour is stored with the ad when its load fills, so show length, close delay and
    // payment come from that answer and are not asked for again.
    struct Ad {
        std::string adId;
        vendor::adsim::UnitBehaviour behaviour;
    };
    // A full-screen show moves its ad from `loaded` to `showing`, which leaves room to load the
    // next ad while this one is up. A plain banner keeps its ad in `loaded`, so it can be hidden
    // and shown again without a new load. While a show is claimed but not drawn yet, showToken is
    // set and viewId is still 0.
    struct Slot {
        uint64_t loadToken = 0;     // the load under way (0: none)
        std::optional<Ad> loaded;   // a loaded ad not yet shown (banner-like but 6: the ad of the view)
        uint64_t showToken = 0;     // the show on screen (0: none)
        std::optional<Ad> showing;  // full screen and the collapsible native: the ad on screen
        uint64_t viewId = 0;
        AdShowLayout layout;                     // banner-like: the layout of the view on screen
        std::optional<AdShowLayout> waiting;     // banner-like: a show waiting for its load to fill
        bool expanded = false;                   // the collapsible banner on screen is expanded
    };
    using Key = std::pair<int, std::string>;  // (typeAds, placement)

    Core(JavaInstancePtr listenerObject, std::shared_ptr<const vendor::adsim::AdNetworkSimulation> sim)
        : listener(std::move(listenerObject)),
          simulation(std::move(sim)),
          worker(std::make_shared<HostWorker>("the AdMob controller")) {}

    // Calls the listener on the controller's thread; what the listener throws is logged.
    void emit(std::string method, JavaArgs args) {
        // The task holds its own reference to the listener and its own arguments, so it depends on
        // neither the slot nor the caller when it runs. Only a JavaException is caught here.
        worker->post([target = listener, method = std::move(method), args = std::move(args)] {
            try {
                invokeProxy(target, method, args);
            } catch (const JavaException& e) {
                engine::Log::debug("android host: AdsAdmobMy listener " + method + ": " + e.what());
            }
        });
    }

    // Reads the flag under the mutex and logs after releasing it.
    void trace(const std::string& line) {
        bool on;
        {
            std::lock_guard<std::mutex> lock(mutex);
            on = logOn;
        }
        if (on) engine::Log::debug("AdsAdmobMy: " + line);
    }

    // Reports one impression and its payment. Used for a first show, for a reload into a view on
    // screen and for each refresh, so one ad can be reported more than once.
    void emitSeen(int code, const std::string& placement, const Ad& ad) {
        emit("onImpresstion", {code, placement, ad.adId});
        emit("onPaidEvent", {code, placement, ad.adId, ad.behaviour.paid.precision, ad.behaviour.paid.currency,
                             ad.behaviour.paid.micros});
    }

    // Under the lock: `slot` of a banner-like format goes on screen with `layout` under a new token; the
    // other placements of the format leave the screen (their views into `replaced`) and lose their
    // waiting shows. Answers the token and the ad to draw.
    std::pair<uint64_t, Ad> claimBanner(int code, Slot& slot, const AdShowLayout& layout, std::vector<uint64_t>& replaced) {
        // The counter starts at 1 and is shared by loads and shows, which keeps 0 free to mean
        // none.
        const uint64_t token = nextToken++;
        slot.showToken = token;
        slot.layout = layout;
        slot.waiting.reset();
        slot.expanded = code == kCollapsible;
        // Moving from an optional leaves it holding an emptied ad, so `loaded` is reset as well;
        // otherwise the next show would take it for a loaded ad.
        if (code == kNativeCollapsible) {  // each show uses up its loaded ad
            slot.showing = std::move(slot.loaded);
            slot.loaded.reset();
        }
        // With placement A on screen and B being shown, A loses its token and its view id goes to
        // `replaced`, but for a plain banner A's loaded ad stays for a later show. The views are
        // only collected here, since the caller hides them once the lock is released.
        for (auto& [key, other] : slots) {
            if (key.first != code || &other == &slot) continue;
            other.waiting.reset();
            if (!other.showToken) continue;
            other.showToken = 0;
            other.expanded = false;
            if (code == kNativeCollapsible) other.showing.reset();
            if (other.viewId) replaced.push_back(std::exchange(other.viewId, 0));
        }
        // The caller must have checked that the slot held a loaded ad. It is answered as a copy,
        // for use after the lock is released.
        return {token, code == kNativeCollapsible ? *slot.showing : *slot.loaded};
    }

    // Builds the look from the format, the layout and the ad. A layout delay of 0 means not given:
    // a command with 5 gives 5 seconds, one with 0 the unit's closeButtonSeconds, so a command
    // cannot ask for a button at once if the unit has a delay.
    AdViewLook lookOf(int code, const std::string& placement, const AdShowLayout& layout, const Ad& ad, bool expanded) const {
        const Format& f = format(code);
        AdViewLook look;
        look.network = kNetworkLabel;
        look.format = f.name;
        look.placement = placement;
        look.fullScreen = f.fullScreen;
        // A delay the show command carries stands; otherwise the unit's.
        look.closeButtonAfter = layout.closeButtonAfter > 0.0 ? layout.closeButtonAfter : ad.behaviour.closeButtonSeconds;
        look.pos = layout.pos;
        look.width = layout.width;
        look.height = layout.height;
        look.dxCenter = layout.dxCenter;
        look.dyVertical = layout.dyVertical;
        // The collapsible banner has its close button only while expanded, the collapsible native
        // is drawn expanded for its whole show, and other banner-like formats keep both flags
        // false.
        if (code == kCollapsible) {
            look.expanded = expanded;
            look.closeButton = expanded;
        } else if (code == kNativeCollapsible) {
            look.expanded = true;
            look.closeButton = !layout.hideCloseButton;
        }
        return look;
    }

    // Each handler carries the token of its show, so a tap that arrives after the show has ended
    // or been replaced is dropped by the method it calls. Plain banners get no close handler.
    AdViewHandlers handlersOf(int code, const std::string& placement, uint64_t token, const AdShowLayout& layout) {
        const std::weak_ptr<Core> weak = weak_from_this();
        AdViewHandlers handlers;
        if (format(code).fullScreen) {
            // A close tap passes false for `watched`, so it earns no reward.
            handlers.onCloseTap = [weak, code, placement, token] {
                if (auto core = weak.lock()) core->finishShow(code, placement, token, false);
            };
        } else if (code == kCollapsible) {
            handlers.onCloseTap = [weak, code, placement, token] {
                if (auto core = weak.lock()) core->collapse(code, placement, token);
            };
        } else if (code == kNativeCollapsible) {
            handlers.onCloseTap = [weak, code, placement, token] {
                if (auto core = weak.lock()) core->takeDown(code, placement, token);
            };
        }
        const bool closeWhenClicked = code == kNativeCollapsible && layout.closeWhenClicked;
        handlers.onClick = [weak, code, placement, token, closeWhenClicked] {
            auto core = weak.lock();
            if (!core) return;
            // The click goes first: takeDown() clears the token, and click() would then find no
            // show and report nothing.
            core->click(code, placement, token);
            if (closeWhenClicked) core->takeDown(code, placement, token);
        };
        return handlers;
    }

    // Draws a show claimed under `token` and reports it: Open, Impression and Paid, then the timers of
    // its format (a full-screen ad's end, the collapsible's collapse, the banner-native's refresh).
    void bringUp(int code, const std::string& placement, uint64_t token, const Ad& ad, const AdShowLayout& layout) {
        const Format& f = format(code);
        // Drawn without the lock, so a hide on another thread can end the show before its view id
        // is stored. That hide finds viewId 0 and cannot remove the view, which is why the token
        // is compared again below.
        const uint64_t view =
            AdViews::show(lookOf(code, placement, layout, ad, code == kCollapsible), handlersOf(code, placement, token, layout));
        bool stillShown = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            Slot& slot = slots[{code, placement}];
            stillShown = slot.showToken == token;
            if (stillShown) slot.viewId = view;
        }
        if (!stillShown) AdViews::hide(view);  // hidden or closed on another thread meanwhile

        trace("show " + std::string(f.name) + " " + placement);
        emit("onShowed", {code, placement, ad.adId});
        emitSeen(code, placement, ad);
        const std::weak_ptr<Core> weak = weak_from_this();
        // These timers are not cancelled when a show ends early; the token, or the `expanded` flag
        // for a collapse, tells them there is nothing left to do.
        if (f.fullScreen) {
            vendor::adsim::AdScheduler::after(ad.behaviour.showSeconds, [weak, code, placement, token] {
                if (auto core = weak.lock()) core->finishShow(code, placement, token, true);
            });
        } else if (code == kCollapsible) {
            vendor::adsim::AdScheduler::after(ad.behaviour.showSeconds, [weak, code, placement, token] {
                if (auto core = weak.lock()) core->collapse(code, placement, token);
            });
        } else if (code == kBannerNative && layout.refreshSeconds > 0.0) {
            scheduleRefresh(code, placement, token, layout.refreshSeconds);
        }
    }

    // Answers a load when its latency has passed. The slot is settled under the lock, then the
    // listener hears of it, and a show that waited for this load comes up last, so onLoaded is
    // posted before onShowed.
    void answerLoad(int code, const std::string& placement, const std::string& adId, uint64_t token) {
        const bool bannerLike = !format(code).fullScreen;
        vendor::adsim::UnitBehaviour behaviour;
        bool reloaded = false;  // the new ad went into the view on screen
        std::optional<std::pair<uint64_t, Ad>> comesUp;  // a waiting show comes up
        AdShowLayout layout;
        std::vector<uint64_t> replaced;
        {
            std::lock_guard<std::mutex> lock(mutex);
            Slot& slot = slots[{code, placement}];
            if (slot.loadToken != token) return;  // a newer load, a clear or a destroy dropped it
            slot.loadToken = 0;
            behaviour = simulation->behaviour(kNetwork, adId);
            // The view on screen of a banner (not the collapsible native, whose ad each show uses up)
            // takes the new ad; a failed reload leaves the old one up.
            const bool inView = bannerLike && code != kNativeCollapsible && slot.showToken != 0;
            if (behaviour.fills) {
                // Replaces an ad loaded earlier. For a full-screen format or the collapsible
                // native, the ad on screen is in `showing` and is not touched.
                slot.loaded = Ad{adId, behaviour};
                reloaded = inView;
                if (bannerLike && !slot.showToken && slot.waiting) {
                    // Copied out because claimBanner() empties `waiting`, and bringUp() needs the
                    // layout after the lock is released.
                    layout = *slot.waiting;
                    comesUp = claimBanner(code, slot, layout, replaced);
                }
            } else if (!inView) {
                // A failed load also drops an ad loaded before it, so a show then finds nothing to
                // draw until another load fills. A waiting show is kept for that later load.
                slot.loaded.reset();
            }
        }
        if (!behaviour.fills) {
            trace("no fill for " + std::string(format(code).name) + " " + placement + ": " + behaviour.error);
            emit("onLoadFail", {code, placement, adId, behaviour.error});
            return;
        }
        trace("loaded " + std::string(format(code).name) + " " + placement);
        emit("onLoaded", {code, placement, adId});
        // The view needs no redraw, since a banner-like view draws nothing that depends on the ad;
        // only the impression and the payment are reported again.
        if (reloaded) {
            trace("reloaded " + std::string(format(code).name) + " " + placement + " on screen");
            emitSeen(code, placement, Ad{adId, behaviour});
        }
        if (comesUp) {
            // The other placements' views go first, so two of one format do not stay up together.
            for (uint64_t view : replaced) AdViews::hide(view);
            bringUp(code, placement, comesUp->first, comesUp->second, layout);
        }
    }

    // Ends a full-screen show: by its time running out (`watched`) or by a tap on its close button.
    void finishShow(int code, const std::string& placement, uint64_t token, bool watched) {
        uint64_t view = 0;
        Ad ad;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = slots.find({code, placement});
            // The timer and a close tap can both arrive. The first clears the token, and the
            // second returns here, so the dismissal is reported once.
            if (found == slots.end() || found->second.showToken != token || !found->second.showing) return;
            Slot& slot = found->second;
            view = std::exchange(slot.viewId, 0);
            // Taken out of the slot for the callbacks below; an ad loaded meanwhile stays in
            // `loaded` for the next show.
            ad = std::move(*slot.showing);
            slot.showing.reset();
            slot.showToken = 0;
        }
        AdViews::hide(view);
        // The reward needs both the full time and a unit that counts as watched to the end. If an
        // ad of 15 seconds is closed after 6, only onDismissed is sent, and the timer at 15 finds
        // no show. The reward is posted before the dismissal.
        if (code == kRewarded && watched && ad.behaviour.watchedToEnd) emit("onRewarded", {code, placement, ad.adId});
        emit("onDismissed", {code, placement, ad.adId});
    }

    // The expanded collapsible banner collapses to its banner size (its time ran out or its close button
    // was tapped) and stays on screen.
    void collapse(int code, const std::string& placement, uint64_t token) {
        uint64_t view = 0;
        Ad ad;
        AdShowLayout layout;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = slots.find({code, placement});
            // Testing `expanded` lets the close tap and the timer collapse the banner once between
            // them, since the token stays the same after a collapse.
            if (found == slots.end() || found->second.showToken != token || !found->second.expanded ||
                !found->second.loaded)
                return;
            Slot& slot = found->second;
            slot.expanded = false;
            // Copied and not cleared, unlike in finishShow(), because the view stays up and a
            // later hide needs its id.
            view = slot.viewId;
            ad = *slot.loaded;
            layout = slot.layout;
        }
        // The view keeps its id and the show its token, so taps on the smaller banner still count.
        // With `expanded` false the close box is gone.
        AdViews::update(view, lookOf(code, placement, layout, ad, false), handlersOf(code, placement, token, layout));
        trace("collapsed " + std::string(format(code).name) + " " + placement);
        emit("onDismissed", {code, placement, ad.adId});
    }

    // The collapsible native leaves the screen by its close button or a click that closes it.
    void takeDown(int code, const std::string& placement, uint64_t token) {
        uint64_t view = 0;
        std::string adId;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = slots.find({code, placement});
            // Both the close button and a closing click lead here; the one that comes second finds
            // another token and returns.
            if (found == slots.end() || found->second.showToken != token) return;
            Slot& slot = found->second;
            slot.showToken = 0;
            view = std::exchange(slot.viewId, 0);
            if (slot.showing) adId = slot.showing->adId;
            slot.showing.reset();
        }
        // No ad is left in the slot by this show, so the next one needs a load that has filled.
        AdViews::hide(view);
        trace("closed " + std::string(format(code).name) + " " + placement);
        emit("onDismissed", {code, placement, adId});
    }

    // The banner-native on screen shows a fresh ad every `seconds` of frame time while it stays up.
    void scheduleRefresh(int code, const std::string& placement, uint64_t token, double seconds) {
        // A timer that fires once and sets itself again, so with 30 seconds the reports come at
        // 30, 60, 90 and so on. The chain ends by itself when the show's token no longer matches,
        // which is how a hide or a destroy stops it.
        vendor::adsim::AdScheduler::after(seconds, [weak = weak_from_this(), code, placement, token, seconds] {
            auto core = weak.lock();
            if (!core) return;
            std::optional<Ad> ad;
            {
                std::lock_guard<std::mutex> lock(core->mutex);
                auto found = core->slots.find({code, placement});
                if (found == core->slots.end() || found->second.showToken != token) return;
                // Read at each turn, so after a reload the following refreshes report the new ad.
                // The refresh itself starts no load.
                ad = found->second.loaded;
            }
            // Without an ad the timer is not set again, so refreshing ends for this show.
            if (!ad) return;
            core->trace("refreshed " + std::string(format(code).name) + " " + placement);
            core->emitSeen(code, placement, *ad);
            core->scheduleRefresh(code, placement, token, seconds);
        });
    }

    void click(int code, const std::string& placement, uint64_t token) {
        std::string adId;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = slots.find({code, placement});
            if (found == slots.end() || found->second.showToken != token) return;
            const Slot& slot = found->second;
            // `showing` is asked first because for a full-screen ad `loaded` may already hold the
            // next one. A plain banner has nothing in `showing`, and its ad is in `loaded`.
            adId = slot.showing ? slot.showing->adId : slot.loaded ? slot.loaded->adId : std::string();
        }
        emit("onClick", {code, placement, adId});
    }

    const JavaInstancePtr listener;
    const std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation;
    // Guards slots, nextToken and logOn.
    std::mutex mutex;
    // Entries are added on first use and not erased, and a map keeps references to its entries
    // valid when others are added. A destroy empties a slot in place.
    std::map<Key, Slot> slots;
    uint64_t nextToken = 1;
    bool logOn = false;
    // Last: it ends (after the callbacks already posted) before the rest goes, unless the host's waitIdle
    // holds it for a moment longer.
    const std::shared_ptr<HostWorker> worker;
};

AdmobController::AdmobController(JavaInstancePtr listener,
                                 std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation)
    : JavaInstance(kAdmobControllerClass), core_(std::make_shared<Core>(std::move(listener), std::move(simulation))) {}

// Weak, so that whoever waits for the worker does not keep it alive.
std::weak_ptr<const HostWorker> AdmobController::worker() const { return core_->worker; }

AdmobController::~AdmobController() {
    std::vector<uint64_t> views;
    {
        // A timer or a tap on another thread may still hold the core for a moment. Clearing the
        // show tokens makes it find its show ended, and a bringUp() under way then hides the view
        // it has just drawn.
        std::lock_guard<std::mutex> lock(core_->mutex);
        for (auto& [key, slot] : core_->slots) {
            if (slot.viewId) views.push_back(std::exchange(slot.viewId, 0));
            slot.showToken = 0;
            slot.waiting.reset();
        }
    }
    for (uint64_t view : views) AdViews::hide(view);
}

// Starts a load and returns; the answer comes from a timer after the unit's latency.
void AdmobController::load(int typeAds, const std::string& placement, const std::string& adId) {
    double latency = 0.0;
    uint64_t token = 0;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        token = core_->nextToken++;
        // Overwrites the token of a load still under way, so the newest load wins. If token 7 is
        // followed by 8, the answer for 7 finds 8 in the slot and is dropped without a callback.
        core_->slots[{typeAds, placement}].loadToken = token;
        latency = core_->simulation->behaviour(kNetwork, adId).latencySeconds;
    }
    core_->trace("load " + std::string(format(typeAds).name) + " " + placement + " after " + std::to_string(latency) + " s");
    const bool scheduled = vendor::adsim::AdScheduler::after(
        latency, [weak = std::weak_ptr<Core>(core_), typeAds, placement, adId, token] {
            if (auto core = weak.lock()) core->answerLoad(typeAds, placement, adId, token);
        });
    if (!scheduled) engine::Log::debug("android host: AdsAdmobMy: no engine runs, the load of " + placement + " is never answered");
}

// Answers true when the ad is on screen or is being put there. A full-screen format needs a loaded
// ad, while a banner-like one without an ad is remembered and comes up later.
bool AdmobController::show(int typeAds, const std::string& placement, const AdShowLayout& layout) {
    const Format& f = format(typeAds);
    std::vector<uint64_t> replaced;  // banner-like: the view of another placement of the same format
    uint64_t token = 0;
    Core::Ad ad;
    bool waits = false;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        Core::Slot& slot = core_->slots[{typeAds, placement}];
        if (f.fullScreen) {
            if (!slot.loaded || slot.showToken) return false;  // one show at a time per placement
            token = core_->nextToken++;
            slot.showToken = token;
            // Copied before the move, because bringUp() needs the ad after the lock is released,
            // when the slot may already have changed.
            ad = *slot.loaded;
            slot.showing = std::move(slot.loaded);
            slot.loaded.reset();
        } else {
            // The new layout is ignored here; a caller that wants another position has to hide the
            // banner first.
            if (slot.showToken) return true;  // already on screen
            if (!slot.loaded) {
                // Remembered: it comes up when a load of the placement fills. The format's other
                // placements lose theirs.
                for (auto& [key, other] : core_->slots)
                    if (key.first == typeAds) other.waiting.reset();
                // Set after the loop, which clears this slot's own waiting show too. This leaves
                // one waiting show per format, with the latest layout.
                slot.waiting = layout;
                waits = true;
            } else {
                std::tie(token, ad) = core_->claimBanner(typeAds, slot, layout, replaced);
            }
        }
    }
    if (waits) {
        core_->trace("show " + std::string(f.name) + " " + placement + " waits for its load");
        // False although the banner may still come up; the listener learns of that through
        // onShowed.
        return false;
    }
    for (uint64_t view : replaced) AdViews::hide(view);
    core_->bringUp(typeAds, placement, token, ad, layout);
    return true;
}

// Ends the format's shows in all placements and forgets the waiting ones. No onDismissed is sent.
// A plain banner keeps its loaded ad and a load under way goes on, so it can be shown again.
void AdmobController::hide(int typeAds) {
    std::vector<uint64_t> views;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        for (auto& [key, slot] : core_->slots) {
            if (key.first != typeAds) continue;
            slot.waiting.reset();
            if (!slot.showToken) continue;
            slot.showToken = 0;
            slot.expanded = false;
            if (typeAds == kNativeCollapsible) slot.showing.reset();  // its show used it up
            if (slot.viewId) views.push_back(std::exchange(slot.viewId, 0));
        }
    }
    for (uint64_t view : views) AdViews::hide(view);
    core_->trace("hide " + std::string(format(typeAds).name));
}

void AdmobController::destroy(int typeAds) {
    std::vector<uint64_t> views;
    std::vector<std::pair<std::string, std::string>> released;  // (placement, ad id)
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        for (auto& [key, slot] : core_->slots) {
            if (key.first != typeAds) continue;
            if (slot.viewId) views.push_back(std::exchange(slot.viewId, 0));
            // Read before the slot is emptied below. Only an ad in `loaded` is reported as
            // released, so a slot without one sends no onDesTroyAd.
            if (slot.loaded) released.emplace_back(key.second, slot.loaded->adId);
            // Setting both tokens to 0 also drops the answer of a load under way and silences the
            // timers and taps of a show.
            slot = Core::Slot{};
        }
    }
    for (uint64_t view : views) AdViews::hide(view);
    core_->trace("destroy " + std::string(format(typeAds).name));
    for (auto& [placement, adId] : released) core_->emit("onDesTroyAd", {typeAds, placement, adId});
}

// Forgets the loaded ad and the load under way. An ad on screen is in `showing` for the
// full-screen formats and runs to its end. Does nothing for a placement that has no slot.
void AdmobController::clear(int typeAds, const std::string& placement) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    auto found = core_->slots.find({typeAds, placement});
    if (found == core_->slots.end()) return;
    found->second.loadToken = 0;
    found->second.loaded.reset();
}

// The values are traced when logging is on and change nothing in the simulation.
void AdmobController::configure(const std::string& command, const std::string& values) {
    core_->trace(command + "(" + values + ")");
}

void AdmobController::setLog(bool on) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->logOn = on;
}

namespace {

// Throws when the index is out of range or the argument is not a float; an int is not converted.
float floatArg(const JavaArgs& args, size_t i) { return std::get<float>(args.at(i)); }
// 0 or less becomes 0, which the look reads as the format's usual size.
float size(int32_t points) { return points > 0 ? static_cast<float>(points) : 0.0f; }
std::string flag(bool b) { return b ? "true" : "false"; }

}  // namespace

// Describes the Java class to the runtime: its constructor, then the commands, loads, shows and
// hides, each forwarding to a controller method. Most come from tables that pair a Java name with
// a format code.
void registerAdmobController(HostRuntime& runtime) {
    auto simulation = runtime.config().adNetworks;
    // Without a configured simulation a default one is made, and all controllers created through
    // this class share it.
    if (!simulation) simulation = std::make_shared<const vendor::adsim::AdNetworkSimulation>();
    using C = AdmobController;
    using J = JavaType;
    const Param S = kString, I = kInt, Z = kBoolean, F = kFloat;
    SimulatedClass c(kAdmobControllerClass);
    HostRuntime* host = &runtime;  // the runtime outlives its classes
    c.constructor({object(kActivity), object(kAdmobListenerInterface)}, [host, simulation](const JavaArgs& args) {
        // Called for its check alone; the activity is not kept.
        requireObject(args, 0, "the activity");
        auto made = std::make_shared<AdmobController>(requireObject(args, 1, "the listener"), simulation);
        // Makes the worker known to the host, which can then wait for callbacks already posted.
        host->addWorker(made->worker());
        return made;
    });

    // Commands that answer nothing but configure the controller.
    c.methodOf<C>("Initialize", {}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.configure("Initialize", "");
        return JavaNull{};
    });
    c.methodOf<C>("setLog", {Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.setLog(boolArg(a, 0));
        return JavaNull{};
    });
    c.methodOf<C>("setTestDevices", {S}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.configure("setTestDevices", "...");  // device ids are identifiers: never logged
        return JavaNull{};
    });
    c.methodOf<C>("setCfNtFull", {I, I, I, I, I, Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        std::string values;
        // Five numbers and the flag are joined for the trace, as in "1, 2, 3, 4, 5, true".
        for (size_t i = 0; i < 5; ++i) values += std::to_string(intArg(a, i)) + ", ";
        self.configure("setCfNtFull", values + flag(boolArg(a, 5)));
        return JavaNull{};
    });
    // The lambda keeps the pointer itself, which stays valid because it points to a string
    // literal.
    for (const char* name : {"setCfAreaExcluseFlicAsFull", "setCfAreaExcluseFlicAscl"}) {
        c.methodOf<C>(name, {I, I, S}, J::Void, [name](C& self, const JavaArgs& a) -> JavaValue {
            self.configure(name, std::to_string(intArg(a, 0)) + ", " + std::to_string(intArg(a, 1)) + ", " + stringArg(a, 2));
            return JavaNull{};
        });
    }
    c.methodOf<C>("setTypeBnnt", {Z}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.configure("setTypeBnnt", flag(boolArg(a, 0)));
        return JavaNull{};
    });

    // Loads: (placement, adsId) and, for some formats, one more value the simulation does not use.
    const struct {
        const char* name;
        int code;
        Signature signature;
    } loads[] = {
        {"loadOpenAd", 7, {S, S}},          {"loadBanner", 0, {S, S, Z}},  {"loadBannerCl", 1, {S, S, Z}},
        {"loadBannerRect", 2, {S, S}},      {"loadBnNt", 10, {S, S, Z}},   {"loadNativeCl", 6, {S, S, I}},
        {"loadNativeFull", 3, {S, S}},      {"loadMultiNtFull", 9, {S, S, Z}}, {"loadFull", 4, {S, S}},
        {"loadGift", 5, {S, S}},
    };
    // The code is copied into the lambda, since the table is local and gone by the time Java calls
    // the method.
    for (const auto& l : loads) {
        c.methodOf<C>(l.name, l.signature, J::Void, [code = l.code](C& self, const JavaArgs& a) -> JavaValue {
            self.load(code, stringArg(a, 0), stringArg(a, 1));
            return JavaNull{};
        });
    }

    // Shows: each answers whether the placement's ad started showing.
    using Layout = AdShowLayout (*)(const JavaArgs&);
    const struct {
        const char* name;
        int code;
        Signature signature;
        Layout layout;
    } shows[] = {
        {"showOpenAd", 7, {S}, [](const JavaArgs&) { return AdShowLayout{}; }},
        {"showFull", 4, {S, I}, [](const JavaArgs&) { return AdShowLayout{}; }},
        {"showGift", 5, {S}, [](const JavaArgs&) { return AdShowLayout{}; }},
        {"showNativeFull", 3, {S, Z, I, I},
         [](const JavaArgs& a) {
             AdShowLayout l;
             // The third argument is the close delay in seconds; a negative one becomes 0, which
             // leaves the delay to the unit.
             l.closeButtonAfter = intArg(a, 2) > 0 ? intArg(a, 2) : 0;
             return l;
         }},
        {"showMultiNtFull", 9, {S, Z, I},
         [](const JavaArgs& a) {
             AdShowLayout l;
             l.closeButtonAfter = intArg(a, 2) > 0 ? intArg(a, 2) : 0;
             return l;
         }},
        // (placement, pos, width, maxH, orien, iPad, dxCenter)
        {"showBanner", 0, {S, I, I, I, I, Z, F},
         [](const JavaArgs& a) { return AdShowLayout{intArg(a, 1), size(intArg(a, 2)), size(intArg(a, 3)), floatArg(a, 6), 0.0f, 0.0}; }},
        {"showBannerCl", 1, {S, I, I, I, I, Z, F},
         [](const JavaArgs& a) { return AdShowLayout{intArg(a, 1), size(intArg(a, 2)), size(intArg(a, 3)), floatArg(a, 6), 0.0f, 0.0}; }},
        // (placement, pos, width, maxH, dxCenter, dyVertical)
        {"showBannerRect", 2, {S, I, F, I, F, F},
         [](const JavaArgs& a) {
             // The width is a float here, so it is cut at 0 by hand instead of through size().
             const float width = floatArg(a, 2) > 0.0f ? floatArg(a, 2) : 0.0f;
             return AdShowLayout{intArg(a, 1), width, size(intArg(a, 3)), floatArg(a, 4), floatArg(a, 5), 0.0};
         }},
        // (placement, pos, width, maxH, orien, iPad, dxCenter, dyVertical, trefresh)
        {"showBnNt", 10, {S, I, I, I, I, Z, F, F, I},
         [](const JavaArgs& a) {
             // The values fill the layout in its order: position, width, height, the two offsets
             // and the close delay. The refresh time is set by name below.
             AdShowLayout l{intArg(a, 1), size(intArg(a, 2)), size(intArg(a, 3)), floatArg(a, 6), floatArg(a, 7), 0.0};
             l.refreshSeconds = intArg(a, 8) > 0 ? intArg(a, 8) : 0;
             return l;
         }},
        // (placement, pos, width, dxCenter, isHideBtClose, isLouWhenick)
        {"showNativeCl", 6, {S, I, I, F, Z, Z},
         [](const JavaArgs& a) {
             // A height of 0 takes the usual 50 points, and as this format is drawn expanded the
             // view becomes 250 points high, or the screen's height if that is less.
             AdShowLayout l{intArg(a, 1), size(intArg(a, 2)), 0.0f, floatArg(a, 3), 0.0f, 0.0};
             l.hideCloseButton = boolArg(a, 4);
             l.closeWhenClicked = boolArg(a, 5);
             return l;
         }},
    };
    for (const auto& s : shows) {
        // The layout function is a plain pointer, so copying it is enough to keep it usable after
        // the table is gone.
        c.methodOf<C>(s.name, s.signature, J::Boolean, [code = s.code, layout = s.layout](C& self, const JavaArgs& a) -> JavaValue {
            return self.show(code, stringArg(a, 0), layout(a));
        });
    }

    // Banner-like formats off the screen (hide) or released (destroy).
    const struct {
        const char* name;
        int code;
        bool destroy;
    } offs[] = {
        {"hideBanner", 0, false},     {"destroyBanner", 0, true},     {"hideBannerCl", 1, false},
        {"destroyBannerCl", 1, true}, {"hideBannerRect", 2, false},   {"destroyBannerRect", 2, true},
        {"hideBnNt", 10, false},      {"destroyBnNt", 10, true},      {"hideNativeCl", 6, false},
    };
    for (const auto& o : offs) {
        c.methodOf<C>(o.name, {}, J::Void, [code = o.code, destroy = o.destroy](C& self, const JavaArgs&) -> JavaValue {
            destroy ? self.destroy(code) : self.hide(code);
            return JavaNull{};
        });
    }

    // Codes 4 and 5 are the interstitial and the rewarded format, whose ad on screen is left alone
    // by a clear.
    c.methodOf<C>("clearCurrFull", {S}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.clear(4, stringArg(a, 0));
        return JavaNull{};
    });
    c.methodOf<C>("clearCurrGift", {S}, J::Void, [](C& self, const JavaArgs& a) -> JavaValue {
        self.clear(5, stringArg(a, 0));
        return JavaNull{};
    });

    runtime.classes().add(std::move(c));
}

}  // namespace android::host

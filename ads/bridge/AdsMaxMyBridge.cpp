/*
 * Commands go down from the scene component to a Java proxy, and the controller's reports come
 * back through the static deliver(), which picks one of two event sets and one event in it. The
 * two directions are tied by a ticket: awake() issues it, the proxy is built with it, and
 * deliver() drops a report whose ticket is not the current one. The events live in MaxLine, a
 * subsystem of the engine and not of the component, so handlers can stay subscribed while one
 * bridge goes and another registers.
 */
#include "ads/bridge/AdsMaxMyBridge.h"

#include <atomic>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "ads/bridge/AdsMaxMyAndroid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Subsystems.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using Format = AdsMaxMyBridge::Format;
using Kind = AdsMaxMyBridge::Kind;
using Report = AdsMaxMyBridge::Report;

struct FormatEvents {
    MaxTextEvent Loaded;
    MaxTextEvent LoadFail;
    MaxTextEvent FailedToShow;
    MaxAdEvent Showed;
    MaxAdEvent Click;
    MaxAdEvent Impresstion;
    MaxAdEvent Dismissed;
    MaxTextEvent FinishShow;
    MaxPaidEvent Paid;
};

// What the MAX bridge keeps in the running engine: the registered bridge with the ticket of its
// registration, and the events. Java threads reach it only through Subsystems::shareRunning.
struct MaxLine {
    std::atomic<AdsMaxMyBridge*> registered{nullptr};
    std::atomic<uint64_t> ticket{0};  // 0 while no bridge is registered
    // Counts up and is not reset when a bridge goes. After the bridge with ticket 1 is destroyed
    // the next one gets 2, so a late report carrying 1 matches nothing.
    uint64_t lastTicket = 0;          // main thread
    FormatEvents openAd;
    FormatEvents nativeFull;

    FormatEvents& of(Format format) { return format == Format::OpenAd ? openAd : nativeFull; }

    bool hasHandlers(Format format, Kind kind) {
        FormatEvents& e = of(format);
        switch (kind) {
            case Kind::Loaded: return !e.Loaded.empty();
            case Kind::LoadFail: return !e.LoadFail.empty();
            case Kind::FailedToShow: return !e.FailedToShow.empty();
            case Kind::Showed: return !e.Showed.empty();
            case Kind::Click: return !e.Click.empty();
            case Kind::Impresstion: return !e.Impresstion.empty();
            case Kind::Dismissed: return !e.Dismissed.empty();
            case Kind::Paid: return !e.Paid.empty();
        }
        // Reached only by a value outside Kind; deliver() then treats the report as unheard and
        // drops it.
        return false;
    }

    // Each kind passes on just the fields its event takes: Showed ignores text, for example, while
    // Paid sends text in the netName position.
    void raise(Format format, Kind kind, const Report& r) {
        FormatEvents& e = of(format);
        switch (kind) {
            case Kind::Loaded: return e.Loaded.raise(r.placement, r.adsId, r.text);
            case Kind::LoadFail: return e.LoadFail.raise(r.placement, r.adsId, r.text);
            case Kind::FailedToShow: return e.FailedToShow.raise(r.placement, r.adsId, r.text);
            case Kind::Showed: return e.Showed.raise(r.placement, r.adsId);
            case Kind::Click: return e.Click.raise(r.placement, r.adsId);
            case Kind::Impresstion: return e.Impresstion.raise(r.placement, r.adsId);
            case Kind::Dismissed: return e.Dismissed.raise(r.placement, r.adsId);
            case Kind::Paid:
                return e.Paid.raise(r.placement, r.adsId, r.text, r.format, r.adPlacement, r.netPlacement, r.value);
        }
    }
};

// The proxies bridges have made, kept until the engine ends, apart from the line: a Java thread may hold
// the line for a moment and must never be the one to free a proxy.
struct MaxProxies {
    // awake() adds to this list and nothing here removes from it, so the plain pointer in adsMaxIF
    // stays valid after a registration ends. When the vector grows it moves the unique_ptrs, not
    // the proxies.
    std::vector<std::unique_ptr<mygame::plugin::Android::AdsMaxMyAndroid>> kept;
};

MaxLine& line() { return engine::Engine::get().subsystem<MaxLine>(); }

void logFailure(const char* command, const std::string& what) {
    SdkUtil::logE(std::string(AdsMaxMyBridge::ObjectName) + " " + command + " failed: " + what);
}

// Runs a command on the proxy; what it raises is logged. False when it raised (or there is no proxy).
template <typename F>
bool guarded(AdsMaxMyIF* proxy, const char* command, F&& send, std::string* err = nullptr) {
    // A null proxy leaves err and the log untouched, so false alone does not tell "no proxy" from
    // "raised". The load commands test adsMaxIF again for that reason.
    if (!proxy) return false;
    try {
        send(*proxy);
        return true;
    } catch (const std::exception& e) {
        logFailure(command, e.what());
        if (err) *err = e.what();
    } catch (...) {
        // Something not derived from std::exception has no what(), so a fixed text serves the log
        // and the caller's err.
        logFailure(command, "unknown error");
        if (err) *err = "unknown error";
    }
    return false;
}

}  // namespace

AdsMaxMyBridge* AdsMaxMyBridge::Instance() {
    // The shared handle keeps the line alive for this read; the bridge pointer returned owns
    // nothing.
    auto state = engine::Subsystems::shareRunning<MaxLine>();
    return state ? state->registered.load(std::memory_order_acquire) : nullptr;
}

void AdsMaxMyBridge::awake() {
    MaxLine& state = line();
    AdsMaxMyBridge* none = nullptr;
    // Takes the slot only if it is still null. The loser leaves with ticket_ 0 and adsMaxIF null,
    // so its commands do nothing.
    if (!state.registered.compare_exchange_strong(none, this, std::memory_order_acq_rel)) return;  // a duplicate
    ticket_ = ++state.lastTicket;
    // Published before the proxy is made, so a report sent as soon as the controller exists
    // already finds its ticket in force.
    state.ticket.store(ticket_, std::memory_order_release);
    gameObject().setName(ObjectName);
    // A failure here does not undo the registration: the bridge stays Instance() with its ticket,
    // and guarded() turns its commands away because adsMaxIF is still null.
    try {
        auto& proxies = engine::Engine::get().subsystem<MaxProxies>().kept;
        proxies.push_back(std::make_unique<mygame::plugin::Android::AdsMaxMyAndroid>(ticket_));
        adsMaxIF = proxies.back().get();
    } catch (const std::exception& e) {
        SdkUtil::logd(std::string(ObjectName) + ": the MAX controller could not be created (" + e.what() +
                      "); its commands do nothing");
    }
}

void AdsMaxMyBridge::onDestroy() {
    MaxLine* state = engine::Engine::get().subsystems().find<MaxLine>();
    // The comparison with this keeps a destroyed duplicate from ending the registration of the
    // bridge that holds the slot.
    if (!state || state->registered.load(std::memory_order_acquire) != this) return;
    // The ticket is cleared before the slot. In the other order a new bridge could claim the slot
    // and store its ticket, and this zero would then wipe it out. Reports already queued for this
    // bridge also fail their check from here on.
    state->ticket.store(0, std::memory_order_release);
    state->registered.store(nullptr, std::memory_order_release);
}

// ---- commands ----

void AdsMaxMyBridge::Initialize() {
    guarded(adsMaxIF, "Initialize", [](AdsMaxMyIF& p) { p.Initialize(); });
}

void AdsMaxMyBridge::setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) {
    guarded(adsMaxIF, "setCfNtFull", [&](AdsMaxMyIF& p) { p.setCfNtFull(v1, v2, v3, v4, v5, v6); });
}

void AdsMaxMyBridge::setTestDevices(const std::string& testDevices) {
    guarded(adsMaxIF, "setTestDevices", [&](AdsMaxMyIF& p) {
        // setTestDevices is not part of AdsMaxMyIF, hence the downcast. It holds because awake()
        // stores an AdsMaxMyAndroid; any other implementation put in the public adsMaxIF would
        // make it invalid.
        static_cast<mygame::plugin::Android::AdsMaxMyAndroid&>(p).setTestDevices(testDevices);
    });
}

void AdsMaxMyBridge::loadOpenAd(const std::string& placement, const std::string& adsId) {
    std::string err;
    // With a proxy present, false means the call raised, and the error goes out as a LoadFail
    // event. The adsMaxIF test keeps a bridge without a proxy silent.
    if (!guarded(adsMaxIF, "loadOpenAd", [&](AdsMaxMyIF& p) { p.loadOpenAd(placement, adsId); }, &err) && adsMaxIF)
        loadFailed(Format::OpenAd, placement, adsId, err);
}

bool AdsMaxMyBridge::showOpenAd(const std::string& placement) {
    // Starts false because a call that raises never reaches the assignment inside the lambda.
    bool shown = false;
    // The interface takes a timeDelay that this command does not offer, so it is fixed at 0.
    guarded(adsMaxIF, "showOpenAd", [&](AdsMaxMyIF& p) { shown = p.showOpenAd(placement, 0); });
    return shown;
}

void AdsMaxMyBridge::loadNativeFull(const std::string& placement, const std::string& adsId, int orient) {
    std::string err;
    // Reports a failed call in the same way as loadOpenAd().
    if (!guarded(adsMaxIF, "loadNativeFull", [&](AdsMaxMyIF& p) { p.loadNativeFull(placement, adsId, orient); }, &err) &&
        adsMaxIF)
        loadFailed(Format::NativeFull, placement, adsId, err);
}

bool AdsMaxMyBridge::showNativeFull(const std::string& placement, int timeClose, int timeDelay,
                                    bool isAutoCloseWhenClick) {
    bool shown = false;
    guarded(adsMaxIF, "showNativeFull",
            [&](AdsMaxMyIF& p) { shown = p.showNativeFull(placement, timeClose, timeDelay, isAutoCloseWhenClick); });
    return shown;
}

void AdsMaxMyBridge::loadFailed(Format format, const std::string& placement, const std::string& adsId,
                                const std::string& err) {
    Report report;
    report.placement = placement;
    report.adsId = adsId;
    report.text = err;
    // Sent under the bridge's own ticket, so a local failure passes the same checks and the same
    // queue as a report from Java, and is not raised inside the load command.
    deliver(ticket_, format, Kind::LoadFail, std::move(report));
}

// ---- delivery ----

void AdsMaxMyBridge::deliver(uint64_t ticket, Format format, Kind kind, Report report) {
    // 0 is both a duplicate's ticket and the stored value while no bridge is registered. Without
    // this test the two would match below.
    if (ticket == 0) return;
    std::shared_ptr<MaxLine> state = engine::Subsystems::shareRunning<MaxLine>();
    if (!state || state->ticket.load(std::memory_order_acquire) != ticket) return;  // not the bridge's proxy now
    if (!state->hasHandlers(format, kind)) return;  // nobody listens: nothing is queued
    if (kind == Kind::Click) {
        // The local shared pointer holds the line, and the event with it, until the handlers
        // return.
        state->raise(format, kind, report);  // at once, on the calling thread
        return;
    }
    // Weak, so that a callback still waiting in the queue does not keep the line alive; once the
    // line is gone lock() gives null and the report is dropped.
    std::weak_ptr<MaxLine> weak = state;
    try {
        AdsProcessCB::Instance().Enqueue([weak, ticket, format, kind, report = std::move(report)] {
            // Read again on the main thread: handlers removed since, or a registration ended since, get nothing.
            std::shared_ptr<MaxLine> current = weak.lock();
            // If a report is queued under ticket 1 and another bridge registers with ticket 2
            // before it runs, 2 differs from 1 and nothing is raised.
            if (current && current->ticket.load(std::memory_order_acquire) == ticket) current->raise(format, kind, report);
        });
    } catch (const std::exception& e) {
        SdkUtil::logE(std::string(ObjectName) + ": a callback is lost: " + e.what());
    }
}

// ---- events ----

MaxTextEvent& AdsMaxMyBridge::onOpenAdLoaded() { return line().openAd.Loaded; }
// The accessors return references into the engine's line, so none may be kept past the end of that
// engine.
MaxTextEvent& AdsMaxMyBridge::onOpenAdLoadFail() { return line().openAd.LoadFail; }
MaxTextEvent& AdsMaxMyBridge::onOpenAdFailedToShow() { return line().openAd.FailedToShow; }
MaxAdEvent& AdsMaxMyBridge::onOpenAdShowed() { return line().openAd.Showed; }
MaxAdEvent& AdsMaxMyBridge::onOpenAdClick() { return line().openAd.Click; }
MaxAdEvent& AdsMaxMyBridge::onOpenAdImpresstion() { return line().openAd.Impresstion; }
MaxAdEvent& AdsMaxMyBridge::onOpenAdDismissed() { return line().openAd.Dismissed; }
MaxPaidEvent& AdsMaxMyBridge::onOpenAdPaid() { return line().openAd.Paid; }
MaxTextEvent& AdsMaxMyBridge::onNativeFullLoaded() { return line().nativeFull.Loaded; }
MaxTextEvent& AdsMaxMyBridge::onNativeFullLoadFail() { return line().nativeFull.LoadFail; }
MaxTextEvent& AdsMaxMyBridge::onNativeFullFailedToShow() { return line().nativeFull.FailedToShow; }
MaxAdEvent& AdsMaxMyBridge::onNativeFullShowed() { return line().nativeFull.Showed; }
MaxAdEvent& AdsMaxMyBridge::onNativeFullClick() { return line().nativeFull.Click; }
MaxAdEvent& AdsMaxMyBridge::onNativeFullImpresstion() { return line().nativeFull.Impresstion; }
MaxAdEvent& AdsMaxMyBridge::onNativeFullDismissed() { return line().nativeFull.Dismissed; }
MaxTextEvent& AdsMaxMyBridge::onNativeFullFinishShow() { return line().nativeFull.FinishShow; }
MaxPaidEvent& AdsMaxMyBridge::onNativeFullPaid() { return line().nativeFull.Paid; }

}  // namespace mygame::sdk

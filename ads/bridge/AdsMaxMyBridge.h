#pragma once
// The event bridge of the host's Java MAX controller: a scene component placed once in the first scene.
//
// The first bridge created while none is registered becomes Instance(), renames its object
// "AdsMaxMyBridge" and creates its controller proxy (AdsMaxMyAndroid), which is kept until the engine
// ends. A duplicate keeps its name, creates no proxy and is never used. A proxy that cannot be made (the
// controller class is missing, no activity, no Java runtime) is logged and leaves the bridge without one.
//
// Commands (main thread, on Instance()) forward to the proxy; without one they do nothing and a show
// answers false. What the controller raises is caught and logged with the command's name ("AdsMaxMyBridge
// <command> failed: <error>"): a show answers false, a load raises its load-failure event with the error.
//
// Events: 17 static events, owned by the running engine (one set per engine), reached through the static
// accessors below on the main thread. Reports come only from the proxy of the bridge registered now (a
// ticket names each registration), so a proxy whose bridge is gone reaches nothing. The two Click events
// run at once on the controller's thread when they have handlers; every other event runs on the main
// thread through AdsProcessCB, queued only while it has handlers and raised only while the registration
// that queued it still holds. A report that finds no queue is logged and dropped.
// onNativeFullFinishShow is never raised.
#include <cstdint>
#include <string>

#include "ads/bridge/AdsMaxMyIF.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace mygame::sdk {

// Handlers of (placement, adsId).
using MaxAdEvent = engine::Event<const std::string&, const std::string&>;
// Handlers of (placement, adsId, text): the network name of a load, or the error of a failure.
using MaxTextEvent = engine::Event<const std::string&, const std::string&, const std::string&>;
// Handlers of (placement, adsId, netName, format, adPlacement, netPlacement, value).
using MaxPaidEvent = engine::Event<const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, double>;

class AdsMaxMyBridge : public engine::Component {
public:
    static constexpr const char* ObjectName = "AdsMaxMyBridge";

    // The controller's format codes on this wire.
    static constexpr int kTypeOpenAd = 7;
    static constexpr int kTypeNativeFull = 3;

    enum class Format { OpenAd, NativeFull };
    enum class Kind { Loaded, LoadFail, FailedToShow, Showed, Click, Impresstion, Dismissed, Paid };
    // What one report carries; each kind reads the fields of its event.
    struct Report {
        std::string placement;
        std::string adsId;
        std::string text;  // Loaded and Paid: the network name; LoadFail, FailedToShow: the error
        std::string format, adPlacement, netPlacement;  // Paid
        double value = 0.0;                             // Paid
    };

    // The registered bridge, or null. Any thread.
    static AdsMaxMyBridge* Instance();

    // The command target: the proxy this bridge created; null on a duplicate or when it could not be made.
    AdsMaxMyIF* adsMaxIF = nullptr;

    void awake() override;
    void onDestroy() override;

    // ---- commands (main thread) ----
    void Initialize();
    void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6);
    void setTestDevices(const std::string& testDevices);
    void loadOpenAd(const std::string& placement, const std::string& adsId);
    bool showOpenAd(const std::string& placement);
    void loadNativeFull(const std::string& placement, const std::string& adsId, int orient);
    bool showNativeFull(const std::string& placement, int timeClose, int timeDelay, bool isAutoCloseWhenClick);

    // Hands a report of the registration `ticket` to its event (see the file comment). Any thread; a
    // ticket that is not the registered one now (0 included) reaches nothing.
    static void deliver(uint64_t ticket, Format format, Kind kind, Report report);
    // The ticket of this bridge's registration; 0 on a duplicate.
    uint64_t ticket() const { return ticket_; }

    // ---- events (main thread accessors; subscribe and keep the Subscription) ----
    static MaxTextEvent& onOpenAdLoaded();
    static MaxTextEvent& onOpenAdLoadFail();
    static MaxTextEvent& onOpenAdFailedToShow();
    static MaxAdEvent& onOpenAdShowed();
    static MaxAdEvent& onOpenAdClick();
    static MaxAdEvent& onOpenAdImpresstion();
    static MaxAdEvent& onOpenAdDismissed();
    static MaxPaidEvent& onOpenAdPaid();
    static MaxTextEvent& onNativeFullLoaded();
    static MaxTextEvent& onNativeFullLoadFail();
    static MaxTextEvent& onNativeFullFailedToShow();
    static MaxAdEvent& onNativeFullShowed();
    static MaxAdEvent& onNativeFullClick();
    static MaxAdEvent& onNativeFullImpresstion();
    static MaxAdEvent& onNativeFullDismissed();
    static MaxTextEvent& onNativeFullFinishShow();
    static MaxPaidEvent& onNativeFullPaid();

private:
    void loadFailed(Format format, const std::string& placement, const std::string& adsId, const std::string& err);

    uint64_t ticket_ = 0;
};

}  // namespace mygame::sdk

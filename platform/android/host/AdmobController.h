#pragma once
// The host app's AdMob controller ("mygame.plugin.myads.adsmob.AdsAdmobMy"), simulated: constructed with
// the activity and a listener of "mygame.plugin.myads.adsmob.IFAdsAdmobMy", it loads and shows ads of
// ten formats, each named by its code (0 banner, 1 collapsible banner, 2 rectangle banner, 3 native full
// screen, 4 interstitial, 5 rewarded, 6 collapsible native, 7 app-open, 9 multi-native full screen,
// 10 banner-native), and answers from the ad-network simulation's "admob" network.
//
// Each object is independent (the game keeps two: the main and the low-floor line) and calls its
// listener on a thread of its own, never on the main thread. Per (format, placement):
// - a load is answered after the unit's latency of frame time with onLoaded, or onLoadFail with the
//   unit's error text; a newer load, a clear or a destroy of the placement drops the older answer;
// - a full-screen show answers true only when the placement has a loaded ad; the ad is then drawn
//   (AdViews) and reported with onShowed, onImpresstion and onPaidEvent. It closes after the unit's show
//   time (a rewarded ad first reports onRewarded when it is watched to its end) or earlier on a tap of its
//   close button (no reward then), with onDismissed. The loaded ad is used up by its show.
// - Banner-like formats (0, 1, 2, 10 and the collapsible native 6) are on screen one placement per
//   format until hidden or destroyed (a destroy releases the ads and reports onDesTroyAd). A show of a
//   loaded ad puts it up at once (onShowed, onImpresstion, onPaidEvent) and answers true; a show of an
//   ad not loaded yet answers false and is remembered with its layout: when a load of the placement
//   fills, the ad comes up there as if shown then (after its onLoaded). A hide of the format, a destroy
//   or a show of another placement of the format forgets it; a load that fails puts nothing up.
//   A load that fills while the placement's banner is on screen (a reload) keeps the view and reports
//   onImpresstion and onPaidEvent of the new ad; a reload that fails leaves the old ad up.
// - The collapsible banner (1) comes up expanded (its onShowed), collapses after the unit's show time
//   or on a tap of its close button, reporting onDismissed, and stays up at banner size.
// - The collapsible native (6) is drawn large at its position, with a close button unless the show asks
//   for none; its close button, or a click when the show asks to close on clicks, takes it down with
//   onDismissed. Each show uses up its loaded ad: a load that fills while it is up waits for the next show.
// - The banner-native (10) shown with a refresh time (> 0 s) reports onImpresstion and onPaidEvent again
//   every that many seconds of frame time while it stays up.
// A tap on any ad raises onClick.
// Without a running engine no time passes: a load is never answered and nothing is drawn.
#include <memory>
#include <string>

#include "platform/android/JavaValue.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

namespace android::host {

class HostRuntime;
class HostWorker;

inline constexpr const char* kAdmobControllerClass = "mygame.plugin.myads.adsmob.AdsAdmobMy";
inline constexpr const char* kAdmobListenerInterface = "mygame.plugin.myads.adsmob.IFAdsAdmobMy";

// How a show command places its view (banner-like formats) or when its close button appears (full screen).
struct AdShowLayout {
    int pos = 1;
    float width = 0.0f, height = 0.0f, dxCenter = 0.0f, dyVertical = 0.0f;
    double closeButtonAfter = 0.0;
    bool hideCloseButton = false;   // collapsible native: drawn without its close button
    bool closeWhenClicked = false;  // collapsible native: a click also takes it down
    double refreshSeconds = 0.0;    // banner-native: a fresh ad every this many seconds (0: none)
};

class AdmobController final : public JavaInstance {
public:
    AdmobController(JavaInstancePtr listener, std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation);
    // Takes its views off the screen; callbacks already posted still reach the listener.
    ~AdmobController() override;

    void load(int typeAds, const std::string& placement, const std::string& adId);
    bool show(int typeAds, const std::string& placement, const AdShowLayout& layout);
    // Banner-like formats: off the screen, still loaded (the collapsible native's shown ad is used up),
    // and a remembered show forgotten.
    void hide(int typeAds);
    // Banner-like formats: off the screen and released.
    void destroy(int typeAds);
    // Drops the loaded ad (and a load under way) of the placement.
    void clear(int typeAds, const std::string& placement);
    // A configuration command: kept in the log when the controller's own log is on.
    void configure(const std::string& command, const std::string& values);
    void setLog(bool on);
    // The thread the listener is called on.
    std::weak_ptr<const HostWorker> worker() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// Registers the class (called by HostRuntime::create).
void registerAdmobController(HostRuntime& runtime);

}  // namespace android::host

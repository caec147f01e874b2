#pragma once
// The host app's myTarget and Yandex controllers, simulated: one class serves both, each under its own
// Java names ("mygame.plugin.myads.mytarget.AdsMyTarget" with a listener of
// "mygame.plugin.myads.mytarget.IFAdsMyTarget", and "mygame.plugin.myads.myyandex.AdsMyYandex" with one
// of "mygame.plugin.myads.myyandex.IFAdsMyYandex"). It answers from the ad-network simulation's
// "mytarget" or "yandex" network by the ad-unit id each load sends.
//
// A controller holds one banner, one interstitial ("Full") and one rewarded ad ("Gift") at a time; its
// callbacks carry no unit id, so each command is answered by exactly one outcome, on the controller's own
// thread, never on the main thread:
// - showBanner(unit, layout) loads that unit and, after its latency, answers onBannerLoaded or
//   onBannerLoadFail(err). A filled banner goes up at the layout (onBannerImpression and
//   onBannerPaidEvent follow its onBannerLoaded) unless hideBanner came in between; a failed load leaves
//   the banner it had. A showBanner of the unit already loaded answers onBannerLoaded at once and puts
//   it up again. A newer showBanner drops the answer of a load under way. setBannerPos moves the banner
//   on screen or the one coming; hideBanner takes it down (it stays loaded); a tap on it raises
//   onBannerClick.
// - loadFull(unit) answers onFullLoaded or onFullLoadFail(err); a newer load or clearCurrFull drops the
//   older answer and the ad it had. showFull() answers true only with a loaded ad and no interstitial on
//   screen: the card goes up with onFullShowed, onFullImpresstion and onFullPaidEvent, and closes after
//   the unit's show time or on its close button with onFullDismissed; the ad is used up. Otherwise it
//   answers false and reports onFullFailedToShow. The Gift commands likewise, with onGiftReward before
//   onGiftDismissed when the ad was watched to its end (closed by its time, not by its button).
// Without a running engine no time passes: a load is never answered and nothing is drawn.
#include <memory>
#include <string>

#include "platform/android/JavaValue.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

namespace android::host {

class HostRuntime;
class HostWorker;

// The names one network's controller goes by.
struct FloorNetNames {
    const char* controllerClass;    // the Java class
    const char* listenerInterface;  // the Java interface of its listener
    const char* network;            // its network in the ad-network simulation
    const char* label;              // its name on the drawn views
};

inline constexpr FloorNetNames kMyTargetController{"mygame.plugin.myads.mytarget.AdsMyTarget",
                                                   "mygame.plugin.myads.mytarget.IFAdsMyTarget", "mytarget", "myTarget"};
inline constexpr FloorNetNames kYandexController{"mygame.plugin.myads.myyandex.AdsMyYandex",
                                                 "mygame.plugin.myads.myyandex.IFAdsMyYandex", "yandex", "Yandex"};

// Where a banner is drawn: the position code (TOP 0, BOTTOM 1, CENTER 2, TOPDOWN 3), its width in points
// (0 or less: the usual width) and the horizontal offset of its centre.
struct FloorNetBannerLayout {
    int pos = 1;
    int width = 0;
    float dxCenter = 0.0f;
};

class FloorNetController final : public JavaInstance {
public:
    FloorNetController(const FloorNetNames& names, JavaInstancePtr listener,
                       std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation);
    // Takes its views off the screen; callbacks already posted still reach the listener.
    ~FloorNetController() override;

    void showBanner(const std::string& unitId, const FloorNetBannerLayout& layout);
    void setBannerPos(const FloorNetBannerLayout& layout);
    void hideBanner();

    // Full-screen formats: false the interstitial, true the rewarded ad.
    void load(bool gift, const std::string& unitId);
    void clear(bool gift);
    bool show(bool gift);

    // The log switch: commands are written to the debug log while it is on.
    void setLog(bool on);
    void trace(const std::string& line);
    // The thread the listener is called on.
    std::weak_ptr<const HostWorker> worker() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// Registers both networks' classes (called by HostRuntime::create).
void registerFloorNetControllers(HostRuntime& runtime);

}  // namespace android::host

#pragma once
// The host app's MAX controller ("mygame.plugin.myads.adsmax.AdsMaxMy"), simulated: constructed with the
// activity and a listener of "mygame.plugin.myads.adsmax.IFAdsMaxMy", it loads and shows two full-screen
// formats, each named on the wire by its code (7 app-open ad, 3 native full screen), and answers from the
// ad-network simulation's "max" network.
//
// It calls its listener on a thread of its own, never on the main thread. Per (format, placement):
// - a load is answered after the unit's latency with onLoaded(code, placement, unit, netName) or
//   onLoadFail(code, placement, unit, err); a newer load of the placement drops the older answer and the
//   ad it had;
// - a show answers true only when the placement has a loaded ad and none of its own on screen: the card
//   goes up with onShowed, onImpresstion and onPaidEvent (netName, format, ad placement, network
//   placement and the value in currency units as a double), and closes after the unit's show time or on
//   its close button with onDismissed; a tap on the card raises onClick. The ad is used up. Otherwise the
//   show answers false and reports onShowFail(code, placement, unit, err).
// Without a running engine no time passes: a load is never answered and nothing is drawn.
#include <memory>
#include <string>

#include "platform/android/JavaValue.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

namespace android::host {

class HostRuntime;
class HostWorker;

inline constexpr const char* kMaxControllerClass = "mygame.plugin.myads.adsmax.AdsMaxMy";
inline constexpr const char* kMaxListenerInterface = "mygame.plugin.myads.adsmax.IFAdsMaxMy";

class MaxController final : public JavaInstance {
public:
    MaxController(JavaInstancePtr listener, std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation);
    // Takes its views off the screen; callbacks already posted still reach the listener.
    ~MaxController() override;

    void load(int typeAds, const std::string& placement, const std::string& adId);
    // `closeButtonAfter`: seconds before the card's close button appears (0 or less: the unit's own delay).
    bool show(int typeAds, const std::string& placement, double closeButtonAfter);

    void setLog(bool on);
    // A command written to the debug log while the log is on.
    void trace(const std::string& line);
    // The thread the listener is called on.
    std::weak_ptr<const HostWorker> worker() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// Registers the class (called by HostRuntime::create).
void registerMaxController(HostRuntime& runtime);

}  // namespace android::host

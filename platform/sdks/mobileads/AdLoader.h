#pragma once
// Stand-in for the mobile ads SDK's native-ad loader: built for one ad-unit id, it loads native ads and
// raises six events: loaded (with the ad), failed to load (with an error message), and, for the ads it
// loaded, impression, opening, clicked and closed. The installed MobileAds service answers its loads and
// raises every event on the service's own thread, never on the main thread: handlers hand their work to
// the main thread themselves. Without an installed service a load fails at once, on the calling thread,
// with an error saying so; no ad is ever made up.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/sdks/mobileads/NativeAd.h"

namespace vendor::mobileads {

struct AdRequest {};  // the default request: no keywords, no extras

struct LoadAdError {
    int32_t code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

struct NativeAdEventArgs {
    std::shared_ptr<NativeAd> nativeAd;
};
struct AdFailedToLoadEventArgs {
    LoadAdError loadAdError;
};
struct EventArgs {};

class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    using LoadedEvent = engine::Event<const NativeAdEventArgs&>;
    using FailedEvent = engine::Event<const AdFailedToLoadEventArgs&>;
    using AdEvent = engine::Event<const EventArgs&>;

    // A loader of native ads for `adUnitId`.
    static std::shared_ptr<AdLoader> ForNativeAd(std::string adUnitId);
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    // Unique in the process, for keeping loaders in maps.
    uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }

    [[nodiscard]] LoadedEvent::Subscription subscribeNativeAdLoaded(LoadedEvent::Handler h) { return loaded_.subscribe(std::move(h)); }
    [[nodiscard]] FailedEvent::Subscription subscribeAdFailedToLoad(FailedEvent::Handler h) { return failed_.subscribe(std::move(h)); }
    [[nodiscard]] AdEvent::Subscription subscribeNativeAdImpression(AdEvent::Handler h) { return impression_.subscribe(std::move(h)); }
    [[nodiscard]] AdEvent::Subscription subscribeNativeAdOpening(AdEvent::Handler h) { return opening_.subscribe(std::move(h)); }
    [[nodiscard]] AdEvent::Subscription subscribeNativeAdClicked(AdEvent::Handler h) { return clicked_.subscribe(std::move(h)); }
    [[nodiscard]] AdEvent::Subscription subscribeNativeAdClosed(AdEvent::Handler h) { return closed_.subscribe(std::move(h)); }

    // Starts a load; its answer comes as the loaded or the failed event. Any thread.
    void LoadAd(const AdRequest& request);

    // ---- What the service raises (on its thread) ----
    void raiseLoaded(std::shared_ptr<NativeAd> ad) const;
    void raiseFailed(LoadAdError error) const;
    void raiseImpression() const { impression_.raise(EventArgs{}); }
    void raiseOpening() const { opening_.raise(EventArgs{}); }
    void raiseClicked() const { clicked_.raise(EventArgs{}); }
    void raiseClosed() const { closed_.raise(EventArgs{}); }

private:
    explicit AdLoader(std::string adUnitId);

    const uint64_t id_;
    const std::string adUnitId_;
    LoadedEvent loaded_;
    FailedEvent failed_;
    AdEvent impression_, opening_, clicked_, closed_;
};

}  // namespace vendor::mobileads

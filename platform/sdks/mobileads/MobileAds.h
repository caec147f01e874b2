#pragma once
// Stand-in for the mobile ads SDK's service: one per process (install / current), with one thread of
// its own on which it raises every loader and ad event.
//
// A load answers from the ad-network simulation's "admob" network for the loader's unit: after the
// unit's latency in frame time (AdScheduler) it fills with a generated native ad (texts numbered per
// ad, a 16 x 16 icon and a 64 x 32 image whose colours differ from ad to ad) or fails with the unit's
// error text. Without a running engine a load fails with a message saying so. recordImpression and
// recordClick are what the host's screen reports of an ad it shows: the impression raises the loader's
// impression event and the ad's paid event (the unit's "paid" value); a click raises clicked, opening
// and closed, in that order. A test may replace how loads are answered by overriding startLoad.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "platform/sdks/common/Installed.h"
#include "platform/sdks/common/ServiceThread.h"
#include "platform/sdks/mobileads/AdLoader.h"
#include "platform/sdks/mobileads/NativeAd.h"

namespace vendor::mobileads {

class MobileAds : public std::enable_shared_from_this<MobileAds> {
public:
    // Null: the built-in simulation.
    explicit MobileAds(std::shared_ptr<const adsim::AdNetworkSimulation> simulation = nullptr);
    // Runs what was already posted, then stops the service thread.
    virtual ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    using Installation = Installed<MobileAds>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<MobileAds> service) {
        return Installed<MobileAds>::install(std::move(service));
    }
    static std::shared_ptr<MobileAds> current() { return Installed<MobileAds>::current(); }

    // A loader's LoadAd. Any thread.
    virtual void startLoad(std::shared_ptr<AdLoader> loader);

    // The host's screen showed `ad` (impression, then paid) or the user clicked it. Any thread.
    void recordImpression(const std::shared_ptr<NativeAd>& ad);
    void recordClick(const std::shared_ptr<NativeAd>& ad);

    // Runs `work` on the service thread, after what was posted before it.
    void post(std::function<void()> work);
    // Waits until everything posted so far has run; false on time-out.
    bool waitIdle(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    std::thread::id serviceThreadId() const { return thread_.id(); }

    // The generated ad of the n-th fill of the loader's unit.
    static std::shared_ptr<NativeAd> makeAd(const std::shared_ptr<AdLoader>& loader, uint64_t n);

private:
    const std::shared_ptr<const adsim::AdNetworkSimulation> simulation_;
    mutable std::mutex mutex_;  // guards fills_
    uint64_t fills_ = 0;
    ServiceThread thread_{"mobile ads"};  // last: it stops before the rest goes
};

}  // namespace vendor::mobileads

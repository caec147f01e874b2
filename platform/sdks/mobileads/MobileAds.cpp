/*
 * Answers native-ad loads from the simulated network and raises the events that follow on the
 * service thread. startLoad looks up the unit's behaviour, lets its latency pass on the scheduler,
 * then posts the loaded or failed event. recordImpression and recordClick post the later events,
 * which are dropped if the ad has been destroyed in the meantime.
 */
#include "platform/sdks/mobileads/MobileAds.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/sdks/adnetworks/AdScheduler.h"

namespace vendor::mobileads {

namespace {

// A picture of one flat colour with a lighter diagonal, so that two ads never look alike.
Image picture(int32_t width, int32_t height, uint32_t seed) {
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    // Each channel keeps only the low 8 bits: seed 4 gives red 268 - 256 = 12.
    const uint8_t r = static_cast<uint8_t>(seed * 67u), g = static_cast<uint8_t>(seed * 131u + 40u),
                  b = static_cast<uint8_t>(seed * 29u + 90u);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Integer division makes the diagonal: at 64 x 32, x = 10 and x = 11 both give 5, so
            // each row gets two white pixels.
            const bool line = (x * height / width) == y;
            px[0] = line ? 255 : r;
            px[1] = line ? 255 : g;
            px[2] = line ? 255 : b;
            px[3] = 255;
        }
    }
    return image;
}

}  // namespace

MobileAds::MobileAds(std::shared_ptr<const adsim::AdNetworkSimulation> simulation)
    : simulation_(simulation ? std::move(simulation) : std::make_shared<const adsim::AdNetworkSimulation>()) {}

MobileAds::~MobileAds() { thread_.stop(); }

// The number n varies the content: 3 is odd, so the price is $0.99, and the rating is 3.0 + 3 *
// 0.5 = 4.5. Ratings stay between 3.0 and 5.0.
std::shared_ptr<NativeAd> MobileAds::makeAd(const std::shared_ptr<AdLoader>& loader, uint64_t n) {
    const std::string number = std::to_string(n);
    NativeAd::Content content;
    content.headline = "Sample app " + number;
    content.body = "The sample app number " + number + ", free to play.";
    content.callToAction = "INSTALL";
    content.advertiser = "Sample Studio";
    content.price = n % 2 == 0 ? "FREE" : "$0.99";
    content.store = "Store";
    content.starRating = 3.0 + static_cast<double>(n % 5) * 0.5;
    content.icon = picture(16, 16, static_cast<uint32_t>(n));
    content.images.push_back(picture(64, 32, static_cast<uint32_t>(n) + 7u));
    return std::make_shared<NativeAd>(std::move(content), loader);
}

void MobileAds::startLoad(std::shared_ptr<AdLoader> loader) {
    if (!loader) return;
    const adsim::UnitBehaviour behaviour = simulation_->behaviour("admob", loader->adUnitId());
    // Held weakly so that a waiting load does not keep the service alive; the loader is captured
    // strongly and lives while its load waits.
    std::weak_ptr<MobileAds> weak = weak_from_this();
    const bool scheduled = adsim::AdScheduler::after(behaviour.latencySeconds, [weak, loader, behaviour] {
        auto self = weak.lock();
        if (!self) return;  // the service ended: nobody answers any more
        uint64_t n = 0;
        if (behaviour.fills) {
            std::lock_guard<std::mutex> lock(self->mutex_);
            // Only loads that fill take a number, so failed ones leave no gap in the sequence.
            n = ++self->fills_;
        }
        self->post([loader, behaviour, n] {
            if (behaviour.fills) loader->raiseLoaded(makeAd(loader, n));
            else loader->raiseFailed(LoadAdError{3, behaviour.error});
        });
    });
    // Nothing was scheduled, so the failure is posted at once; it still reaches the handlers on
    // the service thread.
    if (!scheduled)
        post([loader] { loader->raiseFailed(LoadAdError{0, "Network error: the ad network clock is not running"}); });
}

void MobileAds::recordImpression(const std::shared_ptr<NativeAd>& ad) {
    if (!ad) return;
    auto loader = ad->loader();
    const adsim::PaidValue paid = simulation_->behaviour("admob", loader ? loader->adUnitId() : "").paid;
    // An ad without a loader skips the impression but still raises its paid event.
    post([ad, loader, paid] {
        if (ad->isDestroyed()) return;
        if (loader) loader->raiseImpression();
        ad->raisePaid(AdValue{static_cast<AdValue::PrecisionType>(paid.precision), paid.micros, paid.currency});
    });
}

void MobileAds::recordClick(const std::shared_ptr<NativeAd>& ad) {
    if (!ad) return;
    auto loader = ad->loader();
    if (!loader) return;
    post([ad, loader] {
        // Checked when the work runs, not when it is posted, since the ad may be destroyed while
        // the work waits.
        if (ad->isDestroyed()) return;
        loader->raiseClicked();
        loader->raiseOpening();
        loader->raiseClosed();
    });
}

void MobileAds::post(std::function<void()> work) { thread_.post(std::move(work)); }

bool MobileAds::waitIdle(std::chrono::milliseconds timeout) { return thread_.waitIdle(timeout); }

}  // namespace vendor::mobileads

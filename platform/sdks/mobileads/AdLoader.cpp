/*
 * Passes a native-ad load to the installed service, which later answers through the raise methods
 * here; they wrap the ad or error in event arguments for the subscribers.
 */
#include "platform/sdks/mobileads/AdLoader.h"

#include <atomic>
#include <utility>

#include "platform/sdks/mobileads/MobileAds.h"

namespace vendor::mobileads {

namespace {

std::atomic<uint64_t> nextLoaderId{1};

}  // namespace

AdLoader::AdLoader(std::string adUnitId) : id_(nextLoaderId.fetch_add(1)), adUnitId_(std::move(adUnitId)) {}

std::shared_ptr<AdLoader> AdLoader::ForNativeAd(std::string adUnitId) {
    // The constructor is private, so make_shared cannot reach it; LoadAd's shared_from_this needs
    // the loader to be owned by a shared_ptr.
    return std::shared_ptr<AdLoader>(new AdLoader(std::move(adUnitId)));
}

void AdLoader::LoadAd(const AdRequest&) {
    auto service = MobileAds::current();
    if (!service) {
        raiseFailed(LoadAdError{0, "Internal error: the mobile ads service is not installed"});
        return;
    }
    service->startLoad(shared_from_this());
}

void AdLoader::raiseLoaded(std::shared_ptr<NativeAd> ad) const { loaded_.raise(NativeAdEventArgs{std::move(ad)}); }

void AdLoader::raiseFailed(LoadAdError error) const { failed_.raise(AdFailedToLoadEventArgs{std::move(error)}); }

}  // namespace vendor::mobileads

/*
 * Ends an ad one way: the release store in Destroy pairs with the acquire load that raisePaid
 * checks before it raises.
 */
#include "platform/sdks/mobileads/NativeAd.h"

#include <utility>

namespace vendor::mobileads {

NativeAd::NativeAd(Content content, std::weak_ptr<AdLoader> loader)
    : content_(std::move(content)), loader_(std::move(loader)) {}

void NativeAd::Destroy() { destroyed_.store(true, std::memory_order_release); }

void NativeAd::raisePaid(const AdValue& value) {
    if (isDestroyed()) return;
    paid_.raise(AdValueEventArgs{value});
}

}  // namespace vendor::mobileads

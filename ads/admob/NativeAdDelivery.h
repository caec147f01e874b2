#pragma once
// Hand-over pieces for native ads loaded by the mobile ads SDK, whose events come on the SDK's thread.
#include <memory>
#include <utility>

#include "platform/sdks/mobileads/NativeAd.h"

namespace mygame::sdk::nativead {

// A loaded ad on its way from the SDK's thread to the main thread: destroyed unless its receiver takes
// it (moves `ad` out), also when the queued work never runs.
struct Delivery {
    std::shared_ptr<vendor::mobileads::NativeAd> ad;
    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        if (ad) ad->Destroy();
    }
};

// An SDK event subscription kept, whatever its type, in its owner's list: dropping it unsubscribes.
template <typename Subscription>
std::shared_ptr<void> held(Subscription subscription) {
    return std::make_shared<Subscription>(std::move(subscription));
}

}  // namespace mygame::sdk::nativead

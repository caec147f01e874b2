#pragma once
// Stand-in for the mobile ads SDK's native ad: the texts, pictures and rating of one loaded ad, its paid
// event and its destroy. The content is fixed when the ad is made; the paid event is raised on the SDK's
// thread (MobileAds::recordImpression), so its handlers must hand their work to the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace vendor::mobileads {

class AdLoader;

// A small picture made by the SDK: width x height pixels, 4 bytes (R, G, B, A) each, rows top first.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// The value of one impression, as the SDK reports it.
struct AdValue {
    enum class PrecisionType : int32_t { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType precision = PrecisionType::Unknown;
    int64_t value = 0;         // millionths of the currency unit
    std::string currencyCode;  // ISO 4217
};

struct AdValueEventArgs {
    AdValue adValue;
};

class NativeAd {
public:
    struct Content {
        std::string headline, body, callToAction, advertiser, price, store;
        double starRating = 0.0;  // 0 to 5
        Image icon;
        std::vector<Image> images;
    };
    using PaidEvent = engine::Event<const AdValueEventArgs&>;

    NativeAd(Content content, std::weak_ptr<AdLoader> loader);
    NativeAd(const NativeAd&) = delete;
    NativeAd& operator=(const NativeAd&) = delete;

    const std::string& GetHeadlineText() const { return content_.headline; }
    const std::string& GetBodyText() const { return content_.body; }
    const std::string& GetCallToActionText() const { return content_.callToAction; }
    const std::string& GetAdvertiserText() const { return content_.advertiser; }
    const std::string& GetPrice() const { return content_.price; }
    const std::string& GetStore() const { return content_.store; }
    double GetStarRating() const { return content_.starRating; }
    const Image& GetIconTexture() const { return content_.icon; }
    const std::vector<Image>& GetImageTextures() const { return content_.images; }

    [[nodiscard]] PaidEvent::Subscription subscribePaidEvent(PaidEvent::Handler handler) {
        return paid_.subscribe(std::move(handler));
    }

    // Ends the ad: it raises no more paid events. Any thread; a second call does nothing.
    void Destroy();
    bool isDestroyed() const { return destroyed_.load(std::memory_order_acquire); }

    // ---- What the SDK itself calls ----
    std::shared_ptr<AdLoader> loader() const { return loader_.lock(); }
    void raisePaid(const AdValue& value);

private:
    const Content content_;
    const std::weak_ptr<AdLoader> loader_;
    PaidEvent paid_;
    std::atomic<bool> destroyed_{false};
};

}  // namespace vendor::mobileads

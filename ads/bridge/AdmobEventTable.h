#pragma once
// The events of one AdMob bridge line: for every ad format the controller reports, one multicast event
// per kind of report. A line (the main bridge, the low-floor bridge) owns one table inside the running
// engine; its bridge class names the events it offers.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Event.h"

namespace mygame::sdk {

// Ad formats in the bridges' declaration order.
enum class AdmobFormat { OpenAd, BN, BNCl, BNRect, BNNative, NativeCl, NativeFull, MultiNtFull, Interstitial, Reward };
inline constexpr int kAdmobFormatCount = 10;

// The controller's ad-format code `typeAds` as a format; none for a code no format has (8, 11, ...).
std::optional<AdmobFormat> admobFormatOf(int typeAds);
// The banner-like formats (banner, collapsible, rectangle, banner-native) spell Showed, Impression and
// Dismissed as Open, Impression and Close, and have no show failure.
bool admobIsBannerLike(AdmobFormat format);

// Kinds of report. Showed is Open, and Dismissed is Close, for the banner-like formats.
enum class AdmobKind { Loaded, LoadFail, FailedToShow, Showed, Click, Impression, Dismissed, FinishShow, Reward, Paid };

// Handlers of (placement, adsId).
using AdmobAdEvent = engine::Event<const std::string&, const std::string&>;
// Handlers of (placement, adsId, err).
using AdmobFailEvent = engine::Event<const std::string&, const std::string&, const std::string&>;
// Handlers of (placement, adsId, precisionType, currencyCode, valueMicros).
using AdmobPaidEvent =
    engine::Event<const std::string&, const std::string&, int32_t, const std::string&, int64_t>;

// What one report carries; a kind reads the fields of its handlers.
struct AdmobReport {
    std::string placement;
    std::string adsId;
    std::string err;  // LoadFail, FailedToShow
    int32_t precisionType = 0;  // Paid
    std::string currencyCode;   // Paid
    int64_t valueMicros = 0;    // Paid

    static AdmobReport ad(std::string placement, std::string adsId);
    static AdmobReport failure(std::string placement, std::string adsId, std::string err);
    static AdmobReport paid(std::string placement, std::string adsId, int32_t precisionType, std::string currencyCode,
                            int64_t valueMicros);
};

struct AdmobFormatEvents {
    AdmobAdEvent Loaded;
    AdmobFailEvent LoadFail;
    AdmobFailEvent FailedToShow;
    AdmobAdEvent Showed;
    AdmobAdEvent Click;
    AdmobAdEvent Impression;
    AdmobAdEvent Dismissed;
    AdmobFailEvent FinishShow;
    AdmobAdEvent Reward;
    AdmobPaidEvent Paid;
};

class AdmobEventTable {
public:
    AdmobFormatEvents& at(AdmobFormat format) { return formats_[static_cast<int>(format)]; }
    const AdmobFormatEvents& at(AdmobFormat format) const { return formats_[static_cast<int>(format)]; }

    bool hasHandlers(AdmobFormat format, AdmobKind kind) const;
    // Calls the handlers of the event on the calling thread with the fields its kind reads.
    void raise(AdmobFormat format, AdmobKind kind, const AdmobReport& report) const;

private:
    AdmobFormatEvents formats_[kAdmobFormatCount];
};

}  // namespace mygame::sdk

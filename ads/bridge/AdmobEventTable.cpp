/*
 * Turns the controller's numeric ad code into a format, builds the report of one callback, and
 * hands it to the handlers of one event. A format and a kind together pick that event: the format
 * selects a row of the table by index, the kind a member of the row. The report only supplies
 * arguments and never decides who is called, so a wrong kind with a well-filled report still
 * reaches the wrong handlers.
 */
#include "ads/bridge/AdmobEventTable.h"

namespace mygame::sdk {

// The codes are the controller's own numbers, not positions in AdmobFormat, so a cast cannot
// replace the switch: code 4 gives Interstitial, which stands at position 8 in the enum. Test the
// result for presence, not for zero, since OpenAd has the enum value 0.
std::optional<AdmobFormat> admobFormatOf(int typeAds) {
    switch (typeAds) {
        case 0: return AdmobFormat::BN;
        case 1: return AdmobFormat::BNCl;
        case 2: return AdmobFormat::BNRect;
        case 3: return AdmobFormat::NativeFull;
        case 4: return AdmobFormat::Interstitial;
        case 5: return AdmobFormat::Reward;
        case 6: return AdmobFormat::NativeCl;
        case 7: return AdmobFormat::OpenAd;
        case 9: return AdmobFormat::MultiNtFull;
        case 10: return AdmobFormat::BNNative;
        default: return std::nullopt;
    }
}

AdmobReport AdmobReport::ad(std::string placement, std::string adsId) {
    AdmobReport r;
    r.placement = std::move(placement);
    r.adsId = std::move(adsId);
    return r;
}

AdmobReport AdmobReport::failure(std::string placement, std::string adsId, std::string err) {
    // Built on ad() so that the two ids are filled in one place; the paid fields keep their
    // defaults.
    AdmobReport r = ad(std::move(placement), std::move(adsId));
    r.err = std::move(err);
    return r;
}

AdmobReport AdmobReport::paid(std::string placement, std::string adsId, int32_t precisionType, std::string currencyCode,
                              int64_t valueMicros) {
    AdmobReport r = ad(std::move(placement), std::move(adsId));
    r.precisionType = precisionType;
    r.currencyCode = std::move(currencyCode);
    r.valueMicros = valueMicros;
    return r;
}

bool admobIsBannerLike(AdmobFormat format) {
    return format == AdmobFormat::BN || format == AdmobFormat::BNCl || format == AdmobFormat::BNRect ||
           format == AdmobFormat::BNNative;
}

bool AdmobEventTable::hasHandlers(AdmobFormat format, AdmobKind kind) const {
    const AdmobFormatEvents& e = at(format);
    switch (kind) {
        case AdmobKind::Loaded: return !e.Loaded.empty();
        case AdmobKind::LoadFail: return !e.LoadFail.empty();
        case AdmobKind::FailedToShow: return !e.FailedToShow.empty();
        case AdmobKind::Showed: return !e.Showed.empty();
        case AdmobKind::Click: return !e.Click.empty();
        case AdmobKind::Impression: return !e.Impression.empty();
        case AdmobKind::Dismissed: return !e.Dismissed.empty();
        case AdmobKind::FinishShow: return !e.FinishShow.empty();
        case AdmobKind::Reward: return !e.Reward.empty();
        case AdmobKind::Paid: return !e.Paid.empty();
    }
    // Reached only with a value outside the enum. Without a default label a compiler can point out
    // a kind that was added but not handled.
    return false;
}

void AdmobEventTable::raise(AdmobFormat format, AdmobKind kind, const AdmobReport& r) const {
    const AdmobFormatEvents& e = at(format);
    switch (kind) {
        case AdmobKind::Loaded: e.Loaded.raise(r.placement, r.adsId); return;
        case AdmobKind::LoadFail: e.LoadFail.raise(r.placement, r.adsId, r.err); return;
        case AdmobKind::FailedToShow: e.FailedToShow.raise(r.placement, r.adsId, r.err); return;
        case AdmobKind::Showed: e.Showed.raise(r.placement, r.adsId); return;
        case AdmobKind::Click: e.Click.raise(r.placement, r.adsId); return;
        case AdmobKind::Impression: e.Impression.raise(r.placement, r.adsId); return;
        case AdmobKind::Dismissed: e.Dismissed.raise(r.placement, r.adsId); return;
        // FinishShow passes err as well, so a report made with ad() gives its handlers an empty
        // third string.
        case AdmobKind::FinishShow: e.FinishShow.raise(r.placement, r.adsId, r.err); return;
        case AdmobKind::Reward: e.Reward.raise(r.placement, r.adsId); return;
        case AdmobKind::Paid: e.Paid.raise(r.placement, r.adsId, r.precisionType, r.currencyCode, r.valueMicros); return;
    }
}

}  // namespace mygame::sdk

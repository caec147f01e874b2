/*
 * Answers ad requests with a refusal and maps a mediation network's name to a number through an
 * ordered table. The try-load methods take the callback parked on a placement record, while the
 * plain load methods and showBanner answer the callback they are handed. showFull refuses through
 * its return value alone and leaves its callback uncalled.
 */
#include "ads/networks/AdsMax.h"

#include <utility>

#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Answers the record's pending load callback AD_LOAD_FAIL, after taking it off the record.
void takeLoadCallback(AdPlacementBase* adpl) {
    if (!adpl) return;
    // The field is null before the callback runs, so a callback that asks for another load can
    // park a new one on the same record without losing it here.
    AdCallBack cb = std::move(adpl->cbLoad);
    adpl->cbLoad = nullptr;
    report(cb, AD_State::AD_LOAD_FAIL);
}

struct NetworkName {
    const char* contains;
    int number;
};

// In the order they are tested: the first text the name contains decides.
constexpr NetworkName kNetworkNames[] = {
    {"Google AdMob", 0},      {"Facebook", 1},    {AdsMax::kEngineAdsNetworkName, 2}, {"AdColony", 40},
    {"Chartboost", 41},       {"Fyber", 42},      {"Google Ad Manager", 43},          {"InMobis", 44},
    {"IronSource", 3},        {"Mintegral", 45},  {"Tapjoy", 46},                     {"Pangle", 47},
};

}  // namespace

int AdsMax::getAdsType(std::string_view adsname) {
    // Table order matters when a name contains two of the texts: "Facebook Pangle" gives 1,
    // because the Facebook row comes first. "Google Ad Manager" does not contain "Google AdMob",
    // so it passes the first row and gives 43.
    for (const NetworkName& row : kNetworkNames)
        if (adsname.find(row.contains) != std::string_view::npos) return row.number;
    return 6;
}

void AdsMax::tryLoadBanner(AdPlacementBanner* adpl) {
    // The log line reads the record, so the null test has to come first; tryLoadFull and
    // tryloadGift log no record field and leave that test to takeLoadCallback.
    if (!adpl) return;
    SdkUtil::logd("ads bn " + adpl->getPlacement + " max" + std::to_string(adsType) + " tryLoadBanner not enable");
    takeLoadCallback(adpl);
}

void AdsMax::loadBanner(std::string, AdCallBack cb) {
    if (!cb) return;
    SdkUtil::logd("ads max" + std::to_string(adsType) + " bn loadBanner not enable");
    cb(AD_State::AD_LOAD_FAIL);
}

bool AdsMax::showBanner(std::string placement, int, int, int, AdCallBack cb, float, bool) {
    if (cb) {
        SdkUtil::logd("ads bn " + placement + " max" + std::to_string(adsType) + " tryLoadBanner not enable");
        cb(AD_State::AD_LOAD_FAIL);
    }
    return false;
}

void AdsMax::tryLoadFull(AdPlacementFull* adpl) {
    SdkUtil::logd("ads max" + std::to_string(adsType) + " full tryLoadFull not enable");
    takeLoadCallback(adpl);
}

void AdsMax::loadFull(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsMax::showFull(std::string, bool isShow2, float, AdCallBack) {
    // The mark is stored even though the show is refused.
    isFull2 = isShow2;
    return false;
}

void AdsMax::tryloadGift(AdPlacementFull* adpl) {
    SdkUtil::logd("ads max" + std::to_string(adsType) + " gift tryLoadgift not enable");
    takeLoadCallback(adpl);
}

void AdsMax::loadGift(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

}  // namespace mygame::sdk

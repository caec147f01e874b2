/*
 * Refuses ad requests and reads two ids from the settings store. Load callbacks are answered
 * AD_LOAD_FAIL, whether they are passed in or parked on a placement record. showFull only stores
 * its mark and returns false, so its callback is not called.
 */
#include "ads/networks/AdsToponMe.h"

#include <utility>

#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Answers the record's pending load callback AD_LOAD_FAIL, after taking it off the record.
void takeLoadCallback(AdPlacementBase* adpl) {
    if (!adpl) return;
    AdCallBack cb = std::move(adpl->cbLoad);
    adpl->cbLoad = nullptr;
    report(cb, AD_State::AD_LOAD_FAIL);
}

constexpr const char* kBannerRefused = "ads bn Topon tryLoadBanner not enable";

}  // namespace

// Read from the store on each call, so a changed setting is seen by the next caller.
std::string AdsToponMe::appkey() const { return PlayerPrefsBase::Instance().getString(kAppKeySetting, kDefaultAppKey); }

std::string AdsToponMe::splashAdId() const {
    return PlayerPrefsBase::Instance().getString(kSplashIdSetting, kDefaultSplashId);
}

void AdsToponMe::tryLoadBanner(AdPlacementBanner* adpl) {
    SdkUtil::logd(kBannerRefused);
    takeLoadCallback(adpl);
}

void AdsToponMe::loadBanner(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsToponMe::showBanner(std::string, int, int, int, AdCallBack cb, float, bool) {
    // A show without a callback is refused silently; the log line is written just when somebody is
    // told.
    if (cb) {
        SdkUtil::logd(kBannerRefused);
        cb(AD_State::AD_LOAD_FAIL);
    }
    return false;
}

// Runs the loaded test and drops its result: that test answers 0 here, so there is no ad to clear.
void AdsToponMe::clearCurrFull(std::string placement) { (void)getFullLoaded(std::move(placement)); }

void AdsToponMe::tryLoadFull(AdPlacementFull* adpl) { takeLoadCallback(adpl); }

void AdsToponMe::loadFull(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsToponMe::showFull(std::string, bool isShow2, float, AdCallBack) {
    isFull2 = isShow2;
    return false;
}

void AdsToponMe::tryloadGift(AdPlacementFull* adpl) { takeLoadCallback(adpl); }

void AdsToponMe::loadGift(std::string placement, AdCallBack cb) {
    // Two callers may be answered here, in order: first the one parked on the rewarded record,
    // then `cb`. The parked one is taken off the record, so it cannot be answered again.
    AdPlacementFull* adpl = getPlGift(placement);
    if (adpl && adpl->cbLoad) takeLoadCallback(adpl);
    report(cb, AD_State::AD_LOAD_FAIL);
}

}  // namespace mygame::sdk

/*
 * Builds two placement records from id strings and queues the bridge's start, yet refuses every
 * load and show. The try-load methods answer the callback parked on the record they receive; the
 * plain load methods report to their own argument. The open-ad, native-full and interstitial shows
 * store their isShow2 mark and return false without calling the callback, while showBanner also
 * reports AD_LOAD_FAIL. The ids must be in place before the first InitAds, since a later call
 * returns at once.
 */
#include "ads/networks/AdsMaxMy.h"

#include <exception>
#include <utility>

#include "ads/bridge/AdsMaxMyBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Whether InitAds already ran in this process (the process ends with the engine).
struct MaxMySetupState {
    // True while the set-up is still to be run; the first InitAds turns it false.
    bool isdoinit = true;
};

// Answers the record's pending load callback AD_LOAD_FAIL, after taking it off the record.
void takeLoadCallback(AdPlacementBase& adpl) {
    AdCallBack cb = std::move(adpl.cbLoad);
    adpl.cbLoad = nullptr;
    report(cb, AD_State::AD_LOAD_FAIL);
}

}  // namespace

void AdsMaxMy::InitAds() {
    // The flag belongs to the engine and not to the adapter, so a second AdsMaxMy object finds it
    // already false and leaves its own tables and network names as they are.
    MaxMySetupState& state = engine::Engine::get().subsystem<MaxMySetupState>();
    if (!state.isdoinit) return;
    // Cleared before the work starts, so a step that throws is not tried again by a later call.
    state.isdoinit = false;
    // Each step has its own try block: when the queue cannot take the action, both placements are
    // still built, and a failure in one list does not stop the other.
    try {
        AdsProcessCB::Instance().Enqueue(
            [] {
                // Looked up when the action runs, not when it is queued, so a bridge created
                // during the wait is still initialised.
                if (AdsMaxMyBridge* bridge = AdsMaxMyBridge::Instance()) bridge->Initialize();
            },
            2.0f);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: maxmy init bridge ex=") + e.what());
    }
    dicPLOpenAd.clear();
    dicPLNtFull.clear();
    try {
        SdkUtil::logd("ads full maxmy openad=" + nativeId);
        dicPLOpenAd.clear();
        // The record is in the table before its list is parsed, so an exception from the parse
        // leaves the placement there.
        AdPlacementFull& open = dicPLOpenAd.add(PLOpenDefault);
        open.adECPM.idxHighPriority = -1;
        open.adECPM.listFromDstring(nativeId);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: maxmy init open ex=") + e.what());
    }
    try {
        SdkUtil::logd("ads full maxmy full nt=" + nativeFullId);
        dicPLNtFull.clear();
        AdPlacementFull& full = dicPLNtFull.add(PLFullDefault);
        full.adECPM.idxHighPriority = -1;
        full.adECPM.listFromDstring(nativeFullId);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: maxmy init full nt ex=") + e.what());
    }
    // Set after the try blocks, so both names are filled in even when an earlier step failed.
    fullAdNetwork = "max";
    giftAdNetwork = "max";
}

// ---- open ad ----

int AdsMaxMy::getOpenAdLoaded(std::string placement) {
    AdPlacementFull* adpl = getPlOpenAd(placement);
    // An unknown placement gives the same 0 as one that is not loaded; just the log line tells
    // them apart.
    if (!adpl) {
        SdkUtil::logd("ads full openad " + placement + " maxmy getOpenAdLoaded not pl");
        return 0;
    }
    SdkUtil::logd("ads full openad " + placement + " maxmy getOpenAdLoaded=" + (adpl->isloaded ? "True" : "False"));
    return adpl->isloaded ? 1 : 0;
}

void AdsMaxMy::tryLoadOpenAd(AdPlacementFull* adpl) {
    if (!adpl) return;
    SdkUtil::logd("ads full openad " + adpl->getPlacement + "-" + adpl->placement + " maxmy tryLoadOpenAd not enable");
    takeLoadCallback(*adpl);
}

void AdsMaxMy::loadOpenAd(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsMaxMy::showOpenAd(std::string, bool isShow2, bool, AdCallBack) {
    // The mark is kept although the show is refused, as showNativeFull and showFull do with
    // theirs.
    isOpenAd2 = isShow2;
    return false;
}

// ---- banner ----

void AdsMaxMy::tryLoadBanner(AdPlacementBanner* adpl) {
    if (adpl) takeLoadCallback(*adpl);
}

void AdsMaxMy::loadBanner(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsMaxMy::showBanner(std::string, int, int, int, AdCallBack cb, float, bool) {
    report(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

// ---- native full screen ----

void AdsMaxMy::tryLoadNativeFull(AdPlacementFull* adpl) {
    // With no callback waiting there is nobody to answer, so the method leaves before it logs.
    if (!adpl || !adpl->cbLoad) return;
    SdkUtil::logd("ads full " + adpl->placement + " nt maxmy tryLoadNativeFull not enable");
    takeLoadCallback(*adpl);
}

void AdsMaxMy::loadNativeFull(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsMaxMy::showNativeFull(std::string, bool, bool isShow2, int, int, bool, AdCallBack) {
    isFullNt2 = isShow2;
    return false;
}

// ---- interstitial and rewarded ----

void AdsMaxMy::tryLoadFull(AdPlacementFull* adpl) {
    if (adpl) takeLoadCallback(*adpl);
}

void AdsMaxMy::loadFull(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsMaxMy::showFull(std::string, bool isShow2, float, AdCallBack) {
    isFull2 = isShow2;
    return false;
}

void AdsMaxMy::tryloadGift(AdPlacementFull* adpl) {
    if (adpl && adpl->cbLoad) takeLoadCallback(*adpl);
}

void AdsMaxMy::loadGift(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

}  // namespace mygame::sdk

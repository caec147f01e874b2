/*
 * Fills the placement tables from configuration and built-in lists, and refuses each load and show
 * it is asked for. InitAds runs the three table builders, and each builder drops its old records
 * before it adds new ones. None of the load or show methods here looks a record up, so the tables
 * have no effect on the answers. The tryLoad methods answer through the callback stored on the
 * record, while the load methods answer through the callback they are given.
 */
#include "ads/admob/AdsAdmob.h"

#include <exception>
#include <string_view>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Log.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace mygame::sdk {

namespace {

// The configuration in force: the ad manager's this adapter reports to, else the scene's; none before
// a manager exists.
const ObjectAdsCf* configOf(const engine::Weak<AdsHelper>& helper) {
    AdsHelper* manager = helper.get();
    if (!manager) manager = AdsHelper::Instance();
    // The pointer is borrowed from the manager, not owned. It is also null when the manager exists
    // but holds no configuration, so each builder tests it and falls back to an empty list.
    return manager ? manager->currConfig.get() : nullptr;
}

// Adds the "#"-separated entries of `list` to `table`; an entry that cannot be read is logged with
// `errorPrefix` and skipped, the others still apply. With `onlyNamed`, only entries containing it.
template <class T>
void addEntries(AdPlacementTable<T>& table, std::string_view list, bool isReplaceIds, std::string_view errorPrefix,
                std::string_view onlyNamed = {}) {
    if (list.empty()) return;
    for (std::string_view entry : text::split(list, '#')) {
        // This is a substring test on the whole entry, not a comparison of names. With onlyNamed
        // "full_default", the entry "full_default,-1,id" goes in and "full_splash,-1,id" is passed
        // over.
        if (!onlyNamed.empty() && entry.find(onlyNamed) == std::string_view::npos) continue;
        try {
            AdsBase::addAdPlacement(table, entry, isReplaceIds);
        } catch (const std::exception& e) {
            engine::Log::debug(std::string(errorPrefix) + e.what());
        }
    }
}

template <class T>
void clearTable(AdPlacementTable<T>& table) {
    table = AdPlacementTable<T>();
}

// Takes the callback off the record before calling it. The callback can then store a new cbLoad on
// the same record without losing it, and a second failLoad cannot answer the old one again. The
// explicit null matters because a moved-from callback is not guaranteed to be empty.
void failLoad(AdPlacementBase* adpl) {
    if (!adpl) return;
    AdCallBack cb = std::move(adpl->cbLoad);
    adpl->cbLoad = nullptr;
    report(cb, AD_State::AD_LOAD_FAIL);
}

}  // namespace

// Puts the network type straight after the name: with adsType 0, "full tryLoadFull not enable"
// becomes "ads admob0 full tryLoadFull not enable".
std::string AdsAdmob::log(std::string_view text) const {
    return "ads admob" + std::to_string(adsType) + " " + std::string(text);
}

void AdsAdmob::InitAds() {
    initBanner();
    initFull();
    initGift();
    fullAdNetwork = "admob";
    giftAdNetwork = "admob";
}

void AdsAdmob::initBanner() {
    const std::string type = std::to_string(adsType);
    // For these types the configuration is not consulted and a running load does not postpone the
    // rebuild. The rectangle table gets no record at all, as there is no id field to fill it from.
    if (adsType != 0) {
        clearTable(dicPLBanner);
        dicPLBanner.add(PLFullDefault).adECPM.listFromDstring(bannerId);
        clearTable(dicPLCl);
        dicPLCl.add(PLFullDefault).adECPM.listFromDstring(bannerCollapseId);
        clearTable(dicPLRect);
        return;
    }
    const ObjectAdsCf* config = configOf(advhelper);
    if (AdsHelper* manager = advhelper.get()) {
        // This check stands before the first clearTable, so while the last asked banner is
        // loading, all three tables keep their records, not just the banner one.
        AdPlacementBanner* last = getPlBanner(manager->memPlacementBn, 0);
        if (last && last->isLoading) {
            engine::Log::debug("mysdk: ads admob" + type + " bn initBanner waitReinitBanner isprocessing");
            waitReinitBanner = true;
            return;
        }
    }
    const std::string banner = config ? config->adCfPlacementBanner : std::string();
    const std::string collapse = config ? config->adCfPlacementCollapse : std::string();
    const std::string rect = config ? config->adCfPlacementRect : std::string();
    const std::string errorPrefix = "mysdk: ads admob" + type + " bn initBanner ex=";

    engine::Log::debug("mysdk: ads admob" + type + " bn adCfPlacementBanner=" + banner);
    clearTable(dicPLBanner);
    // The built-in entries only supplement a configured list. Without a configured list they are
    // not used either, unlike in initFull and initGift, which add their default entry in both
    // cases. The configured list goes first, with id replacement, and the built-in one follows
    // without it.
    if (!banner.empty()) {
        addEntries(dicPLBanner, banner, true, errorPrefix);
        addEntries(dicPLBanner, AdIdsConfig::placementBanner, false, errorPrefix);
    }
    engine::Log::debug("mysdk: ads admob" + type + " cl adCfPlacementCollapse=" + collapse);
    clearTable(dicPLCl);
    if (!collapse.empty()) {
        addEntries(dicPLCl, collapse, true, errorPrefix);
        addEntries(dicPLCl, AdIdsConfig::placementCollapse, false, errorPrefix);
    }
    engine::Log::debug("mysdk: ads admob" + type + " rect adCfPlacementRect=" + rect);
    clearTable(dicPLRect);
    if (!rect.empty()) {
        addEntries(dicPLRect, rect, true, errorPrefix);
        // The rectangle table takes the collapsible's built-in entry; nothing reads these tables.
        addEntries(dicPLRect, AdIdsConfig::placementCollapse, false, errorPrefix);
    }
}

void AdsAdmob::initFull() {
    const ObjectAdsCf* config = configOf(advhelper);
    const std::string list = config ? config->adCfPlacementFull : std::string();
    clearTable(dicPLFull);
    SdkUtil::logd("ads admob init stepFloorECPMFull=" + list);
    // An empty list makes this call do nothing, so without a configuration the table is left with
    // just the built-in entries that contain PLFullDefault.
    addEntries(dicPLFull, list, true, "mysdk: ads admob initFull ex=");
    addEntries(dicPLFull, AdIdsConfig::placementFull, false, "mysdk: ads admob initFull ex=", PLFullDefault);
}

void AdsAdmob::initGift() {
    const ObjectAdsCf* config = configOf(advhelper);
    const std::string list = config ? config->adCfPlacementGift : std::string();
    clearTable(dicPLGift);
    SdkUtil::logd("ads admob init adCfPlacementGift=" + list);
    addEntries(dicPLGift, list, true, "mysdk: ads admob initgift ex=");
    // Same order as initFull, but filtered by PLGiftDefault, so other built-in rewarded placements
    // stay out of the table.
    addEntries(dicPLGift, AdIdsConfig::placementGift, false, "mysdk: ads admob initgift ex=", PLGiftDefault);
}

// ---- every load fails, every show answers false ----

void AdsAdmob::tryLoadBanner(AdPlacementBanner* adpl) {
    SdkUtil::logd(log("bn tryLoadFull not enable"));
    failLoad(adpl);
}

void AdsAdmob::tryLoadCollapseBanner(AdPlacementBanner* adpl) {
    SdkUtil::logd(log("bn tryLoadFull not enable"));
    failLoad(adpl);
}

void AdsAdmob::tryLoadRectBanner(AdPlacementBanner* adpl) {
    SdkUtil::logd(log("bn tryLoadFull not enable"));
    failLoad(adpl);
}

void AdsAdmob::tryLoadFull(AdPlacementFull* adpl) {
    SdkUtil::logd(log("full tryLoadFull not enable"));
    failLoad(adpl);
}

void AdsAdmob::tryloadGift(AdPlacementFull* adpl) {
    SdkUtil::logd(log("gift tryloadGift not enable"));
    failLoad(adpl);
}

// The callback runs inside this call, before it returns, so a caller must have its own state ready
// first. With no callback there is not even a log line.
void AdsAdmob::loadBanner(std::string, AdCallBack cb) {
    if (!cb) return;
    SdkUtil::logd("ads admob" + std::to_string(adsType) + " loadBanner not enable");
    cb(AD_State::AD_LOAD_FAIL);
}

void AdsAdmob::loadCollapseBanner(std::string, AdCallBack cb) {
    if (!cb) return;
    SdkUtil::logd("ads admob" + std::to_string(adsType) + " loadCollapseBanner not enable");
    cb(AD_State::AD_LOAD_FAIL);
}

void AdsAdmob::loadRectBanner(std::string, AdCallBack cb) {
    if (!cb) return;
    SdkUtil::logd("ads admob" + std::to_string(adsType) + " loadRectBanner not enable");
    cb(AD_State::AD_LOAD_FAIL);
}

// A refusal is told twice when a callback is given: through AD_LOAD_FAIL and through the false
// result. A caller that reacts to both will react twice.
bool AdsAdmob::showBanner(std::string, int, int, int, AdCallBack cb, float, bool) {
    if (cb) {
        SdkUtil::logd("ads admob" + std::to_string(adsType) + " tryLoadBanner not enable");
        cb(AD_State::AD_LOAD_FAIL);
    }
    return false;
}

bool AdsAdmob::showCollapseBanner(std::string, int, int, int, float, AdCallBack cb) {
    if (cb) {
        SdkUtil::logd("ads admob" + std::to_string(adsType) + " showBannerCl not enable");
        cb(AD_State::AD_LOAD_FAIL);
    }
    return false;
}

bool AdsAdmob::showRectBanner(std::string, int, float, int, float, float, AdCallBack cb) {
    if (cb) {
        SdkUtil::logd("ads admob" + std::to_string(adsType) + " showRectBanner not enable");
        cb(AD_State::AD_LOAD_FAIL);
    }
    return false;
}

bool AdsAdmob::showNative(std::string, AdsNativeObject*, bool, AdCallBack cb) {
    report(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

void AdsAdmob::loadFull(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

// The callback is never called here, so the false result is the only answer. isFull2 still takes
// the value of the refused request.
bool AdsAdmob::showFull(std::string, bool isShow2, float, AdCallBack) {
    isFull2 = isShow2;
    return false;
}

void AdsAdmob::loadGift(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

}  // namespace mygame::sdk

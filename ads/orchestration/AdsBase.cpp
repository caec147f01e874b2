/*
 * Resolves placement names to records, merges configured unit lists into them and supplies the
 * failing defaults that adapters override. Entries read by parsePlacementEntry reach a waterfall
 * through applyEntry; the lookups then find the records by name or default, and the loaded answers
 * read their isloaded flag. Lookups also write getPlacement, so even a plain loaded query changes
 * shared records. awake() fills the ids before it hands over to the adapter's AdsAwake(). The
 * close handlers queue a delayed reload through the ad manager held in advhelper.
 */
#include "ads/orchestration/AdsBase.h"

#include <charconv>

#include "ads/orchestration/AdsHelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace mygame::sdk {

namespace {

using mygame::sdk::text::parseInt32;
using mygame::sdk::text::split;

constexpr float kReloadAfterCloseSeconds = 2.0f;

// Scans left to right and never rescans what it has written, so a `to` that contains `from` cannot
// loop. `from` must not be empty, or start would not advance; the caller here passes "full_".
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    // Adds the tail after the last match, which is the whole text when nothing matched.
    out.append(text.substr(start));
    return out;
}

// The asked name is stamped on the fall-back record too, so a default record shared by several
// placements carries the name of the latest lookup. Null comes back when neither name is in the
// table, and nothing is created.
template <class T>
T* withFallback(AdPlacementTable<T>& table, std::string_view name, std::string_view fallback) {
    T* record = table.find(name);
    if (!record) record = table.find(fallback);
    if (record) record->getPlacement = std::string(name);
    return record;
}

int loadedOf(const AdPlacementBase* record) { return record && record->isloaded ? 1 : 0; }

}  // namespace

// ---- Creation and ids ----

void AdsBase::awake() {
    // Banner, interstitial and rewarded ids prefer the stored value and use the built-in one as
    // default; the other formats take the built-in id directly, as they have no setter that stores
    // one.
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    appId = android_app_id;
    bannerId = prefs.getString(storedIdKey("bn"), android_bn_id);
    bannerCollapseId = android_bncl_id;
    nativeId = android_native_id;
    nativeFullId = android_native_full_id;
    fullId = prefs.getString(storedIdKey("full"), android_full_id);
    giftId = prefs.getString(storedIdKey("gift"), android_gift_id);
    isEnable = false;
    adsFullSubType = adsType;
    // Comes last so that the adapter sees its ids filled in and can change isEnable or
    // adsFullSubType without being overwritten here.
    AdsAwake();
}

// Builds the key shared by awake() and the setters: adsType 3 with kind "bn" gives
// "mem_df3_bn_id". A change to this format would make ids already stored unreachable.
std::string AdsBase::storedIdKey(std::string_view kind) const {
    return "mem_df" + std::to_string(adsType) + "_" + std::string(kind) + "_id";
}

void AdsBase::setBannerId(std::string_view id) {
    if (id.size() <= 3) return;
    bannerId = std::string(id);
    // Written under the key awake() reads, so the new id takes precedence over the built-in one at
    // the next creation.
    PlayerPrefsBase::Instance().setString(storedIdKey("bn"), bannerId);
}

void AdsBase::setFullId(std::string_view id) {
    if (id.size() <= 3) return;
    fullId = std::string(id);
    PlayerPrefsBase::Instance().setString(storedIdKey("full"), fullId);
}

void AdsBase::setGiftId(std::string_view id) {
    if (id.size() <= 3) return;
    giftId = std::string(id);
    PlayerPrefsBase::Instance().setString(storedIdKey("gift"), giftId);
}

// ---- Defaults of the virtual operations: nothing, or a failure ----

void AdsBase::tryLoadOpenAd(AdPlacementFull*) {}
void AdsBase::loadOpenAd(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
bool AdsBase::showOpenAd(std::string, bool, bool, AdCallBack) { return false; }

void AdsBase::tryLoadCollapseBanner(AdPlacementBanner*) {}
void AdsBase::loadCollapseBanner(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
// This default both reports the failure through cb and returns false, whereas showOpenAd,
// showNative, showNtCl and the full-screen shows return false without touching cb. A caller of
// those must act on the return value.
bool AdsBase::showCollapseBanner(std::string, int, int, int, float, AdCallBack cb) {
    report(cb, AD_State::AD_LOAD_FAIL);
    return false;
}
void AdsBase::hideCollapseBanner() {}
void AdsBase::destroyCollapseBanner() {}

void AdsBase::tryLoadRectBanner(AdPlacementBanner*) {}
void AdsBase::loadRectBanner(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
bool AdsBase::showRectBanner(std::string, int, float, int, float, float, AdCallBack cb) {
    report(cb, AD_State::AD_LOAD_FAIL);
    return false;
}
void AdsBase::hideRectBanner() {}
void AdsBase::destroyRectBanner() {}

void AdsBase::tryLoadBnNt(AdPlacementNative*) {}
bool AdsBase::showBnNt(std::string, int, int, int, AdCallBack cb, float) {
    report(cb, AD_State::AD_LOAD_FAIL);
    return false;
}
void AdsBase::loadBnNt(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
void AdsBase::hideBnNt() {}
void AdsBase::destroyBnNt() {}

void AdsBase::tryLoadNative(AdPlacementNative*, int, AdsNativeObject*, AdCallBack) {}
void AdsBase::loadNative(std::string, AdsNativeObject*, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
bool AdsBase::showNative(std::string, AdsNativeObject*, bool, AdCallBack) { return false; }
void AdsBase::freeNative(AdsNativeObject*) {}
void AdsBase::freeAllNative() {}

void AdsBase::tryLoadNtCl(AdPlacementNative*, AdCallBack) {}
void AdsBase::loadNtCl(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
bool AdsBase::showNtCl(std::string, int, int, float, bool, AdCallBack) { return false; }
void AdsBase::hideNtCl() {}

void AdsBase::tryLoadNativeFull(AdPlacementFull*) {}
void AdsBase::loadNativeFull(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
bool AdsBase::showNativeFull(std::string, bool, bool, int, int, bool, AdCallBack) { return false; }

void AdsBase::tryLoadMultiNtFull(AdPlacementFull*) {}
void AdsBase::loadMultiNtFull(std::string, bool, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }
bool AdsBase::showMultiNtFull(std::string, bool, int, bool, AdCallBack) { return false; }

int AdsBase::getOpenAdLoaded(std::string placement) { return loadedOf(getPlOpenAd(placement)); }
// Passing true for is4Show lets another loaded record of the table answer 1 for this placement.
// The open-ad and rewarded queries look no further than the named record and its default.
int AdsBase::getNativeFullLoaded(std::string placement) { return loadedOf(getPlNtFull(placement, true)); }
int AdsBase::getMultiNtFullLoaded(std::string placement) { return loadedOf(getPlMultiNtFull(placement, true)); }
int AdsBase::getFullLoaded(std::string placement) { return loadedOf(getPlFull(placement, true)); }
int AdsBase::getGiftLoaded(std::string placement) { return loadedOf(getPlGift(placement)); }

// ---- Lookups ----

AdPlacementFull* AdsBase::getPlOpenAd(std::string_view p) {
    std::string name;
    // Maps "full_splash" to "openad_splash" and "home" to "openad_home", so callers can ask for an
    // open ad with an interstitial placement name.
    if (p.starts_with("full_")) name = replaceAll(p, "full_", "openad_");
    else if (p.starts_with("openad_")) name = std::string(p);
    else name = "openad_" + std::string(p);
    if (AdPlacementFull* record = dicPLOpenAd.find(name)) {
        record->getPlacement = name;
        return record;
    }
    if (AdPlacementFull* record = dicPLOpenAd.find(PLOpenDefault)) {
        record->getPlacement = std::string(p);
        return record;
    }
    return nullptr;
}

AdPlacementBanner* AdsBase::getPlBanner(std::string_view p, int type) {
    if (type == 0) return withFallback(dicPLBanner, p, PLBnDefault);
    if (type == 1) return withFallback(dicPLCl, p, PLClDefault);
    return withFallback(dicPLRect, p, PLRectDefault);
}

AdPlacementNative* AdsBase::getPlBnNt(std::string_view p) { return withFallback(dicPLBnNt, p, PLBnDefault); }
AdPlacementNative* AdsBase::getPlNt(std::string_view p) { return withFallback(dicPLNative, p, PLNtDefault); }
AdPlacementNative* AdsBase::getPlNtCl(std::string_view p) { return withFallback(dicPLNativeCl, p, PLClDefault); }
AdPlacementFull* AdsBase::getPlGift(std::string_view p) { return withFallback(dicPLGift, p, PLGiftDefault); }

AdPlacementFull* AdsBase::getPlNtFull(std::string_view p, bool is4Show) {
    std::string name = p.starts_with("full_") ? std::string(p) : "full_" + std::string(p);
    return lookupFull(dicPLNtFull, std::move(name), is4Show, "getPlNtFull");
}

AdPlacementFull* AdsBase::getPlMultiNtFull(std::string_view p, bool is4Show) {
    std::string name = p.starts_with("full_") ? std::string(p) : "full_" + std::string(p);
    return lookupFull(dicPLMultiNtFull, std::move(name), is4Show, "getPlMultiNtFull");
}

AdPlacementFull* AdsBase::getPlFull(std::string_view p, bool is4Show) {
    return lookupFull(dicPLFull, std::string(p), is4Show, "getPlFull");
}

AdPlacementFull* AdsBase::lookupFull(AdPlacementTable<AdPlacementFull>& table, std::string name, bool is4Show,
                                     std::string_view what) {
    AdPlacementFull* record = table.find(name);
    // The more specific default is tried first: a missing "full_2_home" looks for "full_2_default"
    // and then "full_default", while a missing "full_home" goes straight to "full_default".
    if (!record && name.starts_with("full_2_")) record = table.find(PLFull2Default);
    if (!record) record = table.find(PLFullDefault);
    if (record) record->getPlacement = name;
    // A load gets the record as found, loaded or not, because it needs the placement's own
    // waterfall. A show goes on searching unless that record already holds an ad.
    if (!is4Show || (record && record->isloaded)) return record;
    // For a show any loaded ad of the format will do: the last loaded one in insertion order answers.
    AdPlacementFull* loaded = nullptr;
    for (const auto& other : table.records()) {
        if (!other->isloaded) continue;
        other->getPlacement = name;
        SdkUtil::logd("ads full " + name + "-" + other->placement + " adbase " + std::string(what) + " for isshow");
        loaded = other.get();
    }
    // With nothing loaded the unloaded record goes back, or null when no name matched, so a
    // non-null result does not mean an ad is ready.
    return loaded ? loaded : record;
}

// ---- Placement-list entries ----

std::optional<AdsBase::PlacementEntry> AdsBase::parsePlacementEntry(std::string_view entry) {
    const std::vector<std::string_view> fields = split(entry, ',');
    // An entry such as "full_a;full_b,1,unit1;unit2" passes with two names, priority 1 and two
    // units. An ids field of 5 characters, like "unit1", is dropped before its priority is looked
    // at, so a bad priority there raises nothing.
    if (fields.size() != 3 || fields[2].size() <= 5) return std::nullopt;
    const std::optional<int32_t> priority = parseInt32(fields[1]);
    if (!priority)
        throw AdPlacementFormatError("placement priority is not an integer: \"" + std::string(fields[1]) + "\"");
    PlacementEntry parsed;
    parsed.priority = *priority;
    // A view into the entry text, unlike the names, which are copied. The parsed result must not
    // outlive that text; addAdPlacement uses it up within the same call.
    parsed.ids = fields[2];
    for (std::string_view name : split(fields[0], ';'))
        if (name.size() > 2) parsed.names.emplace_back(name);
    return parsed;
}

// Without isReplaceIds new ids go to the end and idxCurrEcpm stays. With it the list is rebuilt:
// unitA, unitB, unitC with unitC current, given "unitC;unitD", become unitC, unitD, unitA, unitB,
// and idxCurrEcpm moves from 2 to 0.
void AdsBase::applyEntry(AdECPMs& waterfall, const PlacementEntry& entry, bool isReplaceIds, bool holdsCurrent) {
    waterfall.idxHighPriority = entry.priority;
    if (!isReplaceIds) {
        waterfall.listFromDstring(entry.ids);
        return;
    }
    const int32_t current = waterfall.idxCurrEcpm;
    // An index outside the list names no unit to follow, so it is treated like an idle record and
    // the index restarts at 0, the highest floor.
    const bool followCurrent = holdsCurrent && current >= 0 && static_cast<size_t>(current) < waterfall.list.size();
    // Copied as a string before the list is moved away, since a reference into the old list would
    // not survive the rebuild.
    const std::string currentId = followCurrent ? waterfall.list[static_cast<size_t>(current)].adsId : std::string();

    std::vector<AdECPMItem> kept = std::move(waterfall.list);
    waterfall.list.clear();
    waterfall.idxCurrEcpm = 0;
    // Needs the list empty: listFromDstring skips ids already held, so leftover units would keep
    // their old positions instead of taking the entry's order.
    waterfall.listFromDstring(entry.ids);
    // Marks where the entry's own units end, so the matching below looks at those alone.
    const size_t fresh = waterfall.list.size();
    std::vector<bool> matched(kept.size(), false);
    for (size_t k = 0; k < kept.size(); ++k) {
        for (size_t i = 0; i < fresh; ++i) {
            if (waterfall.list[i].adsId == kept[k].adsId) {
                // Brings back isLoaded and the show times, which the freshly parsed unit lacks;
                // without this a loaded ad would look unloaded after a new configuration.
                waterfall.list[i].coppyFrom(kept[k]);
                matched[k] = true;
                break;
            }
        }
    }
    // Units the entry dropped move to the end with their state. Together with the matching above
    // this keeps every old id in the list, so the search for currentId below finds it.
    for (size_t k = 0; k < kept.size(); ++k)
        if (!matched[k]) waterfall.list.push_back(std::move(kept[k]));

    // A load under way or an ad held belongs to the unit at idxCurrEcpm: keep pointing at that unit
    // wherever it moved, so the adapter's result lands on the right one.
    if (followCurrent) {
        for (size_t i = 0; i < waterfall.list.size(); ++i)
            if (waterfall.list[i].adsId == currentId) {
                waterfall.idxCurrEcpm = static_cast<int32_t>(i);
                break;
            }
    }
}

// ---- Reload after close ----

void AdsBase::onFullClose(std::string placement) {
    AdsHelper* helper = advhelper.get();
    if (!helper || !helper->isFullLoadWhenClose) return;
    try {
        AdsProcessCB::Instance().Enqueue(
            [target = advhelper, placement] {
                // The weak handle is resolved again because the ad manager may be gone when the
                // delay ends. The level is read at that point too, so a level change during the
                // two seconds counts.
                if (AdsHelper* h = target.get()) h->loadFull4ThisTurn(placement, false, h->levelCurr4Full, 0, false, nullptr);
            },
            kReloadAfterCloseSeconds);
    } catch (const MainThreadQueueMissing& e) {
        // Without a main-thread queue the reload is logged and dropped, and the exception does not
        // reach the adapter's close handling.
        SdkUtil::logE("ads full " + placement + " adbase onFullClose ex=" + e.what());
    }
}

void AdsBase::onGiftClose(std::string placement) {
    AdsHelper* helper = advhelper.get();
    // Follows the path of onFullClose with the rewarded flag and level, so either reload can be
    // switched on without the other.
    if (!helper || !helper->isGiftLoadWhenClose) return;
    try {
        AdsProcessCB::Instance().Enqueue(
            [target = advhelper, placement] {
                if (AdsHelper* h = target.get()) h->loadGift4ThisTurn(placement, h->levelCurr4Gift, nullptr);
            },
            kReloadAfterCloseSeconds);
    } catch (const MainThreadQueueMissing& e) {
        SdkUtil::logE("ads gift " + placement + " adbase onGiftClose ex=" + e.what());
    }
}

}  // namespace mygame::sdk

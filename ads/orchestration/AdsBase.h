#pragma once
// The base of every ad-network adapter: its network key, its unit ids, its enabled flag and eleven
// placement tables; placement lookups with fixed fall-backs; loaded-state answers read from the
// records; the reload 2 s after a full-screen or rewarded ad closed. Everything that depends on the
// network is a virtual operation; the defaults answer a failure, never a success.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/AdCallBack.h"
#include "ads/orchestration/AdECPMs.h"
#include "ads/orchestration/AdPlacementBanner.h"
#include "ads/orchestration/AdPlacementFull.h"
#include "ads/orchestration/AdPlacementNative.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class AdsHelper;
class AdsNativeObject;

// Raised by AdsBase::addAdPlacement when an entry's priority is not a 32-bit decimal integer. The table
// is left as it was before that entry; the adapters catch it and log the failed set-up of the format.
class AdPlacementFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A placement table: records by name, enumerated in the order they were added. The table owns its
// records; only clear() removes them, so a record's address stays valid until the table is cleared (an
// adapter that rebuilds a table must not keep pointers to the old records, nor callbacks that use them).
template <class T>
class AdPlacementTable {
public:
    T* find(std::string_view name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : it->second;
    }
    bool contains(std::string_view name) const { return index_.find(name) != index_.end(); }
    // A new record named `name` (a new id and an empty waterfall), or the one already under that name.
    T& add(std::string name) {
        if (T* existing = find(name)) return *existing;
        auto record = std::make_unique<T>();
        record->placement = name;
        T& ref = *record;
        index_.emplace(std::move(name), &ref);
        records_.push_back(std::move(record));
        return ref;
    }
    const std::vector<std::unique_ptr<T>>& records() const { return records_; }
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void clear() {
        index_.clear();
        records_.clear();
    }

private:
    std::vector<std::unique_ptr<T>> records_;
    std::map<std::string, T*, std::less<>> index_;
};

class AdsBase : public engine::Component {
public:
    static constexpr const char* PLOpenDefault = "openad_default";
    static constexpr const char* PLFullSplash = "full_splash";
    static constexpr const char* PLFullResume = "full_resume";
    static constexpr const char* PLBnDefault = "bn_default";
    static constexpr const char* PLClDefault = "cl_default";
    static constexpr const char* PLRectDefault = "rect_default";
    static constexpr const char* PLNtDefault = "nt_default";
    static constexpr const char* PLFullDefault = "full_default";
    static constexpr const char* PLFull2Default = "full_2_default";
    static constexpr const char* PLGiftDefault = "gift_default";

    ~AdsBase() override = default;

    // Creation of the component: the ids in use from the settings store ("mem_df{adsType}_bn_id",
    // "_full_id", "_gift_id") and the built-in Android ids, isEnable false, adsFullSubType = adsType,
    // then AdsAwake(). An adapter sets adsType and its built-in ids in its constructor.
    void awake() final;

    // ---- Virtual operations ----
    virtual std::string getname() const = 0;

    virtual void tryLoadOpenAd(AdPlacementFull* adpl);
    virtual void loadOpenAd(std::string placement, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showOpenAd(std::string placement, bool isShow2, bool isDelay, AdCallBack cb);  // false

    virtual void tryLoadBanner(AdPlacementBanner* adpl) = 0;
    virtual void loadBanner(std::string placement, AdCallBack cb) = 0;
    virtual bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                            bool highP) = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    virtual void tryLoadCollapseBanner(AdPlacementBanner* adpl);
    virtual void loadCollapseBanner(std::string placement, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter,
                                    AdCallBack cb);  // AD_LOAD_FAIL, false
    virtual void hideCollapseBanner();
    virtual void destroyCollapseBanner();

    virtual void tryLoadRectBanner(AdPlacementBanner* adpl);
    virtual void loadRectBanner(std::string placement, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter,
                                float dyVertical, AdCallBack cb);  // AD_LOAD_FAIL, false
    virtual void hideRectBanner();
    virtual void destroyRectBanner();

    virtual void tryLoadBnNt(AdPlacementNative* adpl);
    virtual bool showBnNt(std::string placement, int pos, int width, int maxH, AdCallBack cb,
                          float dxCenter);  // AD_LOAD_FAIL, false
    virtual void loadBnNt(std::string placement, AdCallBack cb);  // AD_LOAD_FAIL
    virtual void hideBnNt();
    virtual void destroyBnNt();

    virtual void tryLoadNative(AdPlacementNative* adpl, int idxId, AdsNativeObject* ad, AdCallBack cb);
    virtual void loadNative(std::string placement, AdsNativeObject* ad, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showNative(std::string placement, AdsNativeObject* ad, bool isRefresh, AdCallBack cb);  // false
    virtual void freeNative(AdsNativeObject* adsNative);
    virtual void freeAllNative();

    virtual void tryLoadNtCl(AdPlacementNative* adpl, AdCallBack cb);
    virtual void loadNtCl(std::string placement, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showNtCl(std::string placement, int pos, int width, float dxCenter, bool isHideBtClose,
                          AdCallBack cb);  // false
    virtual void hideNtCl();

    virtual void tryLoadNativeFull(AdPlacementFull* adpl);
    virtual void loadNativeFull(std::string placement, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose,
                                int timeDelay, bool isAutoCloseWhenClick, AdCallBack cb);  // false

    virtual void tryLoadMultiNtFull(AdPlacementFull* adpl);
    virtual void loadMultiNtFull(std::string placement, bool allIn1, AdCallBack cb);  // AD_LOAD_FAIL
    virtual bool showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                                 AdCallBack cb);  // false

    virtual void clearCurrFull(std::string placement) = 0;  // drop the placement's loaded interstitial
    virtual void tryLoadFull(AdPlacementFull* adpl) = 0;
    virtual void loadFull(std::string placement, AdCallBack cb) = 0;
    virtual bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) = 0;

    virtual void clearCurrGift(std::string placement) = 0;  // drop the placement's loaded rewarded ad
    virtual void tryloadGift(AdPlacementFull* adpl) = 0;
    virtual void loadGift(std::string placement, AdCallBack cb) = 0;
    virtual bool showGift(std::string placement, float timeDelay, AdCallBack cb) = 0;

    // Starts the network and builds the placement tables; called by the ad manager.
    virtual void InitAds() = 0;
    // After a remote configuration: re-runs the set-up of every format whose configured placement list
    // names a placement or unit the adapter does not have yet. Nothing by default.
    virtual void checkFloorInitRemote() {}
    // Rebuild the adapter's floor waterfall of banners, interstitials and rewarded ads from the live
    // configuration (networks with configured floor lists). Nothing by default.
    virtual void initBanner() {}
    virtual void initFull() {}
    virtual void initGift() {}
    // The network's own splash ad: true when one was shown. None by default.
    virtual bool showSplashAds() { return false; }
    // The adapter's own set-up, the last step of the component's creation.
    virtual void AdsAwake() = 0;

    // Loaded answers: 1 when the record the lookup finds is loaded, else 0 (also with no record). An
    // adapter may answer more (2 for a loaded high-priority unit); callers treat above 0 as loaded.
    virtual int getOpenAdLoaded(std::string placement);
    virtual int getNativeFullLoaded(std::string placement);
    virtual int getMultiNtFullLoaded(std::string placement);
    virtual int getFullLoaded(std::string placement);
    virtual int getGiftLoaded(std::string placement);

    // ---- Ids ----
    // Ids longer than 3 characters replace the id in use and are stored; shorter or empty ones change nothing.
    void setBannerId(std::string_view id);
    void setFullId(std::string_view id);
    void setGiftId(std::string_view id);
    const std::string& getFullId() const { return fullId; }
    const std::string& getGiftId() const { return giftId; }

    // ---- Placement lookups ----
    // Each answers the record or null; a record found gets getPlacement = the name asked for (after the
    // prefixing), or for the open-ad fall-back the name exactly as given.
    // "full_..." becomes "openad_..." (every "full_" replaced), "openad_..." stays, else "openad_" in front;
    // falls back to "openad_default".
    AdPlacementFull* getPlOpenAd(std::string_view p);
    // type 0 banner ("bn_default"), 1 collapsible ("cl_default"), anything else rectangle ("rect_default").
    AdPlacementBanner* getPlBanner(std::string_view p, int type);
    AdPlacementNative* getPlBnNt(std::string_view p);   // falls back to "bn_default"
    AdPlacementNative* getPlNt(std::string_view p);     // "nt_default"
    AdPlacementNative* getPlNtCl(std::string_view p);   // "cl_default"
    // "full_" put in front when missing; falls back to "full_2_default" (for "full_2_..." names, when
    // present) and then "full_default". With is4Show, when that record is missing or not loaded, the last
    // loaded record of the table in insertion order answers instead, and every loaded record met takes
    // the asked name.
    AdPlacementFull* getPlNtFull(std::string_view p, bool is4Show);
    AdPlacementFull* getPlMultiNtFull(std::string_view p, bool is4Show);
    // As getPlNtFull, without prefixing.
    AdPlacementFull* getPlFull(std::string_view p, bool is4Show);
    AdPlacementFull* getPlGift(std::string_view p);  // "gift_default"

    // ---- Placement-list entries ----
    // Parses one entry "names,priority,ids" (names and ids separated by ";") into `table`; see the
    // adapters' placement lists. Entries without exactly three fields or with an ids field of 5
    // characters or fewer change nothing; names of 2 characters or fewer are skipped. With isReplaceIds
    // an existing record's waterfall is rebuilt in the entry's order, units it held keep their state, and
    // units the entry no longer names follow at the end. Raises AdPlacementFormatError, before touching
    // the table, when the priority is not an integer.
    template <class T>
    static void addAdPlacement(AdPlacementTable<T>& table, std::string_view entry, bool isReplaceIds);

    // ---- Reload after close ----
    // When the ad manager's isFullLoadWhenClose (isGiftLoadWhenClose) is set: 2 s later on the main-thread
    // queue, its loadFull4ThisTurn(placement, false, levelCurr4Full at that moment, 0, false, none)
    // (loadGift4ThisTurn(placement, levelCurr4Gift, none)). Adapters call these when a full-screen or
    // rewarded ad closed or failed to show.
    void onFullClose(std::string placement);
    void onGiftClose(std::string placement);

    // ---- Fields ----
    engine::Weak<AdsHelper> advhelper;  // the ad manager this adapter reports to
    int32_t toTryLoad = 1;              // load rounds per request before AD_LOAD_FAIL
    int32_t adsType = 0;                // the network key; part of the stored id keys

    std::string android_app_id, android_bn_id, android_bncl_id, android_native_id, android_native_full_id,
        android_full_id, android_gift_id;
    std::string ios_app_id, ios_bn_id, ios_bncl_id, ios_native_id, ios_native_full_id, ios_full_id, ios_gift_id;
    std::string appId, bannerId, bannerCollapseId, nativeId, nativeFullId, fullId, giftId;

    bool isEnable = false;
    int32_t bnWidth = 0;
    int32_t bnClWidth = 0;
    float bnRectWidth = 0.0f;
    bool isOpenAd2 = false;
    bool isFullNt2 = false;
    bool isFull2 = false;

    AdPlacementTable<AdPlacementFull> dicPLOpenAd;
    AdPlacementTable<AdPlacementBanner> dicPLBanner;
    AdPlacementTable<AdPlacementBanner> dicPLCl;
    AdPlacementTable<AdPlacementBanner> dicPLRect;
    AdPlacementTable<AdPlacementNative> dicPLNative;
    AdPlacementTable<AdPlacementNative> dicPLBnNt;
    AdPlacementTable<AdPlacementNative> dicPLNativeCl;
    AdPlacementTable<AdPlacementFull> dicPLNtFull;
    AdPlacementTable<AdPlacementFull> dicPLMultiNtFull;
    AdPlacementTable<AdPlacementFull> dicPLFull;
    AdPlacementTable<AdPlacementFull> dicPLGift;

    std::string fullAdNetwork;  // network name reported with interstitial analytics
    int32_t adsFullSubType = 0;
    std::string giftAdNetwork;  // network name reported with rewarded analytics
    bool isRewardCom = false;   // the running rewarded show earned its reward

protected:
    AdsBase() = default;

private:
    struct PlacementEntry {
        std::vector<std::string> names;  // those longer than 2 characters, in order
        int32_t priority = -1;
        std::string_view ids;
    };
    // Null for an entry that is ignored; raises AdPlacementFormatError for a bad priority.
    static std::optional<PlacementEntry> parsePlacementEntry(std::string_view entry);
    // Applies an entry to an existing or new waterfall. `holdsCurrent`: the record is loading or holds
    // the unit at idxCurrEcpm, so a rebuild keeps pointing at that unit.
    static void applyEntry(AdECPMs& waterfall, const PlacementEntry& entry, bool isReplaceIds, bool holdsCurrent);

    AdPlacementFull* lookupFull(AdPlacementTable<AdPlacementFull>& table, std::string name, bool is4Show,
                                std::string_view what);
    std::string storedIdKey(std::string_view kind) const;
};

template <class T>
void AdsBase::addAdPlacement(AdPlacementTable<T>& table, std::string_view entry, bool isReplaceIds) {
    const std::optional<PlacementEntry> parsed = parsePlacementEntry(entry);
    if (!parsed) return;
    for (const std::string& name : parsed->names) {
        if (T* record = table.find(name)) {
            applyEntry(record->adECPM, *parsed, isReplaceIds, record->isLoading || record->isloaded);
        } else {
            applyEntry(table.add(name).adECPM, *parsed, false, false);
        }
    }
}

}  // namespace mygame::sdk

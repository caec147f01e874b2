// The in-scene natives: native ads that screens lay out themselves, loaded through the mobile ads SDK
// (one loader per attempt, down the placement's waterfall) rather than the Java controller.
//
// A loaded ad goes to the earliest view of its placement that waits for a load, or else to the
// placement's memory (at most 3 ads, the oldest destroyed). A record given to a view stays in the in-use
// list, bound to that view, until the view is released (by its slot, or by drawing a newer ad); a
// released record that was shown goes to the free pool (at most 3, the oldest destroyed), one never shown
// back to its memory. A record bound to a view is never destroyed or given to another view.
//
// The SDK raises the loader events on its own thread; the handlers below only hand them to the main
// thread, where every map and list of this file is read and changed. An ad that arrives after the
// adapter is gone is destroyed.
#include "ads/admob/AdsAdmobMy.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "ads/admob/AdsNativeAdmob.h"
#include "ads/admob/NativeAdDelivery.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sdks/mobileads/AdLoader.h"
#include "platform/sdks/mobileads/NativeAd.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using vendor::mobileads::AdLoader;
using vendor::mobileads::NativeAd;

constexpr size_t kFreeKept = 3;  // released records kept for reuse
constexpr size_t kMemKept = 3;   // loaded records kept per placement
constexpr const char* kDefaultMore = "nt_default_more";
constexpr float kHandOverDelay = 0.001f;
constexpr float kRefillDelay = 3.0f;

std::string names(const AdPlacementNative& adpl) { return adpl.getPlacement + "-" + adpl.placement; }

void enqueue(std::function<void()> action, float delay) {
    try {
        if (delay > 0.0f) AdsProcessCB::Instance().Enqueue(std::move(action), delay);
        else AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads native admobmy enqueue ex=") + e.what());
    }
}

using nativead::Delivery;
using nativead::held;

// Tells a waiting view its load failed, once; a view that is gone hears nothing (its slot went with it).
void failOnce(const std::shared_ptr<Object4LoadNative>& entry) {
    if (!entry || !entry->cbLoad || !entry->adNative) return;
    AdCallBack cb = std::move(entry->cbLoad);
    entry->cbLoad = nullptr;
    cb(AD_State::AD_LOAD_FAIL);
}

}  // namespace

// ---- Loads ----

void AdsAdmobMy::loadNative(std::string placement, AdsNativeObject* ad, AdCallBack cb) {
    loadNativeFor(std::move(placement), ad, std::move(cb), false);
}

void AdsAdmobMy::loadNativeFor(std::string placement, AdsNativeObject* ad, AdCallBack cb, bool refill) {
    AdPlacementNative* adpl = getPlNt(placement);
    if (!adpl || adpl->adECPM.list.empty()) {
        SdkUtil::logd("ads native " + placement + " admobmy loadNative not pl pr not id");
        if (refill) refillPending_ = false;
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    if (ad) {
        for (const auto& [loader, entry] : dicAdsNative) {
            if (entry->adNative.get() != ad) continue;
            SdkUtil::logd("ads native " + names(*adpl) + " admobmy loadNative has in wait load");
            return;
        }
    }
    SdkUtil::logd("ads native " + names(*adpl) + " admobmy loadNative load");
    std::shared_ptr<Object4LoadNative> entry;
    if (ad) entry = std::make_shared<Object4LoadNative>(ad, cb, ++nativeAsked_);
    attemptNative(adpl, 0, std::move(entry), std::move(cb), refill);
}

void AdsAdmobMy::tryLoadNative(AdPlacementNative* adpl, int idxId, AdsNativeObject* ad, AdCallBack cb) {
    std::shared_ptr<Object4LoadNative> entry;
    if (ad) entry = std::make_shared<Object4LoadNative>(ad, cb, ++nativeAsked_);
    attemptNative(adpl, idxId, std::move(entry), std::move(cb), false);
}

void AdsAdmobMy::attemptNative(AdPlacementNative* adpl, int idxId, std::shared_ptr<Object4LoadNative> entry,
                               AdCallBack cb, bool refill) {
    if (!adpl || adpl->adECPM.list.empty() || idxId < 0 || static_cast<size_t>(idxId) >= adpl->adECPM.list.size()) {
        const std::string who = adpl ? names(*adpl) : std::string("-");
        SdkUtil::logd("ads native " + who + " admobmy tryload not pl pr not id idxId=" + std::to_string(idxId));
        if (refill) refillPending_ = false;
        if (entry) failOnce(entry);
        else report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    adpl->isLoading = true;
    const std::string id = adpl->adECPM.list[static_cast<size_t>(idxId)].adsId;
    SdkUtil::logd("ads native " + names(*adpl) + " admobmy tryload id=" + id);

    std::shared_ptr<AdLoader> loader = AdLoader::ForNativeAd(id);
    const uint64_t lid = loader->id();
    if (entry) {
        entry->placement = adpl->placement;
        dicAdsNative[static_cast<int64_t>(lid)] = entry;
    }
    NativeLoad& load = nativeLoads_[lid];
    load.loader = loader;
    load.refill = refill;

    // The handlers run on the SDK's thread: they only queue their work for the main thread, where the
    // adapter is looked up again.
    const engine::Weak<AdsAdmobMy> self(this);
    const std::string placement = adpl->placement;
    using vendor::mobileads::AdFailedToLoadEventArgs;
    using vendor::mobileads::EventArgs;
    using vendor::mobileads::NativeAdEventArgs;
    load.subscriptions.push_back(held(loader->subscribeNativeAdLoaded([self, placement, id, lid](const NativeAdEventArgs& a) {
        auto delivery = std::make_shared<Delivery>();
        delivery->ad = a.nativeAd;
        enqueue(
            [self, placement, id, lid, delivery] {
                AdsAdmobMy* me = self.get();
                if (!me || me->destroyPending()) return;  // the delivery destroys the ad
                me->HandleNativeAdLoaded(placement, id, lid, std::exchange(delivery->ad, nullptr));
            },
            0.0f);
    })));
    load.subscriptions.push_back(
        held(loader->subscribeAdFailedToLoad([self, placement, idxId, id, lid](const AdFailedToLoadEventArgs& a) {
            enqueue(
                [self, placement, idxId, id, lid, message = a.loadAdError.GetMessage()] {
                    if (AdsAdmobMy* me = self.get()) me->HandleAdFailedToLoad(placement, idxId, id, lid, message);
                },
                0.0f);
        })));
    const auto logged = [placement, id](const char* what) {
        return [placement, id, what](const EventArgs&) {
            enqueue([line = "ads native " + placement + " admobmy " + what + " id=" + id] { SdkUtil::logd(line); }, 0.0f);
        };
    };
    load.subscriptions.push_back(held(loader->subscribeNativeAdImpression(logged("HandleNativeAdImpression"))));
    load.subscriptions.push_back(held(loader->subscribeNativeAdOpening(logged("HandleNativeAdOpening"))));
    load.subscriptions.push_back(held(loader->subscribeNativeAdClosed(logged("HandleNativeAdClosed"))));
    load.subscriptions.push_back(held(loader->subscribeNativeAdClicked([placement, id](const EventArgs&) {
        enqueue(
            [placement, id] {
                SdkUtil::logd("ads native " + placement + " admobmy HandleNativeAdClicked id=" + id);
                if (SDKManager* sdk = SDKManager::Instance()) sdk->onClickAd();
            },
            0.0f);
    })));
    loader->LoadAd(vendor::mobileads::AdRequest{});
}

// ---- Loader events, on the main thread ----

void AdsAdmobMy::HandleNativeAdLoaded(const std::string& placement, const std::string& adsId, uint64_t lid,
                                      std::shared_ptr<NativeAd> ad) {
    NativeLoad load;
    if (auto found = nativeLoads_.find(lid); found != nativeLoads_.end()) {
        load = std::move(found->second);
        nativeLoads_.erase(found);
    }
    if (load.refill) refillPending_ = false;
    std::string head;
    if (AdPlacementNative* adpl = getPlNt(placement)) {
        SdkUtil::logd("ads native " + names(*adpl) + " admobmy HandleNativeAdLoaded has pl");
        adpl->isLoading = false;
        head = adpl->getPlacement + "-";
    } else {
        SdkUtil::logd("ads native " + placement + " admobmy HandleNativeAdLoaded not pl");
    }

    auto record = std::make_shared<AdsNativeAdmob>();
    record->adUnitId = adsId;
    record->isLoaded = true;
    record->nativeAd = std::move(ad);
    record->tLoaded = SdkUtil::CurrentTimeMilis();
    record->placement = placement;
    record->loader = std::move(load.loader);
    record->subscriptions = std::move(load.subscriptions);
    if (record->nativeAd) {
        record->subscriptions.push_back(held(record->nativeAd->subscribePaidEvent(
            [self = engine::Weak<AdsAdmobMy>(this)](const vendor::mobileads::AdValueEventArgs& a) {
                enqueue(
                    [self, value = a.adValue] {
                        if (AdsAdmobMy* me = self.get()) me->HandleNativeAdPaidEvent(value);
                    },
                    0.0f);
            })));
    }

    auto waiting = dicAdsNative.find(static_cast<int64_t>(lid));
    if (waiting == dicAdsNative.end()) {
        SdkUtil::logd("ads native " + head + placement + " admobmy HandleNativeAdLoaded add mem new");
        keepInMem(std::move(record));
        return;
    }
    SdkUtil::logd("ads native " + head + placement + " admobmy HandleNativeAdLoaded has dic");
    std::shared_ptr<Object4LoadNative> entry = waiting->second;
    dicAdsNative.erase(waiting);
    // The view of this placement that asked first is served first; the one whose loader answered takes
    // over the earlier view's load still in flight.
    auto earliest = dicAdsNative.end();
    for (auto it = dicAdsNative.begin(); it != dicAdsNative.end(); ++it) {
        if (it->second->placement != entry->placement || it->second->asked > entry->asked) continue;
        if (earliest == dicAdsNative.end() || it->second->asked < earliest->second->asked) earliest = it;
    }
    if (earliest != dicAdsNative.end()) std::swap(earliest->second, entry);

    if (AdsNativeObject* view = entry->adNative.get()) {
        bindNative(*view, record);
        enqueue(
            [self = engine::Weak<AdsAdmobMy>(this), entry, record, placement] {
                AdsAdmobMy* me = self.get();
                if (!me || me->destroyPending()) {
                    record->destroyAd();
                    return;
                }
                AdsNativeObject* target = entry->adNative.get();
                if (target && target->destroyPending()) target = nullptr;  // being destroyed: draws nothing more
                const bool inUse = std::find(me->listAdNativeUse.begin(), me->listAdNativeUse.end(), record) !=
                                   me->listAdNativeUse.end();
                if (!inUse) return;  // the view was released meanwhile: the record went back to memory
                if (!target) {
                    // The view is gone: the ad was never shown, so it waits in memory for the next show.
                    me->listAdNativeUse.erase(std::find(me->listAdNativeUse.begin(), me->listAdNativeUse.end(), record));
                    record->view.reset();
                    me->keepInMem(record);
                    return;
                }
                me->handOverNative(*target, record, placement, entry->cbLoad);
            },
            kHandOverDelay);
    } else {
        keepInMem(record);  // the view is gone already
    }

    auto more = dicMemNew.find(kDefaultMore);
    if (more != dicMemNew.end() && more->second->listAdNativeNew.empty() && !refillPending_) {
        refillPending_ = true;
        enqueue(
            [self = engine::Weak<AdsAdmobMy>(this)] {
                if (AdsAdmobMy* me = self.get()) me->loadNativeFor(kDefaultMore, nullptr, nullptr, true);
            },
            kRefillDelay);
    }
}

void AdsAdmobMy::HandleAdFailedToLoad(const std::string& placement, int idxId, const std::string& adsId,
                                      uint64_t lid, const std::string& message) {
    (void)adsId;
    bool refill = false;
    if (auto found = nativeLoads_.find(lid); found != nativeLoads_.end()) {
        refill = found->second.refill;
        nativeLoads_.erase(found);
    }
    std::shared_ptr<Object4LoadNative> entry;
    if (auto waiting = dicAdsNative.find(static_cast<int64_t>(lid)); waiting != dicAdsNative.end()) {
        entry = waiting->second;
        dicAdsNative.erase(waiting);
    }
    AdPlacementNative* adpl = getPlNt(placement);
    if (!adpl) {
        SdkUtil::logd("ads native " + placement + " admobmy HandleAdFailedToLoad not pl");
        if (refill) refillPending_ = false;
        failOnce(entry);
        return;
    }
    SdkUtil::logd("ads native " + names(*adpl) + " admobmy HandleAdFailedToLoad=" + message);
    adpl->isLoading = false;
    const size_t ids = adpl->adECPM.list.size();
    if (ids == 0) {
        if (refill) refillPending_ = false;
        failOnce(entry);
        return;
    }
    if (entry) {
        if (static_cast<size_t>(idxId) + 1 < ids) {
            attemptNative(adpl, idxId + 1, entry, nullptr, refill);
        } else {
            if (refill) refillPending_ = false;
            failOnce(entry);
        }
        return;
    }
    SdkUtil::logd("ads native " + names(*adpl) + " admobmy HandleAdFailedToLoad dic not contain");
    if (adpl->adECPM.idxCurrEcpm >= 0 && static_cast<size_t>(adpl->adECPM.idxCurrEcpm) < ids)
        attemptNative(adpl, idxId + 1, nullptr, nullptr, refill);
    else if (refill)
        refillPending_ = false;
}

void AdsAdmobMy::HandleNativeAdPaidEvent(const vendor::mobileads::AdValue& value) {
    const auto precision = static_cast<int32_t>(value.precision);
    // The in-scene native line reports the SDK's value times 1000 (the revenue divisor is tuned for it);
    // a value too large for that is held at the largest one.
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max() / 1000;
    const int64_t reported = (value.value > kLargest ? kLargest : value.value < -kLargest ? -kLargest : value.value) * 1000;
    SdkUtil::logd("ads native admobmy HandleNativeAdPaidEvent v=" + std::to_string(reported) + "-" +
                  value.currencyCode + "-" + std::to_string(precision));
    FIRhelper::logEventAdsPaidAdmob(4, nativeId, precision, value.currencyCode, reported);
    FIRhelper::logEvent("show_ads_nt");
    FIRhelper::logEvent("show_ads_nt_0");
}

// ---- Shows and releases ----

bool AdsAdmobMy::showNative(std::string placement, AdsNativeObject* ad, bool isRefresh, AdCallBack cb) {
    SdkUtil::logd("ads native " + placement + " admobmy showNative isRefresh=" + (isRefresh ? "True" : "False"));
    if (!ad) {
        SdkUtil::logd("ads native " + placement + " admobmy showNative ad ob null");
        report(cb, AD_State::AD_LOAD_FAIL);
        return false;
    }
    if (std::shared_ptr<AdsNativeAdmob> record = getNativeMem(placement)) {
        SdkUtil::logd("ads native " + placement + " admobmy showNative get from memnew");
        bindNative(*ad, record);
        SdkUtil::logd("ads native " + placement + " admobmy showNative get from memnew-" + record->adUnitId);
        // The view reports its own result to cb: that is the answer of this show.
        handOverNative(*ad, record, placement, std::move(cb));
        return false;
    }
    // Records in use are bound to views on screen: only a released one may stand in while a new ad loads.
    if (isRefresh || listAdNativeFree.empty()) {
        SdkUtil::logd("ads native " + placement + " admobmy showNative not mem and load new");
        ad->gameObject().setActive(isRefresh);  // a refresh keeps the old ad on screen
    } else {
        SdkUtil::logd("ads native " + placement + " admobmy showNative get from free and show");
        std::shared_ptr<AdsNativeAdmob> record = listAdNativeFree.front();
        listAdNativeFree.erase(listAdNativeFree.begin());
        bindNative(*ad, record);
        ad->gameObject().setActive(false);
        report(cb, AD_State::AD_LOAD_FROM_EXIST);
        SdkUtil::logd("ads native " + placement + " admobmy showNative get free and load new");
    }
    loadNative(std::move(placement), ad, std::move(cb));
    return false;
}

std::shared_ptr<AdsNativeAdmob> AdsAdmobMy::getNativeMem(const std::string& placement) {
    const std::pair<std::string, const char*> order[] = {
        {placement, " admobmy getNativeMem"},
        {placement + "_more", " admobmy getNativeMem from placement more"},
        {kDefaultMore, " admobmy getNativeMem from PLNtDefault more"},
        {"nt_default", " admobmy getNativeMem from PLNtDefault"},
    };
    for (const auto& [key, line] : order) {
        auto found = dicMemNew.find(key);
        if (found == dicMemNew.end() || !found->second || found->second->listAdNativeNew.empty()) continue;
        SdkUtil::logd("ads native " + placement + line);
        auto& list = found->second->listAdNativeNew;
        std::shared_ptr<AdsNativeAdmob> record = list.front();
        list.erase(list.begin());
        return record;
    }
    return nullptr;
}

void AdsAdmobMy::keepInMem(std::shared_ptr<AdsNativeAdmob> record) {
    if (!record) return;
    std::shared_ptr<AdsNativeMemAdmob>& mem = dicMemNew[record->placement];
    if (!mem) mem = std::make_shared<AdsNativeMemAdmob>();
    mem->listAdNativeNew.push_back(std::move(record));
    while (mem->listAdNativeNew.size() > kMemKept) {
        mem->listAdNativeNew.front()->destroyAd();
        mem->listAdNativeNew.erase(mem->listAdNativeNew.begin());
    }
}

void AdsAdmobMy::bindNative(AdsNativeObject& view, const std::shared_ptr<AdsNativeAdmob>& record) {
    record->view = engine::Weak<AdsNativeObject>(&view);
    view.adNative = record;
    if (std::find(listAdNativeUse.begin(), listAdNativeUse.end(), record) == listAdNativeUse.end())
        listAdNativeUse.push_back(record);
}

void AdsAdmobMy::handOverNative(AdsNativeObject& view, const std::shared_ptr<AdsNativeAdmob>& record,
                                const std::string& placement, AdCallBack cb) {
    record->handedOver = true;
    // The view releases itself before it draws: that release is of what it showed before, not of this.
    const AdsNativeAdmob* outer = std::exchange(handing_, record.get());
    view.pushNative2View(placement, record->nativeAd, std::move(cb));
    handing_ = outer;
    releaseNatives(view, record.get());
}

void AdsAdmobMy::releaseNatives(AdsNativeObject& view, const AdsNativeAdmob* keep) {
    std::vector<std::shared_ptr<AdsNativeAdmob>> released;
    for (auto it = listAdNativeUse.begin(); it != listAdNativeUse.end();) {
        if ((*it)->view.get() == &view && it->get() != keep) {
            released.push_back(*it);
            it = listAdNativeUse.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& record : released) {
        record->view.reset();
        if (record->handedOver) {
            listAdNativeFree.push_back(std::move(record));
            trimFreeNatives();
        } else {
            keepInMem(std::move(record));  // never shown: as good as a fresh load
        }
    }
}

void AdsAdmobMy::trimFreeNatives() {
    while (listAdNativeFree.size() > kFreeKept) {
        listAdNativeFree.front()->destroyAd();
        listAdNativeFree.erase(listAdNativeFree.begin());
    }
}

void AdsAdmobMy::freeNative(AdsNativeObject* ad) {
    if (!ad) return;
    if (ad->adNative && ad->adNative->nativeAd) SdkUtil::logd("ads native admobmy freeNative use and free");
    releaseNatives(*ad, handing_);
    for (auto it = dicAdsNative.begin(); it != dicAdsNative.end(); ++it) {
        if (it->second->adNative.get() != ad) continue;
        SdkUtil::logd("ads native admobmy freeNative ad free in list wait");
        dicAdsNative.erase(it);
        break;
    }
}

void AdsAdmobMy::freeAllNative() {
    SdkUtil::logd("ads native admobmy freeAllNative");
    std::vector<std::shared_ptr<AdsNativeAdmob>> used;
    used.swap(listAdNativeUse);
    for (auto& record : used) {
        record->view.reset();
        if (record->handedOver) listAdNativeFree.push_back(std::move(record));
        else keepInMem(std::move(record));
    }
    dicAdsNative.clear();
}

void AdsAdmobMy::endNatives() {
    // Ending the subscriptions waits for a handler running on the SDK's thread.
    nativeLoads_.clear();
    dicAdsNative.clear();
    for (auto& [key, mem] : dicMemNew)
        for (auto& record : mem->listAdNativeNew) record->destroyAd();
    dicMemNew.clear();
    for (auto& record : listAdNativeFree) record->destroyAd();
    listAdNativeFree.clear();
    // Ads still bound to views stay with them; only their events end.
    for (auto& record : listAdNativeUse) record->subscriptions.clear();
}

}  // namespace mygame::sdk

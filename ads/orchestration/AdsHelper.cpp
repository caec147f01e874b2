/*
 * Manages the ad networks: it holds the adapters by numeric key, decides which are asked and in
 * what order, and gates when ads may appear. `awake` claims the single active instance, collects
 * the adapters and loads the configuration; `start` then applies special conditions, prunes the
 * network lists and initialises the adapters. A load is a walk over a circle list and then a
 * repeat list, moved on by adapter callbacks until one succeeds or the keys run out. Stored
 * preferences carry the daily allowances and totals between runs, while the region switch belongs
 * to the engine and not to a manager.
 */
#include "ads/orchestration/AdsHelper.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelperShow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "sdk/config/AdsHelperLink.h"
#include "sdk/config/AppsFlyerHelperScript.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"

namespace mygame::sdk {

using ads_detail::boolText;

namespace {

using First = engine::FirstInstance<AdsHelper>;

// The first two keys hold the shows still left for the day, counting down, while the third counts
// shows upwards.
constexpr const char* kCountFullKey = "mem_ads_count_showFull";
constexpr const char* kCountGiftKey = "mem_ads_count_showGift";
constexpr const char* kCountTotalKey = "mem_count_to_show";
constexpr const char* kOpenGameKey = "mem_topen_game";
constexpr int32_t kMediaIronsource = 6;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// Process-wide, so it belongs to the running engine (one of its subsystems): a new engine starts afresh.
struct ProcessState {
    std::atomic<bool> regionOff{false};
    engine::Event<int> showFullGift;
};

ProcessState& processState() { return engine::Engine::get().subsystem<ProcessState>(); }

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: `std::tolower` has undefined behaviour for negative
    // values other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string keysText(const std::vector<int32_t>& keys, const char* before, const char* after) {
    std::string out;
    for (int32_t key : keys) out += before + std::to_string(key) + after;
    return out;
}

}  // namespace

namespace ads_detail {

// Begins with one full turn of the circle list from the shared round-robin index, or goes straight
// to the repeat list when the circle is empty. An index past the end goes back to 0. With circle
// {0, 6, 3} and index 1 the walk will try 6, 3, 0 and then the repeat list from its start. The
// index itself is not advanced here.
void startWalk(AdsHelper::LoadWalk& walk, int32_t& roundRobin) {
    if (roundRobin >= static_cast<int32_t>(walk.circle.size())) roundRobin = 0;
    const bool circle = !walk.circle.empty();
    walk.step = circle ? 0 : 1;
    walk.idx = circle ? roundRobin : 0;
    walk.count = static_cast<int32_t>(circle ? walk.circle.size() : walk.re.size());
}

// Advances a walk's cursor (circle phase first, then the repeat phase); answers the key to try, or
// nothing when the walk is over.
std::optional<int32_t> nextWalkKey(AdsHelper::LoadWalk& walk) {
    if (walk.count <= 0) return std::nullopt;
    const int32_t i = walk.idx;
    const std::vector<int32_t>& list = walk.step == 1 ? walk.re : walk.circle;
    walk.idx = i + 1;
    walk.count -= 1;
    // Wrapping lets a turn that began mid-list reach the entries before its starting point.
    if (walk.idx >= static_cast<int32_t>(list.size())) walk.idx = 0;
    const bool inRange = i >= 0 && i < static_cast<int32_t>(list.size());
    const int32_t key = inRange ? list[static_cast<size_t>(i)] : 0;
    // The last circle key has been taken: the cursor is set up for the repeat list now, and the
    // next call reads from there. With an empty repeat list the count becomes 0 and that call ends
    // the walk.
    if (walk.step == 0 && walk.count <= 0) {
        walk.step = 1;
        walk.idx = 0;
        walk.count = static_cast<int32_t>(walk.re.size());
    }
    if (!inRange) return std::nullopt;
    return key;
}

std::string withPrefix(std::string placement, std::string_view prefix) {
    if (placement.rfind(prefix, 0) != 0) placement.insert(0, prefix);
    return placement;
}

}  // namespace ads_detail

AdsHelper* AdsHelper::Instance() { return First::get(); }

engine::Event<int>& AdsHelper::CBShowFullGift() { return processState().showFullGift; }

int64_t AdsHelper::now() {
    try {
        return GameHelper::CurrentTimeMilisReal();
    } catch (const std::exception&) {
        return SdkUtil::CurrentTimeMilis();
    }
}

int32_t AdsHelper::countTotalShowAds() { return prefs().getInt(kCountTotalKey, 0); }

// The gift sequence wins if its `open` is positive or if there is no full sequence; otherwise the
// full one answers. With gift at 0 and full at 1 the result is 1, and with neither it is 0.
int32_t AdsHelper::statusAds2() const {
    const ShowSequence* latest = giftShow_ && (!fullShow_ || giftShow_->open > 0) ? giftShow_.get() : fullShow_.get();
    return latest ? latest->open : 0;
}

// ---- Creation and first frame ----

void AdsHelper::awake() {
    // A second manager stops here with its fields untouched; `start` and `onDestroy` test for the
    // same claim.
    if (!First::claim(*this)) return;
    AdsHelperLink::attach([self = engine::Weak<AdsHelper>(this)] {
        const AdsHelper* helper = self.get();
        return helper ? helper->statusLogicIron : 0;
    });
    statusLogicIron = prefs().getInt("mem_cf_login_iron", 0);
    if (prefs().getInt("mem_mediatype", 10) != kMediaIronsource) statusLogicIron = 0;
    // The scene's adapter references in registry order.
    const std::pair<int32_t, const engine::Weak<AdsBase>*> fields[] = {
        {0, &adsAdmobMy},        {10, &adsAdmobMyLower},   {3, &adsIron},     {6, &adsApplovinMax},
        {60, &adsApplovinMaxMy}, {11, &adsApplovinMaxLow}, {8, &adsMyTarget}, {9, &adsMyYandex},
        {12, &adsToponMe},
    };
    listAds.clear();
    // Registry order has effects later: `initAds` runs through it, and an emptied circle is
    // refilled in it. A field without a live adapter gets no entry.
    for (const auto& [key, field] : fields)
        if (field->alive()) listAds.push_back(RegisteredAds{key, *field});
    cfStatusRemoveAdsInterval = 1;
    useNativeCollapse = prefs().getInt("cf_use_native_cl", 1);
    isNtclCloseWhenClick = prefs().getInt("cf_ntcl_clos_w_click", 0);
    currConfig = std::make_unique<ObjectAdsCf>("default", "default");
    currConfig->loadFromPlayerPrefs();
    fullDeltalTimeCurr = currConfig->fullDeltatime;
    // Zeroed before the call below, which then has nothing to count down and just passes the state
    // on to the device helper.
    count4AdShowing = 0;
    setIsAdsShowing(false);
    isShowFulled = false;
    isInitSuc = false;
    timeOpenSession = now();
    const int64_t stored = prefs().getInt(kOpenGameKey, -1);
    // The stored first-open time is used only if it lies in the past; a missing value (-1) or one
    // ahead of the clock is replaced by this session's start. A stored 1700000000 seconds becomes
    // 1700000000000 ms.
    if (stored >= 0 && stored * 1000 < timeOpenSession) {
        timeOpenGame = stored * 1000;
    } else {
        timeOpenGame = timeOpenSession;
        prefs().setInt(kOpenGameKey, static_cast<int32_t>(timeOpenSession / 1000));
    }
    // Provisional values: `start` replaces them with what is left of the day through
    // `checkTotalShowGiftFull`.
    countFullShowOfDay = currConfig->fullTotalOfday;
    countGiftShowOfDay = currConfig->giftTotalOfday;
    try {
        GameHelper::setRemoveAds4OpenAds(isRemoveAds(0) ? 1 : 0);
    } catch (const std::exception& e) {
        SdkUtil::logd(std::string("ads helper setRemoveAds4OpenAds ex=") + e.what());
    }
}

void AdsHelper::onDestroy() {
    if (!First::holds(*this)) return;
    AdsHelperLink::detach();
}

void AdsHelper::start() {
    if (!First::holds(*this)) return;  // a later manager stays inert
    idxFullShowCircle = idxFull2ShowCircle = idxGiftShowCircle = 0;
    idxBNShowCircle = idxBNLoad = stepBNLoad = countBNLoad = 0;
    typeBn = typeBnShowing = -1;
    checkTotalShowGiftFull();
    // Has to precede the list building: it may re-parse the step lists, which the init methods
    // then prune against the enabled adapters.
    checkSpecialCon(true);
    initListBN();
    initListNative();
    initListFull();
    initListFull2();
    initListGift();
    wrapperInitAds();
    engine::Weak<AdsHelper> self(this);
    invoke("waitFlagInitSuc", 7.0, [self] {
        if (AdsHelper* helper = self.get()) helper->onAdsInitSuc();
    });
    countTryCheckRemoveInterval = 0;
    checkRemoveAdsInterval();
}

// Ends a timed ad removal. Start and length are in seconds, and the clock is looked at about every
// five seconds: a start of 1000 with a length of 1800 expires at 2800 and may be noticed a few
// seconds later.
void AdsHelper::update() {
    if (flagTimeRmAd <= 0 || timeRmAd <= 0) return;
    time4CheckTimeRm += static_cast<float>(engine::Time::deltaTime());
    if (time4CheckTimeRm < 5.0f) return;
    time4CheckTimeRm = 0;
    if (now() / 1000 - flagTimeRmAd >= timeRmAd) ResetAdsTime();
}

// ---- Daily allowances ----

void AdsHelper::checkTotalShowGiftFull() {
    if (!currConfig) return;
    countFullShowOfDay = prefs().getInt(kCountFullKey, currConfig->fullTotalOfday);
    countGiftShowOfDay = prefs().getInt(kCountGiftKey, currConfig->giftTotalOfday);
    isNewlogFirtOpen = prefs().getInt("cf_open_newlogic", 24);
    SDKManager* session = SDKManager::Instance();
    // On a new day both allowances are refilled and written back at once, so a restart does not
    // bring the old remainder back.
    if (session && session->flagNewDay) {
        SdkUtil::logd("ads helper reset TotalShowGift");
        countFullShowOfDay = currConfig->fullTotalOfday;
        countGiftShowOfDay = currConfig->giftTotalOfday;
        prefs().setInt(kCountFullKey, countFullShowOfDay);
        prefs().setInt(kCountGiftKey, countGiftShowOfDay);
    }
}

void AdsHelper::subCountShowFull() {
    if (countFullShowOfDay <= 0) return;
    --countFullShowOfDay;
    prefs().setInt(kCountFullKey, countFullShowOfDay);
}

void AdsHelper::subCountShowGift() {
    if (countGiftShowOfDay <= 0) return;
    --countGiftShowOfDay;
    prefs().setInt(kCountGiftKey, countGiftShowOfDay);
}

void AdsHelper::logCountTotal() {
    const int32_t count = countTotalShowAds() + 1;
    prefs().setInt(kCountTotalKey, count);
    char name[40];
    std::snprintf(name, sizeof name, "show_ads_total_%03d", count);
    FIRhelper::logEvent(name);
    if (count == 3 || count == 5 || count == 15 || count % 10 == 0)
        AppsFlyerHelperScript::logEvent(name, std::map<std::string, std::string>{});
}

// ---- Special conditions ----

bool AdsHelper::checkSpecialCon(bool isForceNew) {
    // The result is true when step lists were parsed again, which tells the caller to rebuild the
    // network lists.
    if (!currConfig) return false;
    // No range with both ends at 0 can match, so after this reset a match counts as new and the
    // lists it gives are parsed.
    if (isForceNew) specialStartCurr = specialEndCurr = 0;
    const bool wasApplied = isApplySpec;
    specialTypeCurr = currConfig->specialType;
    isApplySpec = false;
    fullDeltalTimeCurr = currConfig->fullDeltatime;
    bool reparsed = false;
    bool fullGiven = false, giftGiven = false;
    SDKManager* session = SDKManager::Instance();
    if (!currConfig->listSpecialShow.empty() && session) {
        const int64_t counter = currConfig->specialType == 0 ? session->counSessionGame : session->totalTimePlayGame;
        for (const SpecialConditionShow& con : currConfig->listSpecialShow) {
            // The start is inclusive and the end exclusive: 5 to 10 covers 5 through 9. The first
            // matching range wins, because the loop breaks after it.
            if (!(con.startCon <= counter && counter < con.endCon)) continue;
            const bool newRange = con.startCon != specialStartCurr || con.endCon != specialEndCurr;
            specialStartCurr = con.startCon;
            specialEndCurr = con.endCon;
            // Intervals below 2 leave the common one in force. A range may change nothing but the
            // interval, and `isApplySpec` then stays false.
            if (con.deltal4Show >= 2) fullDeltalTimeCurr = con.deltal4Show;
            fullGiven = con.stepFull.size() >= 4;
            giftGiven = con.stepGift.size() >= 4;
            if (fullGiven) {
                isApplySpec = true;
                if (newRange) {
                    currConfig->parSerStepFull(con.stepFull);
                    reparsed = true;
                }
            }
            if (giftGiven) {
                isApplySpec = true;
                if (newRange) {
                    currConfig->parSerStepGift(con.stepGift);
                    reparsed = true;
                }
            }
            break;
        }
    }
    // A format whose special list is no longer given goes back to its common list.
    if (specFullApplied_ && !fullGiven && isApplySpec) {
        currConfig->parSerStepFull(currConfig->stepShowFull);
        reparsed = true;
    }
    if (specGiftApplied_ && !giftGiven && isApplySpec) {
        currConfig->parSerStepGift(currConfig->stepShowGift);
        reparsed = true;
    }
    specFullApplied_ = fullGiven;
    specGiftApplied_ = giftGiven;
    const std::string type = std::to_string(specialTypeCurr);
    if (wasApplied && !isApplySpec) {
        SdkUtil::logd("ads helper change to common cf from spec type=" + type);
        currConfig->parSerStepFull(currConfig->stepShowFull);
        currConfig->parSerStepGift(currConfig->stepShowGift);
        return true;
    }
    if (!wasApplied && isApplySpec) {
        SdkUtil::logd("ads helper change to spec cf from common type=" + type);
        return reparsed;
    }
    SdkUtil::logd(std::string("ads helper change spec logic isApplySpec=") + boolText(isApplySpec) + ", type=" + type);
    return reparsed;
}

void AdsHelper::checkChangeSpecialCon() {
    if (checkSpecialCon(false)) reinit();
}

void AdsHelper::reinit() {
    if (!currConfig) return;
    // The lists are pruned only after this check, since a re-parse brings in keys not yet tested
    // against the enabled adapters.
    checkSpecialCon(false);
    initListBN();
    initListNative();
    initListFull();
    initListFull2();
    initListGift();
}

// ---- Network lists ----

void AdsHelper::pruneLists(std::vector<int32_t>& circle, std::vector<int32_t>& re,
                           const std::vector<int32_t>& pseudoKeys, bool refill) const {
    // A registered key is judged by its own adapter alone, and a dead or disabled one removes it.
    // Other keys must appear in `pseudoKeys` and borrow the verdict of adapter 60 (for key 61) or
    // adapter 0. With adapter 6 disabled and adapter 0 enabled, a full circle of {6, 20} becomes
    // {20}.
    auto keep = [&](int32_t key) {
        for (const RegisteredAds& entry : listAds) {
            if (entry.key != key) continue;
            const AdsBase* ads = entry.ads.get();
            return ads && ads->isEnable;
        }
        if (std::find(pseudoKeys.begin(), pseudoKeys.end(), key) == pseudoKeys.end()) return false;
        const AdsBase* judge = registeredAds(key == 61 ? 60 : 0);
        return judge && judge->isEnable;
    };
    auto prune = [&](std::vector<int32_t>& list) { std::erase_if(list, [&](int32_t key) { return !keep(key); }); };
    prune(circle);
    prune(re);
    // An emptied circle falls back to the enabled adapters in registry order, so a configuration
    // naming only unavailable networks still leaves something to ask. The repeat list is not
    // refilled.
    if (refill && circle.empty()) {
        for (const RegisteredAds& entry : listAds) {
            const AdsBase* ads = entry.ads.get();
            if (ads && ads->isEnable) circle.push_back(ads->adsType);
        }
    }
}

void AdsHelper::initListFull() {
    if (!currConfig) return;
    pruneLists(currConfig->fullStepShowCircle, currConfig->fullStepShowRe, {20, 22, 23}, true);
    SdkUtil::logd("ads full helper listfull=" + keysText(currConfig->fullStepShowCircle, "", ",") +
                  keysText(currConfig->fullStepShowRe, "_", ""));
    // Pruning may have shortened the circle, so a cursor past its end restarts at 0; this also
    // covers an empty list.
    if (idxFullShowCircle >= static_cast<int32_t>(currConfig->fullStepShowCircle.size())) idxFullShowCircle = 0;
}

void AdsHelper::initListFull2() {
    if (!currConfig) return;
    pruneLists(currConfig->full2StepShowCircle, currConfig->full2StepShowRe, {20, 21, 23, 61}, false);
    SdkUtil::logd("ads full helper init ListFull2=" + keysText(currConfig->full2StepShowCircle, "", ",") + "_" +
                  keysText(currConfig->full2StepShowRe, "", ","));
    if (idxFull2ShowCircle >= static_cast<int32_t>(currConfig->full2StepShowCircle.size())) idxFull2ShowCircle = 0;
}

void AdsHelper::initListGift() {
    if (!currConfig) return;
    pruneLists(currConfig->giftStepShowCircle, currConfig->giftStepShowRe, {}, true);
    SdkUtil::logd("ads gift helper listgift=" + keysText(currConfig->giftStepShowCircle, "", ",") +
                  keysText(currConfig->giftStepShowRe, "_", ""));
    if (idxGiftShowCircle >= static_cast<int32_t>(currConfig->giftStepShowCircle.size())) idxGiftShowCircle = 0;
}

// ---- Initialisation ----

void AdsHelper::wrapperInitAds() {
    if (GameHelper::isRequestIDFA()) {
        GameHelper::requestIDFA();
        engine::Weak<AdsHelper> self(this);
        invoke("waitInitAds", 10.0, [self] {
            if (AdsHelper* helper = self.get()) helper->initAds();
        });
    } else {
        initAds();
    }
    if (registeredAds(10) && isShowOpenAds(true) >= 1 && !isRemoveAds(0) && !isSwitchedOffForRegion()) {
        engine::Weak<AdsBase> lower = adsAdmobMyLower;
        AdsProcessCB::Instance().Enqueue(
            [lower] {
                if (AdsBase* ads = lower.get()) ads->loadFull(AdsBase::PLFullSplash, nullptr);
            },
            0.2f);
    }
}

void AdsHelper::initAds() {
    // Runs once per manager; the flag is set before the loop, so a call coming back from an
    // adapter returns here too.
    if (isinitCall) {
        SdkUtil::logd("ads helper re call init ads");
        return;
    }
    isinitCall = true;
    SdkUtil::logd("ads helper init ads");
    for (const RegisteredAds& entry : listAds) {
        AdsBase* ads = entry.ads.get();
        if (!ads) continue;
        try {
            ads->InitAds();
        } catch (const std::exception& e) {
            SdkUtil::logE("ads helper init ads " + std::to_string(entry.key) + " ex=" + e.what());
        }
    }
    loadStartRoutine();
}

void AdsHelper::loadStartRoutine() {
    engine::Weak<AdsHelper> self(this);
    // The reference is passed as an argument because a coroutine keeps its parameters in its own
    // frame, whereas captures live in the lambda object, here a temporary that is gone once this
    // statement ends.
    startRoutine([](engine::Weak<AdsHelper> self) -> engine::Routine {
        co_await engine::waitSeconds(0.2);
        AdsHelper* helper = self.get();
        if (!helper) co_return;
        if (helper->isShowOpenAds(true) > 0) {
            if (GameHelper* device = GameHelper::Instance()) device->loadAppOpenAdFull4First();
        }
        co_await engine::waitSeconds(2.1);
        // The manager may have been destroyed during the wait, so it is looked up again after each
        // pause. The waits add up: open ad at about 0.2 s, interstitial at 2.3 s, rewarded ad at
        // 4.3 s.
        if (!(helper = self.get())) co_return;
        if (helper->isFullLoadStart)
            helper->loadFull4ThisTurn(AdsBase::PLFullSplash, false, GameRes::GetLevel(Level_type::Common), 0, false,
                                      nullptr);
        if (!helper->isGiftLoadStart) co_return;
        co_await engine::waitSeconds(2.0);
        if (!(helper = self.get())) co_return;
        helper->loadGift4ThisTurn(AdsBase::PLGiftDefault, GameRes::GetLevel(Level_type::Common), nullptr);
    }(self));
}

void AdsHelper::onAdsInitSuc() {
    SdkUtil::logd(std::string("ads helper onAdsInitSuc wbn=") + boolText(isWaitShowBanner) +
                  ", wbncl=" + boolText(isWaitShowCollapseBanner) + ", wrect=" + boolText(isWaitShowRectBanner));
    isInitSuc = true;
    // Each request that waited is replayed once with what it remembered; its flag is cleared first, so a
    // second run (the 7 s routine and an adapter's report) finds nothing waiting.
    if (isWaitShowBanner) {
        isWaitShowBanner = false;
        showBanner(memPlacementBn, bnPos, bnOrien, bnNmFlagCl, bnWidth, bnMaxH, bnDxCenter, 1, -1);
    }
    if (isWaitShowCollapseBanner) {
        isWaitShowCollapseBanner = false;
        showBannerCollapse(memPlacementCl, bnCollapsePos, bnOrien, bnClWidth, bnMaxH, bnClDxCenter, 1, -1);
    }
    if (isWaitShowRectBanner) {
        isWaitShowRectBanner = false;
        showBannerRect(memPlacementRect, bnRectPos, bnRectWidth, rectMaxH, bnRectDxCenter, bnRectDyVertical, 1);
    }
}

// ---- Configuration ----

void AdsHelper::configWithRegion(bool iSFromFir) {
    if (!currConfig) return;
    std::string country = GameHelper::Instance() ? GameHelper::Instance()->countryCode : std::string();
    SdkUtil::logd("ads helper cf ads=" + country);
    currConfig->saveAllConfig();
    // Forced, because the new configuration can carry different lists under unchanged range
    // bounds, which an ordinary check would not parse again.
    checkSpecialCon(true);
    initListBN();
    initListNative();
    initListFull();
    initListFull2();
    initListGift();
    initECPMFloorAdMobMy(iSFromFir);
    initECPMFloorMytarget();
    if (currConfig->OpenAdShowat != -1) {
        if (GameHelper* device = GameHelper::Instance()) {
            const std::string id = prefs().getString("mem_df0_open_id", OpenAdIdAndroid);
            device->configAppOpenAd(currConfig->OpenAdShowtype, currConfig->OpenAdShowat,
                                    currConfig->OpenAdIsShowFirstOpen, currConfig->OpenAdDelTimeOpen, id);
        }
    }
    if (isDisableAds(0)) hideBanner(0, false);
}

void AdsHelper::checkCampain() {
    if (!currConfig || !dicWait4Campain || dicWait4Campain->empty()) return;
    SdkUtil::logd("ads full helper checkCampain");
    SDKManager* session = SDKManager::Instance();
    const std::string campaign = session ? session->mediaCampain : std::string();
    bool applied = false;
    if (campaign.size() > 3) {
        const std::string lower = lowerCase(campaign);
        for (const auto& [keys, config] : *dicWait4Campain) {
            bool match = false;
            for (std::string_view item : text::split(keys, ',')) {
                // Matching is a case-insensitive prefix test: the key text "abc,xyz" matches the
                // campaign "XYZ_summer" through its second item. Empty items are skipped, since an
                // empty prefix would match anything.
                if (!item.empty() && lower.rfind(lowerCase(item), 0) == 0) match = true;
            }
            if (!match) continue;
            SdkUtil::logd("ads full helper checkCampain=" + campaign);
            currConfig->mediaCampain = lower;
            // The loop goes on after a match, so several matching entries are copied in the
            // container's order, one after the other.
            currConfig->copyCfFullFromOther(config);
            currConfig->saveFullConfig();
            applied = true;
        }
    }
    // Waiting entries are dropped with or without a match, so they are tested once.
    dicWait4Campain.reset();
    // The campaign's lists take effect as a regional configuration does.
    if (applied) configWithRegion(true);
}

void AdsHelper::stepWalk(const std::shared_ptr<LoadWalk>& walk) {
    // A walk goes on only while it is the one stored in its slot; a newer walk in that slot makes
    // this one stop without reporting.
    if (walk->ended || this->*(walk->slot) != walk) return;
    SdkUtil::logd(walk->line(*walk));
    engine::Weak<AdsHelper> self(this);
    while (const std::optional<int32_t> key = ads_detail::nextWalkKey(*walk)) {
        if (walk->levelOf) this->*(walk->levelOf) = walk->level;
        AdsBase* ads = getAdsFromId(*key);
        if (!ads) continue;
        AdCallBack step = [self, walk](AD_State state) {
            AdsHelper* helper = self.get();
            if (!helper || walk->ended || helper->*(walk->slot) != walk) return;  // superseded: ignored
            // The slot is emptied before the result is reported, so a callback that starts another
            // load finds it free.
            if (walk->loaded(state)) {
                (helper->*(walk->slot)).reset();
                ads_detail::finishWalk(*walk, AD_State::AD_LOAD_OK);
            } else {
                helper->stepWalk(walk);
            }
        };
        // True means the adapter took the request, and its answer resumes the walk through the
        // callback. False moves straight on to the next key.
        if (walk->ask(*ads, *key, std::move(step))) return;
    }
    // Reached when no key is left. The slot is compared again because an adapter call in the loop
    // may have put another walk there.
    if (this->*(walk->slot) == walk) (this->*(walk->slot)).reset();
    ads_detail::finishWalk(*walk, AD_State::AD_LOAD_FAIL);
}

void AdsHelper::clearCurrAds(std::string placement) {
    for (const RegisteredAds& entry : listAds) {
        if (AdsBase* ads = entry.ads.get()) {
            ads->clearCurrFull(placement);
            ads->clearCurrGift(placement);
        }
    }
}

void AdsHelper::initECPMFloorAdMobMy(bool iSFromFir) {
    if (!iSFromFir) return;
    if (AdsBase* admob = adsAdmobMy.get()) admob->checkFloorInitRemote();
}

void AdsHelper::initECPMFloorMytarget() {
    for (AdsBase* ads : {adsMyTarget.get(), adsMyYandex.get()}) {
        if (!ads) continue;
        ads->initBanner();
        ads->initFull();
        ads->initGift();
    }
}

// ---- Showing guard, backdrop ----

void AdsHelper::setIsAdsShowing(bool isshow) {
    SdkUtil::logd(std::string("ads helper setIsAdsShowing=") + boolText(isshow));
    // A counter, not a flag: two shows and one close leave it at 1, so ads still count as showing.
    // Surplus closes stop at 0.
    if (isshow) ++count4AdShowing;
    else if (count4AdShowing > 0) --count4AdShowing;
    if (GameHelper* device = GameHelper::Instance()) device->setFlagAdShowing();
}

bool AdsHelper::guardRefuses(const std::string& prefix, const char* operation) {
    if (count4AdShowing <= 0) return false;
    // Ads counted as showing block a new request for 30000 ms from `tShowAdsCheckContinue`. After
    // that the counter is lowered by one step and the request goes through, so a close that was
    // not reported does not block ads for good.
    if (now() - tShowAdsCheckContinue < 30000) {
        SdkUtil::logd(prefix + " helper " + operation + " is ads showing");
        return true;
    }
    SdkUtil::logd(prefix + " helper " + operation + " isAdsShowing and overtime -> reset isAdsShowing=false");
    setIsAdsShowing(false);
    return false;
}

void AdsHelper::showTransFullGift() {
    engine::GameObject* bg = bgFullGift.get();
    if (!bg) return;
    bg->setActive(false);
    engine::GameObject* first = bg->child(0);
    if (!first) return;
    first->setActive(false);
    engine::Weak<engine::GameObject> backdrop = bgFullGift;
    engine::Weak<engine::GameObject> child(first);
    // The child appears a second later, and only if the backdrop has become active in the
    // meantime; both are held weakly in case they are destroyed first.
    AdsProcessCB::Instance().Enqueue(
        [backdrop, child] {
            engine::GameObject* b = backdrop.get();
            engine::GameObject* c = child.get();
            if (b && c && b->activeInHierarchy()) c->setActive(true);
        },
        1.0f);
}

void AdsHelper::onclickCloseFullGift(bool /*isCallCb*/, bool isFull, bool isFull2, bool isSetTimeFull,
                                     bool isfullImgrebytime) {
    if (engine::GameObject* bg = bgFullGift.get()) bg->setActive(false);
    const int64_t t = now();
    // A closing rewarded ad stamps its own time, plus `tFull2Show` when `isFull2` is set, and
    // leaves `tFullShow` alone.
    if (!isFull) {
        tGiftShow = t;
        if (isFull2) tFull2Show = t;
        return;
    }
    // Without `isSetTimeFull` an interstitial leaves the stamps as they are. `isfullImgrebytime`
    // holds back `tFullShow`, yet `isFull2` sets it regardless. Stamps from one close share the
    // same clock reading.
    if (!isSetTimeFull) return;
    tFullImgShow = t;
    if (!isfullImgrebytime) tFullShow = t;
    if (isFull2) tFullShow = tFull2Show = t;
}

void AdsHelper::setTimeShowFull() { tFullShow = tFullImgShow = now(); }

// ---- App-open gate ----

int32_t AdsHelper::isShowOpenAds(bool isShowFirst) {
    const int32_t showAt = prefs().getInt("cf_open_ad_showat", -1);
    const int32_t opens = prefs().getInt("mem_gl_count_play", 0);
    const int32_t levelShow = prefs().getInt("cf_open_ad_level_show", 3);
    const int32_t level = GameRes::LevelCommon();
    const int32_t first = prefs().getInt("cf_open_ad_show_firstopen", 0);
    SdkUtil::logd("ads open helper isShowOpenAds cfcountopenshow=" + std::to_string(showAt) +
                  ", countopenshow=" + std::to_string(opens) + ", cflv=" + std::to_string(levelShow) +
                  ", lv=" + std::to_string(level) + ", cfshowfirst=" + std::to_string(first) +
                  ", isfirst=" + boolText(isShowFirst));
    // With a threshold of 2 and the level reached, an open count of 1 answers 0 and a count of 2
    // passes. An unset threshold reads as -1, which keeps open ads off.
    if (isSwitchedOffForRegion() || showAt <= 0 || opens < showAt || level < levelShow) return 0;
    if (isShowFirst) {
        if (first <= 0) return 0;
        SdkUtil::logd("ads open helper isShowOpenAds first true");
        return first;
    }
    SdkUtil::logd("ads open helper isShowOpenAds true");
    return 1;
}

bool AdsHelper::showOpenAds() {
    if (isSwitchedOffForRegion()) return false;
    AdsBase* topon = registeredAds(12);
    return topon && topon->showSplashAds();
}

// ---- Resign and return watches ----

void AdsHelper::waitStatusAdsCloseErr() {
    SdkUtil::logd("ads helper waitStatusAdsCloseErr");
    // The watch is cleared as soon as it fires, even without a show to report. `firstEnded` is
    // tested and set before the callback, so a show already ended is not reported twice.
    auto check = [](int32_t& watch, int32_t armed, const std::shared_ptr<ShowSequence>& seq, const char* line) {
        if (watch != armed) return;
        watch = 0;
        if (!seq || seq->firstEnded) return;
        SdkUtil::logd(line);
        seq->firstEnded = true;
        report(seq->cb, AD_State::AD_SHOW_MISS_CB);
    };
    check(statuschekAdsFullErr, 2, fullShow_, "ads helper waitStatusAdsCloseErr full: AD_SHOW_MISS_CB");
    check(statuschekAdsGiftErr, 2, giftShow_, "ads helper waitStatusAdsCloseErr gift: AD_SHOW_MISS_CB");
}

void AdsHelper::waitStatusAdsShowErr() {
    SdkUtil::logd("ads helper waitStatusAdsShowErr");
    // Acts on watch value 1, where the close check acts on 2, so each leaves the other's state
    // untouched.
    auto check = [](int32_t& watch, const std::shared_ptr<ShowSequence>& seq, const char* line) {
        if (watch != 1) return;
        watch = 0;
        if (!seq || seq->firstEnded) return;
        SdkUtil::logd(line);
        seq->firstEnded = true;
        report(seq->cb, AD_State::AD_SHOW_MISS_CB);
    };
    check(statuschekAdsFullErr, fullShow_, "ads helper waitStatusAdsShowErr full: AD_SHOW_MISS_CB");
    check(statuschekAdsGiftErr, giftShow_, "ads helper waitStatusAdsShowErr gift: AD_SHOW_MISS_CB");
}

// ---- Region switch ----

void AdsHelper::switchOffForRegion() {
    // The exchange makes the switch one-time: of several callers, just the first gets past this
    // line.
    if (processState().regionOff.exchange(true)) return;
    SdkUtil::logd("ads helper switched off for the region: every ad request is refused");
    try {
        GameHelper::setRemoveAds4OpenAds(1);
    } catch (const std::exception& e) {
        SdkUtil::logd(std::string("ads helper setRemoveAds4OpenAds ex=") + e.what());
    }
    if (AdsHelper* helper = Instance()) {
        helper->hideBanner(0, false);
        helper->hideBannerCollapse(false);
        helper->hideBannerRect();
    }
}

bool AdsHelper::isSwitchedOffForRegion() {
    // Looks the state up without creating it; no engine or no state means not switched off.
    engine::Engine* running = engine::Engine::current();
    const ProcessState* state = running ? running->subsystems().find<ProcessState>() : nullptr;
    return state && state->regionOff.load();
}

// ---- Adapter registry ----

AdsBase* AdsHelper::registeredAds(int key) const {
    for (const RegisteredAds& entry : listAds)
        if (entry.key == key) return entry.ads.get();
    return nullptr;
}

bool AdsHelper::noAdsNetwork(const std::string& prefix, const char* operation) const {
    for (const RegisteredAds& entry : listAds) {
        const AdsBase* ads = entry.ads.get();
        if (ads && ads->isEnable) return false;
    }
    SdkUtil::logd(prefix + " helper " + operation + " no ads network");
    return true;
}

// An enabled adapter registered under the key itself comes first. Otherwise 20 to 23 are served by
// adapter 0, and 60 or 61 by adapter 60, so an unregistered key 21 yields adapter 0 if that is
// enabled and null if not.
AdsBase* AdsHelper::getAdsFromId(int type) const {
    auto enabled = [this](int key) -> AdsBase* {
        AdsBase* ads = registeredAds(key);
        return ads && ads->isEnable ? ads : nullptr;
    };
    if (AdsBase* ads = enabled(type)) return ads;
    if (type >= 20 && type <= 23) return enabled(0);
    if (type == 60 || type == 61) return enabled(60);
    return nullptr;
}

}  // namespace mygame::sdk

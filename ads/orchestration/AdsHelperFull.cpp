// The interstitial rules of the ad manager: the gate, the show request and its walk over the network
// lists, the states passed to the caller, the miss watchdog, and the preload walk.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsHelperShow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/config/AdjustHelper.h"
#include "sdk/config/AnalyticCommonParam.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/LogEventApi.h"

namespace mygame::sdk {

using ads_detail::boolText;
using ads_detail::debugLogOn;
using ads_detail::finishWalk;
using ads_detail::withPrefix;

namespace {

// PlayerPrefs key of the running count of successful interstitial shows; showFull reads it, adds
// one and stores it back after each show.
constexpr const char* kFullPointKey = "count_full_4_point";

// showFull decides from the placement name alone whether splash rules apply, while
// checkFullWillShow and loadFull4ThisTurn take the caller's isSplash flag. The comparison expects
// the "full_" prefix to be in place already, so call it after withPrefix.
bool isSplashPlacement(std::string_view placement) {
    return placement == AdsBase::PLFullSplash || placement == AdsBase::PLFullResume;
}

// Without a session manager the count is 0, so a configured fullSessionStart above 0 holds back
// non-splash ads until the manager exists.
int32_t sessionCount() {
    const SDKManager* session = SDKManager::Instance();
    return session ? session->counSessionGame : 0;
}

bool offline() { return engine::Network::reachability() == engine::NetworkReachability::NotReachable; }

// The replacement list of a typeShowImg from 1 to 5; empty otherwise.
std::vector<int32_t> replacementList(int typeShowImg) {
    // The numbers are adapter ids in the order they are tried, so type 4 asks 20 first, then 10,
    // then 60. fullShowOrder calls this for 1 to 5 alone, so the empty default does not reach a
    // walk from there.
    switch (typeShowImg) {
        case 1: return {20};
        case 2: return {10};
        case 3: return {60};
        case 4: return {20, 10, 60};
        case 5: return {0, 20, 10, 60};
        default: return {};
    }
}

}  // namespace

// ---- Rules ----

int AdsHelper::numOverFull(int level) const {
    // The result is the request number that may show: 3 means two counted requests are refused and
    // the third goes on. 0 and 1 both let the first request through, which is also what a missing
    // config gives.
    if (!currConfig) return 0;
    // Both ends of a range are inclusive and the first match wins, so the order of the configured
    // entries matters where ranges overlap.
    for (const IntervalLevelShowfull& entry : currConfig->fullListIntervalShow)
        if (entry.startlevel <= level && level <= entry.endLevel) return entry.deltal4Show;
    return currConfig->fullDefaultNumover;
}

// One true condition is enough to block. The query, the show and the preload share this test, so a
// new removal rule added here reaches all three.
bool AdsHelper::isRemovedForFull() {
    return isSwitchedOffForRegion() || isRemoveAds(0) || isNoAdsTime() || isRemoveAdsInterval() || isDisableAds(1);
}

// Returns 1 to show normally, 3 to show from a replacement list, 2 when it is too soon for either,
// 0 when a start condition is unmet and -1 when the day's allowance is used up. Callers go on with
// 1 and 3; showFull also answers 2 with a preload.
int AdsHelper::checkShowFull(std::string_view placement, bool isSplash, int level, bool isCheckDeltaTime) {
    if (!currConfig) return 0;
    const std::string prefix = "ads full " + std::string(placement);
    const int64_t t = now();
    // Splash and resume placements leave here, so the session, level, play-time and daily limits
    // below do not apply to them. Their one condition is more than 5000 ms since tFullShow.
    if (isSplash) return t - tFullShow > 5000 ? 1 : 0;
    int64_t elapsed = t - timeOpenGame;
    // A start time equal to or later than the present, as after the device clock is set back,
    // would give zero or negative play time. The start is moved to now and saved in seconds, and
    // play time counts again from 0.
    if (elapsed <= 0) {
        timeOpenGame = t;
        PlayerPrefsBase::Instance().setInt("mem_topen_game", static_cast<int32_t>(t / 1000));
        elapsed = 0;
    }
    const ObjectAdsCf& cf = *currConfig;
    if (sessionCount() < cf.fullSessionStart || level < cf.fullLevelStart || elapsed < cf.fullTimeStart) {
        SdkUtil::logd(prefix + " helper checkShowFull lvstart: curr=" + std::to_string(level) + ", cfsession=" +
                      std::to_string(cf.fullSessionStart) + ", cflv=" + std::to_string(cf.fullLevelStart) +
                      ", cftime=" + std::to_string(cf.fullTimeStart));
        return 0;
    }
    // This comes before the interval test, so a spent daily allowance also stops replacement ads.
    if (countFullShowOfDay <= 0) {
        SdkUtil::logd(prefix + " helper checkShowFull over num show of day, to=" + std::to_string(cf.fullTotalOfday));
        return -1;
    }
    // With isCheckDeltaTime false the interval is ignored and the answer is 1, but the start
    // conditions and the daily allowance above have still been applied.
    if (!isCheckDeltaTime || t - tFullShow >= fullDeltalTimeCurr) return 1;
    SdkUtil::logd(prefix + " helper checkShowFull + d:" + std::to_string(fullDeltalTimeCurr) +
                  " dt:" + std::to_string(t - tFullShow));
    // Example with fullDeltalTimeCurr 60000 and fullImgDeltatime 20000, both clocks set at 0: at
    // 25000 the result is 3. The replacement moves tFullImgShow but not tFullShow, so 40000 gives
    // 2 (15000 since the image) and 60000 gives 1.
    return t - tFullImgShow >= cf.fullImgDeltatime ? 3 : 2;
}

// ---- Orders ----

const StepLevelShowfull* AdsHelper::levelStep(int level) const {
    // Reads currConfig without a test, so callers must have checked it. Bounds are inclusive and
    // the first matching step wins; the returned pointer refers into the config's own list and
    // must not outlive it.
    for (const StepLevelShowfull& step : currConfig->fullListStepLevelShow)
        if (step.startlevel <= level && level <= step.endLevel) return &step;
    return nullptr;
}

// Points circle and re at lists owned by the config, without copying. A level step replaces both
// lists together, and only if its own circle has entries; a step with an empty circle leaves the
// configured pair in use, even if its re list is filled.
void AdsHelper::fullLists(int level, bool resetRange, const std::vector<int32_t>*& circle,
                          const std::vector<int32_t>*& re) {
    circle = &currConfig->fullStepShowCircle;
    re = &currConfig->fullStepShowRe;
    const StepLevelShowfull* step = levelStep(level);
    if (!step || step->fullStepShowCircle.empty()) return;
    circle = &step->fullStepShowCircle;
    re = &step->fullStepShowRe;
    // The round-robin position belongs to one particular list, so entering another level range
    // restarts it at 0 and remembers that range. Callers that merely look, such as
    // checkFullWillShow and the preload, pass false and leave the remembered range alone.
    if (resetRange && step->startlevel != lvFullStepStart && step->endLevel != lvFullStepEnd) {
        idxFullShowCircle = 0;
        lvFullStepStart = step->startlevel;
        lvFullStepEnd = step->endLevel;
    }
}

// Circle {10, 20, 30}, re {60} and idx 1 give 20, 30, 10, 60: the circle is turned, the fallback
// list keeps its order at the end. A negative or too large idx starts at 0, and an empty circle
// skips the loop, so the modulo never divides by zero.
std::vector<int32_t> AdsHelper::rotatedOrder(const std::vector<int32_t>& circle, const std::vector<int32_t>& re,
                                             int32_t idx) {
    std::vector<int32_t> order;
    order.reserve(circle.size() + re.size());
    const size_t start = idx >= 0 && static_cast<size_t>(idx) < circle.size() ? static_cast<size_t>(idx) : 0;
    for (size_t i = 0; i < circle.size(); ++i) order.push_back(circle[(start + i) % circle.size()]);
    order.insert(order.end(), re.begin(), re.end());
    return order;
}

// Chooses between a fixed replacement list (types 1 to 5) and the rotated lists of the level (any
// other value). circleCount tells the walk how many leading entries belong to the round robin.
std::vector<int32_t> AdsHelper::fullShowOrder(int typeShowImg, int level, size_t& circleCount, bool resetRange) {
    // Stays 0 for replacement lists, so walking one does not move the round-robin position.
    circleCount = 0;
    if (typeShowImg >= 1 && typeShowImg <= 5) return replacementList(typeShowImg);
    const std::vector<int32_t>* circle = nullptr;
    const std::vector<int32_t>* re = nullptr;
    fullLists(level, resetRange, circle, re);
    // The position may come from a longer list: position 4 on a list of 3 wraps to 0 before the
    // order is built.
    if (idxFullShowCircle >= static_cast<int32_t>(circle->size())) idxFullShowCircle = 0;
    circleCount = circle->size();
    return rotatedOrder(*circle, *re, idxFullShowCircle);
}

// Each format has its own load counter, so readiness must be asked by key: native for 20 and 60,
// multi-native for 22 and 23, interstitial for the rest. The groups match the branches of
// showFullCircle; a new key has to be added in both.
bool AdsHelper::fullKeyLoaded(int key, AdsBase& ads, const std::string& placement) {
    if (key == 20 || key == 60) return ads.getNativeFullLoaded(placement) > 0;
    if (key == 22 || key == 23) return ads.getMultiNtFullLoaded(placement) > 0;
    return ads.getFullLoaded(placement) > 0;
}

// Predicts the network name of the next interstitial by walking the order without showing. An
// empty result means either that nothing is loaded or that a native ad comes first and has no
// interstitial network to name. currConfig must be set.
std::string AdsHelper::fullWillShow(const std::string& placement, int level) {
    size_t circleCount = 0;
    // Passing true applies the level-range restart here, before showFullCircle builds its own
    // order, so both start from the same position.
    for (int32_t key : fullShowOrder(0, level, circleCount, true)) {
        AdsBase* ads = getAdsFromId(key);
        if (!ads) continue;
        if (key == 20) {
            if (ads->getNativeFullLoaded(placement) > 0) return "";
            continue;
        }
        if (ads->getFullLoaded(placement) > 0) return ads->fullAdNetwork;
    }
    return "";
}

// ---- Show ----

bool AdsHelper::checkFullWillShow(std::string placement, bool isSplash, int level, bool isShowOnPlaying,
                                  bool ischecknumover) {
    placement = withPrefix(std::move(placement), "full_");
    const std::string prefix = "ads full " + placement;
    if (!currConfig) return false;
    if (isRemovedForFull()) {
        SdkUtil::logd(prefix + " helper checkFullWillShow is removed ads");
        return false;
    }
    if (isShowOnPlaying && currConfig->fullShowPlaying != 1) {
        SdkUtil::logd(prefix + " helper checkFullWillShow return when not allow show on playing");
        return false;
    }
    if (guardRefuses(prefix, "checkFullWillShow")) return false;
    if (ischecknumover && !isSplash) {
        const int num = numOverFull(level);
        SdkUtil::logd(prefix + " helper checkFullWillShow cf interval start= " + std::to_string(level));
        SdkUtil::logd(prefix + " helper checkFullWillShow count4ShowFull=" + std::to_string(deltaloverCountFull) +
                      "; numOverShowFull=" + std::to_string(num));
        // The +1 stands for the request that showFull would count. With num 3 and a counter of 1
        // the next request makes 2 and is refused; with a counter of 2 it makes 3 and passes.
        if (deltaloverCountFull + 1 < num) return false;
    }
    const int r = checkShowFull(placement, isSplash, level, true);
    if (r != 1 && r != 3) {
        SdkUtil::logd(prefix + " helper checkFullWillShow checkShowFull=" + std::to_string(r));
        return false;
    }
    // The list the show would walk: the placement's rule and the replacement rule choose it.
    int typeShowImg = 0;
    if (const AdCfPlacement* rule = getCfAdsPlacement(placement, -1)) {
        if (rule->flagShow <= 0) return false;
        typeShowImg = rule->flagShow - 1;
    }
    // Result 3 allows replacement ads alone, so a type outside 1 to 5 becomes 4. showFull applies
    // the same fallback, and the two must agree or this would look at a different list.
    if (r == 3 && (typeShowImg < 1 || typeShowImg > 5)) typeShowImg = 4;
    size_t circleCount = 0;
    for (int32_t key : fullShowOrder(typeShowImg, level, circleCount, false)) {
        AdsBase* ads = getAdsFromId(key);
        if (ads && fullKeyLoaded(key, *ads, placement)) return true;
    }
    return false;
}

// Runs the gates, walks the adapters, then starts the follow-up work. True means an adapter
// accepted the ad, not that it has appeared; progress and closing arrive through cb. Each false
// return also reports AD_SHOW_FAIL, so callers should not handle the same failure twice.
bool AdsHelper::showFull(std::string placement, int level, int typeShowImg, int typeShowOnPlaying, bool isShowLoad,
                         bool isHideBtClose, bool ischecknumover, AdCallBack cb, bool isCheckDeltaTime,
                         bool isAllowShow2) {
    placement = withPrefix(std::move(placement), "full_");
    // Lines are built only when debug lines are written: a refusal then allocates nothing.
    auto say = [&](std::string_view text) {
        return debugLogOn() ? "ads full " + placement + std::string(text) : std::string();
    };
    const std::string prefix = say("");
    // Common exit for refusals made before the sequence exists. An empty line skips the log but
    // still answers cb.
    auto refuse = [&](const std::string& line) {
        if (!line.empty()) SdkUtil::logd(line);
        report(cb, AD_State::AD_SHOW_FAIL);
        return false;
    };
    if (!currConfig) return refuse(say(" helper showFull no ad manager instance"));
    if (noAdsNetwork(prefix, "showFull")) return refuse("");
    if (isRemovedForFull()) return refuse(say(" helper showFull is removed ads"));
    if (typeShowOnPlaying > 0 && currConfig->fullShowPlaying != 1)
        return refuse(say(" helper showFull return when not allow show on playing"));
    if (guardRefuses(prefix, "showFull")) return refuse("");
    const bool splash = isSplashPlacement(placement);
    if (!splash && ischecknumover) {
        // The counter rises before the remaining gates, so a request that they refuse still
        // counts. It is cleared only after a successful show; once the threshold is reached, later
        // requests are not held here until an ad has been shown.
        ++deltaloverCountFull;
        const int num = numOverFull(level);
        if (deltaloverCountFull < num)
            return refuse(prefix + " helper showfull count4ShowFull = " + std::to_string(deltaloverCountFull) +
                          "; numOverShowFull = " + std::to_string(num));
    }
    // A placement rule overrides the caller's typeShowImg. flagShow 0 or less disables the
    // placement, 1 gives type 0 (the normal lists), and 2 to 6 give replacement types 1 to 5.
    if (const AdCfPlacement* rule = getCfAdsPlacement(placement, -1)) {
        if (rule->flagShow <= 0) return refuse(prefix + " helper showFull is disable ads with placement");
        typeShowImg = rule->flagShow - 1;
    }
    // The round-robin position is wrapped by the walk against the list it walks (a level step's list
    // may be longer or shorter than the configured one).
    const int r = checkShowFull(placement, splash, level, isCheckDeltaTime);
    if (r != 1 && r != 3) {
        SdkUtil::logd(prefix + " helper showFull checkShowFull=" + std::to_string(r));
        // Too soon to show, so the time is used to preload. The callback is null because the
        // refusal below answers cb, and a load result must not reach it as well.
        if (r == 2) loadFull4ThisTurn(placement, splash, level, 0, ischecknumover, nullptr);
        return refuse("");
    }
    bool allow2 = isAllowShow2;
    if (r == 3) {
        SdkUtil::logd(prefix + " helper showFull show img replace");
        // A replacement ad stands alone: clearing this blocks the second ad both here and in
        // onFullState, which reads the copy kept in the sequence.
        allow2 = false;
        if (typeShowImg < 1 || typeShowImg > 5) typeShowImg = 4;
    }
    FIRhelper::logEvent("show_ads_full_call");
    if (splash) FIRhelper::logEvent("show_ads_full_resume_call");
    SdkUtil::logd(prefix + " helper showFull call isHideBtClose=" + boolText(isHideBtClose));

    // The sequence carries the request's settings to callbacks that run after this method has
    // returned. The adapter lambdas and the delayed check share ownership, so it outlives
    // fullShow_ being reset or replaced.
    auto seq = std::make_shared<ShowSequence>();
    seq->kind = ShowSequence::Kind::Full;
    seq->placement = placement;
    // cb is empty from here on. Later failures must report through seq->cb; using refuse would
    // leave the caller without an answer.
    seq->cb = std::move(cb);
    seq->level = level;
    seq->typeShowOnPlaying = typeShowOnPlaying;
    seq->isShowLoad = isShowLoad;
    seq->isHideBtClose = isHideBtClose;
    seq->ischecknumover = ischecknumover;
    seq->isAllowShow2 = allow2;
    seq->replacement = r == 3;
    seq->open = 1;  // taken as open while the walk asks; adapters answer through the main-thread queue
    fullShow_ = seq;
    // onFullState reads this level if a second ad follows the first one's close.
    levelCurr4Full = level;
    // Both predictions are made before the walk because it moves the round-robin position and uses
    // up a loaded ad. The walk overwrites nameShowFullGift with the network it actually asks.
    nameShowFullGift = fullWillShow(placement, level);
    const std::string net2 = full2WillShow(placement, level);
    isShowMultinativeFull = false;

    // A predicted second ad makes the interstitial start with a delay of 0.1 instead of 0.
    if (!showFullCircle(seq, typeShowImg, !net2.empty())) {
        seq->open = 0;
        if (offline()) FIRhelper::logEvent("show_ads_full_fail_not_con");
        fullShow_.reset();
        // Nothing was ready, so a preload is started for the next request before the caller hears
        // of the failure.
        loadFull4ThisTurn(placement, splash, level, 0, ischecknumover, nullptr);
        report(seq->cb, AD_State::AD_SHOW_FAIL);
        return false;
    }
    // A new count starts only after an adapter has accepted. A failed walk leaves the counter at
    // its threshold, so the next request is not made to wait again.
    deltaloverCountFull = 0;
    AdjustHelper::LogEvent(AdjustEventName::AdsFull);
    AdjustHelper::LogEvent(AdjustEventName::AdsTotal);
    LogEventApi::Instance().LogAds(AdsTypeLog::Interstitial, placement);
    // The delayed check can run after the helper is destroyed; the weak handle turns it into a
    // no-op then.
    engine::Weak<AdsHelper> self(this);
    invoke("waitCheckCbFullErr", 3.0, [self, seq] {
        if (AdsHelper* helper = self.get()) helper->waitCheckCbFullErr(seq, false);
    });
    const int32_t type2 = currConfig->full2TypeShow;
    // Types 1 and 3 start the second ad together with the first, types 4 and 6 after the first
    // closes (see onFullState). Both need bit 0 of fullFlagFor2vscl. A multi-native first ad
    // passes 0 in place of 2000.
    if (allow2 && (type2 == 1 || type2 == 3) && (currConfig->fullFlagFor2vscl & 1) != 0) {
        showFull2For(seq, placement, levelCurr4Full, isHideBtClose, true, typeShowOnPlaying, isShowLoad,
                     ischecknumover, isShowMultinativeFull ? 0 : 2000, nameShowFullGift, true);
    } else {
        SdkUtil::logd(prefix + " helper showFull2 isAllowShow2=" + boolText(allow2) + " type2=" + std::to_string(type2));
    }
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    const int32_t count = prefs.getInt(kFullPointKey, 0) + 1;
    prefs.setInt(kFullPointKey, count);
    if (AnalyticCommonParam* common = AnalyticCommonParam::Instance()) common->setCountShowAdsFull(count);
    checkLogVipAds();
    CBShowFullGift().raise(1);
    return true;
}

// Tries the order until one adapter accepts. Missing adapters, ads that are not loaded and refused
// shows all move on to the next entry; false means the list ran out.
bool AdsHelper::showFullCircle(const std::shared_ptr<ShowSequence>& seq, int typeShowImg, bool delayed) {
    const std::string& placement = seq->placement;
    SdkUtil::logd("ads full " + placement + " helper showFullCircle idxFullShowCircle=" +
                  std::to_string(idxFullShowCircle) + ", typeShowImg=" + std::to_string(typeShowImg) +
                  " isAllowShow2=" + boolText(seq->isAllowShow2) + " isReplaceimgtime=" + boolText(seq->replacement) +
                  ", isDelayShow=" + boolText(delayed) + " isHideBtClose=" + boolText(seq->isHideBtClose));
    // whenShowFullOk raises the flag again on success, so a walk that shows nothing leaves it
    // false.
    setIsAdsShowing(false);
    size_t circleCount = 0;
    const std::vector<int32_t> order = fullShowOrder(typeShowImg, seq->level, circleCount, true);
    engine::Weak<AdsHelper> self(this);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i < circleCount) {
            // The position advances for each circle entry tried, loaded or not, so the next show
            // starts after the one that succeeded. With three entries and position 1, skipping
            // entry 1 and showing entry 2 moves it 1, 2, 0. If all three fail it is back at 1. The
            // order was built beforehand, so this does not disturb the current walk.
            ++idxFullShowCircle;
            if (idxFullShowCircle >= static_cast<int32_t>(circleCount)) idxFullShowCircle = 0;
        }
        const int32_t key = order[i];
        AdsBase* ads = getAdsFromId(key);
        if (!ads) continue;
        bool shown = false;
        int code = 0;
        if (key == 20 || key == 60) {
            if (ads->getNativeFullLoaded(placement) <= 0) continue;
            // The splash placement uses a fixed close delay of 3; others, the resume placement
            // included, read the stored setting and default to 5.
            const int closeDelay = placement == AdsBase::PLFullSplash
                                       ? 3
                                       : PlayerPrefsBase::Instance().getInt("cf_time_close_ntfull", 5);
            shown = ads->showNativeFull(placement, seq->isHideBtClose, false, closeDelay, 0, true,
                                        [self, seq](AD_State state) {
                                            SdkUtil::logd("ads ntfull " + seq->placement +
                                                          " helper showFullCircle callback state=" + toString(state));
                                            if (AdsHelper* helper = self.get()) helper->onFullState(seq, state);
                                        });
            // Native and multi-native codes are negative so whenShowFullOk can tell them from an
            // interstitial adapter's positive adsType when it picks the event name.
            code = -key;
        } else if (key == 22 || key == 23) {
            if (ads->getMultiNtFullLoaded(placement) <= 0) continue;
            isShowMultinativeFull = true;
            shown = ads->showMultiNtFull(placement, key == 23,
                                         PlayerPrefsBase::Instance().getInt("cf_time_close_mntfull", 3), true,
                                         [self, seq](AD_State state) {
                                             SdkUtil::logd("ads mntfull " + seq->placement +
                                                           " helper showFullCircle callback state=" + toString(state));
                                             if (AdsHelper* helper = self.get()) helper->onFullState(seq, state);
                                         });
            code = -key;
        } else {
            if (ads->getFullLoaded(placement) <= 0) continue;
            nameShowFullGift = ads->fullAdNetwork;
            const int32_t adsType = ads->adsType;
            shown = ads->showFull(placement, false, delayed ? 0.1f : 0.0f, [self, seq, adsType](AD_State state) {
                SdkUtil::logd("ads full " + seq->placement + " helper showFullCircle callback ads=" +
                              std::to_string(adsType) + ", state=" + toString(state));
                if (AdsHelper* helper = self.get()) helper->onFullState(seq, state);
            });
            code = adsType;
        }
        if (!shown) continue;
        subCountShowFull();
        // typeShowOnPlaying 2 leaves the interval clocks untouched, so such a show does not
        // postpone the next regular ad.
        whenShowFullOk(seq->isShowLoad, false, code, seq->typeShowOnPlaying != 2, seq->replacement);
        if (isSplashPlacement(placement)) FIRhelper::logEvent("show_ads_full_resume");
        return true;
    }
    return false;
}

// Receives the states of the first ad. AD_SHOW and intermediate states are passed straight on; a
// failure or close ends the ad once and is held back from the caller while a second ad is still
// open.
void AdsHelper::onFullState(const std::shared_ptr<ShowSequence>& seq, AD_State state) {
    if (state == AD_State::AD_SHOW) {
        if (engine::GameObject* bg = bgFullGift.get()) bg->setActive(false);
        if (SDKManager* session = SDKManager::Instance()) session->closeWaitShowFull();
        report(seq->cb, state);
        return;
    }
    if (state != AD_State::AD_SHOW_FAIL && state != AD_State::AD_CLOSE) {
        report(seq->cb, state);
        return;
    }
    // An adapter may send a failure and then a close. Only the first of them is handled, otherwise
    // open would be lowered twice and the caller told twice.
    if (seq->firstDone) return;
    seq->firstDone = true;
    statuschekAdsFullErr = 0;
    // Tells the delayed check that the ad has ended, so it reports no missing callback.
    seq->firstEnded = true;
    if (SDKManager* session = SDKManager::Instance()) session->closeWaitShowFull();
    onclickCloseFullGift(false, true, false, seq->typeShowOnPlaying != 2, seq->replacement);
    const int32_t type2 = currConfig->full2TypeShow;
    if (seq->isAllowShow2 && (type2 == 4 || type2 == 6) && (currConfig->fullFlagFor2vscl & 1) != 0) {
        // The second ad is requested before open is lowered, so whatever that call adds to open is
        // seen by the test below.
        showFull2For(seq, seq->placement, levelCurr4Full, seq->isHideBtClose, true, seq->typeShowOnPlaying,
                     seq->isShowLoad, seq->ischecknumover, 0, "", true);
    }
    seq->open -= 1;
    if (seq->open > 0) return;  // the second ad is on screen and reports its own close
    setIsAdsShowing(false);
    SdkUtil::logd("ads full " + seq->placement + " helper showFullCircle close state=" + toString(state));
    // A newer request may already have taken the slot; a late close of the old one must not clear
    // it.
    if (fullShow_ == seq) fullShow_.reset();
    report(seq->cb, state);
}

// Bookkeeping after an adapter accepts, with isShoww2 marking a second ad. It sets the clocks that
// checkShowFull compares and picks the event names.
void AdsHelper::whenShowFullOk(bool isShowLoad, bool isShoww2, int code, bool isSetTimeFull, bool isFullImgReTime) {
    isShowFulled = true;
    setIsAdsShowing(true);
    typeFullGift = 0;
    showTransFullGift();
    const int64_t t = now();
    if (isSetTimeFull) {
        tFullImgShow = t;
        // A replacement ad restarts the image interval but not the full one, so regular
        // interstitials come back on their original schedule.
        if (!isFullImgReTime) tFullShow = t;
        tShowAdsCheckContinue = t;
    }
    if (isShowLoad) {
        if (SDKManager* session = SDKManager::Instance()) session->showWait4ShowFull();
    }
    if (isShoww2) {
        // A second ad restarts the image interval even when isSetTimeFull is false. It returns
        // before the totals below, so it is not logged as another full show.
        tFullImgShow = tFull2Show = t;
        FIRhelper::logEvent("show_ads_full2");
        switch (code) {
            case 10: FIRhelper::logEvent("show_ads_full2_10"); break;
            case 20: FIRhelper::logEvent("show_ads_full2_nt"); break;
            case 21: FIRhelper::logEvent("show_ads_full2_open"); break;
            case 23: FIRhelper::logEvent("show_ads_full2_mnt"); break;
            case 60: FIRhelper::logEvent("show_ads_full2_nt6"); break;
            case 61: FIRhelper::logEvent("show_ads_full2_open6"); break;
            default: break;
        }
        return;
    }
    FIRhelper::logEvent("show_ads_total");
    FIRhelper::logEvent("show_ads_full");
    if (code > 0) FIRhelper::logEvent("show_ads_full_" + std::to_string(code));
    else if (code == -20) FIRhelper::logEvent("show_ads_full_nt");
    else if (code == -22 || code == -23) FIRhelper::logEvent("show_ads_full_mnt");
    else if (code == -60) FIRhelper::logEvent("show_ads_full_nt6");
    logCountTotal();
}

// Runs 3 seconds after the show and reports AD_SHOW_MISS_CB unless the ad has ended. It does not
// set firstDone, so a close that comes later is still processed by onFullState and reported as
// well.
void AdsHelper::waitCheckCbFullErr(const std::shared_ptr<ShowSequence>& seq, bool secondAd) {
    SdkUtil::logd("ads full helper waitCheckCbFullErr 0");
    // A reference, so the assignment below marks the flag of the ad being checked and a repeated
    // call stays silent.
    bool& ended = secondAd ? seq->secondEnded : seq->firstEnded;
    if (ended) return;
    SdkUtil::logd("ads full helper waitCheckCbFullErr: AD_SHOW_MISS_CB");
    ended = true;
    report(seq->cb, AD_State::AD_SHOW_MISS_CB);
}

// ---- Loaded checks ----

bool AdsHelper::isFull4Show(std::string placement, bool /*isOpenAds*/, bool isAll) {
    placement = withPrefix(std::move(placement), "full_");
    if (!currConfig) return false;
    const std::string prefix = "ads full " + placement;
    for (int32_t key : currConfig->fullStepShowCircle) {
        AdsBase* ads = getAdsFromId(key);
        if (ads && ads->getFullLoaded(placement) > 0) {
            SdkUtil::logd(prefix + " helper isFull4Show m true = " + std::to_string(key));
            return true;
        }
    }
    // The fallback list counts only if the caller passes isAll or no circle is configured. With a
    // filled circle and isAll false, an ad loaded only in the fallback list gives false.
    if (!currConfig->fullStepShowCircle.empty() && !isAll) return false;
    for (int32_t key : currConfig->fullStepShowRe) {
        AdsBase* ads = getAdsFromId(key);
        if (ads && ads->getFullLoaded(placement) > 0) {
            SdkUtil::logd(prefix + " helper isFull4Show re true = " + std::to_string(key));
            return true;
        }
    }
    return false;
}

bool AdsHelper::hasFullLoaded(std::string placement, bool incluseImg) {
    placement = withPrefix(std::move(placement), "full_");
    if (!currConfig) return false;
    for (const std::vector<int32_t>* list : {&currConfig->fullStepShowCircle, &currConfig->fullStepShowRe}) {
        for (int32_t key : *list) {
            // Id 10 is left out unless the caller accepts it, so the answer can be false although
            // that adapter has an ad ready.
            if (key == 10 && !incluseImg) continue;
            AdsBase* ads = getAdsFromId(key);
            if (ads && ads->getFullLoaded(placement) > 0) return true;
        }
    }
    return false;
}

// ---- Preload ----

void AdsHelper::supersede(std::shared_ptr<LoadWalk>& walk) {
    if (walk) finishWalk(*walk, AD_State::AD_LOAD_FAIL);
    walk.reset();
}

// Prepares an ad for a coming request under nearly the same gates as the show, then walks the
// adapters of the level's lists. Each refusal reports AD_LOAD_FAIL. showFull calls it when it is
// too soon to show and when nothing was loaded.
void AdsHelper::loadFull4ThisTurn(std::string placement, bool isSplash, int level, int typeImg, bool ischecknumover,
                                  AdCallBack cb) {
    placement = withPrefix(std::move(placement), "full_");
    const std::string prefix = "ads full " + placement;
    auto refuse = [&](const std::string& line) {
        SdkUtil::logd(line);
        report(cb, AD_State::AD_LOAD_FAIL);
    };
    if (!isinitCall || !currConfig) return refuse(prefix + " helper loadFull4ThisTurn ad not init");
    if (noAdsNetwork(prefix, "loadFull4ThisTurn")) return report(cb, AD_State::AD_LOAD_FAIL);
    // The two refusals above leave a running walk alone. From here on it is ended, even if one of
    // the gates below then refuses the new request.
    supersede(fullLoad_);
    if (isRemovedForFull()) return refuse(prefix + " helper loadFull4ThisTurn is removee ads");
    // The same look-ahead as in checkFullWillShow: with a threshold of 3, loading waits until the
    // counter is 2, when the next request would pass.
    if (ischecknumover && !isSplash && deltaloverCountFull + 1 < numOverFull(level))
        return refuse(prefix + " helper loadFull4ThisTurn 2 check delta count full");
    const int64_t t = now();
    // Play time counts double here, so loading starts at half the wait: with fullTimeStart 60000 a
    // preload is allowed from 30000 ms while the show waits for 60000.
    int64_t elapsed = 2 * (t - timeOpenGame);
    if (elapsed <= 0) {
        timeOpenGame = t;
        PlayerPrefsBase::Instance().setInt("mem_topen_game", static_cast<int32_t>(t / 1000));
        elapsed = 0;
    }
    const ObjectAdsCf& cf = *currConfig;
    if (!isSplash && (sessionCount() < cf.fullSessionStart || level < cf.fullLevelStart || elapsed < cf.fullTimeStart))
        return refuse(prefix + " helper loadFull4ThisTurn lvstart: curr=" + std::to_string(level) +
                      ", session=" + std::to_string(sessionCount()) + ", elapsed=" + std::to_string(elapsed));
    if (countFullShowOfDay <= 0)
        return refuse(prefix + " helper loadFull4ThisTurn over num show of day, to=" + std::to_string(cf.fullTotalOfday));
    SdkUtil::logd(prefix + " helper loadFull4ThisTurn load");
    // With both lists empty the walk would have no adapter to ask, so they are set up first.
    if (cf.fullStepShowCircle.empty() && cf.fullStepShowRe.empty()) initListFull();

    // Format preloads. With typeImg above 0 they are the whole preload, and the first one answers cb.
    AdsBase* admob = adsAdmobMy.get();
    AdsBase* lower = adsAdmobMyLower.get();
    // cb goes to exactly one side: the format requests when typeImg is above 0, otherwise the walk
    // further down.
    AdCallBack formatCb = typeImg > 0 ? std::move(cb) : nullptr;
    bool askedFormat = false;
    if ((typeImg & 1) != 0 && admob) {
        // std::exchange hands the callback over and leaves null behind, so with typeImg 3 the
        // native load answers the caller and the second request stays silent.
        admob->loadNativeFull(placement, std::exchange(formatCb, nullptr));
        askedFormat = true;
    }
    // Bit 1 asks for the native format and bit 2 for the lower adapter. A splash asks the lower
    // adapter even with typeImg 0; the callback is null then and the walk answers.
    if (((typeImg & 2) != 0 || isSplash) && lower) {
        lower->loadFull(placement, std::exchange(formatCb, nullptr));
        askedFormat = true;
    }
    if (typeImg > 0) {
        report(formatCb, AD_State::AD_LOAD_FAIL);  // no format adapter took the request
        return;
    }

    auto walk = std::make_shared<LoadWalk>();
    walk->placement = placement;
    walk->isSplash = isSplash;
    walk->level = level;
    walk->cb = std::move(cb);
    const std::vector<int32_t>* circle = nullptr;
    const std::vector<int32_t>* re = nullptr;
    // False keeps a preload from restarting the round-robin position, which belongs to the shows.
    fullLists(level, false, circle, re);
    walk->circle = *circle;
    walk->re = *re;
    ads_detail::startWalk(*walk, idxFullShowCircle);
    walk->slot = &AdsHelper::fullLoad_;
    walk->levelOf = &AdsHelper::level4ApplovinFull;
    // The key groups match those of fullKeyLoaded, so what is loaded here is what the show later
    // looks for. placement is captured by value because the walk continues after this method
    // returns.
    walk->ask = [placement](AdsBase& ads, int32_t key, AdCallBack step) {
        if (key == 20 || key == 60) ads.loadNativeFull(placement, std::move(step));
        else if (key == 22 || key == 23) ads.loadMultiNtFull(placement, key == 23, std::move(step));
        else ads.loadFull(placement, std::move(step));
        return true;
    };
    walk->loaded = [](AD_State state) { return state == AD_State::AD_LOAD_OK; };
    walk->line = [](const LoadWalk& w) {
        return "ads full " + w.placement + " helper loadFullCircle idx=" + std::to_string(w.idx);
    };
    // The slot is filled before the first step, so the walk is already registered when adapters
    // are asked and a later preload can end it.
    fullLoad_ = walk;
    stepWalk(walk);

    const int32_t type2 = cf.full2TypeShow;
    // A second ad that runs beside the first must be ready at the same moment, so types 1 and 3
    // load it now, from its own start level and not for the resume placement. Otherwise a native
    // ad is loaded as a reserve, unless a splash has already asked the lower adapter.
    if (level >= cf.full2LevelStart && (type2 == 1 || type2 == 3) && placement != AdsBase::PLFullResume) {
        loadFull2(placement, level, nullptr);
    } else if (!askedFormat && admob) {
        admob->loadNativeFull(placement, nullptr);
    }
}

}  // namespace mygame::sdk

// The second interstitial line of the ad manager: one more full-screen ad together with or after an
// interstitial or a rewarded ad, with its own gate, walk, states and preload.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsHelperShow.h"
#include "platform/engine/Network.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

using ads_detail::boolText;

namespace {

// The search resumes after the inserted text, which lets full_ become full_2_ without the new
// full_ being found again. Every occurrence changes, not just the prefix: "full_a_full_b" becomes
// "full_2_a_full_2_b". The searched text must not be empty.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The cast to unsigned char is needed because tolower has undefined behaviour for negative values,
// which a plain char can hold for non-ASCII bytes.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Matches substrings, not whole names, so a longer network name that merely contains one of the
// words counts as a hit.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

// Leaves a comma after the last key as well: {10, 20} gives "10,20,".
std::string keysLine(const std::vector<int32_t>& keys) {
    std::string out;
    for (int32_t key : keys) out += std::to_string(key) + ",";
    return out;
}

}  // namespace

// Maps a placement of either ad line to its second-line name: "gift_end" and "full_end" both give
// "full_2_end", and "home" gives "full_2_home". The full_2_ test must come first, since such a
// name also starts with full_. This makes the mapping repeatable, which matters because
// showFull2For hands an already converted name to loadFull2, which converts it again.
std::string AdsHelper::full2Name(std::string placement) {
    if (placement.rfind("full_2_", 0) == 0) return placement;
    if (placement.rfind("gift_", 0) == 0) return replaceAll(std::move(placement), "gift_", "full_2_");
    if (placement.rfind("full_", 0) == 0) return replaceAll(std::move(placement), "full_", "full_2_");
    return "full_2_" + placement;
}

// Tells whether two network names belong to the same family. The second name picks the family,
// then the first must contain one of that family's words: "admob" and "Google" match, "admob" and
// "applovin" do not. Case is ignored.
bool AdsHelper::checkAdShowIsSame(std::string_view namefg1, std::string_view fullgiftadnet) {
    // An empty name means that no ad was predicted or named, so it must never count as a match.
    if (namefg1.size() < 2 || fullgiftadnet.size() < 2) return false;
    const std::string first = lower(namefg1);
    const std::string net = lower(fullgiftadnet);
    struct Family {
        std::initializer_list<std::string_view> match;
        std::initializer_list<std::string_view> words;
    };
    static const Family families[] = {
        {{"google", "admob", "admanager"}, {"google", "admob", "admanager"}},
        {{"applovin", "max"}, {"applovin", "max"}},
        {{"fb", "facebook", "meta"}, {"fb", "facebook", "meta"}},
        {{"mintegral"}, {"mintegral"}},
        {{"pangle", "bytedance"}, {"pangle", "bytedance"}},
        {{"vungle", "liftoff"}, {"vungle", "liftoff"}},
    };
    for (const Family& family : families) {
        if (!containsAny(net, family.match)) continue;
        // The first family that fits the second name decides alone; later rows are not tried after
        // a mismatch.
        if (!containsAny(first, family.words)) return false;
        SdkUtil::logd("ads fullgift checkAdShowIsSame is same " + std::string(namefg1) + " and " +
                      std::string(fullgiftadnet));
        return true;
    }
    // Names outside the table give false even when they are equal.
    return false;
}

// The gate shared by showing and preloading. 1 means an ad may be shown now, 2 means it is too
// early to show but loading is allowed, and zero or below refuses both. The tests run in order and
// the first one that fails sets the code, so moving them changes what callers do: showFull2For
// preloads on 2 alone, and loadFull2 goes on for any positive result.
int AdsHelper::checkShowFull2(std::string_view placement, int level, bool is4Load) {
    if (!currConfig) return 0;
    const std::string name(placement);
    const ObjectAdsCf& cf = *currConfig;
    // At least one of the two lowest bits must be set: 1, 2 and 3 pass, 4 is refused. The rewarded
    // line also tests bit value 2 by itself before it asks for a second ad.
    if ((cf.fullFlagFor2vscl & 3) == 0) {
        SdkUtil::logd("ads full " + name + " helper checkShowFull2 not meet fullFlagFor2vscl=" +
                      std::to_string(cf.fullFlagFor2vscl));
        return -2;
    }
    // A load request is judged as if one level further on: with a start level of 5, level 4 passes
    // here for loading but not for showing.
    if (level + (is4Load ? 1 : 0) < cf.full2LevelStart) {
        SdkUtil::logd("ads full " + name + " helper checkShowFull2 not meet lv=" + std::to_string(level) +
                      " cflv=" + std::to_string(cf.full2LevelStart));
        return 0;
    }
    // This counter holds what is left for the day, so zero or below means used up; fullTotalOfday
    // is only logged.
    if (countFullShowOfDay <= 0) {
        SdkUtil::logd("ads full " + name + " helper checkShowFull2 over num show of day, to=" +
                      std::to_string(cf.fullTotalOfday));
        return -1;
    }
    // A missing entry counts as 0. With full2CountFull at 3, stored counts 0 to 2 refuse and 3
    // passes.
    const int32_t fullCount = PlayerPrefsBase::Instance().getInt("count_full_4_point", 0);
    if (fullCount < cf.full2CountFull) {
        SdkUtil::logd("ads full " + name + " helper checkShowFull2 not meet count full: cfcount=" +
                      std::to_string(cf.full2CountFull) + ", count=" + std::to_string(fullCount));
        return 0;
    }
    const int64_t t = now();
    // An opening time that is not in the past, for example after the device clock was set back,
    // would give a zero or negative age. It is restarted from now, and saved in seconds so that
    // the value fits 32 bits.
    if (timeOpenGame >= t) {
        timeOpenGame = t;
        PlayerPrefsBase::Instance().setInt("mem_topen_game", static_cast<int32_t>(t / 1000));
    }
    const int64_t sinceOpen = t - timeOpenGame;
    const int64_t sinceSession = t - timeOpenSession;
    // Both waits must be over, the one since the game was opened and the one since the session
    // began.
    if (sinceOpen < cf.full2Starttime || sinceSession < cf.full2Sessiontime) {
        SdkUtil::logd("ads full " + name + " helper checkShowFull2 not meet start time or session time: cfssart=" +
                      std::to_string(cf.full2Starttime) + ", sst=" + std::to_string(cf.full2Sessiontime));
        // Loading is allowed here only while both ages are below 20,000 ms. With a start time of
        // 30,000, a request at 10,000 gets 2 and one at 25,000 gets 0.
        return sinceSession <= 19999 && sinceOpen <= 19999 ? 2 : 0;
    }
    // The gap is measured from tFull2Show. With full2Deltatime at 60,000 and 45,000 elapsed the
    // answer is 2, so the ad can be loaded while the gap runs out.
    if (t - tFull2Show >= cf.full2Deltatime) return 1;
    SdkUtil::logd("ads full " + name + " helper checkShowFull2 + d:" + std::to_string(cf.full2Deltatime) +
                  " dt:" + std::to_string(t - tFull2Show));
    return 2;
}

// Predicts the network of the second ad without showing it or moving the rotation index. showGift
// needs this before its own ad starts, to decide on a delay. An empty result means that no ad
// would show, or that the ad is a native one whose network is not named.
std::string AdsHelper::full2WillShow(std::string_view placement, int lv) {
    if (!currConfig || !adsAdmobMy.get() || checkShowFull2(placement, lv, false) != 1) return "";
    const std::string name = full2Name(std::string(placement));
    // The show walk tries nothing for a type of zero or below, so there is nothing to predict
    // either.
    if (currConfig->full2TypeShow <= 0) return "";
    // Starts from the same index as showFull2Circle, so that the prediction follows the order the
    // next show will use.
    for (int32_t key : rotatedOrder(currConfig->full2StepShowCircle, currConfig->full2StepShowRe, idxFull2ShowCircle)) {
        AdsBase* ads = getAdsFromId(key);
        if (!ads) continue;
        switch (key) {
            case 10:
                if (ads->getFullLoaded(name) > 0) return "admob";
                break;
            case 20:
            case 60:
                // A loaded native ad ends the search although it gives no name: it would be shown
                // before the later keys, so naming one of those would be wrong.
                if (ads->getNativeFullLoaded(name) > 0) return "";
                break;
            case 21:
                if (ads->getOpenAdLoaded(name) > 0) return "admob";
                break;
            // Key 21 has a fixed network name, while key 61 takes whatever network its ad object
            // currently holds.
            case 61:
                if (ads->getOpenAdLoaded(name) > 0) return ads->fullAdNetwork;
                break;
            default: break;
        }
    }
    return "";
}

// Entry for a second-line ad requested on its own. It builds a sequence without a first ad and
// leaves gate and walk to showFull2For, which the rewarded line also uses.
bool AdsHelper::showFull2(std::string placement, int level, bool isHideBtClose, bool isFull, int typeShowOnPlaying,
                          bool isShowLoad, bool ischecknumover, int timeDelay, std::string netFG,
                          int /*stateShowAfter*/, bool isautoClosentfullwhenClick, AdCallBack cb) {
    if (!currConfig) {
        report(cb, AD_State::AD_SHOW_FAIL2);
        return false;
    }
    auto seq = std::make_shared<ShowSequence>();
    seq->kind = ShowSequence::Kind::Full2;
    seq->placement = placement;
    // From here on the callback lives in the sequence, so later answers must go through seq->cb;
    // cb itself has been moved from.
    seq->cb = std::move(cb);
    seq->level = level;
    seq->firstDone = seq->firstEnded = true;  // no first ad in this sequence
    // The open count is not set here, whereas showGift sets it to 1 for its own ad. A successful
    // call adds the second ad to it.
    if (showFull2For(seq, std::move(placement), level, isHideBtClose, isFull, typeShowOnPlaying, isShowLoad,
                     ischecknumover, timeDelay, netFG, isautoClosentfullwhenClick))
        return true;
    // Refused or nothing shown: the caller is answered once, as every refused show request is. (Inside an
    // interstitial or rewarded sequence the first ad's own states answer instead.)
    report(seq->cb, AD_State::AD_SHOW_FAIL2);
    return false;
}

// Runs the gate, the skip counter and the walk for a sequence that may already contain a rewarded
// ad. It returns true only when an ad was shown, and it never reports a refusal to the sequence's
// callback; the calling method decides whether the caller must hear of it.
bool AdsHelper::showFull2For(const std::shared_ptr<ShowSequence>& seq, std::string placement, int level,
                             bool isHideBtClose, bool isFull, int typeShowOnPlaying, bool isShowLoad,
                             bool ischecknumover, int timeDelay, const std::string& netFG,
                             bool isautoClosentfullwhenClick) {
    const std::string name = full2Name(std::move(placement));
    const std::string prefix = "ads full " + name;
    if (isRemovedForFull()) {
        SdkUtil::logd(prefix + " helper showFull2 is removed ads");
        return false;
    }
    if (typeShowOnPlaying > 0) {
        SdkUtil::logd(prefix + " helper showFull2 typeShowOnPlaying>0");
        return false;
    }
    // Stored before the gate, so even a refused request updates it. onGiftState later uses this
    // value when it asks for a second ad after a rewarded one.
    levelCurr4Full = level;
    const int r = checkShowFull2(name, level, false);
    if (r != 1) {
        SdkUtil::logd(prefix + " helper showFull2 checkShowFull2=" + std::to_string(r));
        // 2 means that only time is missing, so the ad is fetched now and can be ready for a later
        // request. The other refusals load nothing.
        if (r == 2) loadFull2(name, level, nullptr);
        return false;
    }
    // Skips requests until enough have been counted: with full2Numover at 3, two are refused and
    // the third goes on. The counter is cleared only by a shown ad, so if the third finds nothing
    // to show, the fourth passes as well. The rewarded line passes false and is not counted.
    if (ischecknumover) {
        ++deltaloverCountFull2;
        SdkUtil::logd(prefix + " helper showFull2 count4ShowFull2 = " + std::to_string(deltaloverCountFull2) +
                      "; numOverShowFull2 = " + std::to_string(currConfig->full2Numover));
        if (deltaloverCountFull2 < currConfig->full2Numover) return false;
    }
    // The list can be shorter than it was when the index last moved: index 4 with three entries
    // goes back to 0. An empty list gives 0 too.
    if (idxFull2ShowCircle >= static_cast<int32_t>(currConfig->full2StepShowCircle.size())) idxFull2ShowCircle = 0;
    FIRhelper::logEvent("show_ads_full2_call");
    SdkUtil::logd(std::string("ads full helper showFull2 call isHideBtClose=") + boolText(isHideBtClose));
    SdkUtil::logd(prefix + " helper showFull2 show");
    // Registered before the walk starts, because onFull2State compares this slot with its sequence
    // when the ad ends.
    full2Show_ = seq;
    if (showFull2Circle(seq, name, isFull, isShowLoad, timeDelay, netFG, isHideBtClose, isautoClosentfullwhenClick)) {
        seq->secondEnded = false;
        seq->secondDone = false;
        // open counts the ads of the sequence that have not finished. Next to a rewarded ad it
        // rises from 1 to 2: the first ad to end brings it to 1 and stays silent, the last brings
        // it to 0 and reports.
        seq->open += 1;
        // A shown second ad restarts the skip counter of the first line too, not only its own.
        deltaloverCountFull = 0;
        deltaloverCountFull2 = 0;
        // The timer can fire after the helper is destroyed, so it holds a weak handle. The
        // sequence is captured as a shared pointer and therefore stays alive until then.
        engine::Weak<AdsHelper> self(this);
        invoke("waitCheckCbFullErr", 3.0, [self, seq] {
            if (AdsHelper* helper = self.get()) helper->waitCheckCbFullErr(seq, true);
        });
        CBShowFullGift().raise(1);
        return true;
    }
    // Clears the slot only if it still holds this sequence, so that a different one stored
    // meanwhile is not dropped.
    if (full2Show_ == seq) full2Show_.reset();
    if (engine::Network::reachability() == engine::NetworkReachability::NotReachable)
        FIRhelper::logEvent("show_ads_full2_fail_not_con");
    // Nothing could be shown although the gate was open, so a load is started for the next
    // request. No callback is passed, because the show request is answered separately.
    loadFull2(name, levelCurr4Full, nullptr);
    return false;
}

// Tries the keys in order until one shows an ad. The list is the rotated order, followed by
// another try for the native keys. It returns false if every attempt fails, and the caller then
// cleans up and loads.
bool AdsHelper::showFull2Circle(const std::shared_ptr<ShowSequence>& seq, const std::string& placement, bool isFull,
                                bool isShowLoad, int timeDelay, const std::string& nameFullGift, bool isHideBtClose,
                                bool isautoClosentfullwhenClick) {
    const int32_t type2 = currConfig->full2TypeShow;
    SdkUtil::logd("ads full " + placement + " helper showFull2Circle idxFull2ShowCircle=" +
                  std::to_string(idxFull2ShowCircle) + "-type=" + std::to_string(type2) + " isadmob=" + nameFullGift +
                  "-autoclose=" + boolText(isautoClosentfullwhenClick) + " timeDelay=" + std::to_string(timeDelay) +
                  " isHideBtClose=" + boolText(isHideBtClose));
    if (!adsAdmobMy.get()) return false;
    const std::vector<int32_t>& circle = currConfig->full2StepShowCircle;
    const std::vector<int32_t>& re = currConfig->full2StepShowRe;
    // Taken before the loop, because the loop moves the index the order is built from.
    std::vector<int32_t> order = rotatedOrder(circle, re, idxFull2ShowCircle);
    // Looks in both lists, so a native key present in only one of them still gets its second try,
    // and a key in neither is not introduced.
    auto listed = [&](int32_t key) {
        return std::find(circle.begin(), circle.end(), key) != circle.end() ||
               std::find(re.begin(), re.end(), key) != re.end();
    };
    // Native full-screen ads get a second chance after every other format.
    if (listed(20)) order.push_back(20);
    if (listed(60)) order.push_back(60);
    const int closeDelay = PlayerPrefsBase::Instance().getInt("cf_time_close_ntfull2", 3);
    engine::Weak<AdsHelper> self(this);
    // A type of zero or below skips the whole loop, and the index then stays where it was.
    for (size_t i = 0; type2 > 0 && i < order.size(); ++i) {
        // Only steps within the circle move the index, one for each key passed. With three keys
        // and index 2, an ad shown on the second step leaves it at 1, so the next walk starts
        // after the key just used. A walk through all three brings it back to 2.
        if (i < circle.size()) {
            ++idxFull2ShowCircle;
            if (idxFull2ShowCircle >= static_cast<int32_t>(circle.size())) idxFull2ShowCircle = 0;
        }
        const int32_t key = order[i];
        // Type 4 and above lifts this rule. An empty first network never matches, so AdMob stays
        // allowed when the second ad follows a closed rewarded ad, where onGiftState passes "".
        // Key 21 is not covered by the rule.
        if (key == 10 && checkAdShowIsSame("admob", nameFullGift) && type2 < 4) continue;  // no AdMob right behind AdMob
        AdsBase* ads = getAdsFromId(key);
        if (!ads) continue;
        // Built anew for each key, because it is moved into the show call. It keeps the sequence
        // alive for as long as the ad object holds it.
        AdCallBack cb = [self, seq, isFull](AD_State state) {
            if (AdsHelper* helper = self.get()) helper->onFull2State(seq, isFull, state);
        };
        bool shown = false;
        // The key selects the format: 10 an interstitial, 20 and 60 a native full-screen ad, 21
        // and 61 an open ad, 23 the showMultiNtFull format. Readiness is not asked first; a false
        // result simply moves the walk on.
        switch (key) {
            case 10: shown = ads->showFull(placement, true, 0.0f, std::move(cb)); break;
            case 20:
            case 60:
                shown = ads->showNativeFull(placement, isHideBtClose, true, closeDelay, timeDelay,
                                            isautoClosentfullwhenClick, std::move(cb));
                break;
            case 21:
            case 61: shown = ads->showOpenAd(placement, true, true, std::move(cb)); break;
            case 23: shown = ads->showMultiNtFull(placement, true, 3, true, std::move(cb)); break;
            default: continue;
        }
        if (!shown) continue;
        // The walk's start lowers the guard once, as every show walk does; the second ad raises it again. A
        // walk that shows nothing leaves the first ad's guard alone.
        setIsAdsShowing(false);
        whenShowFullOk(isShowLoad, true, key, true, false);
        return true;
    }
    return false;
}

// Translates the states of the second ad into the "2" states, so the caller can tell them apart
// from those of the first ad.
void AdsHelper::onFull2State(const std::shared_ptr<ShowSequence>& seq, bool isFull, AD_State state) {
    SdkUtil::logd("ads full " + seq->placement + " helper showFull2Circle ads=openad state=" + toString(state));
    if (state == AD_State::AD_SHOW) {
        report(seq->cb, AD_State::AD_SHOW2);
        return;
    }
    // States other than show, fail and close are dropped here, unlike in onGiftState, which passes
    // them on.
    if (state != AD_State::AD_SHOW_FAIL && state != AD_State::AD_CLOSE) return;
    // An ad may report both a failure and a close. Without this check open would be lowered twice,
    // and the sequence would count as finished while the first ad is still up.
    if (seq->secondDone) return;
    seq->secondDone = true;
    seq->secondEnded = true;
    statuschekAdsFullErr = 0;
    if (SDKManager* session = SDKManager::Instance()) session->closeWaitShowFull();
    onclickCloseFullGift(false, isFull, true, true, false);
    SdkUtil::logd("ads full " + seq->placement + " helper showFull2Circle callback call close = " +
                  std::to_string(seq->open));
    seq->open -= 1;
    if (seq->open > 0) return;  // the first ad is still on screen and reports the close
    setIsAdsShowing(false);
    // One sequence can sit in several slots, for example as both the rewarded and the second show.
    // Each slot is compared first, so that a newer show keeps its place.
    if (full2Show_ == seq) full2Show_.reset();
    if (fullShow_ == seq) fullShow_.reset();
    if (giftShow_ == seq) giftShow_.reset();
    // Reported last, after the guard and the slots are free, because the caller may request
    // another ad from inside its callback.
    report(seq->cb, state == AD_State::AD_SHOW_FAIL ? AD_State::AD_SHOW_FAIL2 : AD_State::AD_CLOSE2);
}

// Preloads the second line. Each refusal is answered with AD_LOAD_FAIL; an accepted request hands
// its callback to a walk over the configured keys.
void AdsHelper::loadFull2(std::string placement, int level, AdCallBack cb) {
    const std::string name = full2Name(std::move(placement));
    const std::string prefix = "ads full " + name;
    // Uses the callback by reference, so it may only be called before cb is moved into the walk
    // below.
    auto refuse = [&](const std::string& line) {
        SdkUtil::logd(line);
        report(cb, AD_State::AD_LOAD_FAIL);
    };
    if (!currConfig) return refuse(prefix + " helper loadFull2 no ad manager instance");
    if (isRemovedForFull()) return refuse(prefix + " helper loadFull2 is removee ads");
    // Any level below the start is refused here, before the gate's one-level allowance for loading
    // can apply.
    if (level < currConfig->full2LevelStart)
        return refuse(prefix + " helper loadFull2 is not pass level lvcf=" + std::to_string(currConfig->full2LevelStart));
    if (countFullShowOfDay <= 0)
        return refuse(prefix + " helper loadFull2 over num show of day, to=" +
                      std::to_string(currConfig->fullTotalOfday));
    const int r = checkShowFull2(name, level, true);
    // Both 1 and 2 go on: being too early to show is no reason not to load.
    if (r <= 0) return refuse(prefix + " helper loadFull2 checkShowFull2=" + std::to_string(r));
    SdkUtil::logd(prefix + " helper loadFull2 load");
    // The default list is requested as soon as the circle is empty, even if the other list has
    // entries. It must happen before the two references below are used.
    if (currConfig->full2StepShowCircle.empty()) initListFull2();
    const std::vector<int32_t>& circle = currConfig->full2StepShowCircle;
    const std::vector<int32_t>& re = currConfig->full2StepShowRe;
    if (circle.empty() && re.empty()) return refuse(prefix + " helper loadFull2 no network listed");
    // Comes after the last refusal, so a refused request leaves a running load alone.
    supersede(full2Load_);
    auto walk = std::make_shared<LoadWalk>();
    walk->placement = name;
    walk->level = level;
    walk->cb = std::move(cb);
    walk->circle = circle;
    walk->re = re;
    ads_detail::startWalk(*walk, idxFull2ShowCircle);
    walk->slot = &AdsHelper::full2Load_;
    // Uses the same key-to-format table as showFull2Circle; a format added to one must be added to
    // the other, or it is shown without having been loaded. The name is captured by value because
    // the walk outlives this call.
    walk->ask = [name](AdsBase& ads, int32_t key, AdCallBack step) {
        switch (key) {
            case 10: ads.loadFull(name, std::move(step)); return true;
            case 20:
            case 60: ads.loadNativeFull(name, std::move(step)); return true;
            case 21:
            case 61: ads.loadOpenAd(name, std::move(step)); return true;
            case 23: ads.loadMultiNtFull(name, true, std::move(step)); return true;
            default: return false;  // not a second-line format
        }
    };
    walk->loaded = [](AD_State state) { return state == AD_State::AD_LOAD_OK; };
    walk->line = [](const LoadWalk& w) {
        return "ads full " + w.placement + " helper loadFull2Circle step2load=" + std::to_string(w.step) +
               " idx=" + std::to_string(w.idx) + ", countLoad=" + std::to_string(w.count);
    };
    // The slot is filled before the first step, so the walk is already the current one if an
    // answer arrives at once.
    full2Load_ = walk;
    stepWalk(walk);
}

// Tells whether any listed network has an interstitial loaded for the placement. It looks only at
// getFullLoaded, not at native or open ads, and does not consult the gate, so true does not
// promise that showFull2 will go ahead. The name is only given a full_ prefix, not the second-line
// name.
bool AdsHelper::isFull24Show(std::string placement) {
    if (placement.rfind("full_", 0) != 0) placement.insert(0, "full_");
    if (!currConfig) return false;
    // The braces hold pointers, so the loop visits both lists without copying them.
    for (const std::vector<int32_t>* list : {&currConfig->full2StepShowCircle, &currConfig->full2StepShowRe}) {
        for (int32_t key : *list) {
            AdsBase* ads = getAdsFromId(key);
            if (ads && ads->getFullLoaded(placement) > 0) {
                SdkUtil::logd("ads full " + placement + " helper isFull24Show m true = " +
                              keysLine(currConfig->full2StepShowCircle) + "_" + keysLine(currConfig->full2StepShowRe));
                return true;
            }
        }
    }
    return false;
}

}  // namespace mygame::sdk

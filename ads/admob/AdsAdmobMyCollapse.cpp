// The collapsible and rectangle banners, the native collapsible and the banner clocks.
//
// The collapsible ("bncl") and the rectangle ("rect") share one walk (ClLine): a load starts a pass
// over the placement's units from the top, also on a loaded record (they always reload), one unit per
// attempt; a pass that runs out answers its callbacks with AD_LOAD_FAIL at the next queue pass. A
// collapsible pass that runs out with nobody waiting for it brings the normal banner back in its place.
// A show hands the controller the position and size at once and answers true only when a loaded unit
// was shown; a unit that has been on screen longer than the reload time is reloaded by that show.
//
// The banner clocks (update): the normal, collapsible and rectangle banners on screen reload after their
// configured times of scaled frame time, and a collapsible with rule flag 2 gives way to the normal
// banner after timeChangeCl2Banner.
#include "ads/admob/AdsAdmobMy.h"

#include <exception>

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/orchestration/AdCfPlacement.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Both names go to the log because they are used for different things: the bridge is called with
// placement, while the reload and fallback paths below pass getPlacement.
std::string names(const AdPlacementBase& adpl) { return adpl.getPlacement + "-" + adpl.placement; }

std::string flag(bool value) { return value ? "True" : "False"; }

std::string number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Whole seconds, with the rest dropped: 1999 ms gives 1. The timeShow stamps and the comparison
// with timeReloadBanner both use this unit.
int64_t nowSeconds() { return SdkUtil::CurrentTimeMilis() / 1000; }

// Queues `action` on the main-thread queue; without one the action is lost, which is logged.
void enqueue(std::function<void()> action) {
    // The exception stops here, so callers carry on as if the action had been queued. Callbacks
    // captured in a lost action are then not answered.
    try {
        AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads admobmy banner enqueue ex=") + e.what());
    }
}

// The item of `adsId`, or null.
AdECPMItem* itemOf(AdECPMs& waterfall, const std::string& adsId) {
    // If an id is listed twice, the first entry wins. The pointer refers into waterfall.list, so
    // it must not be kept across a change of that list.
    for (AdECPMItem& item : waterfall.list)
        if (item.adsId == adsId) return &item;
    return nullptr;
}

// The first unit that has loaded a banner, or -1.
int firstLoaded(const AdECPMs& waterfall) {
    // Goes by list order, not by idxCurrEcpm, so an earlier unit with a mark is preferred to the
    // one tried last.
    for (size_t i = 0; i < waterfall.list.size(); ++i)
        if (waterfall.list[i].isLoaded) return static_cast<int>(i);
    return -1;
}

// Folds a stored position into two places: 0 is top and any other value, such as 2, is bottom.
AD_BANNER_POS topOrBottom(int32_t pos) { return pos != 0 ? AD_BANNER_POS::BOTTOM : AD_BANNER_POS::TOP; }

}  // namespace

// Everything in which the collapsible differs from the rectangle for the shared walk: log words,
// the lookup type for getPlBanner, the record table, the "new units" flag, the reload clock and
// the bridge call. The entries are positional, so their order must match ClLine. Queued actions
// and subscriptions keep a pointer to this object, which works because it has static storage.
const AdsAdmobMy::ClLine AdsAdmobMy::kCollapse = {
    "ads bncl ",
    "loadCollapseBanner",
    "tryLoadCollapseBanner",
    "OnBannerClAdLoadedEvent",
    "OnBannerClAdLoadFailedEvent",
    1,
    &AdsBase::dicPLCl,
    &AdsAdmobMy::bnclisnew,
    &AdsAdmobMy::tShowBannerCl,
    [](AdsAdmobMyBridge& b, const std::string& p, const std::string& id) { b.loadBannerCl(p, id); },
    true,
};

// The rectangle's counterpart with lookup type 2. The false at the end turns off the steps that
// belong to the collapsible alone: isShowingCollapse, the change clock, the fallback to the normal
// banner and the helper's load notice.
const AdsAdmobMy::ClLine AdsAdmobMy::kRect = {
    "ads rect ",
    "loadRectBanner",
    "tryLoadRectBanner",
    "OnBannerRectAdLoadedEvent",
    "OnBannerRectAdLoadFailedEvent",
    2,
    &AdsBase::dicPLRect,
    &AdsAdmobMy::bnrectisnew,
    &AdsAdmobMy::tShowBannerRect,
    [](AdsAdmobMyBridge& b, const std::string& p, const std::string& id) { b.loadBannerRect(p, id); },
    false,
};

// ---- The collapsible and rectangle walk ----

void AdsAdmobMy::beginBannerLoad(const ClLine& line, const std::string& placement, AdCallBack cb) {
    // Finds the record by the line's lookup type. An unknown placement is answered right here, not
    // through the queue as a pass that runs out is.
    AdPlacementBanner* adpl = getPlBanner(placement, line.lookupType);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + " admobmy " + line.loadName + " not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    // Kept before the isLoading test, so both a joined pass and a new one find the callback in the
    // record.
    keepLoadCb(adpl, std::move(cb));
    if (adpl->isLoading) {
        // The running pass answers the callback.
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadName + " isProcessShow");
        return;
    }
    if (line.isCollapse) SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadName);
    adpl->countLoad = 0;
    // A negative value stops the reload clock during the pass, so update cannot start a second
    // load. onBannerLineLoaded sets it back to 0 if the banner is wanted on screen.
    this->*line.timer = -1.0f;
    adpl->adECPM.idxCurrEcpm = 0;
    clAttempt(line, adpl);
}

// Makes one attempt with the unit at idxCurrEcpm and returns. The result arrives as a bridge
// event: onBannerLineLoaded ends the pass, onBannerLineFailed moves the index and calls this
// again. It does not test isLoading, because the reload routines set that flag before they get
// here.
void AdsAdmobMy::clAttempt(const ClLine& line, AdPlacementBanner* adpl) {
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.tryName);
    AdECPMs& waterfall = adpl->adECPM;
    AdsAdmobMyBridge* b = bridge();
    // With no unit to ask or no bridge to ask through, no event would ever end the pass, so it is
    // ended here and its callbacks still get their answer.
    if (waterfall.list.empty() || !b) {
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.tryName + (b ? " no unit" : " no bridge"));
        adpl->isloaded = false;
        bannerRunOut(line, adpl);
        return;
    }
    // The index may be stale, for example 3 in a list that now has 2 units; it then restarts at 0
    // instead of reading past the end.
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    AdECPMItem& item = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)];
    // The times of an earlier showing are wiped. onBannerLineLoaded stamps them anew if the banner
    // is wanted on screen when the load succeeds.
    item.timeShow = 0;
    item.time4Count = 0;
    item.countTimeShow = 0;
    // Both flags are set before the bridge call because the event handlers test isLoading: a
    // failure arriving while the flag was still false would be ignored and the pass would never
    // end.
    adpl->isLoading = true;
    adpl->isloaded = false;
    line.load(*b, adpl->placement, item.adsId);
}

// Ends a pass that found nothing. isLoading is cleared at once, so a new load can start before the
// queued answers are delivered.
void AdsAdmobMy::bannerRunOut(const ClLine& line, AdPlacementBanner* adpl) {
    adpl->isLoading = false;
    // Taken now: a load asked before the queue pass starts a pass of its own and is not answered here.
    std::vector<AdCallBack> waiting = takeLoadCbs(adpl);
    // The callbacks sit in the action itself and are answered even if the adapter is gone by then.
    // The record is touched only after the weak reference has been resolved, and the fallback runs
    // after the callbacks, so it sees whatever they changed.
    enqueue([self = engine::Weak<AdsAdmobMy>(this), line = &line, adpl, waiting = std::move(waiting)] {
        for (const AdCallBack& cb : waiting) cb(AD_State::AD_LOAD_FAIL);
        AdsAdmobMy* me = self.get();
        if (me && line->isCollapse) me->collapseFallBack(adpl, !waiting.empty());
    });
}

// Decides whether the normal banner replaces a collapsible that failed to load. It does nothing if
// a collapsible counts as showing or if a caller was waiting for the answer. Otherwise the
// collapsible is hidden, and the normal banner is shown only if the collapsible had been asked
// for.
void AdsAdmobMy::collapseFallBack(AdPlacementBanner* adpl, bool hadCallback) {
    if (isShowingCollapse) {
        SdkUtil::logd("ads bncl " + names(*adpl) +
                      " admobmy OnBannerClAdLoadFailedEvent show bn when cl load fail isShowingCollapse = true");
        return;
    }
    // Read before the hide below clears it.
    const bool wasShown = adpl->isShow;
    SdkUtil::logd("ads bncl " + names(*adpl) +
                  " admobmy OnBannerClAdLoadFailedEvent show bn when cl load fail isShowingCollapse = false isshow=" +
                  flag(wasShown));
    if (hadCallback) {
        // The caller heard AD_LOAD_FAIL and brings the normal banner back itself.
        SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy OnBannerClAdLoadFailedEvent the caller shows bn");
        return;
    }
    AdsHelper* helper = advhelper.get();
    if (!helper) return;
    // Name and position are copied before the hide, so the show below does not depend on what the
    // hide does to the record.
    const std::string placement = adpl->getPlacement;
    const int32_t pos = adpl->posBanner;
    helper->hideBannerCollapse(false);
    if (wasShown)
        helper->showBanner(placement, static_cast<AD_BANNER_POS>(pos), helper->bnOrien, 0, bnClWidth, helper->bnMaxH,
                           bnClDxCenter, 1, -1);
}

// The common end of both show methods, with three outcomes. During a load, the callback joins the
// pass and the result is false. With nothing loaded, a load is started and the result is false.
// With a loaded unit, AD_SHOW is reported and the result is true. `send` is called once in each
// case, so the controller knows position and size even when the banner arrives later. The caller
// must have set isShow, which onBannerLineLoaded reads.
bool AdsAdmobMy::showBannerLine(const ClLine& line, AdPlacementBanner* adpl, const std::function<void()>& send,
                                AdCallBack cb) {
    AdECPMs& waterfall = adpl->adECPM;
    if (adpl->isLoading) {
        keepLoadCb(adpl, std::move(cb));
        if (line.isCollapse) {
            SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy isprocess show dxCenter=" + number(bnClDxCenter));
            // clAttempt leaves the isLoaded marks alone, so during a reload a mark from an earlier
            // pass is found here. Setting isShowingCollapse then keeps collapseFallBack from
            // replacing the collapsible if the reload fails.
            if (firstLoaded(waterfall) >= 0) {
                isShowingCollapse = true;
                // Restarts the change clock only if it has already counted something; a stopped
                // clock at -1 stays stopped.
                if (tChangeCl2Nm > 0) tChangeCl2Nm = 0;
            } else {
                SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy show with empty id 2");
            }
        } else {
            SdkUtil::logd("ads rect " + names(*adpl) + " admobmy showRectBanner isprocess show dxCenter=" +
                          number(bnRectDxCenter));
        }
        send();
        return false;
    }
    this->*line.isNew = false;
    const int64_t now = nowSeconds();
    if (line.isCollapse) waterfall.idxCurrEcpm = 0;
    // Only a loaded record has a banner to show: after a destroy the unit marks stay, the banner does not.
    const int found = adpl->isloaded ? firstLoaded(waterfall) : -1;
    if (found < 0) {
        if (line.isCollapse) SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy show with empty id 1");
        // The request goes out before the load starts, so its position and size are already with
        // the controller when the banner arrives.
        send();
        // The public load methods are used so that the whole pass starts from the top. The
        // callback is moved along and hears the load result, not AD_SHOW.
        if (line.isCollapse) loadCollapseBanner(adpl->getPlacement, std::move(cb));
        else loadRectBanner(adpl->getPlacement, std::move(cb));
        return false;
    }
    AdECPMItem& item = waterfall.list[static_cast<size_t>(found)];
    const float dx = line.isCollapse ? bnClDxCenter : bnRectDxCenter;
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + (line.isCollapse ? "showCollapseBanner" : "showRectBanner") +
                  " show pre loaded adsid=" + item.adsId + ", idx=" + std::to_string(found) +
                  ", dxCenter=" + number(dx));
    if (line.isCollapse) isShowingCollapse = true;
    // update counts the rectangle's reload time and the collapsible's change time only while this
    // flag is set, so it has to follow a real show and not a mere request.
    adpl->isRealShow = true;
    send();
    const ObjectAdsCf* cf = config();
    if (cf && now - item.timeShow >= cf->timeReloadBanner) {
        if (line.isCollapse) startRoutine(waitLoadNextBannerCl(adpl));
        else startRoutine(waitLoadNextBannerRect(adpl));
    }
    report(cb, AD_State::AD_SHOW);
    // A new show gives the collapsible its full time again before the normal banner takes over.
    if (line.isCollapse && tChangeCl2Nm > 0) tChangeCl2Nm = 0;
    return true;
}

void AdsAdmobMy::onBannerLineLoaded(const ClLine& line, const std::string& placement, const std::string& adsId) {
    // The event carries the placement that was handed to the bridge, so the line's table is
    // searched directly instead of going through getPlBanner.
    AdPlacementBanner* adpl = (this->*line.table).find(placement);
    if (!adpl) {
        if (!line.isCollapse) SdkUtil::logd(line.word + placement + " admobmy " + line.loadedName + " not pl");
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadedName);
    // A fresh banner may count its expansions again; a click sets this to 2, after which
    // onBannerClOpen stops early.
    if (line.isCollapse) statusShowCl = 1;
    // Marks and clocks are changed only for a load this record was waiting for. An event that
    // comes outside a pass skips this block but still sets isloaded and answers waiting callbacks
    // below.
    if (adpl->isLoading) {
        this->*line.isNew = false;
        AdECPMItem* item = itemOf(adpl->adECPM, adsId);
        if (item) item->isLoaded = true;
        // The show was asked for before the load ended, so the banner counts as on screen from
        // now: the reload clock starts at 0 and the unit gets its time stamp. A load made in
        // advance leaves the clock stopped.
        if (adpl->isShow) {
            this->*line.timer = 0.0f;
            if (line.isCollapse) {
                // Only a stopped clock is started; one already running keeps its count, so a
                // reload does not put off the change to the normal banner.
                if (tChangeCl2Nm < 0) tChangeCl2Nm = 0;
                isShowingCollapse = true;
            }
            adpl->isRealShow = true;
            if (item) {
                item->timeShow = nowSeconds();
                item->time4Count = item->timeShow;
                item->countTimeShow = 0;
            }
        }
    }
    // The state is complete before the callbacks run, so a callback that shows the placement at
    // once finds it loaded and not loading.
    adpl->isLoading = false;
    adpl->isloaded = true;
    adpl->countLoad = 0;
    answerLoadCbs(adpl, AD_State::AD_LOAD_OK);
    if (line.isCollapse)
        if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadOk(adsType);
}

void AdsAdmobMy::onBannerLineFailed(const ClLine& line, const std::string& placement, const std::string& err) {
    AdPlacementBanner* adpl = (this->*line.table).find(placement);
    const std::string what = line.isCollapse ? std::string(line.failedName) + "=" : std::string(line.failedName) + " err=";
    if (!adpl) {
        SdkUtil::logd(line.word + placement + (line.isCollapse ? " admobmy not pl " + what : " admobmy " +
                                                std::string(line.failedName) + " not pl err=") + err);
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + what + err);
    if (!adpl->isLoading) return;  // a late failure changes nothing
    AdECPMs& waterfall = adpl->adECPM;
    // With 3 units `last` is 2: a failure at index 0 or 1 leads to another attempt, a failure at 2
    // ends the pass. The event's own unit id is not used; the record's index tells how far the
    // pass has come.
    const int32_t last = static_cast<int32_t>(waterfall.list.size()) - 1;
    if (waterfall.idxCurrEcpm < last) {
        waterfall.idxCurrEcpm = nextUnit(line.isNew, waterfall.idxCurrEcpm);
        clAttempt(line, adpl);
        return;
    }
    // isloaded needs no reset here, since clAttempt cleared it when the attempt began.
    bannerRunOut(line, adpl);
}

void AdsAdmobMy::onBannerLineImpression(const ClLine& line, const std::string& placement) {
    SdkUtil::logd(line.word + placement + " admobmy " + (line.isCollapse ? "OnBannerClImpression" : "OnBannerRectImpression"));
    AdPlacementBanner* adpl = (this->*line.table).find(placement);
    if (adpl) checkNewUnitsOnce(line.isNew, *adpl);
}

// Runs when the collapsible expands. The helper's flag is set in any case, but the count and the
// clock change only while statusShowCl is 1, that is, after a load and before a click.
void AdsAdmobMy::onBannerClOpen(const std::string& placement) {
    SdkUtil::logd("ads bncl " + placement + " admobmy OnBannerClOpen");
    AdsHelper* helper = advhelper.get();
    if (helper) helper->isBannerClExpand = true;
    if (statusShowCl != 1) return;
    ++StatusClViewShow;
    const ObjectAdsCf* cf = config();
    if (cf && cf->typeAutoReloadBannerCl == 0) tShowBannerCl = -1.0f;  // no reload while expanded
    FIRhelper::logEvent("show_ads_banner_cletr");
    SdkUtil::logd("ads bncl " + placement + " admobmy OnBannerClOpen isClViewShow");
}

// Runs when the expanded collapsible folds again. What follows depends on the rule flag saved by
// the last show: 1 may restart the reload clock, 2 swaps in the normal banner, and other values
// only update the expansion state.
void AdsAdmobMy::onBannerClClose(const std::string& placement) {
    AdPlacementBanner* adpl = dicPLCl.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads bncl " + placement + " admobmy OnBannerClClose not pl");
        return;
    }
    SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy OnBannerClClose");
    AdsHelper* helper = advhelper.get();
    if (helper) helper->isBannerClExpand = false;
    // Held at 0 because an expansion after a click is not counted while its close still arrives
    // here.
    if (StatusClViewShow > 0) --StatusClViewShow;
    const ObjectAdsCf* cf = config();
    // A missing config counts as type 0, so the reload clock can still restart.
    const int32_t typeReload = cf ? cf->typeAutoReloadBannerCl : 0;
    if (flagChangecl2Nm == 1) {
        SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy OnBannerClClose typerl=" + std::to_string(typeReload) +
                      ", StatusClViewShow=" + std::to_string(StatusClViewShow));
        // Counterpart of the stop in onBannerClOpen: once no counted expansion is left, the reload
        // time starts again from 0 instead of resuming.
        if (typeReload == 0 && StatusClViewShow == 0) tShowBannerCl = 0.0f;
    } else if (flagChangecl2Nm == 2) {
        SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy OnBannerClClose change collapse to banner");
        // Both clocks stop before the swap, so update neither repeats the change nor reloads a
        // collapsible that has just been given up.
        tChangeCl2Nm = -1.0f;
        tShowBannerCl = -1.0f;
        if (!helper) return;
        const std::string name = adpl->getPlacement;
        const int32_t pos = adpl->posBanner;
        helper->hideBannerCollapse(false);
        helper->showBanner(name, topOrBottom(pos), helper->bnOrien, 0, bnClWidth, helper->bnMaxH, bnClDxCenter, 1, -1);
    }
}

// Hiding names no placement, so the flags of all records of the line are cleared. With `destroy`
// false, isloaded stays and the next show can use the banner again; with true, showBannerLine has
// to load first.
void AdsAdmobMy::clearBannerLine(const ClLine& line, bool destroy) {
    for (const auto& record : (this->*line.table).records()) {
        record->isShow = false;
        record->isRealShow = false;
        if (destroy) record->isloaded = false;
    }
}

// ---- Collapsible operations ----

void AdsAdmobMy::loadCollapseBanner(std::string placement, AdCallBack cb) {
    beginBannerLoad(kCollapse, placement, std::move(cb));
}

// Entry for the reload routine, which has already set isLoading and the index; it goes on to the
// attempt without the checks of beginBannerLoad.
void AdsAdmobMy::tryLoadCollapseBanner(AdPlacementBanner* adpl) {
    if (adpl) clAttempt(kCollapse, adpl);
}

bool AdsAdmobMy::showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter, AdCallBack cb) {
    AdPlacementBanner* adpl = getPlBanner(placement, 1);
    if (!adpl) {
        SdkUtil::logd("ads bncl " + placement + " admobmy showCollapseBanner not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        return false;
    }
    AdsHelper* helper = advhelper.get();
    // Set before anything is known about the load: if the banner arrives later, this flag makes
    // onBannerLineLoaded treat it as shown.
    adpl->isShow = true;
    adpl->posBanner = pos;
    // Kept in the adapter because the paths that bring the normal banner back pass this width and
    // offset to showBanner.
    bnClWidth = width;
    bnClDxCenter = dxCenter;
    // Looked up anew on each show, so the rule of an earlier placement does not linger; -1 means
    // that no rule was found. onBannerClClose and update act on this value later.
    flagChangecl2Nm = -1;
    if (helper)
        if (const AdCfPlacement* rule = helper->getCfAdsPlacement(placement, -1)) flagChangecl2Nm = rule->flagShow;
    SdkUtil::logd("ads bncl " + names(*adpl) + " admobmy showCollapseBanner pos=" + std::to_string(pos) +
                  " flagChangecl2Nm=" + std::to_string(flagChangecl2Nm));
    const int orien = helper ? static_cast<int>(helper->bnOrien) : 0;
    // Width, height, orientation and offset are copied, while the position is read from the record
    // when the lambda runs. Without a bridge it does nothing, and the flags set above remain.
    auto send = [adpl, width, maxH, orien, dxCenter] {
        if (AdsAdmobMyBridge* b = bridge()) b->showBannerCl(adpl->placement, adpl->posBanner, width, maxH, orien, dxCenter);
    };
    return showBannerLine(kCollapse, adpl, send, std::move(cb));
}

void AdsAdmobMy::hideCollapseBanner() {
    SdkUtil::logd("ads bncl admobmy hideCollapseBanner call hide");
    clearBannerLine(kCollapse, false);
    // With this flag down, a pass that runs out later is allowed to reach the fallback in
    // collapseFallBack.
    isShowingCollapse = false;
    if (AdsAdmobMyBridge* b = bridge()) b->hideBannerCl();
}

void AdsAdmobMy::destroyCollapseBanner() {
    SdkUtil::logd("ads bncl admobmy destroyCollapseBanner");
    clearBannerLine(kCollapse, true);
    isShowingCollapse = false;
    if (AdsAdmobMyBridge* b = bridge()) b->destroyBannerCl();
}

// ---- Rectangle operations ----

void AdsAdmobMy::loadRectBanner(std::string placement, AdCallBack cb) {
    SdkUtil::logd("ads rect " + placement + " admobmy loadRectBanner");
    beginBannerLoad(kRect, placement, std::move(cb));
}

void AdsAdmobMy::tryLoadRectBanner(AdPlacementBanner* adpl) {
    if (adpl) clAttempt(kRect, adpl);
}

bool AdsAdmobMy::showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter, float dyVertical,
                                AdCallBack cb) {
    SdkUtil::logd("ads rect " + placement + " admobmy showRectBanner");
    AdPlacementBanner* adpl = getPlBanner(placement, 2);
    if (!adpl) {
        SdkUtil::logd("ads rect " + placement + " admobmy showRectBanner not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        return false;
    }
    // Position and wish to show are stored before showBannerLine runs, since `send` reads the
    // position and a later load event reads isShow.
    adpl->posBanner = pos;
    adpl->isShow = true;
    bnRectWidth = width;
    bnRectDxCenter = dxCenter;
    bnRectDyVertical = dyVertical;
    auto send = [adpl, width, maxH, dxCenter, dyVertical] {
        if (AdsAdmobMyBridge* b = bridge())
            b->showBannerRect(adpl->placement, adpl->posBanner, width, maxH, dxCenter, dyVertical);
    };
    return showBannerLine(kRect, adpl, send, std::move(cb));
}

void AdsAdmobMy::hideRectBanner() {
    SdkUtil::logd("ads rect admobmy hideRectBanner");
    clearBannerLine(kRect, false);
    if (AdsAdmobMyBridge* b = bridge()) b->hideBannerRect();
}

void AdsAdmobMy::destroyRectBanner() {
    SdkUtil::logd("ads rect admobmy destroyRectBanner");
    clearBannerLine(kRect, true);
    if (AdsAdmobMyBridge* b = bridge()) b->hideBannerRect();
}

// ---- Native collapsible ----

void AdsAdmobMy::loadNtCl(std::string placement, AdCallBack cb) {
    // Unlike the banner walk, a loaded native record is not loaded again: it answers AD_LOAD_OK
    // until an impression or a failed show clears isloaded.
    AdPlacementNative* adpl = getPlNtCl(placement);
    if (!adpl) {
        SdkUtil::logd("ads bnclnt " + placement + " admobmy ntcl loadNativeCl not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    if (!adpl->isLoading && !adpl->isloaded) {
        SdkUtil::logd("ads bnclnt " + names(*adpl) + " admobmy ntcl loadNativeCl");
        keepLoadCb(adpl, std::move(cb));
        adpl->countLoad = 0;
        // A new pass begins with the first unit. The callback is already in the record, so the
        // attempt below is given none.
        adpl->adECPM.idxCurrEcpm = 0;
        tryLoadNtCl(adpl, nullptr);
        return;
    }
    SdkUtil::logd("ads bnclnt " + names(*adpl) + " admobmy ntcl loadNativeCl loading=" + flag(adpl->isLoading) +
                  ", loaded=" + flag(adpl->isloaded));
    // A loaded record has its ad; a loading one answers when its load ends.
    if (adpl->isloaded && !adpl->isLoading) report(cb, AD_State::AD_LOAD_OK);
    else keepLoadCb(adpl, std::move(cb));
}

// Makes one attempt for the native collapsible, as clAttempt does for banners. onNtClFailed calls
// it again with the next index.
void AdsAdmobMy::tryLoadNtCl(AdPlacementNative* adpl, AdCallBack cb) {
    if (!adpl) return;
    keepLoadCb(adpl, std::move(cb));
    AdECPMs& waterfall = adpl->adECPM;
    AdsAdmobMyBridge* b = bridge();
    if (waterfall.list.empty() || !b) {
        SdkUtil::logd("ads bnclnt " + names(*adpl) + " admobmy ntcl tryLoadNtCl" + (b ? " no unit" : " no bridge"));
        adpl->isLoading = false;
        adpl->isloaded = false;
        // Taken out of the record now, so a callback added before the queue runs belongs to a
        // later load and does not receive this failure.
        std::vector<AdCallBack> waiting = takeLoadCbs(adpl);
        enqueue([waiting = std::move(waiting)] {
            for (const AdCallBack& c : waiting) c(AD_State::AD_LOAD_FAIL);
        });
        return;
    }
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    const std::string id = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].adsId;
    SdkUtil::logd("ads bnclnt " + names(*adpl) + " admobmy ntcl tryLoadNtCl = " + id +
                  ", idxCurrEcpm=" + std::to_string(waterfall.idxCurrEcpm));
    adpl->isLoading = true;
    // hasLoaded is left as it is. It tells that some earlier ad was loaded, while isloaded speaks
    // of an ad ready for the next show.
    adpl->isloaded = false;
    AdsHelper* helper = advhelper.get();
    b->loadNativeCl(adpl->placement, id, helper ? static_cast<int>(helper->bnOrien) : 0);
}

// Asks the bridge to show in either state; the result is what the bridge reports, or false without
// one. Only a record that is not loaded also gets a load.
bool AdsAdmobMy::showNtCl(std::string placement, int pos, int width, float dxCenter, bool isHideBtClose, AdCallBack cb) {
    AdPlacementNative* adpl = getPlNtCl(placement);
    if (!adpl) {
        if (cb) {
            SdkUtil::logd("ads bnclnt " + placement + " admobmy ntcl showNtCl not pl");
            cb(AD_State::AD_LOAD_FAIL);
        }
        return false;
    }
    adpl->isShow = true;
    AdsHelper* helper = advhelper.get();
    const bool closeOnClick = helper && helper->isNtclCloseWhenClick > 0;
    AdsAdmobMyBridge* b = bridge();
    if (adpl->isloaded) {
        SdkUtil::logd("ads bnclnt " + adpl->placement + " admobmy ntcl showNtCl loaded and show");
        return b && b->showNativeCl(adpl->placement, pos, width, dxCenter, isHideBtClose, closeOnClick);
    }
    SdkUtil::logd("ads bnclnt " + names(*adpl) +
                  (adpl->hasLoaded ? " admobmy ntcl showNtCl has loaded, load new and show pre"
                                   : " admobmy ntcl showNtCl not loaded, flag show and load"));
    // The show goes first so that an ad from an earlier load can appear, and its result is saved
    // because the load that follows must not alter the answer. If a load is already running,
    // loadNtCl does not start another.
    const bool shown = b && b->showNativeCl(adpl->placement, pos, width, dxCenter, isHideBtClose, closeOnClick);
    loadNtCl(adpl->placement, nullptr);
    return shown;
}

void AdsAdmobMy::hideNtCl() {
    SdkUtil::logd("ads bnclnt admobmy ntcl hideNtCl");
    for (const auto& record : dicPLNativeCl.records()) record->isShow = false;
    if (AdsAdmobMyBridge* b = bridge()) b->hideNativeCl();
}

void AdsAdmobMy::onNtClLoaded(const std::string& placement) {
    AdPlacementNative* adpl = dicPLNativeCl.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads bn " + placement + " admobmy ntcl OnNativeClLoadedEvent not pl");
        return;
    }
    SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl OnNativeClLoadedEvent");
    adpl->countLoad = 0;
    adpl->isLoading = false;
    adpl->isloaded = true;
    adpl->hasLoaded = true;
    // The pass succeeded with the current units, so the next failure should step to the following
    // unit and not back to the first.
    bnntclisnew = false;
    answerLoadCbs(adpl, AD_State::AD_LOAD_OK);
}

void AdsAdmobMy::onNtClFailed(const std::string& placement, const std::string& err) {
    AdPlacementNative* adpl = dicPLNativeCl.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads bn " + placement + " admobmy ntcl onload not pl fail=" + err);
        return;
    }
    if (!adpl->isLoading) {
        SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl onload not loading fail=" + err);
        return;
    }
    SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl onload loading fail=" + err);
    AdECPMs& waterfall = adpl->adECPM;
    // With 2 units, a failure at index 0 tries another unit and a failure at index 1 ends the
    // pass.
    if (waterfall.idxCurrEcpm < static_cast<int32_t>(waterfall.list.size()) - 1) {
        // New units are tried from the top: the flag is used up here and the index returns to 0,
        // so the failures after that move on by one.
        if (bnntclisnew) {
            bnntclisnew = false;
            waterfall.idxCurrEcpm = 0;
        } else {
            ++waterfall.idxCurrEcpm;
        }
        tryLoadNtCl(adpl, nullptr);
        return;
    }
    // Cleared before the callbacks are queued, so a load requested by one of them starts a new
    // pass instead of joining this finished one.
    adpl->isLoading = false;
    std::vector<AdCallBack> waiting = takeLoadCbs(adpl);
    enqueue([waiting = std::move(waiting)] {
        for (const AdCallBack& cb : waiting) cb(AD_State::AD_LOAD_FAIL);
    });
}

void AdsAdmobMy::onNtClShowed(const std::string& placement) {
    AdPlacementNative* adpl = dicPLNativeCl.find(placement);
    AdsHelper* helper = advhelper.get();
    if (adpl) {
        SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl onshow");
        if (helper) {
            // Several native collapsibles can be open at once; onNtClDismissed counts them down
            // again.
            ++helper->ntclCountShowing;
            if (helper->isShowBanner) {
                // The banner under it goes, and comes back when the last native collapsible closes.
                helper->statusShowBannerAfterCloseNtCl = 1;
                helper->hideBanner(0, true);
            }
        }
    } else {
        SdkUtil::logd("ads bn " + placement + " admobmy ntcl onshow not pl");
    }
    // The helper hears of the show even if the placement has no record here; the count above
    // changes only for a known one.
    if (helper) helper->onBnClCb(placement, AD_State::AD_SHOW);
}

void AdsAdmobMy::onNtClImpression(const std::string& placement) {
    AdPlacementNative* adpl = dicPLNativeCl.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads bn " + placement + " admobmy ntcl OnNativeClImpresstionEvent not pl");
        return;
    }
    SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl OnNativeClImpresstionEvent");
    adpl->isloaded = false;  // a shown native collapsible is used up
}

void AdsAdmobMy::onNtClFailedToShow(const std::string& placement, const std::string& err) {
    AdPlacementNative* adpl = dicPLNativeCl.find(placement);
    if (adpl) {
        SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl onshowfail=" + err);
        // With isloaded cleared, the next show asks for a new load instead of relying on the ad
        // that failed.
        adpl->isLoading = false;
        adpl->isloaded = false;
    } else {
        SdkUtil::logd("ads bn " + placement + " admobmy ntcl not pl onshowfail=" + err);
    }
    if (AdsHelper* helper = advhelper.get()) helper->onBnClCb(placement, AD_State::AD_SHOW_FAIL);
}

void AdsAdmobMy::onNtClDismissed(const std::string& placement) {
    AdPlacementNative* adpl = dicPLNativeCl.find(placement);
    AdsHelper* helper = advhelper.get();
    if (adpl && helper) {
        SdkUtil::logd("ads bn " + names(*adpl) + " admobmy ntcl onclose flag=" +
                      std::to_string(helper->statusShowBannerAfterCloseNtCl));
        // Never falls below 0, even if a close arrives without a counted show. With two open, the
        // first close goes from 2 to 1 and the banner stays hidden; the second reaches 0 and may
        // bring it back.
        helper->ntclCountShowing = helper->ntclCountShowing > 0 ? helper->ntclCountShowing - 1 : 0;
        if (helper->ntclCountShowing <= 0 && helper->statusShowBannerAfterCloseNtCl == 1) {
            helper->ntclCountShowing = 0;
            // Reset before the banner is shown, so one hide by onNtClShowed leads to one return.
            helper->statusShowBannerAfterCloseNtCl = 0;
            helper->prebannerwhenCloseNtCl();
            helper->showBanner(helper->memPlacementBn, helper->bnPos, helper->bnOrien, 0, bnClWidth, helper->bnMaxH,
                               bnClDxCenter, 1, -1);
        }
    } else if (!adpl) {
        SdkUtil::logd("ads bn " + placement + " admobmy ntcl onclose not pl");
    }
    if (helper) helper->onBnClCb(placement, AD_State::AD_CLOSE);
}

// ---- Subscriptions ----

void AdsAdmobMy::subscribeCollapsibles() {
    using S = const std::string&;
    using B = AdsAdmobMyBridge;
    // The click handlers hold the gate weakly and do not capture the adapter, so they neither keep
    // the gate alive nor use a dangling `this`.
    const std::weak_ptr<ClickGate> gate = clickGate_;

    // Both lines get the same handlers, and the captured pointer tells them apart. The handlers
    // that capture `this` need their subscriptions to end no later than the adapter does, which is
    // why each one is handed to keep.
    for (const ClLine* line : {&kCollapse, &kRect}) {
        AdmobAdEvent& loaded = line->isCollapse ? B::onBNClLoaded() : B::onBNRectLoaded();
        AdmobFailEvent& failed = line->isCollapse ? B::onBNClLoadFail() : B::onBNRectLoadFail();
        AdmobAdEvent& impression = line->isCollapse ? B::onBNClImpression() : B::onBNRectImpression();
        AdmobAdEvent& click = line->isCollapse ? B::onBNClClick() : B::onBNRectClick();
        AdmobPaidEvent& paid = line->isCollapse ? B::onBNClPaid() : B::onBNRectPaid();
        keep(loaded.subscribe([this, line](S p, S id) { onBannerLineLoaded(*line, p, id); }));
        keep(failed.subscribe([this, line](S p, S, S err) { onBannerLineFailed(*line, p, err); }));
        keep(impression.subscribe([this, line](S p, S) { onBannerLineImpression(*line, p); }));
        // Runs on the controller's thread: the adapter is reached only through the gate.
        keep(click.subscribe([gate, line](S p, S) {
            // The placement is copied into the action because the event's string reference is not
            // sure to live until the action runs.
            throughGate(gate, [line, p = std::string(p)](AdsAdmobMy& me) {
                SdkUtil::logd(line->word + p + (line->isCollapse ? " admobmy OnBannerClClick" : " admobmy OnBannerRectClick"));
                if (SDKManager* session = SDKManager::Instance()) session->onClickAd();
                if (line->isCollapse) me.statusShowCl = 2;  // later expansions of this banner are not counted
            });
        }));
        // Uses nothing of the adapter, so it needs neither `this` nor the gate. The ad type logged
        // is 1 for the collapsible and 2 for the rectangle, the same numbers as their lookup
        // types.
        keep(paid.subscribe([line](S, S id, int32_t precision, S currency, int64_t micros) {
            FIRhelper::logEventAdsPaidAdmob(line->isCollapse ? 1 : 2, id, precision, currency, micros);
            FIRhelper::logEvent("show_ads_bn");
            FIRhelper::logEvent(line->isCollapse ? "show_ads_bn_cl_0" : "show_ads_bn_rect_0");
        }));
    }
    keep(B::onBNClOpen().subscribe([this](S p, S) { onBannerClOpen(p); }));
    keep(B::onBNClClose().subscribe([this](S p, S) { onBannerClClose(p); }));

    keep(B::onNativeClLoaded().subscribe([this](S p, S) { onNtClLoaded(p); }));
    keep(B::onNativeClLoadFail().subscribe([this](S p, S, S err) { onNtClFailed(p, err); }));
    keep(B::onNativeClShowed().subscribe([this](S p, S) { onNtClShowed(p); }));
    keep(B::onNativeClImpresstion().subscribe([this](S p, S) { onNtClImpression(p); }));
    keep(B::onNativeClFailedToShow().subscribe([this](S p, S, S err) { onNtClFailedToShow(p, err); }));
    keep(B::onNativeClDismissed().subscribe([this](S p, S) { onNtClDismissed(p); }));
    keep(B::onNativeClClick().subscribe([gate](S p, S) {
        throughGate(gate, [p = std::string(p)](AdsAdmobMy&) {
            SdkUtil::logd("ads bn " + p + " admobmy ntcl OnNativeClClickEvent");
            if (SDKManager* session = SDKManager::Instance()) session->onClickAd();
        });
    }));
    keep(B::onNativeClPaid().subscribe([](S p, S id, int32_t precision, S currency, int64_t micros) {
        SdkUtil::logd("ads bn " + p + " admobmy ntcl OnNativeClAdPaidEvent va=" + std::to_string(micros));
        FIRhelper::logEventAdsPaidAdmob(12, id, precision, currency, micros);
        FIRhelper::logEvent("show_ads_nt");
        FIRhelper::logEvent("show_ads_nt_cl");
    }));
}

// ---- Banner clocks ----

void AdsAdmobMy::update() {
    AdsHelper* helper = advhelper.get();
    const ObjectAdsCf* cf = config();
    // Without helper or config no time is added: the clocks keep their values and go on from there
    // later.
    if (!helper || !cf) return;
    const auto dt = static_cast<float>(engine::Time::deltaTime());

    // The clocks share one scheme: a negative value is stopped, 0 or more is running. A configured
    // time of 4 or less turns the reload off, so 5 is the smallest whole number that works.
    if (tShowBannerNm >= 0 && cf->timeAutoReloadBanner > 4) {
        AdPlacementBanner* adpl = getPlBanner(helper->memPlacementBn, 0);
        // Time passes only while the banner is really shown; otherwise the clock pauses and keeps
        // its value.
        if (adpl && adpl->isRealShow) {
            tShowBannerNm += dt;
            // With a setting of 30, the reload starts in the first frame whose sum reaches 30, so
            // it can be late by part of a frame.
            if (tShowBannerNm >= static_cast<float>(cf->timeAutoReloadBanner)) {
                SdkUtil::logd("ads bn admobmy autoreload");
                // Stopped before the routine starts, or the next frame would pass the test again
                // and start another reload.
                tShowBannerNm = -1.0f;
                startRoutine(waitLoadNextBanner(adpl));
            }
        }
    }
    // Runs only for a collapsible whose last show found rule flag 2. onBannerClClose can make the
    // same change earlier, when the user folds the banner.
    if (flagChangecl2Nm == 2 && tChangeCl2Nm >= 0 && cf->timeChangeCl2Banner > 4) {
        AdPlacementBanner* adpl = getPlBanner(helper->memPlacementBn, 1);
        if (adpl && adpl->isRealShow) {
            tChangeCl2Nm += dt;
            if (tChangeCl2Nm >= static_cast<float>(cf->timeChangeCl2Banner)) {
                SdkUtil::logd("ads bncl admobmy change collapse to banner");
                tChangeCl2Nm = -1.0f;
                // The collapsible is about to be hidden, and its reload clock has no shown test,
                // so it would otherwise go on and reload it.
                tShowBannerCl = -1.0f;
                const AD_BANNER_POS location = topOrBottom(adpl->posBanner);
                helper->hideBannerCollapse(false);
                helper->showBanner(helper->memPlacementBn, location, helper->bnOrien, 0, bnClWidth, helper->bnMaxH,
                                   bnClDxCenter, 1, -1);
            }
        }
    }
    if (tShowBannerCl >= 0 && cf->timeAutoReloadBannerCl > 4) {
        // No shown test: a collapsible hidden meanwhile still reloads.
        if (AdPlacementBanner* adpl = getPlBanner(helper->memPlacementCl, 1)) {
            tShowBannerCl += dt;
            if (tShowBannerCl >= static_cast<float>(cf->timeAutoReloadBannerCl)) {
                SdkUtil::logd("ads bncl admobmy autoreload");
                tShowBannerCl = -1.0f;
                startRoutine(waitLoadNextBannerCl(adpl));
            }
        }
    }
    // The rectangle has a clock of its own but shares the normal banner's configured time.
    if (tShowBannerRect >= 0 && cf->timeAutoReloadBanner > 4) {
        AdPlacementBanner* adpl = getPlBanner(helper->memPlacementRect, 2);
        if (adpl && adpl->isRealShow) {
            tShowBannerRect += dt;
            if (tShowBannerRect >= static_cast<float>(cf->timeAutoReloadBanner)) {
                SdkUtil::logd("ads rect admobmy autoreload");
                tShowBannerRect = -1.0f;
                startRoutine(waitLoadNextBannerRect(adpl));
            }
        }
    }
}

// The placement counts as loading from the start, so a load or show in the wait joins this reload.
engine::Routine AdsAdmobMy::waitLoadNextBannerCl(AdPlacementBanner* adpl) {
    if (!adpl) co_return;
    // Set before the wait, so beginBannerLoad only stores callbacks meanwhile and showBannerLine
    // takes its loading branch.
    adpl->isLoading = true;
    tShowBannerCl = -1.0f;
    co_await engine::waitSeconds(0.1);
    adpl->adECPM.idxCurrEcpm = 0;
    // Goes straight to the attempt: loadCollapseBanner would see isLoading set, take this for a
    // running pass and load nothing. The record must outlive the wait, as the routine holds a
    // plain pointer to it.
    tryLoadCollapseBanner(adpl);
}

engine::Routine AdsAdmobMy::waitLoadNextBannerRect(AdPlacementBanner* adpl) {
    if (!adpl) co_return;
    // Same order as in the collapsible's routine: mark as loading, stop the clock, wait, then
    // begin at the first unit through the try method, which does not test isLoading.
    adpl->isLoading = true;
    tShowBannerRect = -1.0f;
    co_await engine::waitSeconds(0.1);
    adpl->adECPM.idxCurrEcpm = 0;
    tryLoadRectBanner(adpl);
}

}  // namespace mygame::sdk

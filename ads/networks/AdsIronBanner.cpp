// The ironSource banner: one record ("bn_default"), the size rules, the position handling, the
// watchdog of the first unanswered request and the retry after a failure.
#include <memory>
#include <utility>

#include "ads/networks/AdsIron.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/sdks/ironsource/IronSource.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using vendor::ironsource::AdInfo;
using vendor::ironsource::BannerPosition;
using vendor::ironsource::BannerSize;
using vendor::ironsource::Error;

// A request that gets no answer is replaced after 85 + 2 = 87 s: the first wait gives the SDK time
// to answer, the second leaves a pause between the destroy and the new request.
constexpr double kWatchdogSeconds = 85.0;
constexpr double kWatchdogRetrySeconds = 2.0;
// Pause between destroying the banner at the old position and asking for one at the new position,
// used by waitLoadBannerWhenDestroy.
constexpr double kReloadAfterMoveSeconds = 0.25;
constexpr float kRetrySeconds = 1.0f;

const char* boolText(bool value) { return value ? "True" : "False"; }

std::string label(const AdPlacementBanner& adpl) { return "ads bn " + adpl.getPlacement; }

// The size asked for: adaptive over the screen width for -2 or less, the standard size in a container
// for 10 or more, 728 x 90 on a tablet or the standard size otherwise.
std::shared_ptr<BannerSize> bannerSize(vendor::ironsource::IronSource& sdk, int32_t width) {
    const bool tablet = SdkUtil::isiPad();
    // The branches are tested from special to general, and widths from -1 to 9 match neither test,
    // so they end in the fixed sizes at the bottom. For example, -2 gives an adaptive banner as
    // wide as the screen, 320 gives a container of 320 x 50 on a phone or 320 x 90 on a tablet,
    // and 0 gives the standard size on a phone.
    if (width <= -2) {
        std::shared_ptr<BannerSize> size = sdk.standardBannerSize();
        size->setContainerParams(static_cast<float>(sdk.deviceScreenWidth()), tablet ? 100.0f : 60.0f);
        size->setAdaptive(true);
        return size;
    }
    if (width >= 10) {
        std::shared_ptr<BannerSize> size = sdk.standardBannerSize();
        size->setContainerParams(static_cast<float>(width), tablet ? 90.0f : 50.0f);
        return size;
    }
    if (tablet) return std::make_shared<BannerSize>(728, 90);
    return sdk.standardBannerSize();
}

}  // namespace

AdPlacementBanner* AdsIron::bannerRecord(const std::string& placement) { return getPlBanner(placement, 0); }

// The record's flags are the caller's business: callers clear isLoading first, so whoever hears
// the failure finds a record that can load again. A missing helper costs the hook but not the
// callback.
void AdsIron::failBannerLoad(AdPlacementBanner& adpl) {
    endLoad(adpl, AD_State::AD_LOAD_FAIL);
    if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadFail(adsType);
}

void AdsIron::keepBannerCb(AdPlacementBanner& adpl, AdCallBack cb) {
    // An empty callback leaves the stored one in place, so a caller that wants no answer does not
    // take the answer away from an earlier one.
    if (!cb) return;
    // The new callback is stored before the old one is told, so the record already belongs to the
    // newer request when the failure is reported.
    AdCallBack replaced = std::exchange(adpl.cbLoad, std::move(cb));
    report(replaced, AD_State::AD_LOAD_FAIL);  // a newer request took its place
}

void AdsIron::loadBanner(std::string placement, AdCallBack cb) {
    // An inert adapter takes the same path as an unknown placement, so its callers still get an
    // answer and the helper can move on.
    AdPlacementBanner* adpl = inert_ ? nullptr : bannerRecord(placement);
    if (!adpl) {
        SdkUtil::logd("ads bn " + placement + " iron bn loadBanner not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadFail(adsType);
        return;
    }
    SdkUtil::logd("ads bn " + placement + " iron bn loadBanner isloading=" + boolText(adpl->isLoading));
    if (adpl->isLoading || adpl->isloaded) {
        SdkUtil::logd("ads bn " + placement + " iron bn loadBanner isloading=" + boolText(adpl->isLoading) +
                      " or isloaded=" + boolText(adpl->isloaded));
        if (adpl->isloaded) report(cb, AD_State::AD_LOAD_OK);  // answered: not kept
        else keepBannerCb(*adpl, std::move(cb));             // the running load answers it
        return;
    }
    // The callback must be stored before tryLoadBanner, which can fail within the call (SDK not
    // ready) and answers through the record.
    keepBannerCb(*adpl, std::move(cb));
    adpl->countLoad = 0;
    tryLoadBanner(adpl);
}

void AdsIron::tryLoadBanner(AdPlacementBanner* adpl) {
    if (!adpl) return;
    SdkUtil::logd(label(*adpl) + " iron bn tryLoadBanner");
    std::shared_ptr<vendor::ironsource::IronSource> service = sdk();
    // A banner asked for before the SDK has completed its start-up fails at once and is not
    // remembered here, unlike the interstitial, which notes its placement in plWaitFull.
    if (!isAdsInited || !service) {
        SdkUtil::logd(label(*adpl) + " iron bn tryLoadBanner not init");
        adpl->isLoading = false;
        failBannerLoad(*adpl);
        return;
    }
    // countLoad counts attempts already used. With toTryLoad at 2, attempt 0 is sent, fails and is
    // retried as attempt 1; when that fails too, the count reaches 2 and the load ends with
    // AD_LOAD_FAIL.
    if (adpl->countLoad < toTryLoad) {
        SdkUtil::logd(label(*adpl) + " iron bn tryLoadBanner load");
        adpl->isRealShow = false;
        adpl->isLoading = true;
        adpl->isloaded = false;
        // Position 0 is the top; every other value puts the banner at the bottom.
        const BannerPosition position = adpl->posBanner == 0 ? BannerPosition::Top : BannerPosition::Bottom;
        service->loadBanner(bannerSize(*service, bnWidth), position);
        // Watching starts from 0 only. Once the SDK has answered, the status stays at -1, and the
        // watch started below for a later request ends after its wait without doing anything.
        if (statusLoadBanner == 0) statusLoadBanner = 1;
        // The new number goes into the watch, so a watch begun for an earlier request sees that it
        // is outdated.
        ++bannerRequest_;
        startRoutine(waitCheckLoadBannerErr(adpl->placement, bannerRequest_));
        return;
    }
    SdkUtil::logd(label(*adpl) + " iron bn tryLoadBanner over trycount");
    adpl->isLoading = false;
    failBannerLoad(*adpl);
}

engine::Routine AdsIron::waitCheckLoadBannerErr(std::string placement, uint64_t request) {
    co_await engine::waitSeconds(kWatchdogSeconds);
    // Only the request this watch began with, still unanswered and the first one watched.
    if (statusLoadBanner != 1 || request != bannerRequest_) co_return;
    // Back to 0 so that the request sent by the retry below is watched in its turn.
    statusLoadBanner = 0;
    // The waiting load callback is kept, because the retry below is still meant to answer it.
    dropBanner(false);
    // Read after dropBanner, which moves the epoch itself; a value taken earlier would make the
    // check below end this routine every time.
    const uint64_t epoch = bannerEpoch_;
    co_await engine::waitSeconds(kWatchdogRetrySeconds);
    if (epoch != bannerEpoch_ || request != bannerRequest_) co_return;  // a newer request took over
    AdPlacementBanner* adpl = dicPLBanner.find(placement);
    if (!adpl) co_return;
    SdkUtil::logd(label(*adpl) + " iron bn waitCheckLoadBannerErr");
    // Silence uses up an attempt just as a reported failure does, so an SDK that does not answer
    // also runs into the toTryLoad limit.
    adpl->countLoad += 1;
    tryLoadBanner(adpl);
}

bool AdsIron::showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                         bool highP) {
    (void)maxH;
    (void)dxCenter;
    (void)highP;
    AdPlacementBanner* adpl = inert_ ? nullptr : bannerRecord(placement);
    if (!adpl) {
        SdkUtil::logd("ads bn " + placement + " iron bn showBanner not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadFail(adsType);
        return false;
    }
    SdkUtil::logd("ads bn " + placement + " iron bn showBanner isloading=" + boolText(adpl->isLoading));
    const bool moved = posBnCurr != -1 && posBnCurr != pos;
    // The destroy must come before the fields below are set, because dropBanner clears isShow on
    // the records. It also clears isloaded, so a moved banner takes the load path: with one
    // requested at 0, a call for 1 destroys it and asks again.
    if (moved) destroyBanner();
    adpl->posBanner = pos;
    adpl->isShow = true;
    // Stored before any load starts, since tryLoadBanner takes the size of its request from
    // bnWidth.
    bnWidth = width;
    AdsHelper* helper = advhelper.get();
    // For a loaded banner the return value is the whole answer: cb is neither kept nor called.
    // isRealShow prevents a second displayBanner for a banner that is already displayed.
    if (adpl->isloaded) {
        if (!adpl->isRealShow) {
            adpl->isRealShow = true;
            if (helper) helper->hideOtherBanner(kNetworkKey);
            if (std::shared_ptr<vendor::ironsource::IronSource> service = sdk()) service->displayBanner();
        }
        if (helper) helper->hideOtherBanner(adsType);
        return true;
    }
    SdkUtil::logd("ads bn " + placement + " iron bn showBanner not show and load isloading=" +
                  boolText(adpl->isLoading));
    // Set after the possible destroy, which resets it to -1.
    posBnCurr = pos;
    if (!moved) {
        loadBanner(placement, std::move(cb));
        return false;
    }
    // The banner at the old position is gone: a new one is asked for a moment later.
    keepBannerCb(*adpl, std::move(cb));
    adpl->isLoading = true;  // the destroy ended any load: this wait is the record's load now
    // The epoch passed here is the one after the destroy, so a further destroy or move during the
    // wait outdates this routine.
    startRoutine(waitLoadBannerWhenDestroy(adpl->placement, bannerEpoch_));
    return false;
}

engine::Routine AdsIron::waitLoadBannerWhenDestroy(std::string placement, uint64_t epoch) {
    co_await engine::waitSeconds(kReloadAfterMoveSeconds);
    AdPlacementBanner* adpl = dicPLBanner.find(placement);
    // A destroy in between ended this wait (and answered its callback).
    if (!adpl || epoch != bannerEpoch_ || !adpl->isLoading) co_return;
    // The request at the new position gets the full number of attempts, whatever the old one had
    // used.
    adpl->countLoad = 0;
    tryLoadBanner(adpl);
}

void AdsIron::hideBanner() {
    SdkUtil::logd("ads bn iron bn hideBanner");
    // isloaded is left alone, so a later showBanner can display the same banner without a new
    // request.
    for (const auto& record : dicPLBanner.records()) {
        record->isShow = false;
        record->isRealShow = false;
    }
    if (inert_ || !isAllowInit) return;
    if (std::shared_ptr<vendor::ironsource::IronSource> service = sdk()) service->hideBanner();
}

void AdsIron::destroyBanner() {
    SdkUtil::logd("ads bn iron bn destroyBanner");
    dropBanner(true);
}

void AdsIron::dropBanner(bool answerPending) {
    // Moving the epoch ends the queued retry, the reload after a move and the second wait of the
    // watchdog without having to cancel them.
    ++bannerEpoch_;
    // The outdated retry returns before it clears this flag, so it has to be cleared here.
    // Otherwise the next failure would be taken for a repeated report and get no retry.
    bannerRetryWaiting_ = false;
    for (const auto& record : dicPLBanner.records()) {
        record->isloaded = false;
        record->isShow = false;
        record->isRealShow = false;
        record->isLoading = false;
        // Reported after the record's flags are cleared, so the listener finds it neither loading
        // nor loaded.
        if (answerPending && record->cbLoad) failBannerLoad(*record);
    }
    posBnCurr = -1;
    if (inert_ || !isAllowInit) return;
    if (std::shared_ptr<vendor::ironsource::IronSource> service = sdk()) service->destroyBanner();
}

void AdsIron::retryBanner(AdPlacementBanner& adpl) {
    // Set before queueing, so that a second failure report within the next second does not start
    // another retry.
    bannerRetryWaiting_ = true;
    queue(
        [self = engine::Weak<AdsIron>(this), name = adpl.placement, epoch = bannerEpoch_] {
            // The adapter and the record are both looked up again when the action runs, because
            // either may have gone during the second of waiting.
            AdsIron* me = live(self);
            if (!me || epoch != me->bannerEpoch_) return;
            me->bannerRetryWaiting_ = false;
            AdPlacementBanner* record = me->dicPLBanner.find(name);
            // A banner that loaded during the wait has cleared isLoading, and the retry is then no
            // longer needed.
            if (!record || !record->isLoading) return;
            record->countLoad += 1;
            me->tryLoadBanner(record);
        },
        kRetrySeconds);
}

void AdsIron::BannerAdLoadedEvent(const AdInfo& info) {
    // The event is not matched to a request: it goes to the default record, whichever request it
    // answers.
    AdPlacementBanner* adpl = dicPLBanner.find(PLBnDefault);
    if (!adpl) {
        SdkUtil::logd("ads bn iron bn BannerAdLoadedEvent not pl adNetwork=" + info.adNetwork);
        return;
    }
    SdkUtil::logd(label(*adpl) + " iron bn BannerAdLoadedEvent adNetwork=" + info.adNetwork);
    adpl->countLoad = 0;
    adpl->isLoading = false;
    adpl->isloaded = true;
    // Any answer switches the watchdog off; a failure does the same in BannerAdLoadFailedEvent.
    statusLoadBanner = -1;
    bannerRetryWaiting_ = false;
    AdsHelper* helper = advhelper.get();
    std::shared_ptr<vendor::ironsource::IronSource> service = sdk();
    // isShow is what the game asked for and isRealShow what has been displayed. The banner goes on
    // screen only if it was asked for and the helper still has banners switched on.
    if (adpl->isShow) {
        SdkUtil::logd(label(*adpl) + " iron bn BannerAdLoadedEvent show");
        if (!adpl->isRealShow && helper && helper->isShowBanner) {
            adpl->isRealShow = true;
            helper->hideOtherBanner(kNetworkKey);
            if (service) service->displayBanner();
        }
        if (helper && helper->bnCurrShow == adsType) {
            SdkUtil::logd(label(*adpl) + " iron bn BannerAdLoadedEvent hide other");
            helper->hideOtherBanner(adsType);
        }
    } else {
        SdkUtil::logd(label(*adpl) + " iron bn BannerAdLoadedEvent hide");
        adpl->isRealShow = false;
        // The game hid the banner while it was loading, so it is kept loaded but off the screen
        // until showBanner.
        if (service) service->hideBanner();
    }
    // Flags and visibility are settled before the callback and the helper's hook hear of the
    // success.
    endLoad(*adpl, AD_State::AD_LOAD_OK);
    if (helper) helper->onBannerLoadOk(adsType);
}

void AdsIron::BannerAdLoadFailedEvent(const Error& error) {
    AdPlacementBanner* adpl = dicPLBanner.find(PLBnDefault);
    if (!adpl) {
        SdkUtil::logd("ads bn iron bn BannerAdLoadFailedEvent not pl");
        return;
    }
    (void)error;  // the SDK's text says nothing the walk needs
    SdkUtil::logd(label(*adpl) + " iron bn BannerAdLoadFailedEvent");
    statusLoadBanner = -1;
    if (bannerRetryWaiting_) return;  // a repeated report: the retry is already on its way
    // With no load waiting there is nothing to retry. Clearing isloaded makes the next showBanner
    // ask for a new banner instead of displaying this one.
    if (!adpl->isLoading) {
        adpl->isloaded = false;
        adpl->isRealShow = false;
        if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadFail(adsType);
        return;
    }
    SdkUtil::logd(label(*adpl) + " iron bn BannerAdLoadFailedEvent isloading");
    adpl->isloaded = false;
    // The record stays loading until the retry, so a load asked for meanwhile joins this one.
    retryBanner(*adpl);
}

void AdsIron::BannerAdClickedEvent() {
    SdkUtil::logd("ads bn iro bn BannerAdClickedEvent");
    if (SDKManager* manager = SDKManager::Instance()) manager->onClickAd();
}

void AdsIron::BannerAdScreenPresentedEvent(const AdInfo& info) {
    SdkUtil::logd("ads bn iron bn BannerAdScreenPresentedEvent net=" + info.adNetwork);
    AdsHelper* helper = advhelper.get();
    // Other networks' banners are hidden only while the helper counts this network as the one on
    // show.
    if (helper && helper->bnCurrShow == adsType) {
        SdkUtil::logd("ads bn iron bn BannerAdScreenPresentedEvent hide other");
        helper->hideOtherBanner(adsType);
    }
}

void AdsIron::BannerAdScreenDismissedEvent(const AdInfo& info) {
    SdkUtil::logd("ads bn iron bn BannerAdScreenDismissedEvent net=" + info.adNetwork);
}

}  // namespace mygame::sdk

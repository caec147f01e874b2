/*
 * Holds back app-open ads after a board click until the user has either stayed in the app or come
 * back from the link. onClick starts one delayed call, and onApplicationPause settles the outcome
 * through stateClick_ and clicking_, which the delayed call checks before it acts.
 */
#include "ads/surfaces/AdCanvasClickGuard.h"


#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"

namespace mygame::sdk {

namespace {

constexpr const char* kWaitName = "adcv_click_guard";
constexpr const char* kReturnName = "adcv_click_guard_return";

const char* boolText(bool value) { return value ? "True" : "False"; }

// Both the setter and the public flag are written so that they agree; without a facade nothing
// happens.
void setOpenAdsAllowed(bool allowed) {
    if (GameHelper* facade = GameHelper::Instance()) {
        facade->setAllowShowOpenAd(allowed);
        facade->isAlowShowOpen = allowed;
    }
}

}  // namespace

void AdCanvasClickGuard::allowOpenAds(const char* lineEnd) {
    setOpenAdsAllowed(true);
    SdkUtil::logd("adcv " + network_.word + " " + lineEnd);
}

void AdCanvasClickGuard::onClick(engine::Component& host) {
    FIRhelper::logEvent(network_.event);
    if ((PlayerPrefsBase::Instance().getInt("cf_adcanvas_click", 255) & network_.bit) == 0) return;
    if (!GameHelper::Instance()) return;
    clicking_ = true;
    stateClick_ = 1;
    setOpenAdsAllowed(false);
    // A click while a wait runs starts it again: the user is still about to leave.
    host.cancelInvoke(kWaitName);
    // A click soon after a return must also stop the pending return call, which would otherwise
    // allow app-open ads during the new wait.
    host.cancelInvoke(kReturnName);
    host.invoke(kWaitName, kWaitNoLeave, [this] {
        // Leaving the app sets the state to 0, so a wait that runs out afterwards leaves the
        // permission to the return path.
        if (stateClick_ != 1) return;
        stateClick_ = 0;
        clicking_ = false;
        allowOpenAds("click but not openLink");
    });
    SdkUtil::logd(network_.clickLine + boolText(clicking_));
}

void AdCanvasClickGuard::onApplicationPause(engine::Component& host, bool paused) {
    if (paused) {
        if (stateClick_ == 1 && clicking_) {
            SdkUtil::logd("adcv " + network_.word + " app left after a click");
            stateClick_ = 0;
        }
        return;
    }
    // clicking_ stays true while the app is away, which tells a return from a clicked link apart
    // from an ordinary resume.
    if (!clicking_) return;
    SdkUtil::logd("adcv " + network_.word + " app back after a click clicking=" + boolText(clicking_));
    clicking_ = false;
    stateClick_ = 0;
    host.cancelInvoke(kReturnName);
    host.invoke(kReturnName, kWaitAfterReturn, [this] { allowOpenAds("setFlag ads open"); });
}

}  // namespace mygame::sdk

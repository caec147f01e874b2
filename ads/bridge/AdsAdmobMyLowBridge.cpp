/*
 * Runs the low-floor AdMob line, with a registration, an event table and a controller proxy of its
 * own, so handlers subscribe to it separately from the main line. Commands go from the bridge
 * through AdmobBridgeLine's command, show or load helper to the proxy. Reports go from a raise
 * method through deliver() to the event of one format and kind, which the accessors at the end
 * hand out. awake() must have claimed the line before a command can reach a proxy, while reports
 * and accessors go by the line alone and read no member of the bridge.
 */
#include "ads/bridge/AdsAdmobMyLowBridge.h"

#include <vector>

#include "ads/bridge/AdsAdmobMyLowAndroid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// A type of its own because subsystems are looked up by type, which gives this line a registration
// and events apart from the main line's. The unnamed namespace hides it from other code, which
// gets at it through line().
struct LowLine final : AdmobBridgeLine {
    LowLine() : AdmobBridgeLine(AdsAdmobMyLowBridge::ObjectName) {}
};

// The proxies bridges have made, kept until the engine ends (apart from the line, as on the main line).
struct LowProxies {
    // Owning pointers keep a proxy at one address when the vector grows, so the raw adsAdmobIF
    // that a bridge took stays valid. Entries are added and not removed here: when a bridge is
    // destroyed and another awakes, two proxies are held.
    std::vector<std::unique_ptr<mygame::plugin::Android::AdsAdmobMyLowAndroid>> kept;
};

}  // namespace

// The cast back relies on awake() claiming the line with an AdsAdmobMyLowBridge. The shared
// pointer holds the line for this call and does nothing for the life of the bridge, so do not keep
// the result across a scene change.
AdsAdmobMyLowBridge* AdsAdmobMyLowBridge::Instance() {
    auto state = line();
    return state ? static_cast<AdsAdmobMyLowBridge*>(state->registered()) : nullptr;
}

// Sharing ownership lets a caller on another thread finish with the line even if the engine ends
// meanwhile. The result can be empty, so test it before use or give it to a helper that takes it
// as it is.
std::shared_ptr<AdmobBridgeLine> AdsAdmobMyLowBridge::line() { return engine::Subsystems::shareRunning<LowLine>(); }

// Goes through Engine::get() and not line(), because a reference cannot say that there is no line.
// The event accessors build on this and so need a running engine.
AdmobEventTable& AdsAdmobMyLowBridge::events() { return engine::Engine::get().subsystem<LowLine>().events(); }

// The order matters: claim, then rename, then create the proxy. A bridge that loses the claim
// leaves before it has touched its object's name or made another Java controller.
void AdsAdmobMyLowBridge::awake() {
    if (!engine::Engine::get().subsystem<LowLine>().claim(*this)) return;  // a duplicate stays unused
    gameObject().setName(ObjectName);
    // The proxy is stored in a subsystem and not in the bridge so that it outlives the component,
    // as the controller may still call back after the scene object is gone.
    auto& proxies = engine::Engine::get().subsystem<LowProxies>().kept;
    proxies.push_back(std::make_unique<mygame::plugin::Android::AdsAdmobMyLowAndroid>());
    // A borrowed pointer: LowProxies owns the proxy, so the bridge must not delete it.
    adsAdmobIF = proxies.back().get();
}

void AdsAdmobMyLowBridge::onDestroy() {
    // find() can answer null when the line is already gone, and then there is nothing to give up.
    // A duplicate comes through here too, and passing *this lets the line tell it from the
    // registered bridge. The proxy is left alone.
    if (auto* state = engine::Engine::get().subsystems().find<LowLine>()) state->release(*this);
}

// ---- commands ----

void AdsAdmobMyLowBridge::Initialize() {
    // The pattern of the commands below: adsAdmobIF goes in as a pointer, null on a bridge that
    // made no proxy, and the lambda gets a reference, so the null test belongs to the helper. The
    // lambda captures by reference and may therefore run only during this call; queuing it would
    // need copies of the arguments.
    AdmobBridgeLine::command(line(), adsAdmobIF, "Initialize", [&](AdsAdmobMyIF& p) { p.Initialize(); });
}
void AdsAdmobMyLowBridge::setLog(bool isLog) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setLog", [&](AdsAdmobMyIF& p) { p.setLog(isLog); });
}
// Drops the bool that show() yields, so on this line a caller is not told that a banner was
// refused. The other two banner shows do the same, while showNativeFull(), showFull() and
// showGift() return theirs.
void AdsAdmobMyLowBridge::showBanner(const std::string& placement, int pos, int width, int maxH, int orien,
                                     float dxCenter) {
    AdmobBridgeLine::show(line(), adsAdmobIF, "showBanner", [&](AdsAdmobMyIF& p) {
        // Reading the tablet flag inside the lambda means that it is asked for only when the call
        // really goes to the proxy.
        return p.showBanner(placement, pos, width, maxH, orien, SdkUtil::isiPad(), dxCenter);
    });
}
void AdsAdmobMyLowBridge::showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien,
                                       float dxCenter) {
    AdmobBridgeLine::show(line(), adsAdmobIF, "showBannerCl", [&](AdsAdmobMyIF& p) {
        return p.showBannerCl(placement, pos, width, maxH, orien, SdkUtil::isiPad(), dxCenter);
    });
}
// width stays a float all the way to the proxy, so a width of 0.8 arrives as 0.8; the int width of
// the other two banner shows would cut it to 0.
void AdsAdmobMyLowBridge::showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter,
                                         float dyVertical) {
    AdmobBridgeLine::show(line(), adsAdmobIF, "showBannerRect", [&](AdsAdmobMyIF& p) {
        return p.showBannerRect(placement, pos, width, maxH, dxCenter, dyVertical);
    });
}
void AdsAdmobMyLowBridge::loadBanner(const std::string& placement, const std::string& adsId) {
    // The format and both ids are given beside the lambda so that load() can raise the right
    // LoadFail event when the call itself fails. The format has to match the proxy call: with BNCl
    // here, a failed banner load would be reported to the onBNClLoadFail() handlers.
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBanner", AdmobFormat::BN, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBanner(placement, adsId, SdkUtil::isiPad()); });
}
void AdsAdmobMyLowBridge::loadBannerCl(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBannerCl", AdmobFormat::BNCl, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBannerCl(placement, adsId, SdkUtil::isiPad()); });
}
void AdsAdmobMyLowBridge::loadBannerRect(const std::string& placement, const std::string& adsId) {
    // No tablet flag is added, as the interface's loadBannerRect() has no place for one.
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBannerRect", AdmobFormat::BNRect, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBannerRect(placement, adsId); });
}
void AdsAdmobMyLowBridge::hideBanner() {
    // Goes through command() because there is nothing to answer, so a refusal is not visible to
    // the caller.
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBanner", [&](AdsAdmobMyIF& p) { p.hideBanner(); });
}
void AdsAdmobMyLowBridge::destroyBanner() {
    // Hide and destroy are passed on as two separate requests, and the bridge never turns one into
    // the other.
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBanner", [&](AdsAdmobMyIF& p) { p.destroyBanner(); });
}
void AdsAdmobMyLowBridge::hideBannerCl() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBannerCl", [&](AdsAdmobMyIF& p) { p.hideBannerCl(); });
}
void AdsAdmobMyLowBridge::destroyBannerCl() {
    // The name is a plain literal that the compiler cannot check against the call in the lambda.
    // Keep the two alike, or a logged failure will point at the wrong command.
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBannerCl", [&](AdsAdmobMyIF& p) { p.destroyBannerCl(); });
}
void AdsAdmobMyLowBridge::hideBannerRect() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBannerRect", [&](AdsAdmobMyIF& p) { p.hideBannerRect(); });
}
void AdsAdmobMyLowBridge::destroyBannerRect() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBannerRect", [&](AdsAdmobMyIF& p) { p.destroyBannerRect(); });
}
void AdsAdmobMyLowBridge::loadNativeFull(const std::string& placement, const std::string& adsId, int orient) {
    // orient is needed by the proxy call alone; a failure event is built from the format, the
    // placement and the ad id.
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadNativeFull", AdmobFormat::NativeFull, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadNativeFull(placement, adsId, orient); });
}
// The two times are passed on unchanged, with no lower or upper limit, so zero or a negative
// number reaches the proxy as given.
bool AdsAdmobMyLowBridge::showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                                         bool isAutoCloseWhenClick) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showNativeFull", [&](AdsAdmobMyIF& p) {
        return p.showNativeFull(placement, isNham, timeShowBtClose, timeDelay, isAutoCloseWhenClick);
    });
}
// Does nothing, and so raises neither a Loaded nor a LoadFail event. Code shared between the two
// lines must not wait for an outcome of this call.
void AdsAdmobMyLowBridge::loadMultiNtFull(const std::string&, const std::string&, bool) {}
// Answers without asking the proxy, whose own override also says false, so a caller sees the same
// as for an ad that was refused.
bool AdsAdmobMyLowBridge::showMultiNtFull(const std::string&, bool, int, bool) { return false; }
void AdsAdmobMyLowBridge::clearCurrFull(const std::string& placement) {
    // The clear commands name a placement, unlike the hide and destroy commands above.
    AdmobBridgeLine::command(line(), adsAdmobIF, "clearCurrFull", [&](AdsAdmobMyIF& p) { p.clearCurrFull(placement); });
}
void AdsAdmobMyLowBridge::clearCurrGift(const std::string& placement) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "clearCurrGift", [&](AdsAdmobMyIF& p) { p.clearCurrGift(placement); });
}
void AdsAdmobMyLowBridge::loadFull(const std::string& placement, const std::string& adsId) {
    // Full is called Interstitial in the event table, so a load that fails in the call surfaces at
    // onInterstitialLoadFail().
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadFull", AdmobFormat::Interstitial, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadFull(placement, adsId); });
}
void AdsAdmobMyLowBridge::loadGift(const std::string& placement, const std::string& adsId) {
    // Gift is called Reward in the event table, and the failure goes to onRewardLoadFail().
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadGift", AdmobFormat::Reward, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadGift(placement, adsId); });
}
// The delay is the caller's on this line: a timeDelay of 2 goes to the proxy as 2, where the main
// line's showFull() has no such parameter and sends zero.
bool AdsAdmobMyLowBridge::showFull(const std::string& placement, int timeDelay) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showFull",
                                 [&](AdsAdmobMyIF& p) { return p.showFull(placement, timeDelay); });
}
// True means that the ad is showing. Whether the player earned the reward is known later, through
// onGiftReward().
bool AdsAdmobMyLowBridge::showGift(const std::string& placement) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showGift", [&](AdsAdmobMyIF& p) { return p.showGift(placement); });
}

// ---- raise methods ----

void AdsAdmobMyLowBridge::onBannerLoaded(const std::string& placement, const std::string& adsId) {
    // The raise methods share this form. line() may be empty once the engine has ended, and
    // deliver() takes it as it is. Format and kind together choose the event, and the placement
    // and ad id travel in the report.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    // failure() goes with the LoadFail and FailedToShow kinds, paid() with Paid, and ad() with the
    // rest. A new raise method has to keep this pairing, or handlers get a report without the
    // error text or the value they expect.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onBannerOpen(const std::string& placement, const std::string& adsId) {
    // A banner's open is filed under the kind Showed, and onBNOpen() reads the same slot. Change
    // one and the other has to follow.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClick(const std::string& placement, const std::string& adsId) {
    // By the rule stated for the main line, clicks are not queued: handlers run on the calling
    // thread before this returns, and may see the click before an earlier report that still waits
    // for the main thread.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClose(const std::string& placement, const std::string& adsId) {
    // Close is filed under Dismissed, the counterpart of the open above.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    // The amount is passed on as whole micros, with no rounding on the way: 1,250,000 with EUR
    // stands for 1.25 euros. Dividing is left to the handler.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
void AdsAdmobMyLowBridge::onBannerClLoaded(const std::string& placement, const std::string& adsId) {
    // This group repeats the BN group with another format. The formats take the same arguments, so
    // a copied line that still says BN would compile and report to the wrong handlers.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onBannerClOpen(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClClose(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerClPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
void AdsAdmobMyLowBridge::onBannerRectLoaded(const std::string& placement, const std::string& adsId) {
    // A format has one event for all its placements, so a handler that cares about a single one
    // has to compare the placement in the report.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerRectLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    // Ends in the same event as a loadBannerRect() that fails in the call itself, so one handler
    // covers the failure at once and the one reported later.
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onBannerRectOpen(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerRectClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerRectImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerRectClose(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onBannerRectPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
void AdsAdmobMyLowBridge::onNtFullLoaded(const std::string& placement, const std::string& adsId) {
    // From here on the formats have a FailedToShow report as well, which the banner groups above
    // lack.
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onNtFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onNtFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    // Belongs to a show and not to a load, so a handler that wants to fetch a new ad after any
    // failure has to listen to this kind and to LoadFail.
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onNtFullShowed(const std::string& placement, const std::string& adsId) {
    // The report that follows a show, separate from the bool showNativeFull() has already
    // returned; a handler that counts shows should use one of the two and not both.
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onNtFullClick(const std::string& placement, const std::string& adsId) {
    // The controller's callback waits until the handlers are done, so keep them short.
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onNtFullImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onNtFullDismissed(const std::string& placement, const std::string& adsId) {
    // Code that paused the game for the ad has to resume it here and on FailedToShow.
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onNtFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
void AdsAdmobMyLowBridge::onFullLoaded(const std::string& placement, const std::string& adsId) {
    // A loaded ad does not start by itself: the game calls showFull() with the placement when it
    // wants it on screen.
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onFullShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onFullClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onFullImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onFullDismissed(const std::string& placement, const std::string& adsId) {
    // An AdMob interstitial can be shown once, so the next showFull() depends on another ad having
    // been loaded.
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    // precisionType is passed on as the number that came in. It tells how exact the value is, so a
    // handler that adds up revenue should keep it with the amount.
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
void AdsAdmobMyLowBridge::onGiftLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onGiftLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onGiftFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    // Raises this one event and adds no Dismissed or Reward to it, so a handler must not count on
    // those to follow.
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyLowBridge::onGiftShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onGiftClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onGiftImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onGiftDismissed(const std::string& placement, const std::string& adsId) {
    // Says that the ad was closed, not that the reward was earned, since a player may leave early.
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onGiftReward(const std::string& placement, const std::string& adsId) {
    // Built with ad(), so it has no amount or item. Calls are neither counted nor merged here: two
    // reports for one ad are both handed to deliver(), and a handler that must grant once has to
    // see to that itself.
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Reward, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyLowBridge::onGiftPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}

// ---- events ----

AdmobAdEvent& AdsAdmobMyLowBridge::onBNLoaded() { return events().at(AdmobFormat::BN).Loaded; }
// at() picks the format and the member picks the kind, and the pair must mirror what the raise
// method gives to deliver(), here BN and LoadFail as in onBannerLoadFail(). If they differ,
// subscribing still works but the handler hears the wrong reports or none.
AdmobFailEvent& AdsAdmobMyLowBridge::onBNLoadFail() { return events().at(AdmobFormat::BN).LoadFail; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNOpen() { return events().at(AdmobFormat::BN).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClick() { return events().at(AdmobFormat::BN).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNImpression() { return events().at(AdmobFormat::BN).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClose() { return events().at(AdmobFormat::BN).Dismissed; }
AdmobPaidEvent& AdsAdmobMyLowBridge::onBNPaid() { return events().at(AdmobFormat::BN).Paid; }
// Returned by reference because deliver() raises the event in the table. Bind the result with
// auto& and not auto, as a copy would not be the event that is raised.
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClLoaded() { return events().at(AdmobFormat::BNCl).Loaded; }
AdmobFailEvent& AdsAdmobMyLowBridge::onBNClLoadFail() { return events().at(AdmobFormat::BNCl).LoadFail; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClOpen() { return events().at(AdmobFormat::BNCl).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClClick() { return events().at(AdmobFormat::BNCl).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClImpression() { return events().at(AdmobFormat::BNCl).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNClClose() { return events().at(AdmobFormat::BNCl).Dismissed; }
AdmobPaidEvent& AdsAdmobMyLowBridge::onBNClPaid() { return events().at(AdmobFormat::BNCl).Paid; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNRectLoaded() { return events().at(AdmobFormat::BNRect).Loaded; }
AdmobFailEvent& AdsAdmobMyLowBridge::onBNRectLoadFail() { return events().at(AdmobFormat::BNRect).LoadFail; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNRectOpen() { return events().at(AdmobFormat::BNRect).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNRectClick() { return events().at(AdmobFormat::BNRect).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNRectImpression() { return events().at(AdmobFormat::BNRect).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onBNRectClose() { return events().at(AdmobFormat::BNRect).Dismissed; }
AdmobPaidEvent& AdsAdmobMyLowBridge::onBNRectPaid() { return events().at(AdmobFormat::BNRect).Paid; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeFullLoaded() { return events().at(AdmobFormat::NativeFull).Loaded; }
AdmobFailEvent& AdsAdmobMyLowBridge::onNativeFullLoadFail() { return events().at(AdmobFormat::NativeFull).LoadFail; }
// Full-screen formats can fail at two points, so a handler that tracks one ad from load to end
// needs this event beside onNativeFullLoadFail().
AdmobFailEvent& AdsAdmobMyLowBridge::onNativeFullFailedToShow() { return events().at(AdmobFormat::NativeFull).FailedToShow; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeFullShowed() { return events().at(AdmobFormat::NativeFull).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeFullClick() { return events().at(AdmobFormat::NativeFull).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeFullImpresstion() { return events().at(AdmobFormat::NativeFull).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeFullDismissed() { return events().at(AdmobFormat::NativeFull).Dismissed; }
AdmobPaidEvent& AdsAdmobMyLowBridge::onNativeFullPaid() { return events().at(AdmobFormat::NativeFull).Paid; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeClLoaded() { return events().at(AdmobFormat::NativeCl).Loaded; }
AdmobFailEvent& AdsAdmobMyLowBridge::onNativeClLoadFail() { return events().at(AdmobFormat::NativeCl).LoadFail; }
AdmobFailEvent& AdsAdmobMyLowBridge::onNativeClFailedToShow() { return events().at(AdmobFormat::NativeCl).FailedToShow; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeClShowed() { return events().at(AdmobFormat::NativeCl).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeClClick() { return events().at(AdmobFormat::NativeCl).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeClImpresstion() { return events().at(AdmobFormat::NativeCl).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onNativeClDismissed() { return events().at(AdmobFormat::NativeCl).Dismissed; }
AdmobPaidEvent& AdsAdmobMyLowBridge::onNativeClPaid() { return events().at(AdmobFormat::NativeCl).Paid; }
// Answers loadFull(), as Interstitial is the table's name for Full.
AdmobAdEvent& AdsAdmobMyLowBridge::onInterstitialLoaded() { return events().at(AdmobFormat::Interstitial).Loaded; }
AdmobFailEvent& AdsAdmobMyLowBridge::onInterstitialLoadFail() { return events().at(AdmobFormat::Interstitial).LoadFail; }
AdmobFailEvent& AdsAdmobMyLowBridge::onInterstitialFailedToShow() { return events().at(AdmobFormat::Interstitial).FailedToShow; }
AdmobAdEvent& AdsAdmobMyLowBridge::onInterstitialShowed() { return events().at(AdmobFormat::Interstitial).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onInterstitialClick() { return events().at(AdmobFormat::Interstitial).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onInterstitialImpresstion() { return events().at(AdmobFormat::Interstitial).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onInterstitialDismissed() { return events().at(AdmobFormat::Interstitial).Dismissed; }
AdmobFailEvent& AdsAdmobMyLowBridge::onInterstitialFinishShow() { return events().at(AdmobFormat::Interstitial).FinishShow; }
AdmobPaidEvent& AdsAdmobMyLowBridge::onInterstitialPaid() { return events().at(AdmobFormat::Interstitial).Paid; }
// Answers loadGift(), as Reward is the table's name for Gift.
AdmobAdEvent& AdsAdmobMyLowBridge::onRewardLoaded() { return events().at(AdmobFormat::Reward).Loaded; }
AdmobFailEvent& AdsAdmobMyLowBridge::onRewardLoadFail() { return events().at(AdmobFormat::Reward).LoadFail; }
AdmobFailEvent& AdsAdmobMyLowBridge::onRewardFailedToShow() { return events().at(AdmobFormat::Reward).FailedToShow; }
AdmobAdEvent& AdsAdmobMyLowBridge::onRewardShowed() { return events().at(AdmobFormat::Reward).Showed; }
AdmobAdEvent& AdsAdmobMyLowBridge::onRewardClick() { return events().at(AdmobFormat::Reward).Click; }
AdmobAdEvent& AdsAdmobMyLowBridge::onRewardImpresstion() { return events().at(AdmobFormat::Reward).Impression; }
AdmobAdEvent& AdsAdmobMyLowBridge::onRewardDismissed() { return events().at(AdmobFormat::Reward).Dismissed; }
AdmobFailEvent& AdsAdmobMyLowBridge::onRewardFinishShow() { return events().at(AdmobFormat::Reward).FinishShow; }
// The first Reward is the format and the second the kind. Granting on this event, and not on
// onRewardShowed() or onRewardDismissed(), is what ties the prize to an ad that earned it.
AdmobAdEvent& AdsAdmobMyLowBridge::onRewardReward() { return events().at(AdmobFormat::Reward).Reward; }
// Concerns the publisher's revenue from the ad, in micros, and not what the player receives.
AdmobPaidEvent& AdsAdmobMyLowBridge::onRewardPaid() { return events().at(AdmobFormat::Reward).Paid; }

}  // namespace mygame::sdk

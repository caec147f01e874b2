/*
 * Carries the game's ad commands to the Java controller of the main AdMob line, and ad reports to
 * the game's events. The bridge that claims the line makes a proxy in awake; each command then
 * gives that proxy and a lambda to the line's command, load or show helper. Each raise method
 * packs its arguments into a report and delivers it under a fixed format and kind. The event
 * accessors open the line's table to subscribers, so a raise method and its accessor must name the
 * same pair. Line and proxies live in engine subsystems, not in the bridge.
 */
#include "ads/bridge/AdsAdmobMyBridge.h"

#include <vector>

#include "ads/bridge/AdsAdmobMyAndroid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// The engine looks subsystems up by type, so this type is what gives the main line its own slot.
// Another line needs another type, or the two would share one table and one registered bridge.
struct MainLine final : AdmobBridgeLine {
    MainLine() : AdmobBridgeLine(AdsAdmobMyBridge::ObjectName) {}
};

// The proxies bridges have made, kept until the engine ends. Apart from the line: a Java thread may
// hold the line for a moment, and must never be the one to free a proxy.
struct MainProxies {
    // Each proxy sits behind a unique_ptr, so it keeps its address when the vector grows and the
    // raw adsAdmobIF pointers taken in awake stay valid. Storing proxies by value would break
    // that.
    std::vector<std::unique_ptr<mygame::plugin::Android::AdsAdmobMyAndroid>> kept;
};

}  // namespace

// Callers must check for null: there may be no running engine or no registered bridge. The cast is
// not checked at run time and relies on awake claiming this line with an AdsAdmobMyBridge.
AdsAdmobMyBridge* AdsAdmobMyBridge::Instance() {
    auto state = line();
    return state ? static_cast<AdsAdmobMyBridge*>(state->registered()) : nullptr;
}

// The shared pointer keeps the line alive for as long as the caller holds it, which matters on
// Java threads. AdsAdmobMyAndroid passes this function on as its LineOf, so it has to work without
// a bridge object.
std::shared_ptr<AdmobBridgeLine> AdsAdmobMyBridge::line() { return engine::Subsystems::shareRunning<MainLine>(); }

// Unlike line(), this has no null result to test, so it is for code that runs while the engine
// exists. The reference points into the line's own table and must not be kept longer than the
// line.
AdmobEventTable& AdsAdmobMyBridge::events() { return engine::Engine::get().subsystem<MainLine>().events(); }

void AdsAdmobMyBridge::awake() {
    // The claim comes before everything else. A bridge that loses it returns with its object's
    // name unchanged, adsAdmobIF untouched and no proxy made, so it brings no second Java
    // controller to life.
    if (!engine::Engine::get().subsystem<MainLine>().claim(*this)) return;  // a duplicate stays unused
    // The line was constructed with the same constant, so the object and the line go by one name.
    gameObject().setName(ObjectName);
    auto& proxies = engine::Engine::get().subsystem<MainProxies>().kept;
    // Making the proxy also tries to make its Java controller. If that fails the proxy still
    // exists and refuses commands, so the next line has a valid pointer to take either way.
    proxies.push_back(std::make_unique<mygame::plugin::Android::AdsAdmobMyAndroid>());
    // A plain pointer without ownership: it is read back from the list, because the temporary
    // unique_ptr has been moved into it.
    adsAdmobIF = proxies.back().get();
}

void AdsAdmobMyBridge::onDestroy() {
    // The pointer from find is tested, so an engine that no longer has the line is simply skipped.
    // A duplicate passes through here too, as nothing records whether its claim succeeded; release
    // gets the bridge itself to compare. The proxy is not freed here but stays in MainProxies,
    // since Java may still call it.
    if (auto* state = engine::Engine::get().subsystems().find<MainLine>()) state->release(*this);
}

// ---- commands ----

void AdsAdmobMyBridge::Initialize() {
    // The pattern of every command: line() yields a shared pointer that lives until the end of the
    // statement, the text names the command, and the lambda makes the call on the proxy it is
    // given. The lambda captures by reference, so it is valid only during this call and must not
    // be stored or queued by a helper.
    AdmobBridgeLine::command(line(), adsAdmobIF, "Initialize", [&](AdsAdmobMyIF& p) { p.Initialize(); });
}
void AdsAdmobMyBridge::setLog(bool isLog) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setLog", [&](AdsAdmobMyIF& p) { p.setLog(isLog); });
}
// Six plain ints go through in order and without a range check. The compiler cannot notice two
// that are swapped, so keep the order the same here, in the interface and in the proxy.
void AdsAdmobMyBridge::setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setCfNtFull",
                             [&](AdsAdmobMyIF& p) { p.setCfNtFull(v1, v2, v3, v4, v5, v6); });
}
// Has the same parameters as setCfNtClFbExcluse and differs only in the method it calls, so mixing
// up the two would compile without a warning.
void AdsAdmobMyBridge::setCfNtFullFbExcluse(int rows, int columns, const std::string& areaExcluse) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setCfNtFullFbExcluse",
                             [&](AdsAdmobMyIF& p) { p.setCfNtFullFbExcluse(rows, columns, areaExcluse); });
}
// areaExcluse is handed on as it is, neither parsed nor checked for being empty; its format is a
// matter between the caller and the controller.
void AdsAdmobMyBridge::setCfNtClFbExcluse(int rows, int columns, const std::string& areaExcluse) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setCfNtClFbExcluse",
                             [&](AdsAdmobMyIF& p) { p.setCfNtClFbExcluse(rows, columns, areaExcluse); });
}
void AdsAdmobMyBridge::setTypeBnnt(bool isShowMedia) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setTypeBnnt", [&](AdsAdmobMyIF& p) { p.setTypeBnnt(isShowMedia); });
}
// This command is not part of AdsAdmobMyIF, so it needs the concrete proxy class, while the other
// commands get by with the interface.
void AdsAdmobMyBridge::setTestDevices(const std::string& testDevices) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "setTestDevices", [&](AdsAdmobMyIF& p) {
        // The cast is not checked at run time. It holds because awake stores an AdsAdmobMyAndroid
        // in adsAdmobIF; putting another implementation of the interface there would make this
        // call undefined behaviour.
        static_cast<mygame::plugin::Android::AdsAdmobMyAndroid&>(p).setTestDevices(testDevices);
    });
}
// The pattern of every load: format, placement and adsId go in beside the lambda, so the helper
// knows which ad is meant without running it. The format must be the one the raise methods use for
// the same ad, here OpenAd, so that a load failure reaches the handlers that also hear the
// controller's reports.
void AdsAdmobMyBridge::loadOpenAd(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadOpenAd", AdmobFormat::OpenAd, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadOpenAd(placement, adsId); });
}
// The pattern of every show: the lambda returns the proxy's immediate answer, while what happens
// to the ad is told separately by the Showed, FailedToShow and Dismissed events. The interface
// also wants a timeDelay, which is fixed at 0 here, so callers of the bridge cannot set one.
bool AdsAdmobMyBridge::showOpenAd(const std::string& placement) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showOpenAd",
                                 [&](AdsAdmobMyIF& p) { return p.showOpenAd(placement, 0); });
}
// The iPad flag is not a parameter of the bridge. It is read inside the lambda, so SdkUtil is
// asked only if the helper really runs the call.
bool AdsAdmobMyBridge::showBanner(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showBanner", [&](AdsAdmobMyIF& p) {
        return p.showBanner(placement, pos, width, maxH, orien, SdkUtil::isiPad(), dxCenter);
    });
}
// The iPad flag goes with the load as well as with the show. Each asks SdkUtil afresh, and nothing
// is remembered between them.
void AdsAdmobMyBridge::loadBanner(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBanner", AdmobFormat::BN, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBanner(placement, adsId, SdkUtil::isiPad()); });
}
// There is no placement argument, so a caller cannot pick out one of several banner placements to
// hide.
void AdsAdmobMyBridge::hideBanner() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBanner", [&](AdsAdmobMyIF& p) { p.hideBanner(); });
}
// Hide and destroy are two separate Java commands. The bridge keeps no record of whether a banner
// is loaded or visible, so it does not filter out a destroy that has nothing to act on.
void AdsAdmobMyBridge::destroyBanner() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBanner", [&](AdsAdmobMyIF& p) { p.destroyBanner(); });
}
// Takes the same arguments as showBanner but calls another controller method, so the two kinds of
// banner are shown, hidden and destroyed independently of each other in this interface.
bool AdsAdmobMyBridge::showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien,
                                    float dxCenter) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showBannerCl", [&](AdsAdmobMyIF& p) {
        return p.showBannerCl(placement, pos, width, maxH, orien, SdkUtil::isiPad(), dxCenter);
    });
}
// Filed under BNCl and not BN, so a failure goes to onBNClLoadFail and subscribers of onBNLoadFail
// hear nothing of it.
void AdsAdmobMyBridge::loadBannerCl(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBannerCl", AdmobFormat::BNCl, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBannerCl(placement, adsId, SdkUtil::isiPad()); });
}
void AdsAdmobMyBridge::hideBannerCl() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBannerCl", [&](AdsAdmobMyIF& p) { p.hideBannerCl(); });
}
void AdsAdmobMyBridge::destroyBannerCl() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBannerCl", [&](AdsAdmobMyIF& p) { p.destroyBannerCl(); });
}
// Differs from the other banners: width is a float, there is no orientation or iPad flag, and the
// caller chooses dyVertical. The two offsets at the end are both floats, horizontal first, and a
// swap would compile.
bool AdsAdmobMyBridge::showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter,
                                      float dyVertical) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showBannerRect", [&](AdsAdmobMyIF& p) {
        return p.showBannerRect(placement, pos, width, maxH, dxCenter, dyVertical);
    });
}
// No iPad flag here, unlike the other three banner loads, because the interface has no such
// parameter for the rectangle.
void AdsAdmobMyBridge::loadBannerRect(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBannerRect", AdmobFormat::BNRect, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBannerRect(placement, adsId); });
}
void AdsAdmobMyBridge::hideBannerRect() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBannerRect", [&](AdsAdmobMyIF& p) { p.hideBannerRect(); });
}
void AdsAdmobMyBridge::destroyBannerRect() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBannerRect", [&](AdsAdmobMyIF& p) { p.destroyBannerRect(); });
}
// The interface takes a dyVertical between dxCenter and trefresh. It is fixed at 0.0f, so this
// format cannot be moved vertically through the bridge the way showBannerRect allows.
bool AdsAdmobMyBridge::showBnNt(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter,
                                int trefresh) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showBnNt", [&](AdsAdmobMyIF& p) {
        return p.showBnNt(placement, pos, width, maxH, orien, SdkUtil::isiPad(), dxCenter, 0.0f, trefresh);
    });
}
// One format goes by three spellings: BnNt in the commands, BNNT in the raise methods and BNNative
// in the events. All of them meet in AdmobFormat::BNNative, the controller's code 10.
void AdsAdmobMyBridge::loadBnNt(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadBnNt", AdmobFormat::BNNative, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadBnNt(placement, adsId, SdkUtil::isiPad()); });
}
void AdsAdmobMyBridge::hideBnNt() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideBnNt", [&](AdsAdmobMyIF& p) { p.hideBnNt(); });
}
void AdsAdmobMyBridge::destroyBnNt() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "destroyBnNt", [&](AdsAdmobMyIF& p) { p.destroyBnNt(); });
}
// The orientation is given with the load, and showNativeCl has no parameter for it. After a
// rotation, a new value therefore reaches the controller only with another load.
void AdsAdmobMyBridge::loadNativeCl(const std::string& placement, const std::string& adsId, int orient) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadNativeCl", AdmobFormat::NativeCl, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadNativeCl(placement, adsId, orient); });
}
// Two bools stand side by side at the end, isHideBtClose first and then isLouWhenick. Swapped
// arguments would compile, so check the order when changing a caller.
bool AdsAdmobMyBridge::showNativeCl(const std::string& placement, int pos, int width, float dxCenter,
                                    bool isHideBtClose, bool isLouWhenick) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showNativeCl", [&](AdsAdmobMyIF& p) {
        return p.showNativeCl(placement, pos, width, dxCenter, isHideBtClose, isLouWhenick);
    });
}
// This format has a hide command but no destroy, whereas each banner format has both.
void AdsAdmobMyBridge::hideNativeCl() {
    AdmobBridgeLine::command(line(), adsAdmobIF, "hideNativeCl", [&](AdsAdmobMyIF& p) { p.hideNativeCl(); });
}
// Shares its parameter list with loadNativeCl but is filed under NativeFull, code 3, where the
// other is NativeCl, code 6. The constant has to change together with the method when one is
// copied from the other.
void AdsAdmobMyBridge::loadNativeFull(const std::string& placement, const std::string& adsId, int orient) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadNativeFull", AdmobFormat::NativeFull, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadNativeFull(placement, adsId, orient); });
}
// Here the caller does choose timeDelay, unlike in showOpenAd and showFull. It follows
// timeShowBtClose, also an int, so the order of the two matters.
bool AdsAdmobMyBridge::showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                                      bool isAutoCloseWhenClick) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showNativeFull", [&](AdsAdmobMyIF& p) {
        return p.showNativeFull(placement, isNham, timeShowBtClose, timeDelay, isAutoCloseWhenClick);
    });
}
// The value of allIn1 is not remembered by the bridge, so the caller supplies it here and again in
// showMultiNtFull.
void AdsAdmobMyBridge::loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadMultiNtFull", AdmobFormat::MultiNtFull, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadMultiNtFull(placement, adsId, allIn1); });
}
// Has a timeClose but no timeDelay, so its int does not mean the same as the last int of
// showNativeFull.
bool AdsAdmobMyBridge::showMultiNtFull(const std::string& placement, bool allIn1, int timeClose,
                                       bool isAutoCloseWhenClick) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showMultiNtFull", [&](AdsAdmobMyIF& p) {
        return p.showMultiNtFull(placement, allIn1, timeClose, isAutoCloseWhenClick);
    });
}
// Sent through command, so there is no result: a caller cannot learn from it whether an ad was
// there to clear.
void AdsAdmobMyBridge::clearCurrFull(const std::string& placement) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "clearCurrFull", [&](AdsAdmobMyIF& p) { p.clearCurrFull(placement); });
}
// Full on its own means the Interstitial format, code 4. The native full-screen formats carry
// NativeFull, NtFull or MultiNtFull in their names.
void AdsAdmobMyBridge::loadFull(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadFull", AdmobFormat::Interstitial, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadFull(placement, adsId); });
}
// As in showOpenAd, the delay of the interface is fixed at 0.
bool AdsAdmobMyBridge::showFull(const std::string& placement) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showFull", [&](AdsAdmobMyIF& p) { return p.showFull(placement, 0); });
}
void AdsAdmobMyBridge::clearCurrGift(const std::string& placement) {
    AdmobBridgeLine::command(line(), adsAdmobIF, "clearCurrGift", [&](AdsAdmobMyIF& p) { p.clearCurrGift(placement); });
}
// Gift is the word for the Reward format, code 5, in the commands and raise methods; the events of
// the same format are named onReward and so on.
void AdsAdmobMyBridge::loadGift(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::load(line(), adsAdmobIF, "loadGift", AdmobFormat::Reward, placement, adsId,
                          [&](AdsAdmobMyIF& p) { p.loadGift(placement, adsId); });
}
// A true answer says nothing about the user having earned the reward. That is a report of its own,
// raised by onGiftReward and heard through onRewardReward, so grant nothing on the strength of
// this result.
bool AdsAdmobMyBridge::showGift(const std::string& placement) {
    return AdmobBridgeLine::show(line(), adsAdmobIF, "showGift", [&](AdsAdmobMyIF& p) { return p.showGift(placement); });
}

// ---- raise methods ----

void AdsAdmobMyBridge::onOpenLoaded(const std::string& placement, const std::string& adsId) {
    // The pattern of every raise method: wrap the arguments with the factory that fits the kind,
    // then deliver through the line without touching a bridge member. The names are close to those
    // of the events: onOpenLoaded raises the report, onOpenAdLoaded is what the game subscribes
    // to.
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
// Kinds with an error need failure(). With ad() the code would still compile, but the handlers
// would receive an empty err.
void AdsAdmobMyBridge::onOpenLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// Carries the same three strings as a load failure but goes to a separate event, so a handler that
// should react to both has to subscribe twice.
void AdsAdmobMyBridge::onOpenFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
// Showed and Impression are separate kinds, and neither raise method triggers the other.
void AdsAdmobMyBridge::onOpenShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onOpenClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
// The full-screen and native methods are spelled Impresstion, the banner ones and the kind itself
// Impression. Search for both spellings when tracing this report.
void AdsAdmobMyBridge::onOpenImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onOpenDismissed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
// valueMicros counts millionths of the currency unit: 2500 with the code USD is 0.0025 dollars. It
// stays a 64-bit integer up to the handlers, so nothing is rounded on the way.
void AdsAdmobMyBridge::onOpenPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::OpenAd, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// Banner in the raise methods is BN in the format and in the events, so this one reaches
// subscribers of onBNLoaded.
void AdsAdmobMyBridge::onBannerLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
// The only failure method of this format: banner-like formats have no counterpart to
// onOpenFailedToShow.
void AdsAdmobMyBridge::onBannerLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// There is no kind called Open. The report is delivered as Showed, and onBNOpen returns that same
// member, which is how the two names meet.
void AdsAdmobMyBridge::onBannerOpen(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
// Easily confused with its neighbour: onBannerClick is a click on BN, onBannerClClick is a click
// on BNCl.
void AdsAdmobMyBridge::onBannerClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// Close is delivered as Dismissed. For example, a call with placement "home" runs the handlers of
// onBNClose with "home" and the given adsId.
void AdsAdmobMyBridge::onBannerClose(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
// The format is not among the five arguments the handlers get. A handler subscribed to several
// formats cannot tell from them which format paid, so use one handler per format if that matters.
void AdsAdmobMyBridge::onBannerPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BN, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// From here on the methods mirror the plain banner ones. The BNCl constant is all that separates
// their subscribers, so a copied line that keeps BN would report to the wrong ones.
void AdsAdmobMyBridge::onBannerClLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
// The proxy also raises the load failure of this format when a load finds no controller, so
// subscribers of onBNClLoadFail may get an err that did not come from Java.
void AdsAdmobMyBridge::onBannerClLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// Delivered as Showed and heard through onBNClOpen.
void AdsAdmobMyBridge::onBannerClOpen(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerClClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerClImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// Reads as BannerCl plus Close; without the Cl, onBannerClose belongs to the plain banner.
void AdsAdmobMyBridge::onBannerClClose(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerClPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNCl, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// The rectangle has its own format, code 2, so its reports do not mix with those of the other
// banners even when placement and adsId are equal.
void AdsAdmobMyBridge::onBannerRectLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
// The error text is passed on unread: an empty err is delivered like any other and does not turn
// the failure into a success.
void AdsAdmobMyBridge::onBannerRectLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// As with the other banners, the Open in the name becomes the kind Showed.
void AdsAdmobMyBridge::onBannerRectOpen(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerRectClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerRectImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// The Dismissed kind again, so a search for Close alone does not find where the table stores this
// event.
void AdsAdmobMyBridge::onBannerRectClose(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBannerRectPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNRect, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// Code 10 on the Java side, although the enum places the format directly after BNRect. It is
// outside the codes 0 to 5 of a low-floor line.
void AdsAdmobMyBridge::onBNNTLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBNNTLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// This format counts as banner-like, so it too says Open for Showed.
void AdsAdmobMyBridge::onBNNTOpen(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBNNTClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBNNTImpression(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// Ends at onBNNativeClose, through the Dismissed member of the BNNative row.
void AdsAdmobMyBridge::onBNNTClose(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onBNNTPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::BNNative, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// NtCl is the format NativeCl, which admobIsBannerLike does not include. From here on the names
// follow the kinds, Showed and Dismissed, and a show failure exists.
void AdsAdmobMyBridge::onNtClLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtClLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// Not a replacement for the result of showNativeCl. Without a controller the show answers false
// and nothing is sent to Java, so a caller that waits for this event alone could wait forever.
void AdsAdmobMyBridge::onNtClFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
// Heard through onNativeClShowed; the events write out Native where the raise methods have Nt.
void AdsAdmobMyBridge::onNtClShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtClClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtClImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// Comes from the controller's report, not from hideNativeCl itself, which only sends its command
// and raises nothing here.
void AdsAdmobMyBridge::onNtClDismissed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtClPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeCl, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// NtFull is the format NativeFull. Dropping the Nt gives onFullLoaded, which reports an
// interstitial instead.
void AdsAdmobMyBridge::onNtFullLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// The format constant must stay NativeFull even though MultiNtFull and Interstitial have identical
// methods; the signatures give no protection against a mix-up.
void AdsAdmobMyBridge::onNtFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyBridge::onNtFullShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtFullClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtFullImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// The report does not say why the ad went away: a close by the user and one caused by
// isAutoCloseWhenClick would look the same to a handler.
void AdsAdmobMyBridge::onNtFullDismissed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onNtFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::NativeFull, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// MNtFull is the format MultiNtFull, code 9. The number before it, 8, has no format, so the codes
// do not run without a gap.
void AdsAdmobMyBridge::onMNtFullLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onMNtFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// Has its own event, apart from onNativeFullFailedToShow, so a fallback shared by both native
// full-screen formats must be subscribed to each.
void AdsAdmobMyBridge::onMNtFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyBridge::onMNtFullShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onMNtFullClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
// The three strings of names differ here as well: MNtFull and Impresstion in the method,
// MultiNtFull and Impression in the table.
void AdsAdmobMyBridge::onMNtFullImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onMNtFullDismissed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
// The currency code travels with each amount. Sums over several reports are meaningful only among
// equal codes, as nothing here converts one currency to another.
void AdsAdmobMyBridge::onMNtFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::MultiNtFull, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// Full alone is the interstitial, so the matching event is onInterstitialLoaded and not
// onNativeFullLoaded.
void AdsAdmobMyBridge::onFullLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
// placement and adsId come along with err, so a handler can tell which ad failed without keeping
// its own record of the last showFull.
void AdsAdmobMyBridge::onFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyBridge::onFullShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onFullClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onFullImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// Delivered once per call: there is no check for a repeated report, so a handler that resumes the
// game should bear a second one.
void AdsAdmobMyBridge::onFullDismissed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Interstitial, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}
// Gift is the Reward format, so the subscribers reached are those of onRewardLoaded.
void AdsAdmobMyBridge::onGiftLoaded(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Loaded, AdmobReport::ad(placement, adsId));
}
// Reached under the same format that loadGift names, so a failed load reports to one event however
// it failed.
void AdsAdmobMyBridge::onGiftLoadFail(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyBridge::onGiftFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::FailedToShow, AdmobReport::failure(placement, adsId, err));
}
void AdsAdmobMyBridge::onGiftShowed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Showed, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onGiftClick(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Click, AdmobReport::ad(placement, adsId));
}
void AdsAdmobMyBridge::onGiftImpresstion(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Impression, AdmobReport::ad(placement, adsId));
}
// Says only that the ad is gone, not that a reward was earned. Nothing here puts this report and
// onGiftReward in a fixed order, so a handler should not conclude from a missing reward that none
// will come.
void AdsAdmobMyBridge::onGiftDismissed(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Dismissed, AdmobReport::ad(placement, adsId));
}
// The one raise method of the Reward kind, as the other formats have none. It carries placement
// and adsId but no amount or type of reward, so what to grant is for the handler to decide.
void AdsAdmobMyBridge::onGiftReward(const std::string& placement, const std::string& adsId) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Reward, AdmobReport::ad(placement, adsId));
}
// Revenue from the ad, unrelated to the reward given to the user, which has its own kind.
void AdsAdmobMyBridge::onGiftPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    AdmobBridgeLine::deliver(line(), AdmobFormat::Reward, AdmobKind::Paid, AdmobReport::paid(placement, adsId, precisionType, currencyCode, valueMicros));
}

// ---- events ----

AdmobAdEvent& AdsAdmobMyBridge::onOpenAdLoaded() { return events().at(AdmobFormat::OpenAd).Loaded; }
// The accessors return the event inside the line's table, not a copy. Keep the result as a
// reference, because handlers have to be added to that very object to be called. A fail event's
// handlers take a third string, err.
AdmobFailEvent& AdsAdmobMyBridge::onOpenAdLoadFail() { return events().at(AdmobFormat::OpenAd).LoadFail; }
AdmobFailEvent& AdsAdmobMyBridge::onOpenAdFailedToShow() { return events().at(AdmobFormat::OpenAd).FailedToShow; }
AdmobAdEvent& AdsAdmobMyBridge::onOpenAdShowed() { return events().at(AdmobFormat::OpenAd).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onOpenAdClick() { return events().at(AdmobFormat::OpenAd).Click; }
// Returns the member spelled Impression; only the accessor has the other spelling.
AdmobAdEvent& AdsAdmobMyBridge::onOpenAdImpresstion() { return events().at(AdmobFormat::OpenAd).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onOpenAdDismissed() { return events().at(AdmobFormat::OpenAd).Dismissed; }
// Paid handlers take five parameters, so one written for the other events does not fit here.
AdmobPaidEvent& AdsAdmobMyBridge::onOpenAdPaid() { return events().at(AdmobFormat::OpenAd).Paid; }
// BN is the counterpart of Banner in the raise methods.
AdmobAdEvent& AdsAdmobMyBridge::onBNLoaded() { return events().at(AdmobFormat::BN).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onBNLoadFail() { return events().at(AdmobFormat::BN).LoadFail; }
// Open is the Showed member, the same one onBannerOpen delivers to.
AdmobAdEvent& AdsAdmobMyBridge::onBNOpen() { return events().at(AdmobFormat::BN).Showed; }
// This is BN plus Click; the collapsible format has onBNClClick.
AdmobAdEvent& AdsAdmobMyBridge::onBNClick() { return events().at(AdmobFormat::BN).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onBNImpression() { return events().at(AdmobFormat::BN).Impression; }
// Returns Dismissed, as the table has no member named Close.
AdmobAdEvent& AdsAdmobMyBridge::onBNClose() { return events().at(AdmobFormat::BN).Dismissed; }
AdmobPaidEvent& AdsAdmobMyBridge::onBNPaid() { return events().at(AdmobFormat::BN).Paid; }
// The row changes to BNCl here. A subscriber that wants both kinds of banner has to register with
// both sets.
AdmobAdEvent& AdsAdmobMyBridge::onBNClLoaded() { return events().at(AdmobFormat::BNCl).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onBNClLoadFail() { return events().at(AdmobFormat::BNCl).LoadFail; }
AdmobAdEvent& AdsAdmobMyBridge::onBNClOpen() { return events().at(AdmobFormat::BNCl).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onBNClClick() { return events().at(AdmobFormat::BNCl).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onBNClImpression() { return events().at(AdmobFormat::BNCl).Impression; }
// BNCl plus Close, again stored as Dismissed.
AdmobAdEvent& AdsAdmobMyBridge::onBNClClose() { return events().at(AdmobFormat::BNCl).Dismissed; }
AdmobPaidEvent& AdsAdmobMyBridge::onBNClPaid() { return events().at(AdmobFormat::BNCl).Paid; }
// Each row has its own event objects, so removing a handler here leaves one added to another
// format in place.
AdmobAdEvent& AdsAdmobMyBridge::onBNRectLoaded() { return events().at(AdmobFormat::BNRect).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onBNRectLoadFail() { return events().at(AdmobFormat::BNRect).LoadFail; }
AdmobAdEvent& AdsAdmobMyBridge::onBNRectOpen() { return events().at(AdmobFormat::BNRect).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onBNRectClick() { return events().at(AdmobFormat::BNRect).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onBNRectImpression() { return events().at(AdmobFormat::BNRect).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onBNRectClose() { return events().at(AdmobFormat::BNRect).Dismissed; }
AdmobPaidEvent& AdsAdmobMyBridge::onBNRectPaid() { return events().at(AdmobFormat::BNRect).Paid; }
// Fed by the raise methods named onBNNT and so on.
AdmobAdEvent& AdsAdmobMyBridge::onBNNativeLoaded() { return events().at(AdmobFormat::BNNative).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onBNNativeLoadFail() { return events().at(AdmobFormat::BNNative).LoadFail; }
AdmobAdEvent& AdsAdmobMyBridge::onBNNativeOpen() { return events().at(AdmobFormat::BNNative).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onBNNativeClick() { return events().at(AdmobFormat::BNNative).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onBNNativeImpression() { return events().at(AdmobFormat::BNNative).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onBNNativeClose() { return events().at(AdmobFormat::BNNative).Dismissed; }
AdmobPaidEvent& AdsAdmobMyBridge::onBNNativePaid() { return events().at(AdmobFormat::BNNative).Paid; }
// Fed by the onNtCl methods.
AdmobAdEvent& AdsAdmobMyBridge::onNativeClLoaded() { return events().at(AdmobFormat::NativeCl).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onNativeClLoadFail() { return events().at(AdmobFormat::NativeCl).LoadFail; }
// The first show-failure accessor since onOpenAdFailedToShow, because the four banner-like formats
// between them offer none.
AdmobFailEvent& AdsAdmobMyBridge::onNativeClFailedToShow() { return events().at(AdmobFormat::NativeCl).FailedToShow; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeClShowed() { return events().at(AdmobFormat::NativeCl).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeClClick() { return events().at(AdmobFormat::NativeCl).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeClImpresstion() { return events().at(AdmobFormat::NativeCl).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeClDismissed() { return events().at(AdmobFormat::NativeCl).Dismissed; }
AdmobPaidEvent& AdsAdmobMyBridge::onNativeClPaid() { return events().at(AdmobFormat::NativeCl).Paid; }
// Fed by the onNtFull methods, not by the onFull ones.
AdmobAdEvent& AdsAdmobMyBridge::onNativeFullLoaded() { return events().at(AdmobFormat::NativeFull).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onNativeFullLoadFail() { return events().at(AdmobFormat::NativeFull).LoadFail; }
AdmobFailEvent& AdsAdmobMyBridge::onNativeFullFailedToShow() { return events().at(AdmobFormat::NativeFull).FailedToShow; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeFullShowed() { return events().at(AdmobFormat::NativeFull).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeFullClick() { return events().at(AdmobFormat::NativeFull).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeFullImpresstion() { return events().at(AdmobFormat::NativeFull).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onNativeFullDismissed() { return events().at(AdmobFormat::NativeFull).Dismissed; }
// Typed as a fail event, so its handlers take an err string although the name does not speak of a
// failure. OpenAd, NativeCl and the banner-like formats have no accessor of this kind.
AdmobFailEvent& AdsAdmobMyBridge::onNativeFullFinishShow() { return events().at(AdmobFormat::NativeFull).FinishShow; }
AdmobPaidEvent& AdsAdmobMyBridge::onNativeFullPaid() { return events().at(AdmobFormat::NativeFull).Paid; }
// Fed by the onMNtFull methods.
AdmobAdEvent& AdsAdmobMyBridge::onMultiNtFullLoaded() { return events().at(AdmobFormat::MultiNtFull).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onMultiNtFullLoadFail() { return events().at(AdmobFormat::MultiNtFull).LoadFail; }
AdmobFailEvent& AdsAdmobMyBridge::onMultiNtFullFailedToShow() { return events().at(AdmobFormat::MultiNtFull).FailedToShow; }
AdmobAdEvent& AdsAdmobMyBridge::onMultiNtFullShowed() { return events().at(AdmobFormat::MultiNtFull).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onMultiNtFullClick() { return events().at(AdmobFormat::MultiNtFull).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onMultiNtFullImpresstion() { return events().at(AdmobFormat::MultiNtFull).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onMultiNtFullDismissed() { return events().at(AdmobFormat::MultiNtFull).Dismissed; }
// A separate member from Dismissed, with a different handler signature, so the two cannot stand in
// for each other.
AdmobFailEvent& AdsAdmobMyBridge::onMultiNtFullFinishShow() { return events().at(AdmobFormat::MultiNtFull).FinishShow; }
AdmobPaidEvent& AdsAdmobMyBridge::onMultiNtFullPaid() { return events().at(AdmobFormat::MultiNtFull).Paid; }
// Fed by the onFull methods, whose names leave out the word Interstitial.
AdmobAdEvent& AdsAdmobMyBridge::onInterstitialLoaded() { return events().at(AdmobFormat::Interstitial).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onInterstitialLoadFail() { return events().at(AdmobFormat::Interstitial).LoadFail; }
AdmobFailEvent& AdsAdmobMyBridge::onInterstitialFailedToShow() { return events().at(AdmobFormat::Interstitial).FailedToShow; }
AdmobAdEvent& AdsAdmobMyBridge::onInterstitialShowed() { return events().at(AdmobFormat::Interstitial).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onInterstitialClick() { return events().at(AdmobFormat::Interstitial).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onInterstitialImpresstion() { return events().at(AdmobFormat::Interstitial).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onInterstitialDismissed() { return events().at(AdmobFormat::Interstitial).Dismissed; }
AdmobFailEvent& AdsAdmobMyBridge::onInterstitialFinishShow() { return events().at(AdmobFormat::Interstitial).FinishShow; }
AdmobPaidEvent& AdsAdmobMyBridge::onInterstitialPaid() { return events().at(AdmobFormat::Interstitial).Paid; }
// Fed by the onGift methods.
AdmobAdEvent& AdsAdmobMyBridge::onRewardLoaded() { return events().at(AdmobFormat::Reward).Loaded; }
AdmobFailEvent& AdsAdmobMyBridge::onRewardLoadFail() { return events().at(AdmobFormat::Reward).LoadFail; }
AdmobFailEvent& AdsAdmobMyBridge::onRewardFailedToShow() { return events().at(AdmobFormat::Reward).FailedToShow; }
AdmobAdEvent& AdsAdmobMyBridge::onRewardShowed() { return events().at(AdmobFormat::Reward).Showed; }
AdmobAdEvent& AdsAdmobMyBridge::onRewardClick() { return events().at(AdmobFormat::Reward).Click; }
AdmobAdEvent& AdsAdmobMyBridge::onRewardImpresstion() { return events().at(AdmobFormat::Reward).Impression; }
AdmobAdEvent& AdsAdmobMyBridge::onRewardDismissed() { return events().at(AdmobFormat::Reward).Dismissed; }
AdmobFailEvent& AdsAdmobMyBridge::onRewardFinishShow() { return events().at(AdmobFormat::Reward).FinishShow; }
// The first Reward is the format, the second the kind: this is the event to grant from, whereas
// onRewardShowed and onRewardDismissed only follow the ad on screen.
AdmobAdEvent& AdsAdmobMyBridge::onRewardReward() { return events().at(AdmobFormat::Reward).Reward; }
AdmobPaidEvent& AdsAdmobMyBridge::onRewardPaid() { return events().at(AdmobFormat::Reward).Paid; }

}  // namespace mygame::sdk

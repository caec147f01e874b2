/*
 * Joins the Java AdMob controller to a bridge line, in both directions. Going out, each command is
 * a thin call that names a Java method and hands over its arguments. Coming in, invoke looks the
 * called method up in a table, dispatch turns the callback and its `typeAds` code into a format
 * and an event kind, and the arguments become a report that AdmobBridgeLine::deliver takes to the
 * handlers. The constructor gives the proxy to the controller as its listener, so callbacks can
 * arrive from then on until the destructor disconnects it.
 */
#include "ads/bridge/AdmobControllerProxy.h"

#include <cstdint>
#include <string_view>

#include "sdk/core/SdkUtil.h"

namespace mygame::plugin::Android {

using mygame::sdk::AdmobBridgeLine;
using mygame::sdk::AdmobFormat;
using mygame::sdk::AdmobKind;
using mygame::sdk::AdmobReport;

namespace {

// The listener's methods and the arguments each carries after `typeAds`.
enum class Shape { Ad, Failure, Paid };
struct ListenerMethod {
    std::string_view name;
    AdmobCallback callback;
    Shape shape;
};
// Names are compared letter for letter with the one Java calls, so the odd spellings must stay. A
// method missing from this table makes invoke throw.
constexpr ListenerMethod kListenerMethods[] = {
    {"onLoaded", AdmobCallback::Loaded, Shape::Ad},
    {"onLoadFail", AdmobCallback::LoadFail, Shape::Failure},
    {"onShowFail", AdmobCallback::ShowFail, Shape::Failure},
    {"onShowed", AdmobCallback::Showed, Shape::Ad},
    {"onImpresstion", AdmobCallback::Impresstion, Shape::Ad},
    {"onClick", AdmobCallback::Click, Shape::Ad},
    {"onDismissed", AdmobCallback::Dismissed, Shape::Ad},
    {"onRewarded", AdmobCallback::Rewarded, Shape::Ad},
    {"onPaidEvent", AdmobCallback::PaidEvent, Shape::Paid},
    {"onDesTroyAd", AdmobCallback::DesTroyAd, Shape::Ad},
};

const ListenerMethod* findListenerMethod(std::string_view name) {
    for (const ListenerMethod& m : kListenerMethods)
        if (m.name == name) return &m;
    return nullptr;
}

// The counts include `typeAds`: an Ad carries the code, placement and ad id (3), a Failure adds
// the error text (4), and a Paid adds precision, currency and value instead (6).
size_t argumentCount(Shape shape) {
    switch (shape) {
        case Shape::Ad: return 3;
        case Shape::Failure: return 4;
        case Shape::Paid: return 6;
    }
    return 0;
}

// The report a callback carries; none when an argument has the wrong type.
std::optional<AdmobReport> readReport(Shape shape, const android::JavaArgs& args) {
    // The exact count is checked first, so the fixed indexes below stay in range: a Paid has 6
    // arguments and is read up to args[5]. The format code in args[0] is left to dispatch.
    if (args.size() != argumentCount(shape)) return std::nullopt;
    AdmobReport report;
    if (!android::readString(args[1], report.placement) || !android::readString(args[2], report.adsId)) return std::nullopt;
    if (shape == Shape::Failure && !android::readString(args[3], report.err)) return std::nullopt;
    if (shape == Shape::Paid) {
        // The precision must arrive as a 32-bit int; get_if gives null for another type, and the
        // whole report is dropped rather than half filled.
        const auto* precision = std::get_if<int32_t>(&args[3]);
        if (!precision || !android::readString(args[4], report.currencyCode)) return std::nullopt;
        report.precisionType = *precision;
        if (!android::readLong(args[5], report.valueMicros)) return std::nullopt;
    }
    return report;
}

}  // namespace

// Decides which event a callback ends in, or none when the format has no such event. For example,
// Rewarded goes on as Reward only when the code stands for the Reward format, while DesTroyAd is a
// known callback that leads to no event.
std::optional<std::pair<AdmobFormat, AdmobKind>> AdmobControllerProxy::route(AdmobCallback callback, int typeAds,
                                                                              Codes codes) {
    // Low-floor codes run from 0 to 5: a 6 is dropped here whatever admobFormatOf would make of
    // it, while the other code set leaves the decision to admobFormatOf alone.
    if (codes == Codes::LowFloor && (typeAds < 0 || typeAds > 5)) return std::nullopt;
    const std::optional<AdmobFormat> format = mygame::sdk::admobFormatOf(typeAds);
    if (!format) return std::nullopt;
    auto to = [&](AdmobKind kind) { return std::make_optional(std::make_pair(*format, kind)); };
    switch (callback) {
        case AdmobCallback::Loaded: return to(AdmobKind::Loaded);
        case AdmobCallback::LoadFail: return to(AdmobKind::LoadFail);
        case AdmobCallback::ShowFail:
            // The banner-like formats have no show failure.
            if (mygame::sdk::admobIsBannerLike(*format)) return std::nullopt;
            return to(AdmobKind::FailedToShow);
        case AdmobCallback::Showed: return to(AdmobKind::Showed);
        case AdmobCallback::Impresstion: return to(AdmobKind::Impression);
        case AdmobCallback::Click: return to(AdmobKind::Click);
        case AdmobCallback::Dismissed: return to(AdmobKind::Dismissed);
        case AdmobCallback::Rewarded:
            if (*format != AdmobFormat::Reward) return std::nullopt;
            return to(AdmobKind::Reward);
        case AdmobCallback::PaidEvent: return to(AdmobKind::Paid);
        case AdmobCallback::DesTroyAd: return std::nullopt;
    }
    return std::nullopt;
}

// Creates the Java controller with the current activity and this proxy as its listener. The
// members are set before the body runs, so a callback made while the controller is still being
// built finds the name, the line getter and the codes ready. A failure is caught and logged, and
// the proxy then exists without a controller.
AdmobControllerProxy::AdmobControllerProxy(std::string name, LineOf lineOf, Codes codes)
    : android::JavaProxy(IFAdsAdmobMyName), name_(std::move(name)), lineOf_(lineOf), codes_(codes) {
    try {
        // The activity's reference is released when this block ends, also when the controller fails.
        const android::JavaObject activity = android::currentActivity();
        adsAdmobMy = android::JavaObject(AdsAdmobMyName, activity, *this);
    } catch (const std::exception& e) {
        adsAdmobMy.reset();
        mygame::sdk::SdkUtil::logd(name_ + ": the AdMob controller could not be created (" + e.what() +
                                   "); every command is refused");
    }
}

AdmobControllerProxy::~AdmobControllerProxy() {
    // First of all: no Java thread may be inside invoke() while the members go.
    disconnect();
}

// Answers a load that no controller can take. The failure goes through deliver, so its handlers
// run later from the queue and not inside the caller's load call.
void AdmobControllerProxy::refuseLoad(AdmobFormat format, const std::string& placement, const std::string& adsId) const {
    AdmobBridgeLine::deliver(lineOf_(), format, AdmobKind::LoadFail,
                             AdmobReport::failure(placement, adsId, AdmobBridgeLine::kNoProxy));
}

// Entry point for the Java listener's calls. An unknown name throws to the caller, since that
// check sits outside the try block; for a known method, errors are logged and the answer is null
// either way.
android::JavaValue AdmobControllerProxy::invoke(const std::string& method, const android::JavaArgs& args) {
    const ListenerMethod* listener = findListenerMethod(method);
    if (!listener)
        throw android::JavaException(android::java_errors::kNoSuchMethod,
                                     std::string(IFAdsAdmobMyName) + "." + method + android::describe(args));
    // Whatever goes wrong below stays here: the controller's thread gets nothing back.
    try {
        dispatch(listener->callback, method, args);
    } catch (const std::exception& e) {
        mygame::sdk::SdkUtil::logE(name_ + " " + method + " failed: " + e.what());
    } catch (...) {
        mygame::sdk::SdkUtil::logE(name_ + " " + method + " failed: unknown error");
    }
    return android::JavaNull{};
}

// The checks run in order: code, route, line, bridge, and only then the arguments. A callback
// without a route, such as DesTroyAd, therefore ends without a warning even when its other
// arguments are odd.
void AdmobControllerProxy::dispatch(AdmobCallback callback, const std::string& method,
                                    const android::JavaArgs& args) const {
    const auto* typeAds = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
    if (!typeAds) return;  // no format code: nothing to route
    const auto target = route(callback, *typeAds, codes_);
    if (!target) return;
    // The shared handle keeps the line alive until deliver returns, even if the engine lets go of
    // it meanwhile.
    const std::shared_ptr<AdmobBridgeLine> line = lineOf_();
    if (!line || !line->registered()) return;  // no bridge: the callback ends here
    // Not null here: invoke has already found the same name in the same table.
    const ListenerMethod* listener = findListenerMethod(method);
    std::optional<AdmobReport> report = readReport(listener->shape, args);
    if (!report) {
        mygame::sdk::SdkUtil::logW(name_ + " " + method + " ignored: unexpected arguments " + android::describe(args));
        return;
    }
    AdmobBridgeLine::deliver(line, target->first, target->second, std::move(*report));
}

// The string is the Java method's name, which the C++ compiler cannot check: renaming the C++
// method must leave it as it is.
void AdmobControllerProxy::Initialize() { send("Initialize"); }
void AdmobControllerProxy::setLog(bool isLog) { send("setLog", isLog); }
// The placement and ad id are passed twice: first beside the format, the three values a load
// failure is reported with, and then as the Java method's own arguments.
void AdmobControllerProxy::loadOpenAd(const std::string& placement, const std::string& adsId) {
    sendLoad("loadOpenAd", AdmobFormat::OpenAd, placement, adsId, placement, adsId);
}
bool AdmobControllerProxy::showOpenAd(const std::string& placement, int /*timeDelay: not on the wire*/) {
    return send<bool>("showOpenAd", placement);
}
bool AdmobControllerProxy::showBanner(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                                      float dxCenter) {
    // The braces on int32_t fix each whole number as a 32-bit value and reject a narrowing
    // conversion at compile time.
    return send<bool>("showBanner", placement, int32_t{pos}, int32_t{width}, int32_t{maxH}, int32_t{orien}, iPad, dxCenter);
}
void AdmobControllerProxy::loadBanner(const std::string& placement, const std::string& adsId, bool iPad) {
    sendLoad("loadBanner", AdmobFormat::BN, placement, adsId, placement, adsId, iPad);
}
void AdmobControllerProxy::hideBanner() { send("hideBanner"); }
void AdmobControllerProxy::destroyBanner() { send("destroyBanner"); }
bool AdmobControllerProxy::showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien,
                                        bool iPad, float dxCenter) {
    return send<bool>("showBannerCl", placement, int32_t{pos}, int32_t{width}, int32_t{maxH}, int32_t{orien}, iPad,
                      dxCenter);
}
void AdmobControllerProxy::loadBannerCl(const std::string& placement, const std::string& adsId, bool iPad) {
    // The format has to belong to the Java method named beside it: handlers subscribe per format,
    // so a failure under another one would reach the wrong listeners.
    sendLoad("loadBannerCl", AdmobFormat::BNCl, placement, adsId, placement, adsId, iPad);
}
void AdmobControllerProxy::hideBannerCl() { send("hideBannerCl"); }
void AdmobControllerProxy::destroyBannerCl() { send("destroyBannerCl"); }
bool AdmobControllerProxy::showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter,
                                          float dyVertical) {
    // The width goes out as a float here, where the other banner shows send a 32-bit int.
    return send<bool>("showBannerRect", placement, int32_t{pos}, width, int32_t{maxH}, dxCenter, dyVertical);
}
void AdmobControllerProxy::loadBannerRect(const std::string& placement, const std::string& adsId) {
    sendLoad("loadBannerRect", AdmobFormat::BNRect, placement, adsId, placement, adsId);
}
void AdmobControllerProxy::hideBannerRect() { send("hideBannerRect"); }
void AdmobControllerProxy::destroyBannerRect() { send("destroyBannerRect"); }
bool AdmobControllerProxy::showBnNt(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                                    float dxCenter, float dyVertical, int trefresh) {
    return send<bool>("showBnNt", placement, int32_t{pos}, int32_t{width}, int32_t{maxH}, int32_t{orien}, iPad, dxCenter,
                      dyVertical, int32_t{trefresh});
}
void AdmobControllerProxy::loadBnNt(const std::string& placement, const std::string& adsId, bool iPad) {
    sendLoad("loadBnNt", AdmobFormat::BNNative, placement, adsId, placement, adsId, iPad);
}
void AdmobControllerProxy::hideBnNt() { send("hideBnNt"); }
void AdmobControllerProxy::destroyBnNt() { send("destroyBnNt"); }
void AdmobControllerProxy::loadNativeCl(const std::string& placement, const std::string& adsId, int orient) {
    sendLoad("loadNativeCl", AdmobFormat::NativeCl, placement, adsId, placement, adsId, int32_t{orient});
}
bool AdmobControllerProxy::showNativeCl(const std::string& placement, int pos, int width, float dxCenter,
                                        bool isHideBtClose, bool isLouWhenick) {
    return send<bool>("showNativeCl", placement, int32_t{pos}, int32_t{width}, dxCenter, isHideBtClose, isLouWhenick);
}
void AdmobControllerProxy::hideNativeCl() { send("hideNativeCl"); }
// Only a positive v6 turns the flag on: 1 or 2 goes out as true, 0 or -1 as false.
void AdmobControllerProxy::setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) {
    // The sixth value is a flag on the wire.
    send("setCfNtFull", int32_t{v1}, int32_t{v2}, int32_t{v3}, int32_t{v4}, int32_t{v5}, v6 > 0);
}
// The Java method has a different name from this one, as in setCfNtClFbExcluse below; the two
// differ only in the ending, AsFull here and Ascl there, so they are easy to swap.
void AdmobControllerProxy::setCfNtFullFbExcluse(int rows, int columns, const std::string& areaExcluse) {
    send("setCfAreaExcluseFlicAsFull", int32_t{rows}, int32_t{columns}, areaExcluse);
}
void AdmobControllerProxy::setCfNtClFbExcluse(int rows, int columns, const std::string& areaExcluse) {
    send("setCfAreaExcluseFlicAscl", int32_t{rows}, int32_t{columns}, areaExcluse);
}
void AdmobControllerProxy::setTypeBnnt(bool isShowMedia) { send("setTypeBnnt", isShowMedia); }
void AdmobControllerProxy::loadNativeFull(const std::string& placement, const std::string& adsId,
                                          int /*orient: not on the wire*/) {
    sendLoad("loadNativeFull", AdmobFormat::NativeFull, placement, adsId, placement, adsId);
}
bool AdmobControllerProxy::showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                                          bool /*isAutoCloseWhenClick: not on the wire*/) {
    return send<bool>("showNativeFull", placement, isNham, int32_t{timeShowBtClose}, int32_t{timeDelay});
}
void AdmobControllerProxy::loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1) {
    sendLoad("loadMultiNtFull", AdmobFormat::MultiNtFull, placement, adsId, placement, adsId, allIn1);
}
bool AdmobControllerProxy::showMultiNtFull(const std::string& placement, bool allIn1, int timeClose,
                                           bool /*isAutoCloseWhenClick: not on the wire*/) {
    return send<bool>("showMultiNtFull", placement, allIn1, int32_t{timeClose});
}
void AdmobControllerProxy::clearCurrFull(const std::string& placement) { send("clearCurrFull", placement); }
void AdmobControllerProxy::loadFull(const std::string& placement, const std::string& adsId) {
    sendLoad("loadFull", AdmobFormat::Interstitial, placement, adsId, placement, adsId);
}
bool AdmobControllerProxy::showFull(const std::string& placement, int timeDelay) {
    return send<bool>("showFull", placement, int32_t{timeDelay});
}
void AdmobControllerProxy::clearCurrGift(const std::string& placement) { send("clearCurrGift", placement); }
// Gift loads use the Reward format, the one format for which route lets a Rewarded callback
// through.
void AdmobControllerProxy::loadGift(const std::string& placement, const std::string& adsId) {
    sendLoad("loadGift", AdmobFormat::Reward, placement, adsId, placement, adsId);
}
bool AdmobControllerProxy::showGift(const std::string& placement) { return send<bool>("showGift", placement); }

}  // namespace mygame::plugin::Android

/*
 * Translates between typed C++ calls and the Java MAX controller in both directions. Commands go
 * straight through the adsMaxMy object as Java calls. A callback enters at invoke, which checks
 * the method name, then dispatch picks the target with route, reads the arguments with readReport
 * and hands the result to the bridge under ticket_. The listener table drives that path: it
 * decides which names exist, how many arguments they carry and which event kind they become.
 */
#include "ads/bridge/AdsMaxMyAndroid.h"

#include <exception>
#include <string_view>

#include "platform/android/JavaException.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::plugin::Android {

using mygame::sdk::AdsMaxMyBridge;
using Format = AdsMaxMyBridge::Format;
using Kind = AdsMaxMyBridge::Kind;

namespace {

// The listener's methods, the number of arguments each carries and where it goes (none: nowhere).
enum class Shape { Ad, Text, Paid };
// A row with an empty kind is a method the listener must accept although it leads to no event.
struct ListenerMethod {
    std::string_view name;
    Shape shape;
    std::optional<Kind> kind;
};
// A listener method needs a row here even if it is to be ignored, since invoke answers a name it
// cannot find with a Java error.
constexpr ListenerMethod kListenerMethods[] = {
    {"onLoaded", Shape::Text, Kind::Loaded},
    {"onLoadFail", Shape::Text, Kind::LoadFail},
    {"onShowFail", Shape::Text, Kind::FailedToShow},
    {"onShowed", Shape::Ad, Kind::Showed},
    {"onImpresstion", Shape::Ad, Kind::Impresstion},
    {"onClick", Shape::Ad, Kind::Click},
    {"onDismissed", Shape::Ad, Kind::Dismissed},
    {"onRewarded", Shape::Ad, std::nullopt},
    {"onPaidEvent", Shape::Paid, Kind::Paid},
    {"onDesTroyAd", Shape::Ad, std::nullopt},
};

// The pointer refers to the constant table, so it stays valid and callers need not copy the row.
const ListenerMethod* findListenerMethod(std::string_view name) {
    for (const ListenerMethod& m : kListenerMethods)
        if (m.name == name) return &m;
    return nullptr;
}

// The report a callback carries; none when the arguments are not those of its method.
std::optional<AdsMaxMyBridge::Report> readReport(Shape shape, const android::JavaArgs& args) {
    // The counts include typeAds at index 0. Ad has typeAds, placement and ad id (3); Text adds
    // one string (4); Paid adds four strings and the value (8).
    const size_t count = shape == Shape::Ad ? 3 : shape == Shape::Text ? 4 : 8;
    if (args.size() != count) return std::nullopt;
    AdsMaxMyBridge::Report r;
    // Index 0 is skipped because dispatch has already read it.
    if (!android::readString(args[1], r.placement) || !android::readString(args[2], r.adsId)) return std::nullopt;
    if (shape == Shape::Text && !android::readString(args[3], r.text)) return std::nullopt;
    if (shape == Shape::Paid) {
        if (!android::readString(args[3], r.text) || !android::readString(args[4], r.format) || !android::readString(args[5], r.adPlacement) ||
            !android::readString(args[6], r.netPlacement))
            return std::nullopt;
        // Accepts the value as a Java double or float; a boxed integer or anything else rejects
        // the whole report rather than delivering a zero amount.
        if (const auto* d = std::get_if<double>(&args[7])) r.value = *d;
        else if (const auto* f = std::get_if<float>(&args[7])) r.value = *f;
        else return std::nullopt;
    }
    return r;
}

}  // namespace

// For example, "onClick" with 7 gives OpenAd and Click, "onRewarded" with 7 gives none for lack of
// a kind, and "onClick" with 5 gives none for lack of a format.
std::optional<std::pair<Format, Kind>> AdsMaxMyAndroid::route(const std::string& method, int typeAds) {
    const ListenerMethod* listener = findListenerMethod(method);
    if (!listener || !listener->kind) return std::nullopt;
    if (typeAds == AdsMaxMyBridge::kTypeOpenAd) return std::make_pair(Format::OpenAd, *listener->kind);
    if (typeAds == AdsMaxMyBridge::kTypeNativeFull) return std::make_pair(Format::NativeFull, *listener->kind);
    return std::nullopt;
}

AdsMaxMyAndroid::AdsMaxMyAndroid(uint64_t ticket) : android::JavaProxy(IFAdsMaxMyName), ticket_(ticket) {
    // The activity's reference is released when this block ends, also when the controller fails.
    const android::JavaObject activity = android::currentActivity();
    // Java may call the listener as soon as it holds this proxy. ticket_ is already set by then,
    // because the initializer list runs before this body.
    adsMaxMy = android::JavaObject(AdsMaxMyName, activity, *this);
}

// This cannot be left to the base destructor, which runs after adsMaxMy and ticket_ are already
// destroyed.
AdsMaxMyAndroid::~AdsMaxMyAndroid() {
    // First of all: no Java thread may be inside invoke() while the members go.
    disconnect();
}

android::JavaValue AdsMaxMyAndroid::invoke(const std::string& method, const android::JavaArgs& args) {
    // Stays outside the try block below, so that this one error does reach Java.
    if (!findListenerMethod(method))
        throw android::JavaException(android::java_errors::kNoSuchMethod,
                                     std::string(IFAdsMaxMyName) + "." + method + android::describe(args));
    // Whatever goes wrong below stays here: the controller's thread gets nothing back.
    try {
        dispatch(method, args);
    } catch (const std::exception& e) {
        mygame::sdk::SdkUtil::logE(std::string("AdsMaxMyAndroid ") + method + " failed: " + e.what());
    } catch (...) {
        mygame::sdk::SdkUtil::logE(std::string("AdsMaxMyAndroid ") + method + " failed: unknown error");
    }
    return android::JavaNull{};
}

void AdsMaxMyAndroid::dispatch(const std::string& method, const android::JavaArgs& args) const {
    const auto* typeAds = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
    if (!typeAds) return;  // no format code: nothing to route
    // Routing comes before the arguments are read, so a callback that leads nowhere is dropped
    // without a warning, whatever it carries.
    const auto target = route(method, *typeAds);
    if (!target) return;
    // The lookup cannot be null here: route has just found the same name.
    std::optional<AdsMaxMyBridge::Report> report = readReport(findListenerMethod(method)->shape, args);
    if (!report) {
        mygame::sdk::SdkUtil::logW("AdsMaxMyAndroid " + method + " ignored: unexpected arguments " +
                                   android::describe(args));
        return;
    }
    AdsMaxMyBridge::deliver(ticket_, target->first, target->second, std::move(*report));
}

// ---- commands ----

void AdsMaxMyAndroid::Initialize() { adsMaxMy.call<void>("Initialize"); }
void AdsMaxMyAndroid::setLog(bool isLog) { adsMaxMy.call<void>("Initialize", isLog); }
void AdsMaxMyAndroid::setTestDevices(const std::string& testDevices) {
    adsMaxMy.call<void>("setTestDevices", testDevices);
}
void AdsMaxMyAndroid::loadOpenAd(const std::string& placement, const std::string& adsId) {
    adsMaxMy.call<void>("loadOpenAd", placement, adsId);
}
bool AdsMaxMyAndroid::showOpenAd(const std::string& placement, int /*timeDelay: not on the wire*/) {
    return adsMaxMy.call<bool>("showOpenAd", placement);
}
// The casts fix the Java argument types as five ints. For v6, 1 is sent as true, while 0 and -1
// are sent as false.
void AdsMaxMyAndroid::setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) {
    // The sixth value is a flag on the wire.
    adsMaxMy.call<void>("setCfNtFull", int32_t{v1}, int32_t{v2}, int32_t{v3}, int32_t{v4}, int32_t{v5}, v6 > 0);
}
void AdsMaxMyAndroid::loadNativeFull(const std::string& placement, const std::string& adsId,
                                     int /*orient: not on the wire*/) {
    adsMaxMy.call<void>("loadNativeFull", placement, adsId);
}
// The two times are both ints, so a swap would go unnoticed: the close button time goes first,
// then the delay.
bool AdsMaxMyAndroid::showNativeFull(const std::string& placement, int timeShowBtClose, int timeDelay,
                                     bool /*isAutoCloseWhenClick: not on the wire*/) {
    return adsMaxMy.call<bool>("showNativeFull", placement, int32_t{timeShowBtClose}, int32_t{timeDelay});
}

}  // namespace mygame::plugin::Android

#pragma once
// The events of the myTarget and Yandex bridges and the table that ties each controller callback to its
// listener method, its native message and its event. Both networks share every row; they differ only
// in names (see NetBridge).
//
// Most reports carry nothing, a failure carries the controller's error text, a paid report its
// precision, currency and value in micros.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace mygame::sdk {

using NetAdEvent = engine::Event<>;
using NetFailEvent = engine::Event<const std::string&>;
using NetPaidEvent = engine::Event<int32_t, const std::string&, int64_t>;

// The 22 callbacks of a controller, in the bridges' declaration order.
enum class NetCallback : uint8_t {
    BannerLoaded, BannerLoadFail, BannerClose, BannerOpen, BannerClick, BannerImpression, BannerPaid,
    FullLoaded, FullLoadFail, FullFailedToShow, FullShowed, FullDismissed, FullImpresstion, FullPaid,
    GiftLoaded, GiftLoadFail, GiftFailedToShow, GiftShowed, GiftDismissed, GiftImpresstion, GiftReward, GiftPaid,
};
inline constexpr size_t kNetCallbackCount = 22;

// What a callback carries besides its name.
enum class NetShape : uint8_t { Ad, Failure, Paid };

struct NetCallbackInfo {
    NetCallback callback;
    std::string_view listenerMethod;  // the Java listener method
    std::string_view message;         // the native message to the bridge's scene object
    NetShape shape;
};

// Row i describes NetCallback i.
inline constexpr std::array<NetCallbackInfo, kNetCallbackCount> kNetCallbacks = {{
    {NetCallback::BannerLoaded, "onBannerLoaded", "iOSCBBannerLoaded", NetShape::Ad},
    {NetCallback::BannerLoadFail, "onBannerLoadFail", "iOSCBBannerLoadFail", NetShape::Failure},
    {NetCallback::BannerClose, "onBannerClose", "iOSCBBannerClose", NetShape::Ad},
    {NetCallback::BannerOpen, "onBannerOpen", "iOSCBBannerOpen", NetShape::Ad},
    {NetCallback::BannerClick, "onBannerClick", "iOSCBBannerClick", NetShape::Ad},
    {NetCallback::BannerImpression, "onBannerImpression", "iOSCBBannerImpression", NetShape::Ad},
    {NetCallback::BannerPaid, "onBannerPaidEvent", "iOSCBBannerPaid", NetShape::Paid},
    {NetCallback::FullLoaded, "onFullLoaded", "iOSCBFullLoaded", NetShape::Ad},
    {NetCallback::FullLoadFail, "onFullLoadFail", "iOSCBonFullLoadFail", NetShape::Failure},
    {NetCallback::FullFailedToShow, "onFullFailedToShow", "iOSCBFullFailedToShow", NetShape::Failure},
    {NetCallback::FullShowed, "onFullShowed", "iOSCBFullShowed", NetShape::Ad},
    {NetCallback::FullDismissed, "onFullDismissed", "iOSCBFullDismissed", NetShape::Ad},
    {NetCallback::FullImpresstion, "onFullImpresstion", "iOSCBFullImpresstion", NetShape::Ad},
    {NetCallback::FullPaid, "onFullPaidEvent", "iOSCBFullPaid", NetShape::Paid},
    {NetCallback::GiftLoaded, "onGiftLoaded", "iOSCBGiftLoaded", NetShape::Ad},
    {NetCallback::GiftLoadFail, "onGiftLoadFail", "iOSCBGiftLoadFail", NetShape::Failure},
    {NetCallback::GiftFailedToShow, "onGiftFailedToShow", "iOSCBGiftFailedToShow", NetShape::Failure},
    {NetCallback::GiftShowed, "onGiftShowed", "iOSCBGiftShowed", NetShape::Ad},
    {NetCallback::GiftDismissed, "onGiftDismissed", "iOSCBGiftDismissed", NetShape::Ad},
    {NetCallback::GiftImpresstion, "onGiftImpresstion", "iOSCBGiftImpresstion", NetShape::Ad},
    {NetCallback::GiftReward, "onGiftReward", "iOSCBGiftReward", NetShape::Ad},
    {NetCallback::GiftPaid, "onGiftPaidEvent", "iOSCBGiftPaid", NetShape::Paid},
}};

constexpr const NetCallbackInfo& netCallbackInfo(NetCallback callback) {
    return kNetCallbacks[static_cast<size_t>(callback)];
}

// The row of a listener method; null for a method the listener does not have.
constexpr const NetCallbackInfo* findNetListenerMethod(std::string_view method) {
    for (const NetCallbackInfo& info : kNetCallbacks)
        if (info.listenerMethod == method) return &info;
    return nullptr;
}

// What one callback carried: the error of a failure, the three values of a paid report.
struct NetReport {
    std::string err;
    int32_t precisionType = 0;
    std::string currencyCode;
    int64_t valueMicros = 0;
};

// The 22 events of one network. Each callback has one event, of its shape's type; the accessors of
// the other shapes answer events nothing raises.
class NetBridgeEvents {
public:
    NetAdEvent& ad(NetCallback callback) { return ad_[index(callback)]; }
    NetFailEvent& fail(NetCallback callback) { return fail_[index(callback)]; }
    NetPaidEvent& paid(NetCallback callback) { return paid_[index(callback)]; }

    // Whether the callback's event has a handler now. Any thread.
    bool hasHandlers(NetCallback callback) const;
    // Raises the callback's event with what the report holds, on the calling thread.
    void raise(NetCallback callback, const NetReport& report) const;

private:
    static constexpr size_t index(NetCallback callback) { return static_cast<size_t>(callback); }

    std::array<NetAdEvent, kNetCallbackCount> ad_;
    std::array<NetFailEvent, kNetCallbackCount> fail_;
    std::array<NetPaidEvent, kNetCallbackCount> paid_;
};

}  // namespace mygame::sdk

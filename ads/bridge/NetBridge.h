#pragma once
// The shared body of the myTarget and Yandex bridges (AdsMyTargetBridge, AdsMyYandexBridge), which
// differ only in names. `Derived` is the bridge: it names its scene object (ObjectName) and holds its
// command target (commandTarget(), the public raw pointer a test may point at its own fake); `IF` is
// its command interface and `Proxy` the controller proxy it makes.
//
// Registration (awake): the first bridge of a network that finds none registered claims the line,
// renames its object, makes its proxy (and with it the Java controller) and answers the native
// messages of the table; a duplicate keeps its name, makes nothing and refuses its commands (a
// warning). The place is released in onDestroy; a bridge made afterwards registers anew and makes its
// own proxy. Proxies are kept until the engine ends, apart from the line, so that a Java thread holding
// the line never frees one; a kept proxy of a gone bridge reaches nothing.
//
// Commands (main thread) forward to the command target through the line's guards: a Java error is
// logged with the command's name and a show answers false.
//
// Handlers (onBannerLoaded, ...) are what a callback of the registered bridge becomes, on any thread:
// each hands its report to the main thread (NetBridgeLine::deliver); on a bridge that is not the
// registered one they do nothing, and a report queued before its bridge was destroyed is dropped.
// The proxy delivers without going through a bridge object.
//
// Events: the line's, owned by the running engine, reached on the main thread through the accessors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/bridge/NetBridgeEvents.h"
#include "ads/bridge/NetBridgeLine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace mygame::sdk {

template <typename Derived, typename IF, typename Proxy>
class NetBridge : public engine::Component {
public:
    // The registered bridge, or null. Any thread.
    static Derived* Instance() {
        auto state = line();
        return state ? static_cast<Derived*>(state->registered()) : nullptr;
    }
    // The line's state in the running engine; null without one. Any thread.
    static std::shared_ptr<NetBridgeLine> line() { return engine::Subsystems::shareRunning<Line>(); }

    void awake() override {
        auto& running = engine::Engine::get();
        const uint64_t generation = running.subsystem<Line>().claim(*this);
        if (generation == 0) return;  // a duplicate stays unused
        gameObject().setName(Derived::ObjectName);
        for (const NetCallbackInfo& info : kNetCallbacks) {
            const NetCallback callback = info.callback;
            switch (info.shape) {
                case NetShape::Ad:
                    registerMessage(std::string(info.message),
                                    [this, callback](const std::string&) { handle(callback, {}); });
                    break;
                case NetShape::Failure:
                    registerMessage(std::string(info.message),
                                    [this, callback](const std::string& err) { handleFailure(callback, err); });
                    break;
                case NetShape::Paid:
                    // A paid report comes only from the Java listener; the message forwards nothing.
                    registerMessage(std::string(info.message), [](const std::string&) {});
                    break;
            }
        }
        auto& proxies = running.template subsystem<Proxies>().kept;
        proxies.push_back(std::make_unique<Proxy>(&NetBridge::line, generation));
        proxies.back()->createController();
        self().commandTarget() = proxies.back().get();
    }

    void onDestroy() override {
        if (auto* state = engine::Engine::get().subsystems().template find<Line>()) state->release(*this);
    }

    // ---- commands (main thread) ----
    void Initialize() { command("Initialize", [](IF& p) { p.Initialize(); }); }
    void addTestDevice(const std::string& deviceId) {
        command("addTestDevice", [&](IF& p) { p.addTestDevice(deviceId); });
    }
    void setTestMode(bool isTestMode) { command("setTestMode", [&](IF& p) { p.setTestMode(isTestMode); }); }
    void setBannerPos(int pos, int width, float dxCenter) {
        command("setBannerPos", [&](IF& p) { p.setBannerPos(pos, width, dxCenter); });
    }
    void showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) {
        command("showBanner", [&](IF& p) { p.showBanner(adsId, pos, width, orien, iPad, dxCenter); });
    }
    void hideBanner() { command("hideBanner", [](IF& p) { p.hideBanner(); }); }
    void clearCurrFull() { command("clearCurrFull", [](IF& p) { p.clearCurrFull(); }); }
    void loadFull(const std::string& adsId) { command("loadFull", [&](IF& p) { p.loadFull(adsId); }); }
    bool showFull() { return NetBridgeLine::show(line(), target(), "showFull", [](IF& p) { return p.showFull(); }); }
    void clearCurrGift() { command("clearCurrGift", [](IF& p) { p.clearCurrGift(); }); }
    void loadGift(const std::string& adsId) { command("loadGift", [&](IF& p) { p.loadGift(adsId); }); }
    bool showGift() { return NetBridgeLine::show(line(), target(), "showGift", [](IF& p) { return p.showGift(); }); }

    // ---- handlers of the controller's callbacks (any thread) ----
    void onBannerLoaded() { handle(NetCallback::BannerLoaded, {}); }
    void onBannerLoadFail(const std::string& err) { handleFailure(NetCallback::BannerLoadFail, err); }
    void onBannerClose() { handle(NetCallback::BannerClose, {}); }
    void onBannerOpen() { handle(NetCallback::BannerOpen, {}); }
    void onBannerClick() { handle(NetCallback::BannerClick, {}); }
    void onBannerImpression() { handle(NetCallback::BannerImpression, {}); }
    void onBannerPaid(int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
        handlePaid(NetCallback::BannerPaid, precisionType, currencyCode, valueMicros);
    }
    void onFullLoaded() { handle(NetCallback::FullLoaded, {}); }
    void onFullLoadFail(const std::string& err) { handleFailure(NetCallback::FullLoadFail, err); }
    void onFullFailedToShow(const std::string& err) { handleFailure(NetCallback::FullFailedToShow, err); }
    void onFullShowed() { handle(NetCallback::FullShowed, {}); }
    void onFullDismissed() { handle(NetCallback::FullDismissed, {}); }
    void onFullImpresstion() { handle(NetCallback::FullImpresstion, {}); }
    void onFullPaid(int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
        handlePaid(NetCallback::FullPaid, precisionType, currencyCode, valueMicros);
    }
    void onGiftLoaded() { handle(NetCallback::GiftLoaded, {}); }
    void onGiftLoadFail(const std::string& err) { handleFailure(NetCallback::GiftLoadFail, err); }
    void onGiftFailedToShow(const std::string& err) { handleFailure(NetCallback::GiftFailedToShow, err); }
    void onGiftShowed() { handle(NetCallback::GiftShowed, {}); }
    void onGiftDismissed() { handle(NetCallback::GiftDismissed, {}); }
    void onGiftImpresstion() { handle(NetCallback::GiftImpresstion, {}); }
    void onGiftReward() { handle(NetCallback::GiftReward, {}); }
    void onGiftPaid(int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
        handlePaid(NetCallback::GiftPaid, precisionType, currencyCode, valueMicros);
    }

    // ---- events (main thread: subscribe and keep the Subscription; raised on the main thread) ----
    static NetAdEvent& onBNLoaded() { return events().ad(NetCallback::BannerLoaded); }
    static NetFailEvent& onBNLoadFail() { return events().fail(NetCallback::BannerLoadFail); }
    static NetAdEvent& onBNClose() { return events().ad(NetCallback::BannerClose); }
    static NetAdEvent& onBNOpen() { return events().ad(NetCallback::BannerOpen); }
    static NetAdEvent& onBNClick() { return events().ad(NetCallback::BannerClick); }
    static NetAdEvent& onBNImpression() { return events().ad(NetCallback::BannerImpression); }
    static NetPaidEvent& onBNPaid() { return events().paid(NetCallback::BannerPaid); }
    static NetAdEvent& onInterstitialLoaded() { return events().ad(NetCallback::FullLoaded); }
    static NetFailEvent& onInterstitialLoadFail() { return events().fail(NetCallback::FullLoadFail); }
    static NetFailEvent& onInterstitialFailedToShow() { return events().fail(NetCallback::FullFailedToShow); }
    static NetAdEvent& onInterstitialShowed() { return events().ad(NetCallback::FullShowed); }
    static NetAdEvent& onInterstitialDismissed() { return events().ad(NetCallback::FullDismissed); }
    static NetAdEvent& onInterstitialImpresstion() { return events().ad(NetCallback::FullImpresstion); }
    static NetPaidEvent& onInterstitialPaid() { return events().paid(NetCallback::FullPaid); }
    static NetAdEvent& onRewardLoaded() { return events().ad(NetCallback::GiftLoaded); }
    static NetFailEvent& onRewardLoadFail() { return events().fail(NetCallback::GiftLoadFail); }
    static NetFailEvent& onRewardFailedToShow() { return events().fail(NetCallback::GiftFailedToShow); }
    static NetAdEvent& onRewardShowed() { return events().ad(NetCallback::GiftShowed); }
    static NetAdEvent& onRewardDismissed() { return events().ad(NetCallback::GiftDismissed); }
    static NetAdEvent& onRewardImpresstion() { return events().ad(NetCallback::GiftImpresstion); }
    static NetAdEvent& onRewardReward() { return events().ad(NetCallback::GiftReward); }
    static NetPaidEvent& onRewardPaid() { return events().paid(NetCallback::GiftPaid); }

private:
    // The network's line; a type of its own per bridge class, so each network has one.
    struct Line final : NetBridgeLine {
        Line() : NetBridgeLine(Derived::ObjectName) {}
    };
    // The proxies this network's bridges have made, kept until the engine ends.
    struct Proxies {
        std::vector<std::unique_ptr<Proxy>> kept;
    };

    static NetBridgeEvents& events() { return engine::Engine::get().subsystem<Line>().events(); }

    Derived& self() { return static_cast<Derived&>(*this); }
    IF* target() { return self().commandTarget(); }

    template <typename F>
    void command(const char* name, F&& send) {
        NetBridgeLine::command(line(), target(), name, std::forward<F>(send));
    }

    // Delivers when this bridge is the registered one. Reads only the line, never this object's state.
    void handle(NetCallback callback, NetReport report) {
        const std::shared_ptr<NetBridgeLine> state = line();
        if (!state) return;
        NetBridgeLine::deliver(state, state->generationOf(this), callback, std::move(report));
    }
    void handleFailure(NetCallback callback, const std::string& err) {
        NetReport report;
        report.err = err;
        handle(callback, std::move(report));
    }
    void handlePaid(NetCallback callback, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
        NetReport report;
        report.precisionType = precisionType;
        report.currencyCode = currencyCode;
        report.valueMicros = valueMicros;
        handle(callback, std::move(report));
    }
};

}  // namespace mygame::sdk

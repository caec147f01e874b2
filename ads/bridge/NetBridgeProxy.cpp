/*
 * Turns a Java listener call into a typed report: the method name selects the callback, the
 * callback's shape says how to read the arguments, and the report goes to the line with the
 * generation fixed at construction. Creation takes two steps, the constructor and then
 * createController, because the controller receives this object and can call it back at once. The
 * generation is tested before the arguments are read, so a late callback is dropped without a
 * warning.
 */
#include "ads/bridge/NetBridgeProxy.h"

#include <exception>

#include "sdk/core/SdkUtil.h"

namespace mygame::plugin::Android {

using mygame::sdk::NetBridgeLine;
using mygame::sdk::NetCallbackInfo;
using mygame::sdk::NetReport;
using mygame::sdk::NetShape;

namespace {

// readReport compares this count with args.size() before it indexes args, so a new shape needs its
// exact count here and its reading there.
size_t argumentCount(NetShape shape) {
    switch (shape) {
        case NetShape::Ad: return 0;
        case NetShape::Failure: return 1;
        case NetShape::Paid: return 3;
    }
    return 0;
}

}  // namespace

std::optional<NetReport> NetBridgeProxy::readReport(NetShape shape, const android::JavaArgs& args) {
    if (args.size() != argumentCount(shape)) return std::nullopt;
    NetReport report;
    if (shape == NetShape::Failure && !android::readString(args[0], report.err)) return std::nullopt;
    // Paid carries precision, currency code and value, in that order: (2, "USD", 1500) gives
    // precisionType 2, currencyCode "USD" and valueMicros 1500. One argument of the wrong type
    // refuses the whole report, so a half-filled one never gets out.
    if (shape == NetShape::Paid) {
        const auto* precision = std::get_if<int32_t>(&args[0]);
        if (!precision || !android::readString(args[1], report.currencyCode)) return std::nullopt;
        report.precisionType = *precision;
        if (!android::readLong(args[2], report.valueMicros)) return std::nullopt;
    }
    return report;
}

// Names holds plain pointers, so its strings must outlive the proxy.
NetBridgeProxy::NetBridgeProxy(Names names, LineOf lineOf, uint64_t generation)
    : android::JavaProxy(names.listener), names_(names), lineOf_(lineOf), generation_(generation) {}

void NetBridgeProxy::createController() {
    if (hasController()) return;
    try {
        // The activity's reference is released when this block ends, also when the controller fails.
        const android::JavaObject activity = android::currentActivity();
        controller_ = android::JavaObject(names_.controller, activity, *this);
    } catch (const std::exception& e) {
        // hasController() now answers false, which send() tests before each call.
        controller_.reset();
        mygame::sdk::SdkUtil::logd(std::string(names_.proxy) + ": the controller " + names_.controller +
                                   " could not be created (" + e.what() + "); every command is refused");
    }
}

NetBridgeProxy::~NetBridgeProxy() {
    // First of all: no Java thread may be inside invoke() while the members go.
    disconnect();
}

android::JavaValue NetBridgeProxy::invoke(const std::string& method, const android::JavaArgs& args) {
    const NetCallbackInfo* callback = mygame::sdk::findNetListenerMethod(method);
    if (!callback)
        throw android::JavaException(android::java_errors::kNoSuchMethod,
                                     std::string(names_.listener) + "." + method + android::describe(args));
    // Whatever goes wrong below stays here: the controller's thread gets nothing back.
    try {
        dispatch(*callback, args);
    } catch (const std::exception& e) {
        mygame::sdk::SdkUtil::logE(std::string(names_.proxy) + " " + method + " failed: " + e.what());
    } catch (...) {
        mygame::sdk::SdkUtil::logE(std::string(names_.proxy) + " " + method + " failed: unknown error");
    }
    return android::JavaNull{};
}

void NetBridgeProxy::dispatch(const NetCallbackInfo& callback, const android::JavaArgs& args) const {
    // The shared handle keeps the line alive until this call returns, even if the engine lets go
    // of it meanwhile.
    const std::shared_ptr<NetBridgeLine> line = lineOf_();
    if (!line || !line->isLive(generation_)) return;  // the bridge that made this proxy is gone
    std::optional<NetReport> report = readReport(callback.shape, args);
    if (!report) {
        mygame::sdk::SdkUtil::logW(std::string(names_.proxy) + " " + std::string(callback.listenerMethod) +
                                   " ignored: unexpected arguments " + android::describe(args));
        return;
    }
    NetBridgeLine::deliver(line, generation_, callback.callback, std::move(*report));
}

}  // namespace mygame::plugin::Android

#pragma once
// The shared body of the myTarget and Yandex controller proxies (AdsMyTargetAndroid, AdsMyYandexAndroid).
//
// Outward it owns one Java controller, made with (the current activity, this proxy) by class name, and
// sends each command as exactly one Java call by method name (see NetBridgeProxyFor for the commands
// and their Java types). A controller that cannot be made (class missing, no activity, no Java runtime,
// its constructor throws) leaves a proxy that logs that once and then sends nothing: a command does
// nothing, a show answers false. A Java error inside a command goes on to the caller (the bridge
// catches it).
//
// Inward it is the Java listener: each of the 22 callbacks, on the Java thread that calls it, reaches
// its event only while the bridge that made this proxy holds its line (its generation is live). A
// callback with arguments of the wrong number or type is ignored with a warning; a null String reads
// as "". A method the listener does not have raises java.lang.NoSuchMethodError to its caller; nothing
// else a callback meets escapes to Java.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ads/bridge/NetBridgeEvents.h"
#include "ads/bridge/NetBridgeLine.h"
#include "platform/android/Java.h"

namespace mygame::plugin::Android {

class NetBridgeProxy : public android::JavaProxy {
public:
    // The line a proxy reports to; null without a running engine. Any thread.
    using LineOf = std::shared_ptr<mygame::sdk::NetBridgeLine> (*)();

    // The names a proxy is made with: its log name ("AdsMyTargetAndroid"), the controller class and the
    // listener interface.
    struct Names {
        const char* proxy;
        const char* controller;
        const char* listener;
    };

    // What a listener method's arguments carry; none when their number or types are wrong.
    static std::optional<mygame::sdk::NetReport> readReport(mygame::sdk::NetShape shape, const android::JavaArgs& args);

    ~NetBridgeProxy() override;

    // Makes the controller with (current activity, this proxy); see the file comment for a failure.
    // Called once, by the maker, after construction: the controller may call its listener at once, from
    // any thread, and must find the proxy whole.
    void createController();

    // The controller; null when it could not be made.
    const android::JavaObject& controller() const { return controller_; }
    bool hasController() const { return !controller_.isNull(); }
    uint64_t generation() const { return generation_; }

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;

protected:
    // Binds the listener; reports go to `lineOf()` while `generation` is live. No controller yet.
    NetBridgeProxy(Names names, LineOf lineOf, uint64_t generation);

    // One Java call on the controller; nothing (false, or no call) without one.
    template <typename R = void, typename... A>
    R send(const char* method, A&&... args) {
        if (!hasController()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return controller_.call<R>(method, std::forward<A>(args)...);
    }

private:
    void dispatch(const mygame::sdk::NetCallbackInfo& callback, const android::JavaArgs& args) const;

    Names names_;
    LineOf lineOf_;
    uint64_t generation_;
    android::JavaObject controller_;
};

}  // namespace mygame::plugin::Android

#pragma once
// How the direct native-ad proxies read a call of their Java listener: onNativeLoaded() or
// onNativeLoadFail(String err). Whatever a handler raises stays on the native side (logged), so the
// Java thread gets nothing back; another method raises java.lang.NoSuchMethodError to its caller.
#include <exception>
#include <string>

#include "platform/android/JavaException.h"
#include "platform/android/JavaValue.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::plugin::Android {

class NativeListenerCall {
public:
    template <typename Proxy>
    static android::JavaValue dispatch(Proxy& proxy, const char* interfaceName, const std::string& method,
                                       const android::JavaArgs& args) {
        const bool loaded = method == "onNativeLoaded" && args.empty();
        const bool failed = method == "onNativeLoadFail" && args.size() == 1 &&
                            (std::holds_alternative<std::string>(args[0]) || android::isNull(args[0]));
        if (!loaded && !failed)
            throw android::JavaException(android::java_errors::kNoSuchMethod,
                                         std::string(interfaceName) + "." + method + android::describe(args));
        try {
            if (loaded) {
                proxy.onNativeLoaded();
            } else {
                const auto* err = std::get_if<std::string>(&args[0]);
                proxy.onNativeLoadFail(err ? *err : std::string());
            }
        } catch (const std::exception& e) {
            mygame::sdk::SdkUtil::logE(std::string(interfaceName) + "." + method + " failed: " + e.what());
        } catch (...) {
            mygame::sdk::SdkUtil::logE(std::string(interfaceName) + "." + method + " failed: unknown error");
        }
        return android::JavaNull{};
    }
};

}  // namespace mygame::plugin::Android

/*
 * Carries commands to the Java house-ad controller and its callbacks to the static
 * MyAdsOpenBridge::deliver(). The two directions treat errors differently: a command throws when
 * there is no controller, while invoke() throws only for an unknown method name and logs other
 * failures. A controller that cannot be created does not fail the constructor, so the object
 * exists and refuses commands later.
 */
#include "ads/bridge/MyAdsOpenAndroid.h"

#include <exception>
#include <stdexcept>

#include "ads/bridge/MyAdsOpenBridge.h"
#include "platform/android/JavaException.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::plugin::Android {

using mygame::sdk::MyAdsOpenBridge;

MyAdsOpenAndroid::MyAdsOpenAndroid() : android::JavaProxy(IFMyAdsOpenName) {
    try {
        // The activity's reference is released when this block ends, also when the controller fails.
        const android::JavaObject activity = android::currentActivity();
        myAdsOpen = android::JavaObject(MyAdsOpenName, activity, *this);
    } catch (const std::exception& e) {
        mygame::sdk::SdkUtil::logd(std::string("MyAdsOpenAndroid: the house-ad controller could not be created (") +
                                   e.what() + "); every command is refused");
    }
}

MyAdsOpenAndroid::~MyAdsOpenAndroid() {
    // First of all: no Java thread may be inside invoke() while the members go.
    disconnect();
}

void MyAdsOpenAndroid::requireController() const {
    // Throws instead of returning quietly, so a caller of show() can tell a missing controller
    // from one that answered false.
    if (!available()) throw std::runtime_error(MyAdsOpenBridge::kNotAvailable);
}

void MyAdsOpenAndroid::load(const std::string& path, bool isCache) {
    requireController();
    myAdsOpen.call<void>("load", path, isCache);
}

bool MyAdsOpenAndroid::show(const std::string& path, int flagBtNo, int isFull) {
    requireController();
    // int32_t pins both arguments to the width of a Java int; isFull also travels as an int, not
    // as a boolean.
    return myAdsOpen.call<bool>("show", path, int32_t{flagBtNo}, int32_t{isFull});
}

void MyAdsOpenAndroid::loadAndShow(const std::string& path, bool isCache, int flagBtNo, int isFull) {
    requireController();
    myAdsOpen.call<void>("loadAndShow", path, isCache, int32_t{flagBtNo}, int32_t{isFull});
}

android::JavaValue MyAdsOpenAndroid::invoke(const std::string& method, const android::JavaArgs& args) {
    const bool noArgs = method == "onLoaded" || method == "onStart" || method == "onClose";
    // Stands outside the try below, so the exception for an unknown name reaches the caller and is
    // not just logged.
    if (!noArgs && method != "onLoadFail")
        throw android::JavaException(android::java_errors::kNoSuchMethod,
                                     std::string(IFMyAdsOpenName) + "." + method + android::describe(args));
    // Whatever goes wrong below stays here: the controller's thread gets nothing back.
    try {
        if (noArgs) {
            if (!args.empty()) {
                mygame::sdk::SdkUtil::logW("MyAdsOpenAndroid " + method + " ignored: unexpected arguments " +
                                           android::describe(args));
                return android::JavaNull{};
            }
            // Close is the branch without a test, as noArgs admits only three names. A name added
            // there without a branch here would be delivered as Close.
            MyAdsOpenBridge::deliver(method == "onLoaded" ? MyAdsOpenBridge::Kind::Loaded
                                     : method == "onStart" ? MyAdsOpenBridge::Kind::Open
                                                           : MyAdsOpenBridge::Kind::Close);
            return android::JavaNull{};
        }
        std::string err;
        // The count is tested first, so args[0] is not read from an empty list. A call with no
        // argument, two arguments or one that cannot be read as a string is logged and dropped.
        if (args.size() != 1 || !android::readString(args[0], err)) {
            mygame::sdk::SdkUtil::logW("MyAdsOpenAndroid onLoadFail ignored: unexpected arguments " +
                                       android::describe(args));
            return android::JavaNull{};
        }
        MyAdsOpenBridge::deliver(MyAdsOpenBridge::Kind::LoadFail, err);
    } catch (const std::exception& e) {
        mygame::sdk::SdkUtil::logE("MyAdsOpenAndroid " + method + " failed: " + e.what());
    } catch (...) {
        mygame::sdk::SdkUtil::logE("MyAdsOpenAndroid " + method + " failed: unknown error");
    }
    return android::JavaNull{};
}

}  // namespace mygame::plugin::Android

/*
 * Forwards device, notification and ad operations to Java, keeping no state on the C++ side, so
 * each getter asks Java again on every call. Whether the Java method expects the host activity as
 * its first argument decides which of the two templates carries a plugin call. Two operations use
 * Android's own classes instead: readBuildVersion reads a static field, and Share builds an intent
 * step by step and starts it from the activity. Class and method names are plain strings, so a
 * method renamed in the plugin still compiles here and fails only when it is called.
 */
#include "sdk/core/GameHelperAndroid.h"

#include <utility>

#include "platform/android/Java.h"
#include "platform/engine/Log.h"

namespace mygame::sdk {

namespace {

// One plugin call: the activity first (when the method takes it), then a fresh object of the utility
// class, then the static method. The JavaObjects release their references on every way out.
template <typename R, typename... A>
R withActivity(const char* className, const char* method, A&&... args) {
    // Both objects are locals, so they outlive the call and are destroyed after its result has
    // been made, util first and then activity.
    const android::JavaObject activity = android::currentActivity();
    const android::JavaObject util(className);
    // R cannot be deduced from the arguments and is named at each call, while A is deduced, so the
    // C++ type of every argument is what reaches callStatic. With R = void the return statement is
    // still legal, which lets one template serve calls with and without a result.
    return util.callStatic<R>(method, activity, std::forward<A>(args)...);
}

// The Java argument list starts directly with args here. Moving an operation from one template to
// the other therefore changes the list the Java method receives, and both sides have to change
// together.
template <typename R, typename... A>
R withoutActivity(const char* className, const char* method, A&&... args) {
    const android::JavaObject util(className);
    return util.callStatic<R>(method, std::forward<A>(args)...);
}

constexpr const char* kIntent = "android.content.Intent";

}  // namespace

std::string GameHelperAndroid::getCountryCode(bool isRequestPermission) {
    return withActivity<std::string>(GameUtilName, "getCountryCode", isRequestPermission);
}

std::string GameHelperAndroid::getDetectedCountryCode() {
    return withActivity<std::string>(GameUtilName, "getDetectedCountryCode");
}

std::string GameHelperAndroid::getLanguageCode() { return withActivity<std::string>(GameUtilName, "getLanguageCode"); }

void GameHelperAndroid::getAdsIdentify() { withActivity<void>(GameUtilName, "getAdsIdentify"); }

// Both values are int32_t and are matched by position only, so swapping them would still compile.
void GameHelperAndroid::Vibrate(int32_t amply, int32_t lenght) {
    withActivity<void>(GameUtilName, "vibrate", amply, lenght);
}

void GameHelperAndroid::setRemoveAds4OpenAds(int32_t isRemove) {
    withActivity<void>(GameUtilName, "setRemoveAds4OpenAds", isRemove);
}

// Four adjacent int32_t values travel by position after the activity. The compiler cannot notice
// two of them changing places, so their order here must stay that of the Java method.
void GameHelperAndroid::configAppOpenAd(int32_t typeShow, int32_t showAtOpen, int32_t isShowFirst,
                                        int32_t deltaTimeShow, const std::string& aid) {
    withActivity<void>(GameUtilName, "configAppOpenAd", typeShow, showAtOpen, isShowFirst, deltaTimeShow, aid);
}

// This call, isOpenAdLoaded and setAllowShowOpen go without the activity, unlike configAppOpenAd
// and setRemoveAds4OpenAds.
void GameHelperAndroid::showAppOpenAd(bool isShowFirst) {
    withoutActivity<void>(GameUtilName, "showAppOpenAd", isShowFirst);
}

bool GameHelperAndroid::isOpenAdLoaded() { return withoutActivity<bool>(GameUtilName, "isOpenAdLoaded"); }

void GameHelperAndroid::setAllowShowOpen(bool isAllowShowOpenAd) {
    withoutActivity<void>(GameUtilName, "setAllowShowOpen", isAllowShowOpenAd);
}

void GameHelperAndroid::appReview() { withActivity<void>(GameUtilName, "appReview"); }

// The Java name differs from the C++ one, as it also does for fixbugBanner,
// setupLocalNotifyNotify, pushNotify and CurrentTimeMilisReal. Search the plugin for the quoted
// string.
void GameHelperAndroid::showCMP(bool istest) { withActivity<void>(GameUtilName, "ShowconsentCMP", istest); }

void GameHelperAndroid::fixbugBanner() { withoutActivity<void>(GameUtilName, "fixBannerBug"); }

int32_t GameHelperAndroid::getFreeMem() { return withActivity<int32_t>(GameUtilName, "getFreeMem"); }

void GameHelperAndroid::setupEnviromentNotify(const std::string& nameAc, const std::string& nameIcon) {
    withActivity<void>(GameUtilName, "setupEnviromentNotify", nameAc, nameIcon);
}

void GameHelperAndroid::setupLocalNotifyNotify(const std::string& dataNoti) {
    withActivity<void>(GameUtilName, "setupPushNotify", dataNoti);
}

// For example, pushNotify(60, "Hi", "Back") becomes pushNoti(activity, "Hi", "Back", 60).
int32_t GameHelperAndroid::pushNotify(int32_t timeFireInseconds, const std::string& title, const std::string& msg) {
    // The plugin takes the delay last.
    return withActivity<int32_t>(GameUtilName, "pushNoti", title, msg, timeFireInseconds);
}

// Takes text while pushNotify answers an int32_t, so a caller that kept that number has to turn it
// into a string first.
void GameHelperAndroid::cancelNoti(const std::string& ids) { withActivity<void>(GameUtilName, "cancelNoti", ids); }

void GameHelperAndroid::switchFlash(bool isOn) { withActivity<void>(GameUtilName, "switchFlash", isOn); }

void GameHelperAndroid::ScreenInfo() { withActivity<void>(GameUtilName, "ScreenInfo"); }

// The one call that goes to TimeUtilName. The result needs 64 bits: a signed 32-bit count of
// milliseconds overflows after about 24.8 days.
int64_t GameHelperAndroid::CurrentTimeMilisReal() { return withActivity<int64_t>(TimeUtilName, "getTimeLocal"); }

int32_t GameHelperAndroid::readBuildVersion() {
    // VERSION is a class nested in Build, and Java's run-time name for a nested class joins the
    // two with '$', not with a dot.
    const android::JavaClass version("android.os.Build$VERSION");
    return version.getStatic<int32_t>("SDK_INT");
}

bool GameHelperAndroid::checkPackageAppIsPresent(const std::string& /*pkg*/) { return false; }

void GameHelperAndroid::Share(const std::string& body, const std::string& subject, const std::string& url,
                              const std::vector<std::string>& /*filePaths*/, const std::string& mimeType,
                              bool chooser, const std::string& chooserText) {
    using android::JavaClass;
    using android::JavaObject;
    // The numbered log lines mark progress: a Java exception leaves the function at once, so the
    // last number logged tells which step failed. The number 31 occurs twice; after a 4 it means
    // the chooser branch, before it the stream branch.
    engine::Log::debug("mysdk ShareAndroid 1");
    // The class handle serves the static constants and createChooser, the object is the intent
    // being filled. Everything is set on it before startActivity, so a failure on the way shows
    // nothing to the user.
    const JavaClass intentClass(kIntent);
    const JavaObject intent(kIntent);
    engine::Log::debug("mysdk ShareAndroid 2");
    // Intent setters return the intent itself in Java, hence the JavaObject result type. The
    // returned handle is dropped at once and the change stays in intent.
    intent.call<JavaObject>("setAction", intentClass.getStatic<std::string>("ACTION_SEND"));
    engine::Log::debug("mysdk ShareAndroid 23");
    intent.call<JavaObject>("setType", mimeType);
    engine::Log::debug("mysdk ShareAndroid 24");
    intent.call<JavaObject>("putExtra", intentClass.getStatic<std::string>("EXTRA_SUBJECT"), subject);
    engine::Log::debug("mysdk ShareAndroid 25");
    intent.call<JavaObject>("putExtra", intentClass.getStatic<std::string>("EXTRA_TEXT"), body);
    engine::Log::debug("mysdk ShareAndroid 3");
    if (!url.empty()) {
        engine::Log::debug("mysdk ShareAndroid 31");
        const JavaClass uriClass("android.net.Uri");
        // EXTRA_STREAM is defined to hold a Uri, so the text is parsed into one instead of being
        // added as a string like the subject and the body.
        const JavaObject uri = uriClass.callStatic<JavaObject>("parse", url);
        intent.call<JavaObject>("putExtra", intentClass.getStatic<std::string>("EXTRA_STREAM"), uri);
    }
    engine::Log::debug("mysdk ShareAndroid 4");
    const JavaObject activity = android::currentActivity();
    if (chooser) {
        engine::Log::debug("mysdk ShareAndroid 31");
        // createChooser wraps the filled intent in a new one, and that wrapper is what gets
        // started. The title chooserText matters in this branch only.
        const JavaObject picker = intentClass.callStatic<JavaObject>("createChooser", intent, chooserText);
        activity.call<void>("startActivity", picker);
    } else {
        engine::Log::debug("mysdk ShareAndroid 32");
        activity.call<void>("startActivity", intent);
    }
}

}  // namespace mygame::sdk

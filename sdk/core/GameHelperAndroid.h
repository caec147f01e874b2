#pragma once
// The static bridge to the device utility Java plugin of the host app. Each operation is one static
// call of "mygame.plugin.util.GameUtil" (or "mygame.plugin.util.TimeUtil"), made on a fresh object of
// that class, with the host activity first where the method takes it. A failure of the bridge or of
// the Java method (android::JavaException) reaches the caller, after every reference is released.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace mygame::sdk {

class GameHelperAndroid {
public:
    static constexpr const char* GameUtilName = "mygame.plugin.util.GameUtil";
    static constexpr const char* TimeUtilName = "mygame.plugin.util.TimeUtil";

    static std::string getCountryCode(bool isRequestPermission);
    static std::string getDetectedCountryCode();
    static std::string getLanguageCode();
    // The id comes back later as the native message HandleGetAdsIdentify.
    static void getAdsIdentify();
    static void Vibrate(int32_t amply, int32_t lenght);
    static void setRemoveAds4OpenAds(int32_t isRemove);
    static void configAppOpenAd(int32_t typeShow, int32_t showAtOpen, int32_t isShowFirst, int32_t deltaTimeShow,
                                const std::string& aid);
    static void showAppOpenAd(bool isShowFirst);
    static bool isOpenAdLoaded();
    static void setAllowShowOpen(bool isAllowShowOpenAd);
    static void appReview();
    static void showCMP(bool istest);
    static void fixbugBanner();
    static int32_t getFreeMem();
    static void setupEnviromentNotify(const std::string& nameAc, const std::string& nameIcon);
    static void setupLocalNotifyNotify(const std::string& dataNoti);
    // Answers the notification id the plugin gives.
    static int32_t pushNotify(int32_t timeFireInseconds, const std::string& title, const std::string& msg);
    static void cancelNoti(const std::string& ids);
    static void switchFlash(bool isOn);
    static void ScreenInfo();
    // The device's local clock in milliseconds.
    static int64_t CurrentTimeMilisReal();
    // The Android API level: the static int "SDK_INT" of "android.os.Build$VERSION", read on every call;
    // the class handle is released after the read, also when it fails. Serves SdkUtil::getAndroidBuildVersion.
    static int32_t readBuildVersion();
    // No installed-app test on this platform: false, with no Java call.
    static bool checkPackageAppIsPresent(const std::string& pkg);
    // Starts an Android send intent with the subject, the text and, when `url` is not empty, a stream;
    // through the system's chooser when `chooser` is true. `filePaths` is not used.
    static void Share(const std::string& body, const std::string& subject, const std::string& url,
                      const std::vector<std::string>& filePaths, const std::string& mimeType, bool chooser,
                      const std::string& chooserText);
};

}  // namespace mygame::sdk

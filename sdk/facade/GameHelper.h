#pragma once
// The device facade: the component through which the system talks to the device. It holds the device's
// identity (device id, country code, language code, advertising id), opens store pages and links,
// vibrates, schedules and cancels local notifications, asks for an app review and the consent dialog,
// reads the device clock and memory, and controls the app-open ad that the device utility plugin
// loads and shows by itself. Nearly every operation is one call of GameHelperAndroid; a failure of
// that call reaches the caller, except where an operation says it is caught.
//
// Placed once in the first scene, on the object named "GameHelper": the plugin addresses its native
// messages "HandleGetCountryCode" and "HandleGetAdsIdentify" to that object. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/AdCallBack.h"
#include "platform/engine/Component.h"

namespace mygame::sdk {

// Vibration patterns; each is sent to the plugin as (amplitude, duration in ms).
enum class Type_vibreate : int32_t {
    Vib_Max = 0,      // 100, 200
    Vib_Error = 1,    // default amplitude, 70
    Vib_Success = 2,  // default amplitude, 60
    Vib_Waring = 3,   // default amplitude, 50
    Vib_Light = 4,    // 70, 40
    Vib_Medium = 5,   // 85, 55
    Vib_Heavy = 6,    // 100, 70
    Vib_Min = 7,      // 60, 35; also any value not listed
};

struct VibratePattern {
    int32_t amplitude;  // -1: the platform's default amplitude
    int32_t durationMs;
    bool operator==(const VibratePattern&) const = default;
};

class GameHelper : public engine::Component {
public:
    static constexpr const char* CountryDefault = "default";
    static constexpr const char* KeyConfigVibrate = "key_config_vibrate";
    // The platform's default-amplitude constant.
    static constexpr int32_t DefaultAmplitude = -1;

    // The first facade created; null when there is none.
    static GameHelper* Instance();

    std::string deviceid;                   // the engine's device identifier
    std::string countryCode;                // lower case; "default" stands for a missing code
    std::string languageCode = "default";   // lower case; "default" when the plugin gives none
    std::string AdsIdentify;                // the advertising id; never one beginning "0000000"
    bool isAlowShowOpen = true;             // whether the app-open ad may show now
    // Set once the consent dialog has been asked for in this process (the running engine).
    static bool& isShowCMP();

    void awake() override;
    void start() override;

    // ---- Identity and locale ----
    void getLanguageCode();
    void getCountryCode();
    void getAdsIdentify();
    // Native messages from the plugin. Each sets its field at once and hands the rest of its work to
    // MainThreadDispatcher (a MainThreadQueueMissing error when there is none).
    void HandleGetCountryCode(const std::string& description);
    void HandleGetAdsIdentify(const std::string& description);

    // ---- Store, links and review ----
    void gotoStore(std::string_view idapp);
    void gotoLink(std::string_view url);
    std::string getlinkStore() const;
    std::string getlinkHttpStore() const;
    void openFanpage(std::string_view pageid);
    bool checkPackageAppIsPresent(std::string_view package) const;
    void rate();
    // True when the plugin took the request; false (with a log line) when its call failed.
    bool appReview();

    // ---- Vibration and notifications ----
    // Sends the pattern of `type` unless the stored vibration setting is 0; a failure is logged and dropped.
    void Vibrate(Type_vibreate type);
    static VibratePattern vibratePattern(Type_vibreate type);
    static void ChangeSettingVibrate(bool value);
    int32_t pushNotify(int32_t timeFireInseconds, std::string_view title, std::string_view msg);
    static void cancelNoti(std::string_view ids);

    // ---- App-open ad control ----
    void configAppOpenAd(int32_t typeShow, int32_t showat, int32_t isShowFirstOpen, int32_t deltime,
                         std::string_view adid);
    static void setRemoveAds4OpenAds(int32_t isRemove);
    bool isOpenAdLoaded();
    void setAllowShowOpenAd(bool isShowopen);
    // Re-sends the permission: true without an ad manager, false while it counts an ad as showing,
    // else isAlowShowOpen.
    void setFlagAdShowing();
    void loadAppOpenAdFull4First();
    // The first-open ad of a session: true only when an interstitial for "full_splash" started here;
    // otherwise the plugin is asked to show its own app-open ad (unless the ad is not allowed now) and
    // the answer is false.
    bool showAppOpenAdFirst(int32_t flagShow, bool allow2);

    // ---- Tracking permission and consent ----
    static bool isRequestIDFA();
    static void requestIDFA();
    static bool showCMP();

    // ---- Device information ----
    static int64_t CurrentTimeMilisReal();
    static int32_t getFreeMem();
    static int32_t getFreeDisk() { return 10000; }
    static float getScreenWidth();
    static void switchFlash(bool isOn);
    static void ScreenInfo() {}
    static bool deleteImagesFromImessage(const std::vector<std::string>& names);
    static bool deleteImageFromImessage(std::string_view name);
    static bool shareImages2Imessage(const std::vector<std::string>& paths);
    static bool shareImage2Imessage(std::string_view path);

    // The first-open ad's results, for the low-floor line (A) and for the interstitial rules (B).
    static void onFirstOpenResultLow(AD_State state);
    static void onFirstOpenResultFull(AD_State state);

private:
    bool registered_ = false;  // this is the Instance (a later duplicate stays inert)
};

// The first four characters of an identifier, for the level-gated log.
std::string shortId(std::string_view id);

}  // namespace mygame::sdk

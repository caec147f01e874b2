#pragma once
// Configuration holders that nothing reads in this system: the default ad-unit lists per format, the
// ad and app ids per platform, and the app's constants. All ids, keys and addresses are configuration;
// the ones here are placeholders of the right form.
#include <string>

namespace mygame::sdk {

struct AdIdsConfig {
    // Placement lists, in the placement-list form of the ad configuration.
    static constexpr const char* placementOpen = "openad_default,-1,ca-app-pub-0000000000000000/1000000001";
    static constexpr const char* placementBanner = "bn_default,-1,ca-app-pub-0000000000000000/1000000002";
    static constexpr const char* placementBnNt = "bn_default,-1,ca-app-pub-0000000000000000/1000000003";
    static constexpr const char* placementNtCl = "cl_default,-1,ca-app-pub-0000000000000000/1000000004";
    static constexpr const char* placementCollapse = "cl_default,-1,ca-app-pub-0000000000000000/1000000005";
    static constexpr const char* placementRect = "rect_splash,-1,ca-app-pub-0000000000000000/1000000006";
    static constexpr const char* placementNative = "nt_default,-1,ca-app-pub-0000000000000000/1000000007";
    static constexpr const char* placementFull = "full_default,-1,ca-app-pub-0000000000000000/1000000014";
    static constexpr const char* placementGift = "gift_default,-1,ca-app-pub-0000000000000000/1000000015";
    static constexpr const char* placementFullLow = "full_default,-1,ca-app-pub-0000000000000000/1000000016";
    static constexpr const char* inSceneUnitId = "ca-app-pub-0000000000000000/1000000017";
    // Floor lists of the two floor-driven networks.
    static constexpr const char* mytargetBannerFloors = "1000001;1000002;1000003";
    static constexpr const char* mytargetFullFloors = "1000011;1000012;1000013";
    static constexpr const char* mytargetGiftFloors = "1000021;1000022;1000023";
    static constexpr const char* yandexBannerFloors = "R-M-0000000-1;R-M-0000000-2;R-M-0000000-3";
    static constexpr const char* yandexFullFloors = "R-M-0000000-4;R-M-0000000-5;R-M-0000000-6";
    static constexpr const char* yandexGiftFloors = "R-M-0000000-7;R-M-0000000-8;R-M-0000000-9";
    // The in-scene ad canvases' key (none) and the audio ads' app key and placement.
    static constexpr const char* inSceneAdApiKey = "";
    static constexpr const char* audioAdAppKey = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* audioAdPlacementId = "000000000";
};

// App and unit ids per platform, set in the scene.
struct AdsId {
    std::string andAppId;
    std::string andBannerId;
    std::string andFullId;
    std::string andRewardId;
    std::string iosAppId;
    std::string iosBannerId;
    std::string iosFullId;
    std::string iosRewardId;
};

struct AppConfig {
    static constexpr int verapp = 2;
    static constexpr int gameID = 0;
    static constexpr const char* platformName = "ANDROID";
    static constexpr const char* appid = "com.example.loopstage";
    static constexpr const char* urlstore = "market://details?id={0}";
    static constexpr const char* urlstorehttp = "https://store.example.com/store/apps/details?id={0}";
    static constexpr const char* urlLogEvent = "https://backend.example.com/";
    static constexpr const char* urlPolicy = "";
    static constexpr const char* urlSocial = "https://social.example.com/";
    static constexpr int PerValuePostFir = 100;
    static constexpr int PerValuePostIAP = 70;
    static constexpr bool isDataEncode = false;
    static constexpr bool IAP_use_new = true;
    static constexpr int Flag_show_langeAge = 0;
    static constexpr int Flag_Admob_Optimize = 0;
    static constexpr bool isHardwareAccelerated = true;
    static constexpr const char* defaultStepBanner = "cir:3#re:0";
    static constexpr const char* defaultStepFull = "cir:3#re:0,10";
    static constexpr const char* defaultExcluseFull = "";
    static constexpr const char* defaultStepGift = "cir:3#re:0";
    static constexpr bool isOnlyDefault = false;
    static constexpr bool isBannerIpad = true;
};

}  // namespace mygame::sdk

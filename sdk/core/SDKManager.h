#pragma once
// The session manager: the SDK's session object, one component of the first scene kept across scene
// loads. It counts the app's sessions, detects a new calendar day, runs the start-up sequence (splash,
// side routines, first-open ad), raises the session events, keeps the level-play bookkeeping and tracks
// ad clicks across app pauses so that app-open ads do not greet a user coming back from an ad's link.
// The first one created is Instance(); a later one destroys itself. Main thread only.
//
// The class is one over two files: SDKManager.cpp (sdk/core) holds what needs only the floor (the
// instance, the new-day test, the wait overlay and the pause guard); SDKManagerSession.cpp (sdk/facade)
// holds the steps that reach up into the ad manager, the device facade and the fronts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

class MoreGameOb;

namespace engine {
class RectTransform;
}

namespace mygame::sdk {

enum class LevelPassStatus : int32_t;
enum class TypeDif : int32_t;
class SplashLoadingCtr;
class PopupRateCtl;
class PopupNoConnectionCtr;
class UpdateGameController;

class SDKManager : public engine::Component {
public:
    using TakeScreenShootCallback = std::function<void(const engine::Texture2D&)>;

    SDKManager();
    ~SDKManager() override;

    // The first session manager created; null when there is none.
    static SDKManager* Instance();

    // Raised once per splash end, on the main thread, after the session is counted: the game builds its
    // stage here. Subscribers hold the Subscription and unsubscribe when it is destroyed.
    static engine::Event<> CBFinishloadDing;
    // Raised with 0 when the first-run language and age choice is over or skipped.
    static engine::Event<int32_t> CBFinishShowLanAge;
    // The retention attribution event was sent in this process.
    static bool& isLogRetenrion();

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onLowMemory() override;

    // ---- Scene settings ----
    // Above 0: the splash loads the scene with build index 1 in the background when the engine has one,
    // and ends once it is active; otherwise the splash finishes on its timer alone.
    int32_t IndexSceneLoading = 1;
    // 0: no splash, the splash end runs on the first frame; 1: the splash popup runs; other: no splash,
    // the host calls onSplashFinishLoding when its own loading ends.
    int32_t flagShowSplashLoading = 1;
    bool isDisableLog = false;
    engine::Weak<engine::GameObject> CanvasLoading;  // parent of the splash popup
    engine::Weak<engine::GameObject> canvasUpdate;   // parent of the update popup
    // The wait overlay that covers the game while a first-open ad or an interstitial is about to show;
    // its child at index 1 is the loading element.
    engine::Weak<engine::GameObject> PopupShowFirstAds;

    // ---- Session state ----
    int32_t counSessionGame = 0;    // this session's number since install
    bool flagNewDay = false;        // this session is the first of a new local calendar day
    int64_t totalTimePlayGame = 0;  // total level play time in seconds, stored
    // The attribution media source and campaign of this install, filled when conversion data arrives.
    // mediaType holds a MediaSourceType value (10: unknown). An empty mediaCampain means none is known.
    std::string mediaName = "UnKnown";
    int32_t mediaType = 10;
    std::string mediaCampain;
    // The network time in minutes since the Unix epoch, -1 until it was fetched in this session, and the
    // device clock in minutes when it was taken.
    int64_t timeOnline = -1;
    int64_t timeWhenGetOnline = -1;
    int32_t statusCheckFollowPlay = 0;  // 1 while a level is open, stored
    double duarationPlayLv = 0;         // play time of the open level, seconds
    bool isClickAd = false;
    int32_t statusClickAd = 0;
    // Raised with true when a first-open ad pauses the game, with false when the SDK's pause ends.
    engine::Event<bool> CBPauseGame;
    std::vector<MoreGameOb> listMoreGame;
    engine::Weak<SplashLoadingCtr> splashLoadingCtr;

    // ---- First-open ad and wait overlay ----
    float tcheckFirstShow = 0;  // the wait clock; 10000: the wait is over
    float tpreCheck = -1;
    bool isAllowShowFirstOpen = true;
    bool isAdsShowFirsted = true;  // no first-open ad reported shown by the device plugin yet
    // 0: the SDK has not paused the game; 1 or more: it paused it for a first-open ad, counting frames.
    int32_t flagTimeScale = 0;
    int32_t stateShowFirstAds = 0;
    float timeCount4ShowFirstAds = 0;
    int32_t isShowWaitShowfull = 0;  // frames left before the overlay hides itself

    // ---- Operations ----
    void onSplashFinishLoding(bool isSetAllowShowFirstOpen);
    void onCloseLangAge(int32_t flag);
    void onClickAd();
    void onPlayGame(int32_t lv, LevelPassStatus statusplay, const std::string& where, const std::string& mode,
                    TypeDif type);
    void onEndGame(LevelPassStatus stateEnd, const std::string& where);
    void loadMoreGame();
    void downMoreGame();
    void saveMoreGame();
    void updateTimeSplash(int32_t timeSplash);
    bool isShowSplash();
    bool isDeviceTest() const;
    void Screenshot(TakeScreenShootCallback cb);
    void checkShowCMP();
    void ShowCMPiOS();

    void checShowFirst();
    bool doShowFirst(bool isSetAllowShowFirst, bool isAllow);
    void onFirstAdShow();
    void showWait4ShowFull();
    void showWaitCommon();
    void closeWaitShowFull();

    // ---- First-run language and age choice ----
    static constexpr const char* kLanguagePopup = "Popup/UIChooseLanguage";
    static constexpr const char* kAgePopup = "Popup/UIChooseAge";
    static constexpr const char* kLangAgeConfigKey = "cf_show_langage";   // bit 1 language, bit 2 age
    static constexpr const char* kLangAgeProgressKey = "mem_show_langage";  // 0, 1 language shown, 2 done
    // At the splash end: creates the popup the configuration and the progress call for (and preloads
    // the interstitial for its close), or ends the choice at once.
    void checkShowLangAge();
    // One of the two popups, made under the wait overlay's parent and stretched over it; null (with a
    // warning) when it cannot be made.
    engine::GameObject* createLangAgePopup(const char* path);
    // The interstitial "full_chooseage" after the choice, unless its rule's flag is below 1.
    void showFullChooseAge(bool ischecknumover);

    // ---- Local notification schedule ----
    static constexpr const char* kNotifyVersionKey = "mem_ver_data_noti";
    static constexpr double kNotifyDelaySeconds = 10.0;
    // Prepares the device plugin for notifications and hands it the shipped schedule when its version
    // is newer than the stored one. The version is stored only once the plugin took the schedule, so a
    // failed hand-over is tried again at the next start; a schedule that does not parse is logged and
    // changes nothing.
    void handOverNotifySchedule();

    // ---- SDK popups (sdk/facade/SDKManagerPopups.cpp) ----
    // Each is made from its resource on first use, kept in its field and shown again on later calls; the
    // rating prompt, the warning and the notice go under the wait overlay's parent, the update prompt
    // under canvasUpdate. A missing resource is logged and nothing shows.
    // Shows the rating prompt unless the user already rated; answers whether it showed.
    bool showRate();
    // Whether `level` is one of the stored rating levels ("mem_lv_showrate", default ",4,22,41,").
    bool isShowRate(int32_t level);
    // True when the game may go on: the device is online, or an offline start is still tolerated (few
    // sessions and a low common level); otherwise shows the no-connection warning and answers false.
    bool checkConnection(const std::string& title, const std::string& msg);
    void showPopupNotConnection(const std::string& title, const std::string& msg);
    // Forwards to the update prompt, which shows only for a version of 2 or more (status 2: forced).
    void showUpdate(int32_t verup, int32_t status, const std::string& gameid, const std::string& link,
                    const std::string& title, const std::string& des);
    void showNotSupportIAP();
    engine::Weak<PopupRateCtl> ratePopControl;
    engine::Weak<PopupNoConnectionCtr> PopupLoseConnection;
    engine::Weak<UpdateGameController> updateGameController;
    engine::Weak<engine::GameObject> PopupNotSupportIAP;

    // Configuration: the developers' test devices (32 hexadecimal digits each); none is configured.
    static inline const char* const kTestDeviceIds[3] = {"", "", ""};

    // The splash controller's end step: hides the rectangle banner and runs the splash end.
    void finishSplashFromLoading();

private:
    bool isNewDay();
    void setOverlayActive(bool active);
    engine::GameObject* overlayParent() const;  // the parent of the SDK popups but the update prompt
    void overlayChildActive(int index, bool active);
    void resumeFromSdkPause(bool raiseResume);
    void firstOpenWaitStep();
    void afterWaitStep();
    void runFirstFrame();
    void allowOpenAd(bool allow);
    engine::Routine loginLogRoutine();
    engine::Routine notifyRoutine();
    engine::Routine screenshotRoutine(TakeScreenShootCallback cb);

    bool registered_ = false;
    bool splashEnded_ = false;  // the splash end runs once per process
};

}  // namespace mygame::sdk

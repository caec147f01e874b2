// The session manager's steps that reach up from the floor: creation and first frame, the splash end,
// the first-open ad, ad clicks across app pauses, the level bookkeeping and the more-games list. The
// class and its floor are sdk/core/SDKManager.h and .cpp.
#include <cstdio>
#include <exception>
#include <limits>
#include <string>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "sdk/config/AdjustHelper.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/GameHelperAndroid.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/SplashLoadingCtr.h"
#include "sdk/core/TextParse.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"
#include "sdk/services/LogEventApi.h"
#include "sdk/services/MoreGameOb.h"
#include "sdk/services/MyEventLog.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<SDKManager>;

constexpr const char* kSessionCountKey = "mem_gl_count_play";
constexpr const char* kVerInstallKey = "mem_ver_app_ins";
constexpr const char* kMediaTypeKey = "mem_mediatype";
constexpr const char* kMediaCampaignKey = "mem_mediacampain";
constexpr const char* kTotalPlayKey = "mem_tot_tim_gpla";
constexpr const char* kStatusPlayKey = "mem_status_play";
// Level, mode and difficulty are stored when a level starts, because onEndGame is not given them
// and may run in a later process than the start did.
constexpr const char* kLevelKey = "mem_lv_play_4_log";
constexpr const char* kModeKey = "mem_mode_play_4_log";
constexpr const char* kDifKey = "mem_dif_play_4_log";
constexpr const char* kMoreGameKey = "my_more_game_data_mem";
constexpr const char* kMoreGameButtonKey = "my_more_game_btmore_mem";
constexpr const char* kFullSplash = "full_splash";
// Written to tcheckFirstShow to end the first-open wait: firstOpenWaitStep returns as soon as the
// time is at or above the configured wait. This works as long as that wait is not above 10000
// seconds.
constexpr float kWaitOver = 10000.0f;
// Delayed calls are started and cancelled by these names, so each invoke and its cancelInvoke must
// use the same one.
constexpr const char* kClickWait = "sdkmanager click wait";
constexpr const char* kLinkReturn = "sdkmanager link return";

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

const char* boolText(bool value) { return value ? "True" : "False"; }

// A call into the device plugin or a front that may fail (no Java runtime, a missing class): logged, so
// that the session's steps after it still run.
template <typename Fn>
void guardedStep(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: sdkmanager ") + what + " ex=" + e.what());
    }
}

// Pads the level to three digits: prefix "hard_", level 7 and "play" give "level_hard_007_play".
// Longer numbers are written in full, and 16 characters hold any 32-bit value with its sign.
std::string levelEvent(const std::string& prefix, int32_t lv, const char* word) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", lv);
    return "level_" + prefix + number + "_" + word;
}

}  // namespace

SDKManager::SDKManager() = default;
SDKManager::~SDKManager() = default;

// ---- Creation ----

void SDKManager::awake() {
    if (isDisableLog) engine::Log::setMinimumLevel(engine::LogLevel::Error);  // only errors pass
    if (!First::claim(*this)) {
        engine::destroy(gameObject());  // a later copy: the first one keeps the session
        // registered_ stays false for a duplicate, which makes start, update, onApplicationPause
        // and onLowMemory return at once, should the engine still call them.
        return;
    }
    registered_ = true;

    const int32_t stored = prefs().getInt(kSessionCountKey, 0);
    // The count stops at the highest 32-bit value instead of overflowing. It starts at 1, which
    // checShowFirst treats as the first session.
    counSessionGame = stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored;
    prefs().setInt(kSessionCountKey, counSessionGame);
    // Written in the first counted session only; an install without the key shows -1 in the log
    // line below.
    if (counSessionGame == 1) prefs().setInt(kVerInstallKey, 2);
    engine::Log::debug("mysdk: ver app install=" + std::to_string(prefs().getInt(kVerInstallKey, -1)));

    mediaType = prefs().getInt(kMediaTypeKey, 10);
    if (mediaType != 6)
        if (AdsHelper* ads = AdsHelper::Instance()) ads->statusLogicIron = 0;
    mediaCampain = prefs().getString(kMediaCampaignKey, "");
    totalTimePlayGame = prefs().getInt(kTotalPlayKey, 0);
    // Done in awake so that the normal level is already moved over when the first frame runs.
    GameRes::transLevelOld2New();

    flagTimeScale = 0;
    isShowWaitShowfull = 0;
    stateShowFirstAds = 0;
    isAllowShowFirstOpen = true;
    // doShowFirst tries an ad only while this is true.
    isAdsShowFirsted = true;
    timeWhenGetOnline = -1;
    timeOnline = -1;
    flagNewDay = isNewDay();
    // A stored 1 means that the last process ended inside a level; runFirstFrame then closes that
    // level.
    statusCheckFollowPlay = prefs().getInt(kStatusPlayKey, 0);
    engine::dontDestroyOnLoad(gameObject());
}

// ---- First frame ----

void SDKManager::start() {
    if (!registered_) return;
    runFirstFrame();
}

void SDKManager::runFirstFrame() {
    SdkUtil::logd("sdkmanager deviceid=" + shortId(engine::SystemInfo::deviceUniqueIdentifier()));
    AdsHelper* ads = AdsHelper::Instance();
    // With ads removed there is nothing to wait for, so the wait is marked as over before the
    // first update.
    if (AdsHelper::isRemoveAds(0)) {
        engine::Log::debug("mysdk: sdkmanager removeads not show first");
        tcheckFirstShow = kWaitOver;
    } else if (ads) {
        const int32_t open = ads->isShowOpenAds(true);
        if (open == 0 || open == 1) {
            engine::Log::debug("mysdk: ads open sdkmanager isshowopen=" + std::to_string(open));
            tcheckFirstShow = kWaitOver;
        }
    }

    // Mode 0 has no splash and ends it at once, mode 1 makes the splash popup, and with any other
    // value the game has to call onSplashFinishLoding itself.
    if (flagShowSplashLoading == 0) {
        // False leaves isAllowShowFirstOpen as awake set it, which is true.
        onSplashFinishLoding(false);
    } else if (flagShowSplashLoading == 1) {
        const auto prefab = engine::Resources::load(SplashLoadingCtr::kResourcePath);
        engine::GameObject* popup = prefab ? engine::Resources::instantiate(prefab, CanvasLoading.get()) : nullptr;
        SplashLoadingCtr* splash = popup ? popup->getComponent<SplashLoadingCtr>() : nullptr;
        if (splash) {
            splashLoadingCtr = splash;
            splash->showLoading(static_cast<float>(prefs().getInt("time_splash_scr", 8)), false, 2.0f);
            // App-open ads stay off while the splash is up; onSplashFinishLoding turns them on
            // again.
            allowOpenAd(false);
        } else {
            // Without its splash the game would never start: the splash end runs at once instead.
            engine::Log::warning("mysdk: sdkmanager no splash popup; the splash ends at once");
            if (popup) engine::destroy(*popup);
            onSplashFinishLoding(true);
        }
    } else {
        engine::Log::debug(
            "mysdk: sdkmanager let call when finish loading onSplashFinishLoading !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        // Keeps firstOpenWaitStep from showing an ad while the game is still loading. The game's
        // later call must pass true to lift this, since false leaves the flag alone.
        isAllowShowFirstOpen = false;
        allowOpenAd(false);
    }

    startRoutine(loginLogRoutine());
    // Fills listMoreGame, which downMoreGame then walks; in the other order nothing in the stored
    // list would be preloaded.
    loadMoreGame();
    downMoreGame();
    if (flagNewDay && !isLogRetenrion()) {
        engine::Log::debug("mysdk: Adjust Helper log retention");
        // Set before the event is sent, so a failed send is not repeated under the same flag.
        isLogRetenrion() = true;
        guardedStep("retention", [] { AdjustHelper::LogEvent(AdjustEventName::Retention); });
    }
    startRoutine(notifyRoutine());
    // Closes the level that the last process left open, using the level, mode and difficulty
    // stored at its start.
    if (statusCheckFollowPlay == 1) onEndGame(LevelPassStatus::EndOther, "terminate");
    checkShowCMP();
    if (prefs().getInt("cf_show_langage", 0) >= 1 && AdsProcessCB::Exists()) {
        // Queued with a delay of 3 seconds; the ad manager is looked up inside the function
        // because it may differ by the time it runs.
        AdsProcessCB::Instance().Enqueue(
            [] {
                if (AdsHelper* helper = AdsHelper::Instance()) helper->loadNative("nt_chose_langage", true);
            },
            3.0f);
    }
}

engine::Routine SDKManager::loginLogRoutine() {
    // The waits add up: the login is logged about 2.05 seconds after the start, and pushMemLog
    // follows about 7.05 seconds after it.
    co_await engine::waitSeconds(0.05);
    co_await engine::waitSeconds(2.0);
    LogEventApi::Instance().logLogin();
    co_await engine::waitSeconds(5.0);
    LogEventApi::Instance().pushMemLog();
}

// ---- Every frame ----

void SDKManager::update() {
    if (!registered_) return;
    // Play time stands still while the game is stopped, and otherwise counts real seconds: 10
    // seconds at half speed add 10, not 5.
    if (statusCheckFollowPlay == 1 && engine::Time::timeScale() >= 0.00001)
        duarationPlayLv += engine::Time::unscaledDeltaTime();
    firstOpenWaitStep();
    afterWaitStep();
}

// The first-open wait: from the first frame until the configured wait has passed or an ad is decided.
void SDKManager::firstOpenWaitStep() {
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads || !ads->currConfig) return;
    const ObjectAdsCf& config = *ads->currConfig;
    const float wait = static_cast<float>(config.OpenAdTimeWaitShowFirst);
    // Both a wait that ran out and kWaitOver end here, so the steps below stop for good unless the
    // time is set back or the configured wait grows.
    if (tcheckFirstShow >= wait) return;
    const double scale = engine::Time::timeScale();
    // A stopped game has a scaled frame time of 0, so real time is used then; otherwise the wait
    // would never run out during a pause.
    tcheckFirstShow += static_cast<float>(scale > 0.00001 ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime());
    if (ads->isShowFulled) {
        tcheckFirstShow = kWaitOver;
        return;
    }
    // Decided before the half-second check below. The frame that crosses the limit must get
    // through, because the next one already returns at the top and the fallback for a timeout
    // would be lost.
    const bool reached = tcheckFirstShow >= wait;
    // The ad state is asked about twice a second instead of every frame: after a check at 1.0 the
    // next comes at 1.5, or sooner if the wait runs out.
    if (!(tcheckFirstShow - tpreCheck >= 0.5f || reached)) return;
    tpreCheck = tcheckFirstShow;
    // The time goes on while showing is not allowed, so the wait can run out without an ad from
    // here.
    if (!isAllowShowFirstOpen) return;

    const int32_t type = config.OpenAdShowtype;
    // Types 0, 2 and 4 look for the plugin's app-open ad first; the other types wait for an
    // interstitial of "full_splash". At the timeout, types 2 and 3 make one last attempt and the
    // others give up.
    if (type == 0 || type == 2 || type == 4) {
        bool loaded = false;
        // If the plugin call fails, `loaded` stays false and the wait goes on.
        guardedStep("isOpenAdLoaded", [&] { loaded = GameHelperAndroid::isOpenAdLoaded(); });
        if (loaded) {
            // Set before the attempt, so the wait is over whatever doShowFirst answers.
            tcheckFirstShow = kWaitOver;
            engine::Log::debug("mysdk: SdkManager doShowFirst Update1");
            doShowFirst(false, false);
        } else if (reached) {
            if (type == 2 && !ads->isShowFulled) {
                // kWaitOver is not needed here, because the time has already reached the limit and
                // the next frame returns at the top.
                stateShowFirstAds = 0;
                engine::Log::debug("mysdk: SdkManager doShowFirst Update2");
                doShowFirst(false, false);
            }
        } else if (type == 2 && tcheckFirstShow >= 12.0f && ads->isFull4Show(kFullSplash, true, true)) {
            // From 12 seconds on, type 2 also accepts a ready "full_splash" interstitial. This
            // matters only for waits above 12: with a wait of 20, it applies between 12 and 20.
            tcheckFirstShow = kWaitOver;
            engine::Log::debug("mysdk: SdkManager doShowFirst Update3");
            doShowFirst(false, false);
        }
    } else if (ads->isFull4Show(kFullSplash, true, true)) {
        tcheckFirstShow = kWaitOver;
        // doShowFirst is not called in this branch: it sets state 1, turns the overlay on, stops
        // game time and starts the counter from 0.
        stateShowFirstAds = 1;
        setOverlayActive(true);
        engine::Time::setTimeScale(0.0);
        timeCount4ShowFirstAds = 0;
        engine::Log::debug("mysdk: sdkmanager wait show first ok");
    } else if (reached && type == 3) {
        // Type 3 gets its one attempt at the timeout even though no "full_splash" interstitial was
        // reported ready.
        tcheckFirstShow = kWaitOver;
        engine::Log::debug("mysdk: SdkManager doShowFirst Update4");
        doShowFirst(false, false);
    }
}

// ---- Splash end and the first-open ad ----

void SDKManager::finishSplashFromLoading() {
    // The banner is hidden before the splash end, so it is gone when the listeners and the first
    // ad run.
    if (AdsHelper* ads = AdsHelper::Instance()) ads->hideBannerRect();
    onSplashFinishLoding(true);
}

void SDKManager::onSplashFinishLoding(bool isSetAllowShowFirstOpen) {
    // The splash, the first frame and the game can all arrive here. The guard makes the listeners,
    // the first ad and the language and age choice run once.
    if (splashEnded_) {
        engine::Log::warning("mysdk: sdkmanager the splash already ended; onSplashFinishLoding ignored");
        return;
    }
    // Set before the listeners are raised, so a listener that calls back into this method is
    // turned away.
    splashEnded_ = true;
    splashLoadingCtr = nullptr;
    if (isSetAllowShowFirstOpen) isAllowShowFirstOpen = true;
    if (!CBFinishloadDing.empty()) CBFinishloadDing.raise();
    // Must come before checShowFirst: the facade asks the plugin for its first ad only while
    // app-open ads are allowed, and the splash had turned them off.
    allowOpenAd(true);
    checShowFirst();
    checkShowLangAge();
}

void SDKManager::checShowFirst() {
    const int32_t first = prefs().getInt("cf_show_first_open", 1);
    engine::Log::debug("mysdk: SdkManager checShowFirst onfn loading isfirst=" + std::to_string(first) +
                       ", counSessionGame=" + std::to_string(counSessionGame));
    // From the second session on the ad is tried at each splash end; in the first session only
    // when the setting is 1. With the setting at 0, session 1 tries nothing and session 2 does.
    if (counSessionGame > 1 || (counSessionGame == 1 && first == 1)) doShowFirst(false, false);
    AdsHelper* ads = AdsHelper::Instance();
    // Any setting but 2 closes the way for firstOpenWaitStep after this one attempt; with 2 the
    // wait may still show an ad later. Without a config the flag stays as it is.
    if (ads && ads->currConfig && ads->currConfig->OpenAdIsShowFirstOpen != 2) isAllowShowFirstOpen = false;
}

bool SDKManager::doShowFirst(bool isSetAllowShowFirst, bool isAllow) {
    engine::Log::debug(std::string("mysdk: doShowFirst isSetAllowShowFirst=") + boolText(isSetAllowShowFirst) +
                       ", isAllow=" + boolText(isAllow) + ", isAdsShowFirsted=" + boolText(isAdsShowFirsted));
    const bool removed = AdsHelper::isRemoveAds(0);
    if (!isAdsShowFirsted || removed) {
        // Also stops firstOpenWaitStep from checking for an ad that must not be shown.
        if (removed) isAllowShowFirstOpen = false;
        return false;
    }
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads || ads->isShowFulled) {
        // The game may already be stopped for an ad, as the wait step does with the time scale, so
        // leaving without one has to resume it.
        resumeFromSdkPause(true);
        return false;
    }
    if (isSetAllowShowFirst) isAllowShowFirstOpen = isAllow;
    // A negative value skips the attempt. From 20 on, the value carries the flag plus 20 and rules
    // out allow2: 3 gives flag 3 with allow2 possible, 23 gives flag 3 without it.
    const int32_t v = ads->isNewlogFirtOpen;
    if (v >= 0) {
        const int32_t flag = v < 20 ? v : v - 20;
        // allow2 also needs a session count up to the setting, which is 1000 by default.
        const bool allow2 = v <= 19 && counSessionGame <= prefs().getInt("cf_ss_show2_first", 1000);
        bool shown = false;
        if (GameHelper* device = GameHelper::Instance())
            guardedStep("showAppOpenAdFirst", [&] { shown = device->showAppOpenAdFirst(flag, allow2); });
        if (shown) {
            engine::Log::debug("mysdk: doShowFirst show newlogic=" + std::to_string(v));
            // The game is stopped only after the interstitial has started, and the listeners hear
            // of the pause last, when the time scale is already 0.
            tcheckFirstShow = kWaitOver;
            flagTimeScale = 1;
            engine::Time::setTimeScale(0.0);
            if (!CBPauseGame.empty()) CBPauseGame.raise(true);
            return true;
        }
    }
    engine::Log::debug("mysdk: doShowFirst not show newlogic=" + std::to_string(v));
    // Also reached when the plugin was asked to show its own app-open ad, since the facade answers
    // false for that. False therefore does not mean that no ad appears, and the game is resumed
    // either way.
    resumeFromSdkPause(true);
    return false;
}

bool SDKManager::isShowSplash() {
    // This setting comes first, so a value of 1 asks for the splash even when ads are removed.
    if (prefs().getInt("cf_open_ad_showat", -1) == 1) return true;
    if (AdsHelper::isRemoveAds(0)) return false;
    // Without an ad manager the answer falls through to true.
    if (AdsHelper* ads = AdsHelper::Instance(); ads && ads->isShowOpenAds(true) > 0) return false;
    return true;
}

// ---- Ad clicks and app pauses ----

// App-open ads on or off in the device plugin and in the facade's own flag.
void SDKManager::allowOpenAd(bool allow) {
    GameHelper* device = GameHelper::Instance();
    if (!device) return;
    // The field below is set outside the guard, so it follows the request even when the plugin
    // call fails.
    guardedStep("setAllowShowOpenAd", [&] { device->setAllowShowOpenAd(allow); });
    device->isAlowShowOpen = allow;
}

void SDKManager::onClickAd() {
    // A click usually leads out of the app, and returning from it must not bring up an app-open
    // ad. Status 1 means that it is still open whether a pause follows; isClickAd stays true until
    // the app is back or the wait gives up.
    isClickAd = true;
    statusClickAd = 1;
    allowOpenAd(false);
    // A second click starts the wait again, so the first click's wait cannot allow app-open ads early.
    cancelInvoke(kClickWait);
    // If the app has not paused within 2.5 seconds, the click opened nothing outside and app-open
    // ads are allowed again.
    invoke(kClickWait, 2.5, [this] {
        if (statusClickAd != 1) return;  // the app paused: the resume allows them
        isClickAd = false;
        statusClickAd = 0;
        allowOpenAd(true);
        engine::Log::debug("mysdk: sdkmanager ad click but not openLink");
    });
}

void SDKManager::onApplicationPause(bool paused) {
    if (!registered_) return;
    engine::Log::debug(std::string("mysdk: sdkmanager OnApplicationPause=") + boolText(paused));
    // Runs on both pause and resume, before the click state is looked at.
    closeWaitShowFull();
    if (paused) {
        if (statusClickAd == 1 && isClickAd) {
            engine::Log::debug("mysdk: sdkmanager ad click opened a link, wait for the resume");
            // Ends the click wait's claim but leaves isClickAd true, which is how the resume
            // recognises the way back from a link.
            statusClickAd = 0;
        }
    } else if (isClickAd) {
        engine::Log::debug("mysdk: sdkmanager back from the link of an ad click");
        isClickAd = false;
        statusClickAd = 0;
        cancelInvoke(kLinkReturn);
        // App-open ads stay off for another 0.35 seconds, so the resume itself passes before they
        // are allowed.
        invoke(kLinkReturn, 0.35, [this] {
            allowOpenAd(true);
            engine::Log::debug("mysdk: sdkmanager set allow openad after open link");
        });
    }
}

// ---- Level bookkeeping ----

void SDKManager::onPlayGame(int32_t lv, LevelPassStatus statusplay, const std::string& where, const std::string& mode,
                            TypeDif type) {
    // Play time starts from 0 for each level; update adds to it while statusCheckFollowPlay is 1.
    duarationPlayLv = 0;
    // A level that is still open is only logged; the new one then replaces its stored data and its
    // play time is not added to the total.
    if (statusCheckFollowPlay == 1)
        engine::Log::error("mysdk: Follow Play game is wrong, let double check end game!!!!!!!!!!!!");
    statusCheckFollowPlay = 1;
    // Stored at once, so that the next process can tell that this level was left open if this one
    // dies.
    prefs().setInt(kStatusPlayKey, 1);
    prefs().setInt(kLevelKey, lv);
    prefs().setString(kModeKey, mode);
    prefs().setInt(kDifKey, static_cast<int32_t>(type));
    const std::string prefix = mode.empty() ? std::string() : mode + "_";
    guardedStep("level event", [&] {
        FIRhelper::logEvent(levelEvent(prefix, lv, "play"));
        // A replay sends a second event besides the plain one: mode "hard", level 7 and PlayRe
        // give "level_hard_007_play" and "level_hard_007_playre".
        if (statusplay == LevelPassStatus::PlayRe) FIRhelper::logEvent(levelEvent(prefix, lv, "playre"));
        if (statusplay == LevelPassStatus::PlayAgain) FIRhelper::logEvent(levelEvent(prefix, lv, "playagain"));
    });
    // The duration is 0 at the start of a level; onEndGame reports the real one.
    LogEventApi::Instance().logLevel(lv, mode, type, statusplay, 0, where);
}

void SDKManager::onEndGame(LevelPassStatus stateEnd, const std::string& where) {
    // Taken before the status is cleared, because the play time below depends on it.
    const bool open = statusCheckFollowPlay == 1;
    if (!open) engine::Log::error("mysdk: Follow Play game is wrong, let double check play game!!!!!!!!!!!!");
    // Read from the store instead of from fields, so it also works for a level started in an
    // earlier process.
    const int32_t lv = prefs().getInt(kLevelKey, 1);
    const std::string mode = prefs().getString(kModeKey, "");
    const auto dif = static_cast<TypeDif>(prefs().getInt(kDifKey, 1));
    prefs().setInt(kStatusPlayKey, 0);
    statusCheckFollowPlay = 0;
    // Only an open level has play time; without one nothing is added (an end twice would count twice).
    const double played = open ? duarationPlayLv : 0.0;
    // Cuts off the fraction: 75.9 seconds count as 75, in the total as well as in the reported
    // duration.
    const int64_t seconds = static_cast<int64_t>(played);
    // Added in 64 bits and then capped, so the total that is stored always fits the 32-bit key.
    const int64_t total = totalTimePlayGame + seconds;
    totalTimePlayGame = total < std::numeric_limits<int32_t>::max() ? total : std::numeric_limits<int32_t>::max();
    prefs().setInt(kTotalPlayKey, static_cast<int32_t>(totalTimePlayGame));

    // States without a case below, such as EndOther, keep this word. The "again" states send two
    // events: WinAgain gives both "win" and "winagain".
    const char* word = "endother";
    const char* second = nullptr;
    switch (stateEnd) {
        case LevelPassStatus::Win: word = "win"; break;
        case LevelPassStatus::WinAgain: word = "win"; second = "winagain"; break;
        case LevelPassStatus::Lose: word = "lose"; break;
        case LevelPassStatus::LoseAgain: word = "lose"; second = "loseagain"; break;
        case LevelPassStatus::Skip: word = "skip"; break;
        default: break;
    }
    const std::string prefix = mode.empty() ? std::string() : mode + "_";
    guardedStep("level event", [&] {
        FIRhelper::logEvent(levelEvent(prefix, lv, word));
        if (second) FIRhelper::logEvent(levelEvent(prefix, lv, second));
    });
    const int32_t duration = seconds < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(seconds)
                                                                           : std::numeric_limits<int32_t>::max();
    LogEventApi::Instance().logLevel(lv, mode, dif, stateEnd, duration, where);
    // Compares the exact time, not the whole seconds: 10.0 does not pass, 10.5 does. An end
    // without an open level has 0 and is left out.
    if (played > 10.0)
        if (AdsHelper* ads = AdsHelper::Instance()) ads->checkChangeSpecialCon();
}

// ---- More games ----

void SDKManager::loadMoreGame() {
    engine::Log::debug("mysdk: Sdkmanager loadMoreGame");
    const std::string stored = prefs().getString(kMoreGameKey, "");
    // Pieces that cannot be read are skipped. Entries are added to the list without clearing it,
    // so a second call would double them.
    for (std::string_view piece : text::split(stored, ';')) {
        MoreGameOb entry;
        if (entry.fromString(piece)) listMoreGame.push_back(std::move(entry));
    }
}

void SDKManager::saveMoreGame() {
    engine::Log::debug("mysdk: Sdkmanager saveMoreGame");
    std::string joined;
    for (size_t i = 0; i < listMoreGame.size(); ++i) {
        // The semicolon is what loadMoreGame splits at, so an entry's own text must not contain
        // one.
        if (i > 0) joined += ';';
        joined += listMoreGame[i].ToString();
    }
    prefs().setString(kMoreGameKey, joined);
}

void SDKManager::downMoreGame() {
    engine::Log::debug("mysdk: Sdkmanager downMoreGame");
    // Preloads into the file cache: nothing waits for them, so none has a callback.
    const std::string button = prefs().getString(kMoreGameButtonKey, "");
    // Text of 10 characters or fewer is taken as no usable image address.
    if (button.size() > 10) ImageLoader::loadImageTexture(button, 100, 100, nullptr);
    for (const MoreGameOb& game : listMoreGame) {
        // A static game preloads its playable as an image, otherwise one that plays on the client
        // preloads it as text; with both set the image wins. The icon is loaded in every case.
        if (game.isStatic == 1) DownLoadUtil::downloadImg(game.playAbleAds, "", nullptr);
        else if (game.playOnClient == 1) DownLoadUtil::downloadText(game.playAbleAds, "", nullptr);
        ImageLoader::loadImageTexture(game.icon, 100, 100, nullptr);
    }
}

// ---- Device and consent ----

bool SDKManager::isDeviceTest() const {
    const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
    // Without an identifier the device cannot be matched, so it counts as an ordinary one.
    if (id.empty()) return false;
    for (const char* test : kTestDeviceIds)
        if (id == test) return true;
    return false;
}

void SDKManager::checkShowCMP() {
    engine::Log::debug("mysdk: sdkmanager ShowCMP");
    // The consent request takes this path here as well, whatever the method's name says; it ends
    // in the facade's showCMP.
    ShowCMPiOS();
}

void SDKManager::ShowCMPiOS() {
    // The answer is ignored and a failure is logged, so the first frame goes on without the
    // dialog.
    guardedStep("showCMP", [] { (void)GameHelper::showCMP(); });
}

void SDKManager::onLowMemory() {
    if (!registered_) return;
    // Guarded so that a failing analytics call cannot disturb the engine's low-memory notice.
    guardedStep("low memory event", [] { FIRhelper::logEvent("app_low_mem"); });
    // The engine keeps no unreferenced resources to free.
    if (prefs().getInt("is_unload_when_lowmem", 0) == 1)
        engine::Log::debug("mysdk: sdkmanager low memory: no unused resources to free");
}

}  // namespace mygame::sdk

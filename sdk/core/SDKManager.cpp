#include "sdk/core/SDKManager.h"

#include <limits>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/SplashLoadingCtr.h"

// The session manager's floor: the instance, the session events, the new-day test, the wait overlay,
// the pause guard and the screenshot. The steps that reach the ad manager and the fronts are in
// sdk/facade/SDKManagerSession.cpp.

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<SDKManager>;

// What lasts as long as the process: on a phone the process ends with the app, here with the engine.
struct SessionProcessState {
    bool isLogRetenrion = false;
};

constexpr const char* kDayKey = "mem_day_4new";
constexpr const char* kMonthKey = "mem_month_4new";
constexpr const char* kYearKey = "mem_year_4new";

}  // namespace

engine::Event<> SDKManager::CBFinishloadDing;
engine::Event<int32_t> SDKManager::CBFinishShowLanAge;

SDKManager* SDKManager::Instance() { return First::get(); }

bool& SDKManager::isLogRetenrion() { return engine::Engine::get().subsystem<SessionProcessState>().isLogRetenrion; }

// ---- New day ----

// The device's local calendar date against the stored date of the last new day: a later date is a new
// day (and is stored); the same or an earlier one (a clock set back) is not.
bool SDKManager::isNewDay() {
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    const int32_t day = prefs.getInt(kDayKey, -1);
    const int32_t month = prefs.getInt(kMonthKey, -1);
    const int32_t year = prefs.getInt(kYearKey, -1);
    const engine::LocalDateTime today = engine::Engine::get().clock().localNow();
    const bool notEarlier = year > today.year || (year == today.year && month > today.month) ||
                            (year == today.year && month == today.month && day >= today.day);
    if (notEarlier) return false;
    engine::Log::debug("mysdk: SdkManager new day");
    prefs.setInt(kDayKey, today.day);
    prefs.setInt(kMonthKey, today.month);
    prefs.setInt(kYearKey, today.year);
    return true;
}

// ---- Wait overlay ----

void SDKManager::setOverlayActive(bool active) {
    if (engine::GameObject* overlay = PopupShowFirstAds.get()) overlay->setActive(active);
}

void SDKManager::overlayChildActive(int index, bool active) {
    engine::GameObject* overlay = PopupShowFirstAds.get();
    if (!overlay) return;
    if (engine::GameObject* child = overlay->child(static_cast<size_t>(index))) child->setActive(active);
}

void SDKManager::showWait4ShowFull() {
    isShowWaitShowfull = 90;
    setOverlayActive(true);
    overlayChildActive(1, true);
}

void SDKManager::showWaitCommon() {
    setOverlayActive(true);
    overlayChildActive(1, false);
}

void SDKManager::closeWaitShowFull() {
    if (isShowWaitShowfull <= 0) return;
    isShowWaitShowfull = 0;
    setOverlayActive(false);
}

// Ends the SDK's pause of the game: overlay hidden, time scale 1. The resume event is raised only when
// the SDK held a pause, so a subscriber never sees a resume without its pause.
void SDKManager::resumeFromSdkPause(bool raiseResume) {
    const bool held = flagTimeScale >= 1;
    setOverlayActive(false);
    flagTimeScale = 0;
    engine::Time::setTimeScale(1.0);
    if (raiseResume && held && !CBPauseGame.empty()) CBPauseGame.raise(false);
}

// After the wait step: the 1 s freeze before an interstitial first-open ad, the pause guard and the
// overlay's countdown.
void SDKManager::afterWaitStep() {
    if (stateShowFirstAds == 1) {
        timeCount4ShowFirstAds += static_cast<float>(engine::Time::unscaledDeltaTime());
        if (timeCount4ShowFirstAds >= 1.0f) {
            stateShowFirstAds = 0;
            engine::Log::debug("mysdk: SdkManager doShowFirst Update5");
            // A try that answers false (ads removed, or the plugin's first-open ad arrived meanwhile) must
            // not leave the game frozen under the overlay.
            if (!doShowFirst(false, false)) {
                setOverlayActive(false);
                engine::Time::setTimeScale(1.0);
            }
        }
    }
    // A lost ad result cannot freeze the game for good: after 200 frozen frames a touch resumes it.
    if (flagTimeScale >= 1 && engine::Time::timeScale() == 0.0) {
        if (flagTimeScale < std::numeric_limits<int32_t>::max()) ++flagTimeScale;
        if (flagTimeScale > 200 && engine::Input::isPointerHeld()) {
            SdkUtil::logd("ads SDKManager flagTimeScale resumegame");
            resumeFromSdkPause(true);
        }
    }
    if (isShowWaitShowfull >= 1) {
        --isShowWaitShowfull;
        if (isShowWaitShowfull == 0) setOverlayActive(false);
    }
}

void SDKManager::onFirstAdShow() {
    tcheckFirstShow = 10000;
    isAdsShowFirsted = false;
}

// ---- Splash ----

void SDKManager::updateTimeSplash(int32_t timeSplash) {
    if (SplashLoadingCtr* splash = splashLoadingCtr.get()) splash->updateTimeSplash(timeSplash);
}

void SDKManager::onCloseLangAge(int32_t /*flag*/) {
    if (!CBFinishShowLanAge.empty()) CBFinishShowLanAge.raise(0);
}

// ---- Screenshot ----

void SDKManager::Screenshot(TakeScreenShootCallback cb) {
    engine::Log::debug("mysdk: Sdkmanager Screenshot");
    startRoutine(screenshotRoutine(std::move(cb)));
}

engine::Routine SDKManager::screenshotRoutine(TakeScreenShootCallback cb) {
    co_await engine::endOfFrame();
    const engine::Texture2D shot = engine::UIRasterizer::render();
    if (cb) cb(shot);
}

}  // namespace mygame::sdk

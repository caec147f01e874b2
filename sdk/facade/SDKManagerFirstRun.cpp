// The session manager's first-run steps: the language and age choice after the splash end, and the
// hand-over of the local notification schedule to the device plugin. The class and its floor are
// sdk/core/SDKManager.h and .cpp.
#include <exception>
#include <string>

#include "ads/orchestration/AdCfPlacement.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/android/Java.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/core/ChooseLanguageCtr.h"
#include "sdk/core/GameHelperAndroid.h"
#include "sdk/core/NotifyObject.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"

namespace mygame::sdk {

namespace {

constexpr const char* kFullChooseAge = "full_chooseage";
// The load and show calls pass flag - 1, so 3 is sent as 2; a flag below 1 turns this ad off.
constexpr int32_t kFullChooseAgeDefaultFlag = 3;
constexpr const char* kNotifyIcon = "app_icon";

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// The flag of the "full_chooseage" rule (a default rule of flag 3 is made when there is none); 0 when
// there is no ad manager.
int32_t fullChooseAgeFlag() {
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) return 0;
    const AdCfPlacement* rule = ads->getCfAdsPlacement(kFullChooseAge, kFullChooseAgeDefaultFlag);
    return rule ? rule->flagShow : kFullChooseAgeDefaultFlag;
}

}  // namespace

// ---- Language and age choice ----

void SDKManager::checkShowLangAge() {
    // Bit 1 of the setting asks for the language, bit 2 for the age; progress 1 means the language
    // popup was made, 2 that nothing is left. With cf = 3 and progress 0 the first call makes the
    // language popup and stores 1, the next makes the age popup and stores 2, and a third makes
    // none.
    const int32_t cf = prefs().getInt(kLangAgeConfigKey, 0);
    const int32_t progress = prefs().getInt(kLangAgeProgressKey, 0);
    const char* popup = nullptr;
    int32_t nextProgress = 0;
    if (cf < 1) {
        prefs().setInt(kLangAgeProgressKey, 2);  // nothing to ask, now or later
    } else if ((cf & 1) != 0 && progress == 0) {
        popup = kLanguagePopup;
        nextProgress = 1;
    } else if ((cf & 2) != 0 && (progress == 0 || progress == 1)) {
        // Progress 0 is accepted as well because with cf = 2 the language is not asked and
        // progress never becomes 1. With cf = 3 and progress 0 the branch above has already won.
        popup = kAgePopup;
        nextProgress = 2;
    }
    if (!popup) {
        // There is no popup to wait for, so the close step runs from here at once.
        onCloseLangAge(0);
        return;
    }
    if (!createLangAgePopup(popup)) {
        // Nothing was shown: the progress stays, so the next start asks again.
        onCloseLangAge(0);
        return;
    }
    // Written after the popup exists, so that a popup that could not be made is not counted as
    // asked.
    prefs().setInt(kLangAgeProgressKey, nextProgress);
    AdsHelper* ads = AdsHelper::Instance();
    const int32_t flag = fullChooseAgeFlag();
    // Loads the ad while the popup is up, under the same placement name and flag - 1 that
    // showFullChooseAge uses to show it.
    if (ads && flag >= 1)
        ads->loadFull4ThisTurn(kFullChooseAge, false, GameRes::GetLevel(Level_type::Common), flag - 1, true, nullptr);
}

engine::GameObject* SDKManager::createLangAgePopup(const char* path) {
    engine::GameObject* overlay = PopupShowFirstAds.get();
    // The popup becomes a sibling of the overlay object; without an overlay it is made with a null
    // parent.
    engine::GameObject* parent = overlay ? overlay->parent() : nullptr;
    const auto prefab = engine::Resources::load(path);
    engine::GameObject* popup = prefab ? engine::Resources::instantiate(prefab, parent) : nullptr;
    if (!popup) {
        engine::Log::warning(std::string("mysdk: sdkmanager cannot make the popup ") + path);
        return nullptr;
    }
    if (engine::RectTransform* rect = engine::RectTransform::of(*popup)) {
        rect->setAnchoredPosition({0.0f, 0.0f});
        // Anchors from 0 to 1 with a size delta of 0 make the popup fill its parent at any screen
        // size.
        rect->setAnchorMin({0.0f, 0.0f});
        rect->setAnchorMax({1.0f, 1.0f});
        rect->setSizeDelta({0.0f, 0.0f});
        rect->setLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (auto* languages = popup->getComponent<ChooseLanguageCtr>())
        if (GameHelper* device = GameHelper::Instance()) languages->countryCode = device->countryCode;
    // The caller uses this pointer just as a sign of success; a popup without a RectTransform or a
    // ChooseLanguageCtr counts as made too.
    return popup;
}

void SDKManager::showFullChooseAge(bool ischecknumover) {
    AdsHelper* ads = AdsHelper::Instance();
    // Reads the same rule as the load in checkShowLangAge, so both steps agree on whether this ad
    // is on.
    const int32_t flag = fullChooseAgeFlag();
    if (!ads || flag < 1) return;
    ads->showFull(kFullChooseAge, GameRes::GetLevel(Level_type::Common), flag - 1, 0, false, false, ischecknumover,
                  nullptr, false, false);
}

// ---- Local notification schedule ----

engine::Routine SDKManager::notifyRoutine() {
    co_await engine::waitSeconds(kNotifyDelaySeconds);
    handOverNotifySchedule();
}

void SDKManager::handOverNotifySchedule() {
    const int32_t stored = prefs().getInt(kNotifyVersionKey, 0);
    try {
        // Runs on every hand-over attempt, even when the schedule is not newer, and a failure here
        // does not stop the steps below.
        GameHelperAndroid::setupEnviromentNotify(android::currentActivity().className(), kNotifyIcon);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: sdkmanager setupEnviromentNotify ex=") + e.what());
    }
    // The registry directly: an app without a schedule ends here quietly.
    const auto text = engine::Engine::get().resources().findText(NotifyObject::kResourcePath);
    if (!text) return;
    std::string error;
    const auto schedule = NotifyObject::parse(*text, &error);
    if (!schedule) {
        engine::Log::warning("mysdk: sdkmanager notification schedule unreadable, nothing handed over: " + error);
        return;
    }
    // Versions must rise to have an effect: with 3 stored, 3 ends here and 4 goes on. Nothing
    // stored reads as 0, so a schedule needs at least version 1.
    if (schedule->ver <= stored) return;
    // An empty schedule makes no plugin call but still gets its version recorded below.
    if (!schedule->data.empty()) {
        try {
            GameHelperAndroid::setupLocalNotifyNotify(schedule->data2String());
        } catch (const std::exception& e) {
            engine::Log::warning(std::string("mysdk: sdkmanager notification schedule not handed over ex=") + e.what());
            // Leaves before the version is stored, so the same schedule is tried again on the next
            // run.
            return;
        }
    }
    prefs().setInt(kNotifyVersionKey, schedule->ver);
    engine::Log::debug("mysdk: sdkmanager notification schedule ver=" + std::to_string(schedule->ver) + " entries=" +
                       std::to_string(schedule->data.size()));
}

}  // namespace mygame::sdk

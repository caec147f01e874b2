/*
 * Puts device and SDK services behind one object: identity and locale, store links, vibration,
 * notifications, the first-open ad and consent. The instance that claims the place in awake
 * restores its saved values and registers two message handlers; start then asks for the country
 * and the advertising id if they are still unknown. Those handlers update the field at once and
 * queue the saving for the main thread. The first-open ad is tried along a chain of sources, and
 * the result callbacks end the pause the SDK may hold. Much of the rest forwards to
 * GameHelperAndroid or the engine.
 */
#include "sdk/facade/GameHelper.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/GameHelperAndroid.h"
#include "sdk/facade/GameRes.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/MutilLanguage.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Values saved on a device are found again only under these exact names, so renaming a key loses
// them.
constexpr const char* kCountryKey = "mem_countryCode";
constexpr const char* kLanguageKey = "mem_languageCode";
constexpr const char* kAdsIdKey = "key_ads_identify";
constexpr const char* kRequestIdfaKey = "lv_show_request_idfa";
constexpr const char* kShowCmpKey = "mem_show_CMP";

constexpr const char* kStoreApp = "market://details?id=";
constexpr const char* kStoreWeb = "https://play.google.com/store/apps/details?id=";
constexpr const char* kSocialApp = "com.facebook.katana";
constexpr const char* kSocialAppPage = "fb://page/";
constexpr const char* kSocialWeb = "https://www.facebook.com/";

constexpr const char* kFullSplash = "full_splash";

using First = engine::FirstInstance<GameHelper>;

// The process ends with the engine: the consent request of this process is forgotten with it.
struct ConsentState {
    // Set by showCMP when it asks, through the reference GameHelper::isShowCMP answers, so a
    // second call in this process does not ask again.
    bool isShowCMP = false;
};

const char* boolText(bool value) { return value ? "True" : "False"; }

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An all-zero advertising id is what a device gives when ads may not track the user: it identifies
// no one, so it is kept as no id at all.
std::string usableAdsId(std::string id) {
    // rfind at position 0 tests only the start of the text: seven leading zeros are enough to drop
    // an id, whatever follows them.
    if (id.rfind("0000000", 0) == 0) id.clear();
    return id;
}

// Runs one step of the facade's own start-up; a failing plugin call is logged so that the steps after
// it still run.
template <typename Fn>
void startupStep(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: GameHelper ") + what + " ex=" + e.what());
    }
}

void hideFirstOpenOverlay() {
    if (SDKManager* sdk = SDKManager::Instance())
        if (auto* overlay = sdk->PopupShowFirstAds.get()) overlay->setActive(false);
}

// Ends the SDK's pause of the game for a first-open ad; the game gets its time back also when there is
// no session manager. The resume event is raised only when the SDK held a pause.
void endFirstOpenPause() {
    hideFirstOpenOverlay();
    SDKManager* sdk = SDKManager::Instance();
    // Read before the flag is cleared below; the other way round the resume event would never be
    // raised.
    const bool held = sdk && sdk->flagTimeScale >= 1;
    if (sdk) sdk->flagTimeScale = 0;
    engine::Time::setTimeScale(1.0);
    // Raised last, so listeners find the time scale restored and the flag cleared.
    if (held && !sdk->CBPauseGame.empty()) sdk->CBPauseGame.raise(false);
}

}  // namespace

// A shorter id comes back whole: substr clips the length, and position 0 is valid even in an empty
// text. HandleGetAdsIdentify logs this instead of the full id.
std::string shortId(std::string_view id) { return std::string(id.substr(0, 4)); }

GameHelper* GameHelper::Instance() { return First::get(); }

bool& GameHelper::isShowCMP() { return engine::Engine::get().subsystem<ConsentState>().isShowCMP; }

void GameHelper::awake() {
    if (!First::claim(*this)) return;  // a later duplicate does nothing
    // start checks this flag, so a duplicate also skips the ads configuration and the requests
    // there.
    registered_ = true;

    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    deviceid = engine::SystemInfo::deviceUniqueIdentifier();
    countryCode = prefs.getString(kCountryKey, "");
    languageCode = prefs.getString(kLanguageKey, CountryDefault);
    AdsIdentify = usableAdsId(prefs.getString(kAdsIdKey, ""));
    isAlowShowOpen = true;

    // Registered before start makes its requests, so that an answer finds its handler in place.
    registerMessage("HandleGetCountryCode", [this](const std::string& text) { HandleGetCountryCode(text); });
    registerMessage("HandleGetAdsIdentify", [this](const std::string& text) { HandleGetAdsIdentify(text); });

    // The saved language read above is the fallback: if the platform call throws, languageCode has
    // not been assigned yet and keeps it. If the call gives an empty text, the next line puts in
    // CountryDefault.
    startupStep("getLanguageCode", [this] { getLanguageCode(); });
    if (languageCode.empty()) languageCode = CountryDefault;
    MutilLanguage::Instance().initRes();
}

void GameHelper::start() {
    if (!registered_) return;
    // Configures the ads with the country known so far; HandleGetCountryCode does it again when a
    // different one arrives.
    if (AdsHelper* ads = AdsHelper::Instance()) ads->configWithRegion(false);
    if (!countryCode.empty() && countryCode != CountryDefault) {
        engine::Log::debug("mysdk: GameHelper Start countryCode=" + countryCode);
    } else {
        startupStep("getCountryCode", [this] { getCountryCode(); });
    }
    // One character or less counts as missing. That includes an id emptied by usableAdsId, so such
    // a device is asked again on its next start.
    if (AdsIdentify.size() <= 1) startupStep("getAdsIdentify", [this] { getAdsIdentify(); });
}

// ---- Identity and locale ----

void GameHelper::getLanguageCode() {
    languageCode = lower(GameHelperAndroid::getLanguageCode());
    engine::Log::debug("mysdk: getLanguageCode=" + languageCode);
    PlayerPrefsBase::Instance().setString(kLanguageKey, languageCode);
}

void GameHelper::getCountryCode() {
    // Sets the field only. The preference is written in HandleGetCountryCode, so without that
    // message the next process has to detect the country again.
    countryCode = lower(GameHelperAndroid::getDetectedCountryCode());
    engine::Log::debug("mysdk: GameHelper getCountryCode countryCode=" + countryCode);
}

void GameHelper::getAdsIdentify() {
    engine::Log::debug("mysdk: call getAdsIdentify");
    GameHelperAndroid::getAdsIdentify();
}

void GameHelper::HandleGetCountryCode(const std::string& description) {
    // Kept before the field is overwritten, because the queued step compares both codes. With "us"
    // held, an incoming "US" is lowered to "us" and the ads are not configured again.
    const std::string old = countryCode;
    const std::string code = lower(description);
    countryCode = code;
    MainThreadDispatcher::Instance().Enqueue([old, code] {
        engine::Log::debug("mysdk: GameHelper HandleGetCountryCode countryCode=" + code);
        PlayerPrefsBase::Instance().setString(kCountryKey, code);
        if (FIRhelper* fir = FIRhelper::Instance()) fir->checkcounty();
        if (old != code)
            if (AdsHelper* ads = AdsHelper::Instance()) ads->configWithRegion(false);
    });
}

void GameHelper::HandleGetAdsIdentify(const std::string& description) {
    AdsIdentify = usableAdsId(description);
    SdkUtil::logd("GameHelper HandleGetAdsIdentify AdsIdentify=" + shortId(AdsIdentify));
    // The queued step owns this copy, so it saves the id of this call even if another answer
    // changes the field first.
    const std::string id = AdsIdentify;
    MainThreadDispatcher::Instance().Enqueue([id] { PlayerPrefsBase::Instance().setString(kAdsIdKey, id); });
}

// ---- Store, links and review ----

void GameHelper::gotoStore(std::string_view idapp) { engine::Application::openURL(kStoreApp + std::string(idapp)); }

void GameHelper::gotoLink(std::string_view url) { engine::Application::openURL(url); }

std::string GameHelper::getlinkStore() const { return kStoreApp + engine::Application::identifier(); }

std::string GameHelper::getlinkHttpStore() const { return kStoreWeb + engine::Application::identifier(); }

void GameHelper::openFanpage(std::string_view pageid) {
    if (checkPackageAppIsPresent(kSocialApp)) {
        engine::Application::openURL(kSocialAppPage + std::string(pageid));
    } else {
        engine::Application::openURL(kSocialWeb + std::string(pageid));
    }
}

bool GameHelper::checkPackageAppIsPresent(std::string_view package) const {
    return GameHelperAndroid::checkPackageAppIsPresent(std::string(package));
}

void GameHelper::rate() { appReview(); }

// True means that the platform call did not throw, not that a review was shown or given.
bool GameHelper::appReview() {
    try {
        GameHelperAndroid::appReview();
        return true;
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: GameHelper appReview ex=") + e.what());
        return false;
    }
}

// ---- Vibration and notifications ----

VibratePattern GameHelper::vibratePattern(Type_vibreate type) {
    switch (type) {
        case Type_vibreate::Vib_Max: return {100, 200};
        case Type_vibreate::Vib_Error: return {DefaultAmplitude, 70};
        case Type_vibreate::Vib_Success: return {DefaultAmplitude, 60};
        case Type_vibreate::Vib_Waring: return {DefaultAmplitude, 50};
        case Type_vibreate::Vib_Light: return {70, 40};
        case Type_vibreate::Vib_Medium: return {85, 55};
        case Type_vibreate::Vib_Heavy: return {100, 70};
        case Type_vibreate::Vib_Min:
        default: return {60, 35};
    }
}

void GameHelper::Vibrate(Type_vibreate type) {
    // With nothing saved the default of 1 lets the device vibrate; only a stored 0 mutes it.
    if (PlayerPrefsBase::Instance().getInt(KeyConfigVibrate, 1) == 0) return;
    const VibratePattern pattern = vibratePattern(type);
    try {
        GameHelperAndroid::Vibrate(pattern.amplitude, pattern.durationMs);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: GameHelper Vibrate ex=") + e.what());
    }
}

void GameHelper::ChangeSettingVibrate(bool value) { PlayerPrefsBase::Instance().setInt(KeyConfigVibrate, value ? 1 : 0); }

int32_t GameHelper::pushNotify(int32_t timeFireInseconds, std::string_view title, std::string_view msg) {
    engine::Log::debug("mysdk: pushNotify when=" + std::to_string(timeFireInseconds) + ", title=" + std::string(title) +
                       ", msg=" + std::string(msg));
    return GameHelperAndroid::pushNotify(timeFireInseconds, std::string(title), std::string(msg));
}

void GameHelper::cancelNoti(std::string_view ids) {
    engine::Log::debug("mysdk: cancelNoti idsNoti=" + std::string(ids));
    GameHelperAndroid::cancelNoti(std::string(ids));
}

// ---- App-open ad control ----

void GameHelper::configAppOpenAd(int32_t typeShow, int32_t showat, int32_t isShowFirstOpen, int32_t deltime,
                                 std::string_view adid) {
    GameHelperAndroid::configAppOpenAd(typeShow, showat, isShowFirstOpen, deltime, std::string(adid));
}

void GameHelper::setRemoveAds4OpenAds(int32_t isRemove) { GameHelperAndroid::setRemoveAds4OpenAds(isRemove); }

bool GameHelper::isOpenAdLoaded() { return GameHelperAndroid::isOpenAdLoaded(); }

void GameHelper::setAllowShowOpenAd(bool isShowopen) {
    SdkUtil::logd(std::string("GameHelper setAllowShowOpenAd=") + boolText(isShowopen));
    GameHelperAndroid::setAllowShowOpen(isShowopen);
}

// A count4AdShowing above 0 blocks the open ad whatever isAlowShowOpen says. At 0 that flag
// decides, and without an ads helper the open ad is allowed.
void GameHelper::setFlagAdShowing() {
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) {
        setAllowShowOpenAd(true);
    } else if (ads->count4AdShowing > 0) {
        setAllowShowOpenAd(false);
    } else {
        setAllowShowOpenAd(isAlowShowOpen);
    }
}

void GameHelper::loadAppOpenAdFull4First() {
    AdsHelper* ads = AdsHelper::Instance();
    // Same gate and placement name as in showAppOpenAdFirst; change them together, so that the ad
    // loaded here is the one asked for there.
    if (ads && ads->isShowOpenAds(true) >= 1)
        ads->loadFull4ThisTurn(kFullSplash, true, GameRes::GetLevel(Level_type::Common), 0, false, nullptr);
}

bool GameHelper::showAppOpenAdFirst(int32_t flagShow, bool allow2) {
    engine::Log::debug(std::string("mysdk: ads open showAppOpenAdFirst isAlowShowOpen=") + boolText(isAlowShowOpen) +
                       " flagShow=" + std::to_string(flagShow) + " low2=" + boolText(allow2));
    AdsHelper* ads = AdsHelper::Instance();
    // A false isAlowShowOpen skips a single call: this branch sets it back to true, so the next
    // call is not held up by it.
    if (!isAlowShowOpen || !ads || ads->isShowOpenAds(true) < 1) {
        isAlowShowOpen = true;
        return false;
    }
    bool shown = false;
    // flagShow picks the route: 1 tries only the lower ad, 2 tries it and then the full ad if it
    // did not show, 3 and above go straight to the full ad. The full ad receives flagShow - 3, so
    // 2 gives -1, 3 gives 0 and 4 gives 1. A value below 1 skips both.
    if (flagShow == 1 || flagShow == 2) {
        if (AdsBase* low = ads->adsAdmobMyLower.get()) shown = low->showFull(kFullSplash, false, 0.0f, onFirstOpenResultLow);
    }
    if (flagShow >= 2 && !shown) {
        shown = ads->showFull(kFullSplash, GameRes::GetLevel(Level_type::Common), flagShow - 3, 0, false, true, false,
                              onFirstOpenResultFull, false, allow2);
    }
    if (shown) return true;
    // The platform's open ad is the last resort. The answer stays false although it was asked for,
    // so false does not tell the caller that no ad will appear.
    GameHelperAndroid::showAppOpenAd(true);
    return false;
}

// Showing the ad only hides the overlay and leaves the pause in place; the pause ends when the ad
// fails or closes, so the game does not stay stopped after either.
void GameHelper::onFirstOpenResultLow(AD_State state) {
    switch (state) {
        case AD_State::AD_SHOW: hideFirstOpenOverlay(); break;
        case AD_State::AD_SHOW_FAIL:
        case AD_State::AD_CLOSE: endFirstOpenPause(); break;
        default: break;
    }
}

// This route also ends the pause on AD_SHOW_FAIL2 and AD_CLOSE2. A second ending finds
// flagTimeScale at 0: it sets the time scale again but raises no second resume event.
void GameHelper::onFirstOpenResultFull(AD_State state) {
    switch (state) {
        case AD_State::AD_SHOW: hideFirstOpenOverlay(); break;
        case AD_State::AD_SHOW_FAIL:
        case AD_State::AD_CLOSE:
        case AD_State::AD_SHOW_FAIL2:
        case AD_State::AD_CLOSE2: endFirstOpenPause(); break;
        default: break;
    }
}

// ---- Tracking permission and consent ----

bool GameHelper::isRequestIDFA() {
    // The saved level is only logged; the answer is false whatever it holds.
    engine::Log::debug("mysdk: requestIDFA lvshowrequest=" +
                       std::to_string(PlayerPrefsBase::Instance().getInt(kRequestIdfaKey, 0)));
    return false;
}

void GameHelper::requestIDFA() { PlayerPrefsBase::Instance().setInt(kRequestIdfaKey, -1); }

// True means that consent was requested by this call. Otherwise the bridge is told that no form
// comes, either because this process has asked already or because the preference holds 1 or more.
bool GameHelper::showCMP() {
    if (isShowCMP() || PlayerPrefsBase::Instance().getInt(kShowCmpKey, 0) >= 1) {
        GameAdsHelperBridge::onNotShowCMP();
        return false;
    }
    // Set before the platform call, so that a showCMP made while that call runs takes the branch
    // above.
    isShowCMP() = true;
    GameHelperAndroid::showCMP(false);
    return true;
}

// ---- Device information ----

int64_t GameHelper::CurrentTimeMilisReal() { return GameHelperAndroid::CurrentTimeMilisReal(); }

int32_t GameHelper::getFreeMem() { return GameHelperAndroid::getFreeMem(); }

float GameHelper::getScreenWidth() { return static_cast<float>(engine::Screen::width()); }

void GameHelper::switchFlash(bool isOn) { GameHelperAndroid::switchFlash(isOn); }

// These four ignore their arguments and answer false, so a caller has to treat the action as not
// done.
bool GameHelper::deleteImagesFromImessage(const std::vector<std::string>&) { return false; }
bool GameHelper::deleteImageFromImessage(std::string_view) { return false; }
bool GameHelper::shareImages2Imessage(const std::vector<std::string>&) { return false; }
bool GameHelper::shareImage2Imessage(std::string_view) { return false; }

}  // namespace mygame::sdk

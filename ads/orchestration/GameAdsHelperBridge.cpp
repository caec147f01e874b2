#include "ads/orchestration/GameAdsHelperBridge.h"

#include <charconv>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Unicode.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/GameHelperAndroid.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<GameAdsHelperBridge>;

constexpr const char* kShowCmpKey = "mem_show_CMP";
constexpr const char* kAllowTrackKey = "user_allow_track_ads";
constexpr const char* kOpenIdKey = "mem_df0_open_id";
constexpr const char* kFullResume = "full_resume";
// The revenue report's format code of an app-open ad.
constexpr int32_t kOpenAdRevenueType = 10;

// Every line of the receiver goes straight to the debug log, whatever the SDK's log level; the lines
// that carry a consent string go through the gated log instead, shortened.
void log(const std::string& line) { engine::Log::debug(line); }

const char* boolText(bool value) { return value ? "True" : "False"; }

// One resume interstitial: whether its pause was begun and whether the ad already ended, so that a close
// reported before the pause began does not leave the game frozen, and a close reported after the pause
// was ended elsewhere does not end another one.
struct ResumeShow {
    bool paused = false;
    bool ended = false;
};

// Step 10 of the resume procedure: the game is paused while the ad is on screen.
void beginResumePause(ResumeShow* show) {
    SDKManager* sdk = SDKManager::Instance();
    if (sdk) sdk->flagTimeScale = 1;
    engine::Time::setTimeScale(0.0);
    if (show) show->paused = true;
    if (sdk && !sdk->CBPauseGame.empty()) sdk->CBPauseGame.raise(true);
}

// The resume interstitial's end: the pause it began ends, while the SDK still holds it.
void endResumePause(ResumeShow& show) {
    if (!show.paused) return;
    show.paused = false;
    SDKManager* sdk = SDKManager::Instance();
    if (sdk) {
        if (sdk->flagTimeScale < 1) return;  // the session manager's pause guard already ended it
        sdk->flagTimeScale = 0;
    }
    engine::Time::setTimeScale(1.0);
    if (sdk && !sdk->CBPauseGame.empty()) sdk->CBPauseGame.raise(false);
}

bool endsShow(AD_State state) {
    return state == AD_State::AD_SHOW_FAIL || state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL2 ||
           state == AD_State::AD_CLOSE2;
}

// The open ad's revenue goes to the revenue reporter.
void reportOpenAdRevenue(int32_t typeAds, const std::string& adUnit, const GameAdsHelperBridge::OpenAdPaid& paid) {
    FIRhelper::logEventAdsPaidAdmob(typeAds, adUnit, paid.precision, paid.currency, paid.valueMicros);
}

// The device plugin showed its own first-open ad: the session manager's first-open wait is over.
void endFirstOpenWait() {
    if (SDKManager* session = SDKManager::Instance()) session->onFirstAdShow();
}

template <typename Int>
Int wholeNumber(std::string_view text) {
    Int value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

// Queues `work` on AdsProcessCB; the queue's absence reaches the engine's message delivery, which logs it.
void enqueue(std::function<void()> work) { AdsProcessCB::Instance().Enqueue(std::move(work)); }

}  // namespace

engine::Event<int32_t, std::string> GameAdsHelperBridge::CBRequestGDPR;

GameAdsHelperBridge* GameAdsHelperBridge::Instance() { return First::get(); }

void GameAdsHelperBridge::awake() {
    if (!First::claim(*this)) return;  // a later duplicate does nothing
    registered_ = true;
    gameObject().setName(ObjectName);
    using Handler = void (GameAdsHelperBridge::*)(const std::string&);
    const std::pair<const char*, Handler> messages[] = {
        {"showOpenAd", &GameAdsHelperBridge::showOpenAd},
        {"showOpenAdsRe", &GameAdsHelperBridge::showOpenAdsRe},
        {"onShowOpenNative", &GameAdsHelperBridge::onShowOpenNative},
        {"onAdImpressionOpenNative", &GameAdsHelperBridge::onAdImpressionOpenNative},
        {"onOpenAdPaidEvent", &GameAdsHelperBridge::onOpenAdPaidEvent},
        {"requestIDFACallBack", &GameAdsHelperBridge::requestIDFACallBack},
        {"gameIsResignActive", &GameAdsHelperBridge::gameIsResignActive},
        {"gameIsBecomeActive", &GameAdsHelperBridge::gameIsBecomeActive},
        {"AndroidCBOnShowCMP", &GameAdsHelperBridge::AndroidCBOnShowCMP},
        {"iOSCBOnShowCMP", &GameAdsHelperBridge::iOSCBOnShowCMP},
        {"AndroidCBCMP", &GameAdsHelperBridge::AndroidCBCMP},
        {"iOSCBCMP", &GameAdsHelperBridge::iOSCBCMP},
    };
    for (const auto& message : messages) {
        const auto handler = message.second;  // a named copy: lambdas may not capture structured bindings
        registerMessage(message.first, [this, handler](const std::string& text) { (this->*handler)(text); });
    }
}

// ---- Open ads on return ----

void GameAdsHelperBridge::showOpenAd(const std::string& description) {
    enqueue([description] { runShowOpenAds(description); });
}

void GameAdsHelperBridge::showOpenAdsRe(const std::string& description) {
    enqueue([description] { runShowOpenAdsRe(description); });
}

void GameAdsHelperBridge::runShowOpenAdsRe(const std::string& description) {
    log("mysdk: ads open call _showOpenAdsRe=" + description);
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads || (ads->currConfig && ads->currConfig->OpenAdShowtype == 2)) runShowOpenAds(description);
}

void GameAdsHelperBridge::runShowOpenAds(const std::string& description) {
    log("mysdk: ads open call _showOpenAds=" + description);
    AdsHelper* ads = AdsHelper::Instance();
    const bool isAdsShowing = ads && ads->count4AdShowing >= 1;
    // An ad click clears the facade's permission: the first return after it is consumed here.
    bool allowed = true;
    if (GameHelper* device = GameHelper::Instance()) {
        allowed = device->isAlowShowOpen;
        if (!allowed) device->isAlowShowOpen = true;
    }
    log(std::string("mysdk: ads open _showOpenAds isAdsShowing=") + boolText(isAdsShowing));
    if (!allowed || isAdsShowing || !ads || !ads->currConfig || ads->isShowOpenAds(false) < 1) return;

    const int32_t type = ads->currConfig->OpenAdShowtype;
    auto show = std::make_shared<ResumeShow>();
    auto resumeInterstitial = [ads, show] {
        AdCallBack closed = [show](AD_State state) {
            if (!endsShow(state)) return;
            show->ended = true;
            endResumePause(*show);
        };
        return ads->showFull(kFullResume, GameRes::LevelCommon(), 0, 0, true, false, false, std::move(closed), false,
                             false);
    };
    bool shown = false;
    bool byInterstitial = false;
    if (type == 0 || type == 2) {
        shown = ads->showOpenAds();
        if (!shown) shown = byInterstitial = resumeInterstitial();
    } else {
        shown = byInterstitial = resumeInterstitial();
        if (!shown) shown = ads->showOpenAds();
    }
    if (shown) {
        // An interstitial that already ended leaves nothing on screen to pause for.
        if (!(byInterstitial && show->ended)) beginResumePause(byInterstitial ? show.get() : nullptr);
        return;
    }
    if (type == 3) {
        try {
            GameHelperAndroid::showAppOpenAd(false);
        } catch (const std::exception& e) {
            log(std::string("mysdk: GameAdsHelperBridge showAppOpenAd ex=") + e.what());
        }
    }
}

// ---- Events of the Java side's app-open ad ----

void GameAdsHelperBridge::onShowOpenNative(const std::string& description) {
    enqueue([description] { runOnShowOpenNative(description); });
}

void GameAdsHelperBridge::runOnShowOpenNative(const std::string& description) {
    log("mysdk: call _onShowOpenNative=" + description);
    if (description == "onFirstAdOpen") endFirstOpenWait();
}

void GameAdsHelperBridge::onAdImpressionOpenNative(const std::string&) {
    // The impression itself needs nothing here: its revenue comes with onOpenAdPaidEvent.
}

void GameAdsHelperBridge::onOpenAdPaidEvent(const std::string& description) {
    enqueue([description] { runOpenAdPaidEvent(description); });
}

std::optional<GameAdsHelperBridge::OpenAdPaid> GameAdsHelperBridge::parseOpenAdPaid(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(';', from);
        fields.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    if (fields.size() != 3) return std::nullopt;
    return OpenAdPaid{wholeNumber<int32_t>(fields[0]), std::string(fields[1]), wholeNumber<int64_t>(fields[2])};
}

void GameAdsHelperBridge::runOpenAdPaidEvent(const std::string& description) {
    const std::optional<OpenAdPaid> paid = parseOpenAdPaid(description);
    if (!paid) return;
    AdsHelper* ads = AdsHelper::Instance();
    const std::string adUnit = PlayerPrefsBase::Instance().getString(kOpenIdKey, ads ? ads->OpenAdIdAndroid : "");
    reportOpenAdRevenue(kOpenAdRevenueType, adUnit, *paid);
    FIRhelper::logEvent("show_ads_full_open");
    FIRhelper::logEvent("show_ads_full_resume");
    FIRhelper::logEvent("show_ads_full_imp_0_oad");
}

// ---- Tracking permission ----

void GameAdsHelperBridge::requestIDFACallBack(const std::string& description) {
    log("mysdk: GameAdsHelperBridge requestIDFACallBack=" + description);
    const bool allowed = description.find('3') != std::string::npos;
    PlayerPrefsBase::Instance().setInt(kAllowTrackKey, allowed ? 1 : -1);
    if (allowed) {
        if (GameHelper* device = GameHelper::Instance()) {
            try {
                device->getAdsIdentify();
            } catch (const std::exception& e) {
                log(std::string("mysdk: GameAdsHelperBridge getAdsIdentify ex=") + e.what());
            }
        }
    }
    if (AdsHelper* ads = AdsHelper::Instance()) ads->initAds();
    else log("mysdk: GameAdsHelperBridge requestIDFACallBack: no ad manager to initialise");
}

// ---- Resign and return ----

void GameAdsHelperBridge::gameIsResignActive(const std::string&) {
    log("GameAdsHelperBridge gameIsResignActive");
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) return;
    if (ads->statuschekAdsFullErr == 1) ads->statuschekAdsFullErr = 2;
    if (ads->statuschekAdsGiftErr == 1) ads->statuschekAdsGiftErr = 2;
}

void GameAdsHelperBridge::gameIsBecomeActive(const std::string&) {
    log("GameAdsHelperBridge gameIsBecomeActive");
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) return;
    for (int32_t watch : {ads->statuschekAdsFullErr, ads->statuschekAdsGiftErr})
        if (watch == 2) AdsProcessCB::Instance().Enqueue(waitCheckAdsCloseErr, 2.0f);
}

void GameAdsHelperBridge::waitCheckAdsCloseErr() {
    log("GameAdsHelperBridge waitCheckAdsCloseErr");
    if (AdsHelper* ads = AdsHelper::Instance()) ads->waitStatusAdsCloseErr();
}

// ---- Consent ----

void GameAdsHelperBridge::AndroidCBOnShowCMP(const std::string& description) {
    consentShown("mysdk: GameAdsHelperBridge AndroidCBOnShowCMP", description);
}

void GameAdsHelperBridge::iOSCBOnShowCMP(const std::string& description) {
    consentShown("mysdk: GameAdsHelperBridge iOSCBOnShowCMP", description);
}

void GameAdsHelperBridge::AndroidCBCMP(const std::string& description) {
    consentAnswer("GameAdsHelperBridge AndroidCBCMP=", description);
}

void GameAdsHelperBridge::iOSCBCMP(const std::string& description) {
    consentAnswer("GameAdsHelperBridge iOSCBCMP=", description);
}

void GameAdsHelperBridge::consentShown(const char* message, const std::string& description) {
    log(message);
    PlayerPrefsBase::Instance().setInt(kShowCmpKey, 1);
    if (!CBRequestGDPR.empty()) CBRequestGDPR.raise(0, description);
}

void GameAdsHelperBridge::consentAnswer(const char* message, const std::string& description) {
    const std::string consent = asUtf8(description);
    // A consent string reaches only the gated log, cut to its first four characters.
    SdkUtil::logd(message + shortId(consent));
    if (!CBRequestGDPR.empty()) CBRequestGDPR.raise(1, consent);
}

void GameAdsHelperBridge::onNotShowCMP() {
    log("mysdk: GameAdsHelperBridge onNotShowCMP");
    if (!CBRequestGDPR.empty()) CBRequestGDPR.raise(0, "0");
}

std::string GameAdsHelperBridge::asUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        size_t length = 0;
        uint32_t cp = 0, minimum = 0;
        if (lead < 0x80) length = 1, cp = lead;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F, minimum = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F, minimum = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07, minimum = 0x10000;
        size_t taken = 1;
        bool valid = length > 0;
        for (; valid && taken < length; ++taken) {
            if (i + taken >= text.size() || (byte(i + taken) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (byte(i + taken) & 0x3F);
        }
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            engine::unicode::appendUtf8(out, 0xFFFD);
            i += taken;  // the lead and the continuation bytes that belonged to it
        }
    }
    return out;
}

}  // namespace mygame::sdk

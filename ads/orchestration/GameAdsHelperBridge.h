#pragma once
// The receiver of the native messages that the host app's Java side sends to the object named
// "GameAdsHelperBridge": requests to show an ad when the app returns to the foreground, the events and
// the paid event of the Java side's own app-open ad, the tracking-permission answer, the app's resign and
// return moments, and the results of the consent dialog. Each message becomes calls on the ad manager,
// the session manager, the device facade, the analytics front and the settings store; consent results
// fan out through the static event CBRequestGDPR.
//
// Placed once in the first scene. The first one created is Instance(): it names its object
// "GameAdsHelperBridge" and receives the messages; a later one stays inert (neither renamed nor
// destroyed). The engine delivers native messages on the main thread. The queued messages (showOpenAd,
// showOpenAdsRe, onShowOpenNative, onOpenAdPaidEvent) hand their work to
// AdsProcessCB, so it runs at the queue's next pass after the callbacks already queued, in arrival order;
// the others act at once. The component keeps no state of its own between messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace mygame::sdk {

class GameAdsHelperBridge : public engine::Component {
public:
    // The object name the Java side addresses.
    static constexpr const char* ObjectName = "GameAdsHelperBridge";

    // The first receiver created; null when there is none.
    static GameAdsHelperBridge* Instance();

    // Consent results: (0, message) when the consent dialog was shown, (0, "0") when it is not shown,
    // (1, consent string) with the user's answer. Any thread may subscribe and raise; a subscriber holds
    // the Subscription it is given, so its handler ends when the subscriber is destroyed.
    static engine::Event<int32_t, std::string> CBRequestGDPR;

    void awake() override;

    // ---- Native messages (main thread) ----
    // Queued: the resume procedure (the app-open ad or the "full_resume" interstitial).
    void showOpenAd(const std::string& description);
    // Queued: the resume procedure only without an ad manager or with the live OpenAdShowtype 2.
    void showOpenAdsRe(const std::string& description);
    // Queued: "onFirstAdOpen" ends the session manager's first-open wait; any other text only logs.
    void onShowOpenNative(const std::string& description);
    // The Java side's app-open impression: nothing to do (its revenue comes with onOpenAdPaidEvent).
    void onAdImpressionOpenNative(const std::string& description);
    // Queued: "precision;currency;valueMicros" of the Java side's app-open ad, reported as revenue of
    // format 10 and as the three show events.
    void onOpenAdPaidEvent(const std::string& description);
    // The tracking-permission answer: a text holding "3" allows tracking. Stores "user_allow_track_ads"
    // (1 or -1), reads the advertising id when allowed, and initialises the ad networks in every case.
    void requestIDFACallBack(const std::string& description);
    // The app resigns: each of the ad manager's close watches that holds 1 turns to 2.
    void gameIsResignActive(const std::string& description);
    // The app is back: for each close watch at 2, the ad manager's waitStatusAdsCloseErr runs 2 s later
    // on AdsProcessCB (wall clock, so also while the time scale is 0).
    void gameIsBecomeActive(const std::string& description);
    // The consent dialog was shown: stores "mem_show_CMP" = 1 and raises CBRequestGDPR(0, text).
    void AndroidCBOnShowCMP(const std::string& description);
    void iOSCBOnShowCMP(const std::string& description);
    // The consent answer: raises CBRequestGDPR(1, consent string), the string read as UTF-8.
    void AndroidCBCMP(const std::string& description);
    void iOSCBCMP(const std::string& description);

    // The consent dialog is not shown this time: writes "mysdk: GameAdsHelperBridge onNotShowCMP" and
    // raises CBRequestGDPR(0, "0").
    static void onNotShowCMP();

    // A paid-event text: exactly three fields separated by ';'. A precision or value that is not a whole
    // number of its width reads as 0. Null for any other number of fields.
    struct OpenAdPaid {
        int32_t precision = 0;
        std::string currency;
        int64_t valueMicros = 0;
        bool operator==(const OpenAdPaid&) const = default;
    };
    static std::optional<OpenAdPaid> parseOpenAdPaid(std::string_view text);

    // The text as UTF-8: valid sequences kept, each invalid one replaced by U+FFFD.
    static std::string asUtf8(std::string_view text);

private:
    // The queued work; static, as it needs nothing of the component that queued it.
    static void runShowOpenAds(const std::string& description);
    static void runShowOpenAdsRe(const std::string& description);
    static void runOnShowOpenNative(const std::string& description);
    static void runOpenAdPaidEvent(const std::string& description);
    static void waitCheckAdsCloseErr();
    static void consentShown(const char* message, const std::string& description);
    static void consentAnswer(const char* message, const std::string& description);

    bool registered_ = false;  // this is the Instance (a later duplicate stays inert)
};

}  // namespace mygame::sdk

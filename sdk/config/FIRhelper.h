#pragma once
// The remote-configuration and analytics front: starts the services (remote configuration, analytics,
// cloud messaging) once per process, fetches and activates the remote values once and hands them to the
// parser, and is the single analytics entry point of the system. Events logged before the services are
// ready wait in a queue and are sent in order when they become ready.
//
// Placed once in the first scene and reached through Instance(). Everything runs on the main thread; the
// services' completions arrive there in a later frame, and the messaging callbacks, raised on the
// messaging service's own thread, are handed over through MainThreadDispatcher.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/sdks/messaging/Messaging.h"
#include "sdk/services/PromoGameOb.h"

namespace MyJson {
class JsonValue;
}

namespace mygame::sdk {

// An analytics parameter value. It reaches the analytics service as its text form: integers in decimal,
// floating-point numbers in their shortest round-trip form, booleans as "true" or "false".
class FirValue {
public:
    FirValue(std::string text) : text_(std::move(text)) {}
    FirValue(std::string_view text) : text_(text) {}
    FirValue(const char* text) : text_(text ? text : "") {}
    FirValue(int32_t value) : text_(std::to_string(value)) {}
    FirValue(int64_t value) : text_(std::to_string(value)) {}
    FirValue(double value);
    FirValue(float value);
    FirValue(bool value) : text_(value ? "true" : "false") {}

    const std::string& text() const { return text_; }
    bool operator==(const FirValue&) const = default;

private:
    std::string text_;
};

// Parameters of an event, in the order they are sent.
using FirParams = std::vector<std::pair<std::string, FirValue>>;

// One event waiting for the services.
struct QueueLogFir {
    std::string nameevent;
    std::optional<FirParams> memdic;  // absent: logged without parameters
};

// The analytics front's process-wide state. It belongs to the running engine (one of its subsystems), so
// every engine starts from these values, the one place the defaults are written.
struct FirProcessState {
    int32_t isFetchConfig = 0;
    std::vector<QueueLogFir> listWaitLog;
    double ValueDailyAdRevenew = 0.003;  // compared as a double: a sum of exactly 0.003 reaches it
    int64_t AdmobRevenewDivide = 1000000000;
    int32_t isLogAdmobRevenueAppsFlyer = 1;
    int32_t isLogAdmobRevenueAppsFlyerinMe = 1;
    int32_t perPostAdVa = 100;
    bool startupBegun = false;   // the start-up sequence (dependency check, initialisation, the fetch) began
    bool servicesReady = false;  // the services are initialised
};

class FIRhelper : public engine::Component {
public:
    // The first live front; null when there is none.
    static FIRhelper* Instance();

    // Raised after each parse of the remote values.
    static engine::Event<> CBGetconfig;

    // ---- Process-wide state (FirProcessState of the running engine; raise NoEngineError without one) ----
    static FirProcessState& processState();
    static int32_t& isFetchConfig() { return processState().isFetchConfig; }  // 1 once the parser has started
    // Events waiting for the services, in arrival order.
    static std::vector<QueueLogFir>& listWaitLog() { return processState().listWaitLog; }
    static double& ValueDailyAdRevenew() { return processState().ValueDailyAdRevenew; }
    // Stored "ad_va_divide".
    static int64_t& AdmobRevenewDivide() { return processState().AdmobRevenewDivide; }
    // Stored "is_log_admob_va2af".
    static int32_t& isLogAdmobRevenueAppsFlyer() { return processState().isLogAdmobRevenueAppsFlyer; }
    // Stored "is_log_admob_va2af_me".
    static int32_t& isLogAdmobRevenueAppsFlyerinMe() { return processState().isLogAdmobRevenueAppsFlyerinMe; }
    // Stored "mem_va_of_ad_postfir".
    static int32_t& perPostAdVa() { return processState().perPostAdVa; }

    // 0 until the services are initialised, then 1 for the rest of the process.
    int32_t statusInitFir = 0;
    int32_t idxOther = 0;
    std::string playerName;
    // The cloud-messaging token, from the stored "get_gcm_id".
    std::string gcm_id;
    int64_t tMemPromo4Native = -1;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Start-up steps, run by the component itself.
    void InitializeFirebase();
    void fetchRemote();
    // Does nothing.
    void checkand();
    // Schedules the region check 30 s later.
    void checkcounty();
    // The region check: with the device country "cn" the ad orchestrator is switched off for the rest of
    // the process (every ad request refused).
    void checkCoty();
    // Evaluates the stored update-prompt settings and asks the session manager for the prompt when due.
    void checkUpdate();

    // ---- Remote ad configuration (FIRhelperParser.cpp) ----
    // Turns the activated remote values into the ad configuration and the stored settings, then runs
    // the other remote parsers.
    void parserConfig();

    // ---- Flat remote settings, update prompt, more-games list (FIRhelperFlat.cpp) ----
    // Each raises std::runtime_error for a value it cannot read (a missing required member, a member of
    // the wrong JSON type, an integer setting that is not a 32-bit integer); what was applied before
    // the error stays.
    // The flat settings: stored under their keys, a few also applied to the live objects that exist.
    void parserCfGame();
    // The update value into the stored update-prompt settings, then checkUpdate().
    void parserUpdateGame();
    // A more-games list with a higher id than the stored one replaces the session manager's list,
    // built aside and swapped in, saved and preloaded, only when it reads whole.
    void parserMoregame();
    // Downloads the product catalogue named by the stored "mem_link_inapp" to "files/cf_ina_ga.txt"
    // under the data folder (written through a temporary file and a rename), once.
    void getListSkuApp();

    // ---- Cross-promotion (FIRhelperPromo.cpp) ----
    // The list of the maker's other games is kept in the settings store ("cf_game_promo", written by the
    // JSON writer). Clicks are remembered per kind (promotion widgets, native slots) as "pkg,millis"
    // entries joined by ";"; a clicked game goes behind the unclicked ones. A stored list that cannot be
    // read makes the picks answer none with a log line. Main thread only.
    //
    // Reads the remote "cf_game_promo_android": a higher "ver" empties the stored list and the next
    // games first; the list is rewritten when it holds a package the stored one lacks. A value that is
    // not a well-formed list is refused with "mysdk: fir ex=..." and changes nothing.
    void parserPromo();
    // Drops promotion-widget clicks older than a day (and, with them, entries of another shape).
    void checkOvertimePromoClick();
    // The game of the promotion widgets: the current one, else the stored next game when unclicked, else
    // the first unclicked game; none when every game is clicked or there is no list.
    std::shared_ptr<PromoGameOb> getGamePromo();
    std::shared_ptr<PromoGameOb> nextGamePromo();
    // The game of native slots: only games with the orientation's image ("ad_v" for 0, "ad_h" for 1);
    // when every such game is clicked, the native click memory is emptied and a clicked game answers.
    std::shared_ptr<PromoGameOb> getGame4Native(int32_t orient);
    std::shared_ptr<PromoGameOb> nextPromo4Native();
    // The first unclicked game whose icon is in the image cache, else the first cached one, else none.
    std::shared_ptr<PromoGameOb> getGameHasIcon();
    // Up to `num` games from the stored start index, unclicked first; none for a count of 0 or less or
    // without a list.
    std::optional<std::vector<std::shared_ptr<PromoGameOb>>> getListGamePromo(int32_t num);
    // A click in a promotion widget / a native slot: remembered, reported (analytics, attribution),
    // the current game picked again when it was the one clicked, and the game's link or store page opened.
    void onClickPromoGame(const std::shared_ptr<PromoGameOb>& game);
    void onclickNativePromo(const std::shared_ptr<PromoGameOb>& game);

    std::shared_ptr<PromoGameOb> gamePromoCurr;    // the promotion widgets' game; null: none picked
    std::shared_ptr<PromoGameOb> gameNtPromoCurr;  // the native slots' game; null: none picked

    // ---- Analytics ----
    static void logEvent(std::string_view name);
    // An absent or empty map sends the event without parameters.
    static void logEvent(std::string_view name, std::optional<FirParams> dicParams);
    // Dropped unless the services are ready.
    static void setUserProperty(std::string_view name, std::string_view property);

    // ---- Ad revenue ----
    // Each paid impression goes to the attribution service at once and, a moment later (0.005 s once the
    // services are up, 3 s before), to analytics as "ad_impression"; the lifetime-value accumulators in
    // the settings store sum the revenue, and each time the sum reaches ValueDailyAdRevenew
    // "Daily_Ads_Revenue" is sent and the sums start again. Without a live front nothing reaches analytics.
    // AdMob: the value in micro units; `typeAds` is the revenue ad-kind code.
    static void logEventAdsPaidAdmob(int32_t typeAds, const std::string& adunitId, int32_t precisionType,
                                     const std::string& currencyCode, int64_t rvalueMicros);
    static void logEventAdsPaidIron(const std::string& adunitId, const std::string& adSource,
                                    const std::string& adunitName, const std::string& adformat, double rrevenue,
                                    const std::string& countrycode, const std::string& netplacement);
    static void logEventAdsPaidMax(const std::string& adunitId, const std::string& adUnitIdentifier,
                                   const std::string& adSource, const std::string& adformat, double rrevenue,
                                   const std::string& countrycode, const std::string& netplacement);
    // "ad_impression" with `paramspaid` (none when empty), then "Daily_Ads_Revenue" when ltv reaches the
    // threshold.
    static void logEventAdsPaid(const FirParams& paramspaid, double ltv);
    static void logEventTroasAdrevenue(double ltv);
    // The "ad_type" word of a revenue ad-kind code; "" for a code that names none.
    static std::string_view admobAdTypeWord(int32_t typeAds);
    // Remote revenue settings: applied to the live value and stored. A divisor below 1 (or too large to
    // store) and a percentage below 0 are refused with a log line and change nothing. True when applied.
    static bool applyAdmobRevenueDivide(int64_t divide);
    static bool applyPostPercent(int64_t percent);

    // ---- Remote values ----
    // The active remote value of `key`, or `vdef` when the parser has not started, the remote
    // configuration is missing or the value's text is empty. The number forms also answer `vdef`, with a
    // log line, for a text that is not a number.
    static std::string FirConfigGet(std::string_view key, std::string_view vdef);
    static std::string FirConfigGet(std::string_view key, const char* vdef) { return FirConfigGet(key, std::string_view(vdef)); }
    static int64_t FirConfigGet(std::string_view key, int64_t vdef);
    static int64_t FirConfigGet(std::string_view key, int32_t vdef) { return FirConfigGet(key, int64_t{vdef}); }
    static double FirConfigGet(std::string_view key, double vdef);

    // ---- Cloud messaging (FIRhelperMessaging.cpp; called on the messaging service's thread) ----
    void OnTokenReceived(const vendor::messaging::TokenReceivedEventArgs& token);
    void OnMessageReceived(const vendor::messaging::MessageReceivedEventArgs& e);
    // Queues on MainThreadDispatcher a routine that waits 5 s and ends; nothing else follows. Any thread.
    static void callUpdateGcm();

private:
    void onDependencies(int status);
    void sendQueued();

    // ---- Remote ad configuration: private (FIRhelperParser.cpp) ----

    // ---- Flat remote settings: private (FIRhelperFlat.cpp) ----

    // ---- Cross-promotion and messaging: private (FIRhelperPromo.cpp, FIRhelperMessaging.cpp) ----
    // A record of one game object of the list (members that are not texts read as empty).
    static PromoGameOb getGameObFromData(const MyJson::JsonValue& gameData);
    // Asks the image loader for the first icon of up to 5 games from the one of `pkgstart` (the first
    // game when it is empty or not in the list), skipping icons already cached.
    static void downLoadIconPromoGame(const MyJson::JsonValue& listmemgames, std::string_view pkgstart);
    // The click handling shared by both kinds of widget.
    void onClickPromo(const PromoGameOb& game, const char* clickKey, const char* eventName, bool native);
    // The orientation gameNtPromoCurr was picked for: the 10 s memo answers it only for that orientation.
    int32_t ntPromoOrient_ = -1;
    // The messaging steps run on the main thread.
    void handleToken(const std::string& token);
    static void handleMessage(const vendor::messaging::Message& message);

    bool isInstance_ = false;
    vendor::messaging::Messaging::TokenEvent::Subscription tokenSubscription_;
    vendor::messaging::Messaging::MessageEvent::Subscription messageSubscription_;
};

// The empty analytics helper class.
class AnaLyticHelper {
public:
    AnaLyticHelper() = default;
};

}  // namespace mygame::sdk

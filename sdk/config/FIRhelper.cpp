/*
 * Brings up the analytics, messaging and remote-config services and routes the game's events to
 * them. awake loads stored settings, start checks the dependencies, and InitializeFirebase then
 * marks the services ready, subscribes to messaging, requests the remote values and sends the
 * queued events. Until then logEvent queues for the analytics service, while the engine's
 * analytics gets each event at once. FirProcessState outlives a single front, so a later one can
 * tell whether start-up was begun or finished.
 */
#include "sdk/config/FIRhelper.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/sdks/analytics/Analytics.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"
#include "platform/sdks/services/ServiceApp.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<FIRhelper>;

FirProcessState& process() { return FIRhelper::processState(); }

// The front's log lines go straight to the engine's debug log, with no level gate.
void info(std::string_view text) { engine::Log::debug(text); }

// Decides whether an event goes out or waits. Both parts are needed: the static logging methods
// may be called with no front at all, and statusInitFir is 1 only once the services are up.
bool ready() {
    FIRhelper* fir = FIRhelper::Instance();
    return fir && fir->statusInitFir == 1;
}

// Sends every value as text, numbers included.
std::vector<vendor::analytics::Parameter> textParameters(const FirParams& params) {
    std::vector<vendor::analytics::Parameter> out;
    out.reserve(params.size());
    for (const auto& [name, value] : params) out.emplace_back(name, value.text());
    return out;
}

// One event to the analytics service: an absent or empty map without parameters.
void send(std::string_view name, const std::optional<FirParams>& params) {
    if (!params || params->empty()) vendor::analytics::Analytics::logEvent(name);
    else vendor::analytics::Analytics::logEvent(name, textParameters(*params));
}

template <typename T>
std::string shortest(T value) {
    // Handles non-finite values by name, so the text does not depend on how to_chars spells them.
    // Finite ones get the shortest text that reads back as the same value of type T.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

FirValue::FirValue(double value) : text_(shortest(value)) {}
// Kept apart from the double overload so that 0.1f gives "0.1"; widened to double first, it would
// give "0.10000000149011612".
FirValue::FirValue(float value) : text_(shortest(value)) {}

engine::Event<> FIRhelper::CBGetconfig;
FirProcessState& FIRhelper::processState() { return engine::Engine::get().subsystem<FirProcessState>(); }

FIRhelper* FIRhelper::Instance() { return First::get(); }

void FIRhelper::awake() {
    if (!First::claim(*this)) return;  // a later front keeps out of the way
    isInstance_ = true;
    // A fresh state supplies the defaults, so a missing setting falls back to the built-in value
    // and not to one an earlier front left in the process state.
    const FirProcessState defaults;

    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    gcm_id = prefs.getString("get_gcm_id", "");
    isLogAdmobRevenueAppsFlyer() = prefs.getInt("is_log_admob_va2af", defaults.isLogAdmobRevenueAppsFlyer);
    isLogAdmobRevenueAppsFlyerinMe() = prefs.getInt("is_log_admob_va2af_me", defaults.isLogAdmobRevenueAppsFlyerinMe);
    const int32_t divide = prefs.getInt("ad_va_divide", static_cast<int32_t>(defaults.AdmobRevenewDivide));
    if (divide > 0) {
        AdmobRevenewDivide() = divide;
    } else {
        // A divisor of 0 or less would turn every revenue report into infinity or a negative value.
        info("mysdk: fir stored ad_va_divide=" + std::to_string(divide) + " refused, kept " +
             std::to_string(AdmobRevenewDivide()));
    }
    engine::Analytics::customEvent("Login", {{"Login", "1"}});
    checkOvertimePromoClick();
    listWaitLog().clear();  // events logged before this front existed are dropped
    // A front made after the services came up in this process takes over their state.
    if (process().servicesReady) statusInitFir = 1;
}

void FIRhelper::start() {
    if (!isInstance_) return;
    // Returning here also preserves the statusInitFir of 1 that awake may have set; the code below
    // would reset it to 0 and send events back to the queue.
    if (process().startupBegun) {
        // A later front of the same process: the one fetch has been made; only listen to messaging again.
        if (process().servicesReady) {
            if (auto messaging = vendor::messaging::Messaging::current()) {
                tokenSubscription_ = messaging->subscribeTokenReceived([this](const auto& e) { OnTokenReceived(e); });
                messageSubscription_ =
                    messaging->subscribeMessageReceived([this](const auto& e) { OnMessageReceived(e); });
            }
        }
        return;
    }
    // Set before the asynchronous work starts, so another front does not begin a second start-up.
    // onDestroy clears it if the services never became ready.
    process().startupBegun = true;

    info("mysdk: fir Start 0");
    invoke("checkand", 30.0, [this] { checkand(); });
    invoke("checkCoty", 30.0, [this] { checkCoty(); });
    checkUpdate();
    statusInitFir = 0;
    isFetchConfig() = 0;
    const int32_t percent = PlayerPrefsBase::Instance().getInt("mem_va_of_ad_postfir", FirProcessState{}.perPostAdVa);
    // Zero is accepted here, unlike for the divisor in awake, because it only reduces the reported
    // revenue to nothing.
    if (percent >= 0) {
        perPostAdVa() = percent;
    } else {
        // A negative percentage would report negative revenue.
        info("mysdk: fir stored mem_va_of_ad_postfir=" + std::to_string(percent) + " refused, kept " +
             std::to_string(perPostAdVa()));
    }

    // The check can finish after this front is destroyed, so the continuation holds a weak
    // reference and does nothing when the front is gone.
    engine::Weak<FIRhelper> self(this);
    vendor::services::ServiceApp::checkAndFixDependenciesAsync().continueWithOnMainThread(
        [self](const vendor::Task<vendor::services::DependencyStatus>& task) {
            // A task that ends without a result counts as UnavailableOther, so onDependencies
            // stops there and does not initialise.
            if (FIRhelper* fir = self.get())
                fir->onDependencies(static_cast<int>(task.result().value_or(vendor::services::DependencyStatus::UnavailableOther)));
        });
}

void FIRhelper::onDependencies(int status) {
    const auto dependency = static_cast<vendor::services::DependencyStatus>(status);
    // On this exit statusInitFir stays 0: logEvent goes on queueing, and setUserProperty has no
    // effect.
    if (dependency != vendor::services::DependencyStatus::Available) {
        info(std::string("mysdk: fir Could not resolve all Firebase dependencies: ") + vendor::services::toString(dependency));
        return;
    }
    vendor::services::ServiceApp::defaultInstance();
    InitializeFirebase();
}

void FIRhelper::InitializeFirebase() {
    info("mysdk: fir InitializeFirebase");
    // Must come before sendQueued below: from here on ready() is true and new events bypass the
    // queue. servicesReady records the same fact for later fronts, which read it in awake and
    // start.
    statusInitFir = 1;
    process().servicesReady = true;

    if (auto messaging = vendor::messaging::Messaging::current()) {
        // Subscribed before registration is enabled, so that a token raised at once is not missed.
        tokenSubscription_ = messaging->subscribeTokenReceived([this](const auto& e) { OnTokenReceived(e); });
        messageSubscription_ = messaging->subscribeMessageReceived([this](const auto& e) { OnMessageReceived(e); });
        messaging->setTokenRegistrationOnInitEnabled(true);
    }

    if (auto remote = vendor::remoteconfig::RemoteConfig::defaultInstance()) {
        engine::Weak<FIRhelper> self(this);
        remote->fetchAsync(0).continueWithOnMainThread([self](const vendor::Task<vendor::Done>& task) {
            FIRhelper* fir = self.get();
            if (!fir) return;
            if (task.isCompleted()) fir->fetchRemote();
            else info("mysdk: fir FetchAsync Retrieval hasn't finished");
        });
    }

    // The login event goes out ahead of the queued ones.
    vendor::analytics::Analytics::logEvent(vendor::analytics::kEventLogin);
    sendQueued();
}

void FIRhelper::sendQueued() {
    // Sent in arrival order; the engine's analytics had each event when it was logged.
    std::vector<QueueLogFir> queued = std::move(listWaitLog());
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Otherwise events
    // already taken might be sent again.
    listWaitLog().clear();
    for (const auto& item : queued) send(item.nameevent, item.memdic);
}

void FIRhelper::fetchRemote() {
    info("mysdk: fir fetchRemote");
    auto remote = vendor::remoteconfig::RemoteConfig::defaultInstance();
    // A missing service is treated as a failed fetch, so past the return below remote is known to
    // be non-null.
    const auto status = remote ? remote->info().lastFetchStatus : vendor::remoteconfig::LastFetchStatus::Failure;
    if (status != vendor::remoteconfig::LastFetchStatus::Success) {
        info(std::string("mysdk: fir FetchAsync was unsuccessful LastFetchStatus:") + vendor::remoteconfig::toString(status));
        return;
    }
    engine::Weak<FIRhelper> self(this);
    auto activation = remote->activateAsync();
    info("mysdk: fir fetchRemote1");
    // Activation is asynchronous too, so the front is looked up again through the weak reference.
    activation.continueWithOnMainThread([self](const vendor::Task<bool>& task) {
        FIRhelper* fir = self.get();
        if (!fir) return;
        if (!task.isCompleted()) {
            info("mysdk: fir activation did not complete");
            return;
        }
        info("mysdk: fir Remote data loaded and ready for use");
        // The values are parsed before CBGetconfig is raised, so listeners run after parserConfig
        // has finished.
        fir->parserConfig();
        if (!CBGetconfig.empty()) CBGetconfig.raise();
        auto service = vendor::remoteconfig::RemoteConfig::defaultInstance();
        const auto status = service ? service->info().lastFetchStatus : vendor::remoteconfig::LastFetchStatus::Failure;
        info(std::string("mysdk: fir fetchRemote 2=") + vendor::remoteconfig::toString(status));
    });
}

void FIRhelper::onDestroy() {
    // A front that never claimed the slot took no subscriptions and began no start-up, so it must
    // not touch the process state.
    if (!isInstance_) return;
    tokenSubscription_.unsubscribe();
    messageSubscription_.unsubscribe();
    // Gone before the services came up: the start-up it began can no longer finish, so the next front of
    // the process starts it again instead of waiting for it forever.
    if (!process().servicesReady) process().startupBegun = false;
}

void FIRhelper::checkand() {}

void FIRhelper::checkcounty() { invoke("checkCoty", 30.0, [this] { checkCoty(); }); }

void FIRhelper::checkCoty() {
    GameHelper* device = GameHelper::Instance();
    // Without a GameHelper the country is unknown and ads stay as they are. The match is exact, so
    // only lower-case "cn" switches them off.
    if (!device || device->countryCode != "cn") return;
    info("mysdk: fir checkCoty country=cn: ads off");
    AdsHelper::switchOffForRegion();
}

// ---- Analytics ----

void FIRhelper::logEvent(std::string_view name) {
    if (ready()) {
        vendor::analytics::Analytics::logEvent(name);
    } else {
        // Queued without parameters; sendQueued passes it on once the services are up.
        listWaitLog().push_back(QueueLogFir{std::string(name), std::nullopt});
        info("mysdk: fir memlog=" + std::string(name));
    }
    engine::Analytics::customEvent(name);
}

void FIRhelper::logEvent(std::string_view name, std::optional<FirParams> dicParams) {
    // Built before the branch below, because queueing moves dicParams away and the engine's
    // analytics still needs the values.
    engine::AnalyticsParams engineParams;
    if (dicParams)
        for (const auto& [key, value] : *dicParams) engineParams[key] = value.text();
    if (ready()) send(name, dicParams);
    else listWaitLog().push_back(QueueLogFir{std::string(name), std::move(dicParams)});
    engine::Analytics::customEvent(name, engineParams);
}

void FIRhelper::setUserProperty(std::string_view name, std::string_view property) {
    // Not queued, unlike an event: a property set before the services are ready is dropped, so a
    // caller must set it again.
    if (ready()) vendor::analytics::Analytics::setUserProperty(name, property);
}

// ---- Remote values ----

namespace {

// Gives a value only when isFetchConfig is 1, the service exists and the text is not empty. An
// empty remote value thus counts as absent, and the FirConfigGet overloads return the caller's
// default for it.
std::optional<vendor::remoteconfig::ConfigValue> activeValue(std::string_view key) {
    if (FIRhelper::isFetchConfig() != 1) return std::nullopt;
    auto remote = vendor::remoteconfig::RemoteConfig::defaultInstance();
    if (!remote) return std::nullopt;
    auto value = remote->getValue(key);
    if (value.stringValue().empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string FIRhelper::FirConfigGet(std::string_view key, std::string_view vdef) {
    auto value = activeValue(key);
    return value ? value->stringValue() : std::string(vdef);
}

int64_t FIRhelper::FirConfigGet(std::string_view key, int64_t vdef) {
    auto value = activeValue(key);
    if (!value) return vdef;
    // A conversion that throws must not reach the caller: the key is logged and vdef returned, as
    // for an absent value.
    try {
        return value->longValue();
    } catch (const std::exception& e) {
        info("mysdk: fir FirConfigGet " + std::string(key) + " ex=" + e.what());
        return vdef;
    }
}

double FIRhelper::FirConfigGet(std::string_view key, double vdef) {
    auto value = activeValue(key);
    if (!value) return vdef;
    // Same fallback as the integer overload.
    try {
        return value->doubleValue();
    } catch (const std::exception& e) {
        info("mysdk: fir FirConfigGet " + std::string(key) + " ex=" + e.what());
        return vdef;
    }
}

}  // namespace mygame::sdk

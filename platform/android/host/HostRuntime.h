#pragma once
// The Java side of the host app on a desktop: a runtime whose classes are simulated in C++ (see
// SimulatedClass). It registers the Android classes the system calls and the host app's device utility
// plugin ("mygame.plugin.util.*") and its ad controllers: AdMob (AdmobController.h), myTarget and Yandex
// (FloorNetController.h) and MAX (MaxController.h), its games-service helper (GGHelper.h) and its store
// client (StoreController.h); other host
// modules add theirs through classes().
//
// What a phone would do visibly (vibrate, notify, share, ask for a review...) is kept as records the
// host can read, each also written to the log at debug level. Native messages the plugin sends to the
// scene go through engine::Engine::sendMessage from the plugin's own thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostWorker.h"
#include "platform/android/host/SimulatedClass.h"
#include "platform/android/host/StoreController.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

namespace android::host {

// The class of the host app's activity; it is also an android.app.Activity and an android.content.Context.
inline constexpr const char* kActivityClass = "loopstage.host.GameActivity";

struct HostConfig {
    std::string countryCode = "US";   // what the device reports as its country
    std::string languageCode = "en";  // the device's language
    int sdkInt = 34;                  // android.os.Build$VERSION.SDK_INT
    std::string release = "14";       // android.os.Build$VERSION.RELEASE
    int freeMemoryMb = 2048;          // the plugin's free-memory figure
    // The scene object the plugin addresses its native messages to (the device facade's object).
    std::string deviceFacadeObject = "GameHelper";
    // The scene object the consent plugin answers (the ad manager's message receiver).
    std::string consentObject = "GameAdsHelperBridge";
    // How far the device's own clock is off the engine's local time, in milliseconds.
    int64_t deviceClockSkewMillis = 0;
    // How the simulated ad networks answer the host's ad controllers (null: the built-in default, every
    // unit filling after half a second).
    std::shared_ptr<const vendor::adsim::AdNetworkSimulation> adNetworks = nullptr;
    // What the simulated store sells and answers (null: StoreTable::builtIn()).
    std::shared_ptr<const StoreTable> store = nullptr;
};

// Something the device did, in the order it happened.
struct HostRecord {
    std::string kind;    // "vibrate", "notification", "cancel notification", "share", "review", ...
    std::string detail;  // the values, as a line of text
};

struct HostNotification {
    int id = 0;
    std::string title;
    std::string message;
    int delaySeconds = 0;
    int64_t fireAtMillis = 0;  // device clock
    bool cancelled = false;
};

// An activity started with an intent (a share goes through the system's chooser when asked).
struct HostIntent {
    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;  // in the order they were put; a Uri as its text
    bool viaChooser = false;
    std::string chooserTitle;
};

// The app-open ad control the plugin was given.
struct HostOpenAdState {
    int removeAds = 0;
    bool allowShow = true;
    int typeShow = 0, showAtOpen = 0, isShowFirst = 0, deltaTimeShow = 0;
    std::string adUnitId;
    int showRequests = 0;  // showAppOpenAd calls; the desktop has no ad to show
};

class HostRuntime final : public JavaRuntime {
public:
    static std::shared_ptr<HostRuntime> create(HostConfig config = {});
    ~HostRuntime() override;

    const HostConfig& config() const { return config_; }
    ClassRegistry& classes() { return classes_; }

    // What the device did.
    std::vector<HostRecord> records() const;
    std::vector<HostNotification> notifications() const;
    std::vector<HostIntent> startedActivities() const;
    HostOpenAdState openAdState() const;
    // The notification schedule text last handed to the plugin.
    std::string notificationSchedule() const;
    bool flashOn() const;

    // The device's clock: the engine clock's UTC time plus its UTC offset (and the configured skew).
    int64_t deviceClockMillis() const;
    // The advertising id, generated once and kept in the engine's persistent data folder (in memory only
    // when the engine has none).
    std::string advertisingId();

    // Waits until the plugin's thread, and the threads of the simulated classes' objects still alive
    // (the ad controllers), have run everything posted so far; false when `timeout` passed first (for
    // one of them).
    bool waitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // For the simulated classes.
    void record(std::string kind, std::string detail);
    void post(std::function<void()> task);
    // A thread of a simulated object, waited for by waitIdle() while it lives.
    void addWorker(std::weak_ptr<const HostWorker> worker);
    // Sends engine::Engine::sendMessage(object, method, text) from the plugin's thread.
    void sendNativeMessage(std::string object, std::string method, std::string text);
    template <typename Fn>
    auto withState(Fn&& fn) {
        std::lock_guard<std::mutex> lock(stateMutex_);
        return fn(state_);
    }
    struct State {
        std::vector<HostRecord> records;
        std::vector<HostNotification> notifications;
        std::vector<HostIntent> started;
        HostOpenAdState openAd;
        std::string notifySchedule, notifyActivity, notifyIcon;
        bool flash = false;
        int nextNotificationId = 1;
    };

    // JavaRuntime.
    JavaInstancePtr findClass(const std::string& name) override;
    JavaInstancePtr newObject(const std::string& className, const JavaArgs& args) override;
    JavaValue callMethod(const JavaInstancePtr& self, const std::string& method, const JavaArgs& args,
                         JavaType result) override;
    JavaValue callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                         JavaType result) override;
    JavaValue getStaticField(const std::string& className, const std::string& field, JavaType type) override;
    JavaInstancePtr currentActivity() override;

private:
    explicit HostRuntime(HostConfig config);

    const HostConfig config_;
    ClassRegistry classes_;
    JavaInstancePtr activity_;

    mutable std::mutex stateMutex_;
    State state_;

    std::mutex idMutex_;
    std::string advertisingId_;
    std::string advertisingIdFolder_;  // the data folder the id was read for

    mutable std::mutex workersMutex_;
    std::vector<std::weak_ptr<const HostWorker>> workers_;

    HostWorker worker_;  // last: it ends (after its queued tasks) before the rest goes
};

// Registrations of the built-in classes (called by HostRuntime::create).
void registerAndroidClasses(HostRuntime& runtime);
void registerDeviceUtilPlugin(HostRuntime& runtime);
void registerAdmobController(HostRuntime& runtime);  // platform/android/host/AdmobController.cpp

}  // namespace android::host

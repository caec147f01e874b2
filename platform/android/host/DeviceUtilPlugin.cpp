// The host app's device utility plugin, as a desktop answers it: "mygame.plugin.util.GameUtil" (static
// device utilities), "mygame.plugin.util.TimeUtil" (the device clock) and "mygame.plugin.util.DeviceUtil"
// (a country-code client that pushes the code to its "mygame.plugin.util.IFGetCountry" listener).

#include "platform/android/JavaProxy.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"

namespace android::host {

namespace {

// Answers the game's device utility calls from the host configuration and the host runtime, and
// keeps a record of those that would have had an effect on a phone. Answers travel by three
// routes: as the return value, as a native message to an object named in the configuration, or
// through a Java listener called on a worker thread. Notification calls change the runtime's
// state, add to the log and append a line to a file. The lambdas keep a pointer to the runtime and
// a reference to its configuration, so both have to outlive the registered classes.
constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";
constexpr const char* kTimeUtil = "mygame.plugin.util.TimeUtil";
constexpr const char* kDeviceUtil = "mygame.plugin.util.DeviceUtil";
constexpr const char* kIFGetCountry = "mygame.plugin.util.IFGetCountry";
constexpr const char* kActivity = "android.app.Activity";

// The native messages the plugin sends to the device facade's object.
constexpr const char* kCountryMessage = "HandleGetCountryCode";
constexpr const char* kConsentShownMessage = "AndroidCBOnShowCMP";
constexpr const char* kAdsIdMessage = "HandleGetAdsIdentify";

// Shared by the signatures below so that they agree on the activity's type. Where it is used it is
// the first parameter, which is why requireActivity looks at argument 0 and a method's own
// arguments start at index 1.
const Param kActivityParam = object(kActivity);

// Every method that takes the activity uses it; a null one fails as it would on a phone.
void requireActivity(const JavaArgs& args) { requireObject(args, 0, "the activity"); }

// A DeviceUtil object: its listener and the thread it calls the listener on.
class DeviceUtilObject final : public JavaInstance {
public:
    explicit DeviceUtilObject(JavaInstancePtr listener)
        : JavaInstance(kDeviceUtil), listener_(std::move(listener)), worker_("DeviceUtil") {}

    // Returns at once; the listener hears the code later on the worker's thread. The job takes its
    // own copies of the listener pointer and the code and does not capture this, so it never
    // touches the DeviceUtilObject itself.
    void pushCountry(std::string code) {
        worker_.post([listener = listener_, code = std::move(code)] {
            try {
                invokeProxy(listener, "ongetCountry", {code});
            } catch (const JavaException& e) {
                // A listener that throws a JavaException is only logged. There is no caller on
                // this thread to receive it, and the country has been handed over by then, so
                // nothing is retried.
                engine::Log::debug(std::string("android host: DeviceUtil listener: ") + e.what());
            }
        });
    }

private:
    const JavaInstancePtr listener_;
    // Declared after listener_, so it is built last and destroyed first: the worker goes away
    // while the object's listener pointer still exists.
    HostWorker worker_;
};

// The ids of a cancel request: numbers separated by commas, semicolons or spaces; anything else is skipped.
std::vector<int> parseIds(const std::string& text) {
    std::vector<int> ids;
    std::string token;
    auto flush = [&] {
        // Two separators in a row, as in "1, 2", leave an empty token between them, which is no id
        // and is passed over.
        if (token.empty()) return;
        try {
            size_t used = 0;
            const int id = std::stoi(token, &used);
            // std::stoi stops at the first character that is not part of the number, so the used
            // length tells a whole number from a partial one. "12" uses 2 of 2 characters and is
            // kept; "12a" uses 2 of 3 and is dropped. Text with no number at all, or a number too
            // large for int, makes stoi throw, and the catch drops that token and lets the rest go
            // on.
            if (used == token.size()) ids.push_back(id);
        } catch (const std::exception&) {
        }
        token.clear();
    };
    for (char c : text) {
        // Square brackets count as separators too, so a list printed as "[3,4]" gives 3 and 4.
        if (c == ',' || c == ';' || c == ' ' || c == '[' || c == ']') {
            flush();
        } else {
            token += c;
        }
    }
    // The last id has no separator after it, so without this call "3,4" would give only 3.
    flush();
    return ids;
}

// What the notification plugin is handed, also appended as one JSON object per line to
// notifications.jsonl in the engine's data folder (nothing without one), as a device keeps its
// scheduled notifications across starts.
void appendNotificationLine(HostRuntime& host, const char* type,
                            std::initializer_list<std::pair<const char*, std::string>> fields) {
    const engine::Engine* running = engine::Engine::current();
    // The engine is asked for on each call, since one may start or stop during the host's life.
    // Without one the call has already changed the state and the log, and only the file goes
    // without its line.
    if (!running || running->persistentDataPath().empty()) return;
    engine::JsonWriter line;
    // Time and type come first in each line, followed by the fields in the order the caller lists
    // them. The fields are handed over as strings, so a number such as an id is passed as text.
    line.beginObject().member("time", host.deviceClockMillis()).member("type", type);
    for (const auto& [key, value] : fields) line.member(key, value);
    line.endObject();
    const auto file = running->persistentDataPath() / "notifications.jsonl";
    // A failed write is only a warning: the Java call that led here still succeeds and the
    // runtime's state stays as it was set.
    if (auto written = engine::Files::appendLine(file, line.text()); !written)
        engine::Log::warning("android host: cannot write " + file.string() + ": " + written.error());
}

void registerGameUtil(HostRuntime& runtime) {
    // The lambdas copy this pointer. Capturing the runtime parameter itself by value would try to
    // copy the whole runtime.
    HostRuntime* host = &runtime;
    // Lambdas that capture config by reference refer to the configuration object and not to this
    // local name, so they stay valid after the function returns as long as that object lives. They
    // read it at call time.
    const HostConfig& config = runtime.config();
    SimulatedClass util(kGameUtil);
    util.constructor({}, [](const JavaArgs&) { return std::make_shared<JavaInstance>(kGameUtil); });

    // Country and language come from the host configuration. A country answer is also reported to the
    // device facade as a native message, as the plugin does once it has detected the country.
    auto country = [host, &config](const JavaArgs& args) -> JavaValue {
        requireActivity(args);
        // The message goes out on each call, not only the first, and before the answer is
        // returned. A caller that uses both the return value and the message therefore gets the
        // same code twice.
        host->sendNativeMessage(config.deviceFacadeObject, kCountryMessage, config.countryCode);
        return config.countryCode;
    };
    // One lambda serves both names. The boolean of getCountryCode is accepted to match the
    // signature but has no influence on the answer.
    util.staticMethod("getCountryCode", {kActivityParam, kBoolean}, JavaType::String, country)
        .staticMethod("getDetectedCountryCode", {kActivityParam}, JavaType::String, country)
        .staticMethod("getLanguageCode", {kActivityParam}, JavaType::String,
                      [&config](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          return config.languageCode;
                      })
        .staticMethod("getAdsIdentify", {kActivityParam}, JavaType::Void,
                      [host, &config](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          // The method is void in Java, so the id reaches the game only through
                          // this message.
                          host->sendNativeMessage(config.deviceFacadeObject, kAdsIdMessage, host->advertisingId());
                          return JavaNull{};
                      });

    util.staticMethod(
        "vibrate", {kActivityParam, kInt, kInt}, JavaType::Void, [host](const JavaArgs& args) -> JavaValue {
            requireActivity(args);
            // The amplitude comes before the duration in the argument list; both are plain ints,
            // so swapping them would compile and go unnoticed until a check failed.
            const int amplitude = intArg(args, 1), duration = intArg(args, 2);
            // The platform's own checks: -1 is its default amplitude, otherwise 1 to 255; a positive duration.
            if (amplitude != -1 && (amplitude < 1 || amplitude > 255))
                throw JavaException(java_errors::kIllegalArgument,
                                    "amplitude must be -1 or between 1 and 255: " + std::to_string(amplitude));
            // Reached only with a valid amplitude, so a call with both values wrong reports the
            // amplitude. Nothing is recorded for a refused call: amplitude 0 or 256 throws, while
            // -1, 1 and 255 pass.
            if (duration <= 0)
                throw JavaException(java_errors::kIllegalArgument, "duration must be positive: " + std::to_string(duration));
            host->record("vibrate", "amplitude=" + std::to_string(amplitude) + " duration=" + std::to_string(duration) + "ms");
            return JavaNull{};
        });

    // App-open ad control. The desktop has no ad network: the plugin keeps what it is told and never
    // has an ad loaded.
    util.staticMethod("setRemoveAds4OpenAds", {kActivityParam, kInt}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          const int remove = intArg(args, 1);
                          host->withState([&](HostRuntime::State& s) { s.openAd.removeAds = remove; });
                          return JavaNull{};
                      })
        .staticMethod("configAppOpenAd", {kActivityParam, kInt, kInt, kInt, kInt, kString}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          // The five settings are stored in one withState call so that they change
                          // together. A later configAppOpenAd replaces them, and leaves removeAds,
                          // allowShow and the request count alone.
                          host->withState([&](HostRuntime::State& s) {
                              s.openAd.typeShow = intArg(args, 1);
                              s.openAd.showAtOpen = intArg(args, 2);
                              s.openAd.isShowFirst = intArg(args, 3);
                              s.openAd.deltaTimeShow = intArg(args, 4);
                              s.openAd.adUnitId = stringArg(args, 5);
                          });
                          return JavaNull{};
                      })
        .staticMethod("showAppOpenAd", {kBoolean}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          const bool first = boolArg(args, 0);
                          // Counts requests, not ads shown. The stored removeAds and allowShow
                          // values are not consulted, so a request is counted and logged whatever
                          // they hold.
                          host->withState([](HostRuntime::State& s) { ++s.openAd.showRequests; });
                          host->record("app-open ad", std::string("show asked (first=") + (first ? "true" : "false") +
                                                          "); none loaded");
                          return JavaNull{};
                      })
        .staticMethod("isOpenAdLoaded", {}, JavaType::Boolean, [](const JavaArgs&) -> JavaValue { return false; })
        .staticMethod("setAllowShowOpen", {kBoolean}, JavaType::Void, [host](const JavaArgs& args) -> JavaValue {
            const bool allow = boolArg(args, 0);
            host->withState([&](HostRuntime::State& s) { s.openAd.allowShow = allow; });
            return JavaNull{};
        });

    util.staticMethod("appReview", {kActivityParam}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          host->record("review", "in-app review flow");
                          return JavaNull{};
                      })
        .staticMethod("ShowconsentCMP", {kActivityParam, kBoolean}, JavaType::Void,
                      [host, &config](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          // The test flag affects only this log entry; the answer sent below is
                          // the same for either value.
                          host->record("consent form", std::string("test=") + (boolArg(args, 1) ? "true" : "false"));
                          // The desktop is outside every consent region: the form is not needed, and the
                          // plugin says so with its not-shown answer, "0", as it does on such a phone.
                          host->sendNativeMessage(config.consentObject, kConsentShownMessage, "0");
                          return JavaNull{};
                      })
        .staticMethod("fixBannerBug", {}, JavaType::Void, [](const JavaArgs&) -> JavaValue { return JavaNull{}; })
        .staticMethod("getFreeMem", {kActivityParam}, JavaType::Int, [&config](const JavaArgs& args) -> JavaValue {
            requireActivity(args);
            // The amount is a configured number of megabytes and not a measurement, so it stays
            // the same however much memory the game uses.
            return int32_t{config.freeMemoryMb};
        });

    util.staticMethod("setupEnviromentNotify", {kActivityParam, kString, kString}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          // Read out before withState because the same two strings go to three
                          // places: the state, the log and the file.
                          const std::string activity = stringArg(args, 1), icon = stringArg(args, 2);
                          host->withState([&](HostRuntime::State& s) {
                              s.notifyActivity = activity;
                              s.notifyIcon = icon;
                          });
                          host->record("notification set-up", "activity=" + activity + " icon=" + icon);
                          appendNotificationLine(*host, "setup", {{"activity", activity}, {"icon", icon}});
                          return JavaNull{};
                      })
        .staticMethod("setupPushNotify", {kActivityParam, kString}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          const std::string schedule = stringArg(args, 1);
                          // The schedule is kept as the text it came in and is not parsed. Each
                          // call replaces the one before in the state, while the file keeps a line
                          // for each.
                          host->withState([&](HostRuntime::State& s) { s.notifySchedule = schedule; });
                          host->record("notification schedule", schedule);
                          appendNotificationLine(*host, "schedule", {{"schedule", schedule}});
                          return JavaNull{};
                      })
        .staticMethod("pushNoti", {kActivityParam, kString, kString, kInt}, JavaType::Int,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          HostNotification note;
                          note.title = stringArg(args, 1);
                          note.message = stringArg(args, 2);
                          note.delaySeconds = intArg(args, 3);
                          // The delay is widened to 64 bits before the multiplication. A delay of
                          // 3,000,000 seconds is 3,000,000,000 ms, which is beyond a 32-bit int's
                          // limit of 2,147,483,647. A delay of 60 puts the time 60,000 ms after
                          // the device clock's present value.
                          note.fireAtMillis = host->deviceClockMillis() + int64_t{note.delaySeconds} * 1000;
                          host->withState([&](HostRuntime::State& s) {
                              // Taking the number and storing the note in the same withState call
                              // keeps the id and the list in step. The id is written into the
                              // outer note before it is copied into the list, so the log, the file
                              // and the return value below see it as well.
                              note.id = s.nextNotificationId++;
                              s.notifications.push_back(note);
                          });
                          host->record("notification", "id=" + std::to_string(note.id) + " in " +
                                                           std::to_string(note.delaySeconds) + "s title=\"" + note.title +
                                                           "\" msg=\"" + note.message + "\"");
                          appendNotificationLine(*host, "notification",
                                                 {{"id", std::to_string(note.id)},
                                                  {"delay_seconds", std::to_string(note.delaySeconds)},
                                                  {"title", note.title},
                                                  {"msg", note.message}});
                          // This is the id the game has to pass to cancelNoti later, on its own or
                          // in a list.
                          return int32_t{note.id};
                      })
        .staticMethod("cancelNoti", {kActivityParam, kString}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          const std::string text = stringArg(args, 1);
                          const std::vector<int> ids = parseIds(text);
                          host->withState([&](HostRuntime::State& s) {
                              // Cancelled notifications are marked and stay in the list, so their
                              // history remains readable. With notes 1, 2 and 3 stored, "2,5"
                              // marks note 2, and 5 matches nothing and is ignored. Repeating a
                              // cancel changes nothing further.
                              for (auto& note : s.notifications)
                                  for (int id : ids)
                                      if (note.id == id) note.cancelled = true;
                          });
                          // The log and the file get the text as it was given, including tokens
                          // that parseIds skipped.
                          host->record("cancel notification", "ids=" + text);
                          appendNotificationLine(*host, "cancel", {{"ids", text}});
                          return JavaNull{};
                      })
        .staticMethod("switchFlash", {kActivityParam, kBoolean}, JavaType::Void,
                      [host](const JavaArgs& args) -> JavaValue {
                          requireActivity(args);
                          const bool on = boolArg(args, 1);
                          // The state holds the last value set, while the log gets an entry for
                          // each call, even one that repeats the current value.
                          host->withState([&](HostRuntime::State& s) { s.flash = on; });
                          host->record("flash", on ? "on" : "off");
                          return JavaNull{};
                      })
        .staticMethod("ScreenInfo", {kActivityParam}, JavaType::Void, [](const JavaArgs& args) -> JavaValue {
            requireActivity(args);
            engine::Log::debug("android host: ScreenInfo: a desktop window, no device screen to report");
            return JavaNull{};
        });
    runtime.classes().add(std::move(util));
}

void registerTimeUtil(HostRuntime& runtime) {
    HostRuntime* host = &runtime;
    SimulatedClass time(kTimeUtil);
    time.constructor({}, [](const JavaArgs&) { return std::make_shared<JavaInstance>(kTimeUtil); })
        .staticMethod("getTimeLocal", {kActivityParam}, JavaType::Long, [host](const JavaArgs& args) -> JavaValue {
            requireActivity(args);
            // The same clock supplies a notification's fireAtMillis and the time in the
            // notification file, so the game can compare those values with this one directly.
            return host->deviceClockMillis();
        });
    runtime.classes().add(std::move(time));
}

void registerDeviceUtil(HostRuntime& runtime) {
    HostRuntime* host = &runtime;
    const HostConfig& config = runtime.config();
    SimulatedClass device(kDeviceUtil);
    device
        .constructor({kActivityParam, object(kIFGetCountry)},
                     [&config](const JavaArgs& args) {
                         requireActivity(args);
                         // The activity is checked but not kept; only the listener is. A null
                         // listener is refused here, so a DeviceUtilObject made this way has one
                         // to call.
                         auto made = std::make_shared<DeviceUtilObject>(requireObject(args, 1, "the listener"));
                         // The push runs on the worker's thread, so the listener may be called
                         // before the Java constructor has returned to the game. A listener must
                         // not rely on the game already holding the new object.
                         made->pushCountry(config.countryCode);  // detection is immediate on a desktop
                         return made;
                     })
        .methodOf<DeviceUtilObject>("getCountryCode", {kBoolean}, JavaType::String,
                                    [&config](DeviceUtilObject& self, const JavaArgs&) -> JavaValue {
                                        // The code goes both to the listener, on its thread, and
                                        // back to the caller. Unlike GameUtil's method of the same
                                        // name, this one sends no native message to the device
                                        // facade, and the boolean is again ignored.
                                        self.pushCountry(config.countryCode);
                                        return config.countryCode;
                                    })
        .methodOf<DeviceUtilObject>("getLanguageCode", {}, JavaType::String,
                                    [&config](DeviceUtilObject&, const JavaArgs&) -> JavaValue {
                                        return config.languageCode;
                                    })
        .methodOf<DeviceUtilObject>("getAdsIdentify", {}, JavaType::Void,
                                    [host, &config](DeviceUtilObject&, const JavaArgs&) -> JavaValue {
                                        // The advertising id goes to the device facade as a native
                                        // message, just as from GameUtil, and not to the object's
                                        // listener, which is called with the country code only.
                                        host->sendNativeMessage(config.deviceFacadeObject, kAdsIdMessage,
                                                                host->advertisingId());
                                        return JavaNull{};
                                    });
    runtime.classes().add(std::move(device));
}

}  // namespace

// Each of the three calls builds and adds one class of its own and uses nothing from the others,
// so their order does not matter.
void registerDeviceUtilPlugin(HostRuntime& runtime) {
    registerGameUtil(runtime);
    registerTimeUtil(runtime);
    registerDeviceUtil(runtime);
}

}  // namespace android::host

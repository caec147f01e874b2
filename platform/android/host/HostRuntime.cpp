/*
 * Carries Java-style calls to simulated classes and keeps a readable account of what the device
 * did. Lookups, constructions and calls go by class name through the registry, which create fills
 * before handing the runtime out. The simulated classes report back through record, post and
 * sendNativeMessage; the last two run on the plugin's worker thread. Recorded state, the
 * advertising id and the list of extra workers each have their own mutex, so a slow file read for
 * the id does not hold up a record.
 */
#include "platform/android/host/HostRuntime.h"

#include <cctype>
#include <cstdio>
#include <random>

#include "platform/android/JavaException.h"
#include "platform/android/host/FloorNetController.h"
#include "platform/android/host/GGHelper.h"
#include "platform/android/host/MaxController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace android::host {

namespace {

// The activity's own methods; everything else it does goes through the classes that take it.
class ActivityObject final : public JavaInstance {
public:
    ActivityObject() : JavaInstance(kActivityClass, {"android.app.Activity", "android.content.Context"}) {}
};

// Accepts 36 characters with dashes at indexes 8, 13, 18 and 23 and hex digits of either case
// elsewhere. Text starting with seven zeros is refused even when otherwise well formed. It checks
// both ids read from disk and freshly generated ones.
bool looksLikeAdvertisingId(const std::string& text) {
    if (text.size() != 36 || text.rfind("0000000", 0) == 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters for damaged file content: isxdigit has undefined behaviour for a
        // negative char.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// A random (version 4) UUID, the form an advertising id has.
std::string newAdvertisingId() {
    std::random_device entropy;
    // random_device yields 32 bits a call, so two draws are combined to fill the 64-bit seed.
    std::mt19937_64 random((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
    for (;;) {
        const uint64_t high = random(), low = random();
        char text[37];
        // The groups take 8, 4, 4, 4 and 12 hex digits. The literal 4 is the version digit,
        // followed by 12 random bits. OR-ing 0x8000 with 14 random bits keeps the fourth group
        // between 8000 and bfff, the standard UUID variant. With four dashes that makes 36
        // characters, plus the terminator that fills text[37].
        std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                      static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0x0fff),
                      static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3fff)),
                      static_cast<unsigned long long>(low & 0xffffffffffffULL));
        std::string id(text);
        if (looksLikeAdvertisingId(id)) return id;  // never one the SDK would take for "no id"
    }
}

}  // namespace

std::shared_ptr<HostRuntime> HostRuntime::create(HostConfig config) {
    // Plain new is used because the constructor is private and std::make_shared could not reach
    // it.
    std::shared_ptr<HostRuntime> runtime(new HostRuntime(std::move(config)));
    registerAndroidClasses(*runtime);
    registerDeviceUtilPlugin(*runtime);
    registerAdmobController(*runtime);
    registerFloorNetControllers(*runtime);
    registerMaxController(*runtime);
    registerGGHelper(*runtime);
    registerStoreController(*runtime);
    return runtime;
}

HostRuntime::HostRuntime(HostConfig config)
    : config_(std::move(config)), activity_(std::make_shared<ActivityObject>()), worker_("the device utility plugin") {}

HostRuntime::~HostRuntime() = default;

// Returns a copy taken under the lock, so the caller can walk it while other threads go on
// recording; the other state getters work the same way.
std::vector<HostRecord> HostRuntime::records() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_.records;
}

std::vector<HostNotification> HostRuntime::notifications() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_.notifications;
}

std::vector<HostIntent> HostRuntime::startedActivities() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_.started;
}

HostOpenAdState HostRuntime::openAdState() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_.openAd;
}

std::string HostRuntime::notificationSchedule() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_.notifySchedule;
}

bool HostRuntime::flashOn() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_.flash;
}

int64_t HostRuntime::deviceClockMillis() const {
    const engine::Clock& clock = engine::Engine::get().clock();
    // The offset is widened to 64 bits before it is multiplied into milliseconds: an offset of 120
    // minutes adds 7,200,000, and a negative one subtracts.
    return clock.utcMillis() + int64_t{clock.utcOffsetMinutes()} * 60'000 + config_.deviceClockSkewMillis;
}

// Tries the cached id, then the file in the data folder, then a new id that it writes there. The
// mutex is held throughout, file access included, so two threads asking at once cannot generate
// different ids.
std::string HostRuntime::advertisingId() {
    const engine::Engine* running = engine::Engine::current();
    const std::filesystem::path folder = running ? running->persistentDataPath() : std::filesystem::path();
    std::lock_guard<std::mutex> lock(idMutex_);
    // The cache holds only for the folder it was read for. An id made while no engine ran has an
    // empty folder, so once an engine supplies one, the stored id or a new one takes its place.
    if (!advertisingId_.empty() && advertisingIdFolder_ == folder.string()) return advertisingId_;
    advertisingIdFolder_ = folder.string();
    if (folder.empty()) {
        advertisingId_ = newAdvertisingId();
        engine::Log::debug("android host: no data folder; the advertising id lives in memory only");
        return advertisingId_;
    }
    const auto file = folder / "android" / "advertising_id";
    // A missing, unreadable or malformed file is treated alike: a new id is generated and written
    // over it.
    if (auto stored = engine::Files::readText(file); stored.ok() && looksLikeAdvertisingId(stored.value())) {
        advertisingId_ = stored.value();
        return advertisingId_;
    }
    advertisingId_ = newAdvertisingId();
    engine::Log::debug("android host: new advertising id " + advertisingId_.substr(0, 4) + "...");  // identifiers are never logged whole
    auto made = engine::Files::makeDirs(file.parent_path());
    // When the folder cannot be made, its error stands in for the write's, so one check covers
    // both steps. Either failure only logs a warning; the new id is still returned and stays
    // cached in memory.
    auto written = made.ok() ? engine::Files::writeText(file, advertisingId_) : made;
    if (!written.ok()) engine::Log::warning("android host: cannot keep the advertising id: " + written.error());
    return advertisingId_;
}

bool HostRuntime::waitIdle(std::chrono::milliseconds timeout) const {
    // The timeout applies to each wait separately, not to the whole call: with 10 seconds and two
    // live controllers the call may take up to about 30.
    if (!worker_.waitIdle(timeout)) return false;
    std::vector<std::shared_ptr<const HostWorker>> live;
    {
        // The list is locked only while strong references are collected. They keep the workers
        // alive during the waits below, and addWorker is not blocked meanwhile.
        std::lock_guard<std::mutex> lock(workersMutex_);
        for (const auto& weak : workers_)
            if (auto worker = weak.lock()) live.push_back(std::move(worker));
    }
    for (const auto& worker : live)
        if (!worker->waitIdle(timeout)) return false;
    return true;
}

void HostRuntime::addWorker(std::weak_ptr<const HostWorker> worker) {
    std::lock_guard<std::mutex> lock(workersMutex_);
    // Entries of destroyed objects are dropped on each addition, so the list does not grow with
    // every controller ever made.
    std::erase_if(workers_, [](const auto& w) { return w.expired(); });
    workers_.push_back(std::move(worker));
}

void HostRuntime::record(std::string kind, std::string detail) {
    // Logged first, because the strings are moved into the record below.
    engine::Log::debug("android host: " + kind + (detail.empty() ? "" : " " + detail));
    std::lock_guard<std::mutex> lock(stateMutex_);
    state_.records.push_back(HostRecord{std::move(kind), std::move(detail)});
}

void HostRuntime::post(std::function<void()> task) { worker_.post(std::move(task)); }

void HostRuntime::sendNativeMessage(std::string object, std::string method, std::string text) {
    worker_.post([object = std::move(object), method = std::move(method), text = std::move(text)] {
        // The engine is looked up when the task runs, not when it is posted, so a message queued
        // before the engine stopped is dropped instead of reaching a stale pointer.
        engine::Engine* running = engine::Engine::current();
        if (!running) {
            engine::Log::debug("android host: no engine; native message " + method + " to " + object + " dropped");
            return;
        }
        running->sendMessage(object, method, text);
    });
}

JavaInstancePtr HostRuntime::findClass(const std::string& name) {
    return std::make_shared<ClassInstance>(classes_.require(name)->name());
}

JavaInstancePtr HostRuntime::newObject(const std::string& className, const JavaArgs& args) {
    return classes_.require(className)->construct(args);
}

// Answers getClass and a class object's getName here, and only when the argument list and result
// type match too. Other calls go to the simulated class registered under the receiver's class
// name.
JavaValue HostRuntime::callMethod(const JavaInstancePtr& self, const std::string& method, const JavaArgs& args,
                                  JavaType result) {
    if (!self) throw JavaException(java_errors::kNullPointer, "call of " + method + " on null");
    // The few methods every object has.
    if (method == "getClass" && args.empty() && result == JavaType::Object)
        return JavaInstancePtr(std::make_shared<ClassInstance>(self->className()));
    if (auto* cls = dynamic_cast<ClassInstance*>(self.get()); cls && method == "getName" && args.empty() &&
                                                                 result == JavaType::String)
        return cls->name();
    return classes_.require(self->className())->call(*self, method, args, result);
}

JavaValue HostRuntime::callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                                  JavaType result) {
    return classes_.require(className)->callStatic(method, args, result);
}

JavaValue HostRuntime::getStaticField(const std::string& className, const std::string& field, JavaType type) {
    return classes_.require(className)->field(field, type);
}

JavaInstancePtr HostRuntime::currentActivity() { return activity_; }

}  // namespace android::host

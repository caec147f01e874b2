/*
 * Commands travel down from a bridge to the proxy it made, and callbacks travel up through deliver
 * to the events in MyAdsOpenLine. The awake step has to come first: it claims the registration and
 * sets myAdsOpenIF, and a bridge without that pointer has its commands refused. The two paths meet
 * when a load or loadAndShow raises, since the caught error text is then sent up as a load
 * failure. The registered pointer gates delivery, so with no bridge registered a callback is
 * dropped.
 */
#include "ads/bridge/MyAdsOpenBridge.h"

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#include "ads/bridge/MyAdsOpenAndroid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Subsystems.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// What the house-ad bridge keeps in the running engine: the registered bridge and the events. Java
// threads reach it only through Subsystems::shareRunning.
struct MyAdsOpenLine {
    // Atomic because Java threads read it in deliver while the main thread may be setting or
    // clearing it.
    std::atomic<MyAdsOpenBridge*> registered{nullptr};
    MyAdsOpenEvent loaded;
    MyAdsOpenErrorEvent loadFail;
    MyAdsOpenEvent open;
    MyAdsOpenEvent close;
};

// The proxies bridges have made, kept until the engine ends, apart from the line: a Java thread may hold
// the line for a moment and must never be the one to free a proxy.
struct MyAdsOpenProxies {
    std::vector<std::unique_ptr<mygame::plugin::Android::MyAdsOpenAndroid>> kept;
};

MyAdsOpenLine& line() { return engine::Engine::get().subsystem<MyAdsOpenLine>(); }

void logFailure(const char* command, const std::string& what) {
    SdkUtil::logE(std::string(MyAdsOpenBridge::ObjectName) + " " + command + " failed: " + what);
}

// Runs a command on the proxy; what it raises is logged and written to `err`. False when it raised.
template <typename F>
bool guarded(const char* command, F&& send, std::string& err) {
    try {
        send();
        return true;
    } catch (const std::exception& e) {
        // err is written only on failure, so callers read it only after a false result.
        err = e.what();
    } catch (...) {
        err = "unknown error";
    }
    logFailure(command, err);
    return false;
}

const char* kindName(MyAdsOpenBridge::Kind kind) {
    switch (kind) {
        case MyAdsOpenBridge::Kind::Loaded: return "onLoaded";
        case MyAdsOpenBridge::Kind::LoadFail: return "onLoadFail";
        case MyAdsOpenBridge::Kind::Open: return "onOpen";
        case MyAdsOpenBridge::Kind::Close: return "onClose";
    }
    return "?";
}

}  // namespace

MyAdsOpenBridge* MyAdsOpenBridge::Instance() {
    // The shared state keeps the line alive during this read; it does not extend the life of the
    // bridge whose pointer is returned.
    auto state = engine::Subsystems::shareRunning<MyAdsOpenLine>();
    return state ? state->registered.load(std::memory_order_acquire) : nullptr;
}

void MyAdsOpenBridge::awake() {
    MyAdsOpenLine& state = line();
    MyAdsOpenBridge* none = nullptr;
    // The exchange succeeds only from null. The loser leaves before myAdsOpenIF is set, and that
    // null is what refuseDuplicate tests later.
    if (!state.registered.compare_exchange_strong(none, this, std::memory_order_acq_rel)) return;  // a duplicate
    gameObject().setName(ObjectName);
    auto& proxies = engine::Engine::get().subsystem<MyAdsOpenProxies>().kept;
    proxies.push_back(std::make_unique<mygame::plugin::Android::MyAdsOpenAndroid>());
    // The list owns the proxy and this is a plain pointer. It stays valid as the list grows,
    // because growth moves the unique_ptrs and not the proxies they hold.
    myAdsOpenIF = proxies.back().get();
}

void MyAdsOpenBridge::onDestroy() {
    MyAdsOpenLine* state = engine::Engine::get().subsystems().find<MyAdsOpenLine>();
    if (!state) return;
    MyAdsOpenBridge* self = this;
    // Clears the registration only if it still names this bridge, so destroying a duplicate leaves
    // the registered one in place.
    state->registered.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

bool MyAdsOpenBridge::refuseDuplicate(const char* command) const {
    if (myAdsOpenIF) return false;
    SdkUtil::logW(std::string(ObjectName) + " " + command + " refused: this bridge is a duplicate of the registered one");
    return true;
}

// ---- commands ----

void MyAdsOpenBridge::load(const std::string& path, bool isCache) {
    // Length is tested before the duplicate check, so a duplicate also reports a short path.
    // "a.js" has 4 characters and fails; "ab.js" has 5 and goes on.
    if (path.size() <= 4) {
        CBLoadFail(kPathNotCorrect);
        return;
    }
    if (refuseDuplicate("load")) return;
    std::string err;
    // The failure event is raised after guarded has caught the error, on the calling thread and
    // before load returns.
    if (!guarded("load", [&] { myAdsOpenIF->load(path, isCache); }, err)) CBLoadFail(err);
}

bool MyAdsOpenBridge::show(const std::string& path, int flagBtNo, int isFull) {
    if (refuseDuplicate("show")) return false;
    bool shown = false;
    std::string err;
    // The result of guarded can be ignored: if the call raises, shown keeps its initial false.
    guarded("show", [&] { shown = myAdsOpenIF->show(path, flagBtNo, isFull); }, err);
    return shown;
}

void MyAdsOpenBridge::loadAndShow(const std::string& path, bool isCache, int flagBtNo, int isFull) {
    if (refuseDuplicate("loadAndShow")) return;
    std::string err;
    if (!guarded("loadAndShow", [&] { myAdsOpenIF->loadAndShow(path, isCache, flagBtNo, isFull); }, err))
        CBLoadFail(err);
}

// ---- callbacks ----

void MyAdsOpenBridge::CBLoaded() { deliver(Kind::Loaded); }
void MyAdsOpenBridge::CBLoadFail(const std::string& err) { deliver(Kind::LoadFail, err); }
void MyAdsOpenBridge::CBOpen() { deliver(Kind::Open); }
void MyAdsOpenBridge::CBClose() { deliver(Kind::Close); }

void MyAdsOpenBridge::iOSCBLoaded(const std::string&) {}
void MyAdsOpenBridge::iOSCBLoadFail(const std::string&) {}
void MyAdsOpenBridge::iOSCBOpen(const std::string&) {}
void MyAdsOpenBridge::iOSCBClose(const std::string&) {}

void MyAdsOpenBridge::deliver(Kind kind, const std::string& err) {
    const auto state = engine::Subsystems::shareRunning<MyAdsOpenLine>();
    // Registration is tested once, before the raise; a bridge destroyed after this point does not
    // stop the handlers.
    if (!state || !state->registered.load(std::memory_order_acquire)) return;
    try {
        switch (kind) {
            case Kind::Loaded: state->loaded.raise(); break;
            case Kind::LoadFail: state->loadFail.raise(err); break;
            case Kind::Open: state->open.raise(); break;
            case Kind::Close: state->close.raise(); break;
        }
    } catch (const std::exception& e) {
        SdkUtil::logE(std::string(ObjectName) + " " + kindName(kind) + " handler failed: " + e.what());
    } catch (...) {
        SdkUtil::logE(std::string(ObjectName) + " " + kindName(kind) + " handler failed: unknown error");
    }
}

// ---- events ----

MyAdsOpenEvent& MyAdsOpenBridge::onLoaded() { return line().loaded; }
MyAdsOpenErrorEvent& MyAdsOpenBridge::onLoadFail() { return line().loadFail; }
MyAdsOpenEvent& MyAdsOpenBridge::onOpen() { return line().open; }
MyAdsOpenEvent& MyAdsOpenBridge::onClose() { return line().close; }

}  // namespace mygame::sdk

#pragma once
// The bridge of the host's Java house-ad controller "mygame.plugin.myopenads.MyAdsOpen": a scene
// component. Nothing in the program sends it commands or listens to its events yet.
//
// The first bridge created while none is registered becomes Instance(), renames its object
// "MyAdsOpenBridge" and creates its controller proxy (MyAdsOpenAndroid), kept until the engine ends. A
// later bridge stays inert without being removed: it creates nothing and refuses its commands with a
// warning.
//
// Commands (main thread): `load` of a path that is empty or 4 characters or shorter raises
// onLoadFail("Path not correct") and sends nothing. Otherwise the command goes to the proxy. A proxy
// without a controller (the host has no such class, as on this desktop) refuses it with a log line: a
// load or loadAndShow raises onLoadFail(kNotAvailable), a show answers false. What the controller
// raises is logged ("MyAdsOpenBridge <command> failed: <error>"): a load raises onLoadFail with the
// error, a show answers false.
//
// Events: four static events owned by the running engine, reached through the accessors on the main
// thread (subscribe and keep the Subscription). CBLoaded, CBLoadFail, CBOpen and CBClose raise them at
// once on the calling thread, which for the controller's callbacks is a Java thread: the handler list
// is an immutable snapshot swapped on every change (engine::Event), so a raise on a Java thread never
// sees a list half changed, and a handler whose subscription has ended is never called again. Handlers
// must be ready to run on any thread. What a handler raises is logged (the handlers after it miss that
// raise) and never reaches the calling thread.
#include <string>

#include "ads/bridge/MyAdsOpenIF.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace mygame::sdk {

using MyAdsOpenEvent = engine::Event<>;
using MyAdsOpenErrorEvent = engine::Event<const std::string&>;

class MyAdsOpenBridge : public engine::Component {
public:
    static constexpr const char* ObjectName = "MyAdsOpenBridge";
    static constexpr const char* kPathNotCorrect = "Path not correct";
    static constexpr const char* kNotAvailable = "the house-ad controller is not available";

    // The registered bridge, or null. Any thread.
    static MyAdsOpenBridge* Instance();

    // The command target: the proxy this bridge created; null on a duplicate.
    MyAdsOpenIF* myAdsOpenIF = nullptr;

    void awake() override;
    void onDestroy() override;

    // ---- commands (main thread) ----
    void load(const std::string& path, bool isCache);
    bool show(const std::string& path, int flagBtNo, int isFull);
    void loadAndShow(const std::string& path, bool isCache, int flagBtNo, int isFull);

    // ---- callbacks: raise the events at once on the calling thread (any thread) ----
    void CBLoaded();
    void CBLoadFail(const std::string& err);
    void CBOpen();
    void CBClose();
    // The other platform's callbacks: nothing.
    void iOSCBLoaded(const std::string& description);
    void iOSCBLoadFail(const std::string& err);
    void iOSCBOpen(const std::string& description);
    void iOSCBClose(const std::string& description);

    enum class Kind { Loaded, LoadFail, Open, Close };
    // Raises an event of the running engine while a bridge is registered; nothing otherwise. Any thread:
    // the events are held for the raise, so an engine ending meanwhile frees nothing under it.
    static void deliver(Kind kind, const std::string& err = {});

    // ---- events (main thread accessors) ----
    static MyAdsOpenEvent& onLoaded();
    static MyAdsOpenErrorEvent& onLoadFail();
    static MyAdsOpenEvent& onOpen();
    static MyAdsOpenEvent& onClose();

private:
    bool refuseDuplicate(const char* command) const;
};

}  // namespace mygame::sdk

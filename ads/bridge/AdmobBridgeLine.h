#pragma once
// What one AdMob bridge line keeps in the running engine, and how its reports and commands travel.
//
// A line (the main bridge, the low-floor bridge) is an engine subsystem: its events and the registered
// bridge live as long as the engine, so a bridge object may come and go while handlers stay subscribed.
// Java threads reach a line only through a shared handle (engine::Subsystems::shareRunning), never
// through a bridge object, which the main thread may free at any time.
//
// Delivery of a report: a Click runs its handlers at once on the calling thread; every other kind is
// captured and, when its event has handlers at that moment, queued on AdsProcessCB without delay; the
// queued action reads the event again on the main thread and runs the handlers it has then. Nothing
// escapes to the Java thread: a missing queue is logged and the report is lost.
//
// Commands: a bridge sends each command through one of the guards below, which catch what the
// controller raises, log it with the command's name and answer the command's failure: false for a
// show, the load-failure event (through the queue) for a load.
#include <atomic>
#include <exception>
#include <memory>
#include <string>

#include "ads/bridge/AdmobEventTable.h"
#include "ads/bridge/AdsAdmobMyIF.h"
#include "platform/engine/Component.h"

namespace mygame::sdk {

class AdmobBridgeLine {
public:
    // `name` starts the line's log lines ("AdsAdmobMyBridge").
    explicit AdmobBridgeLine(std::string name) : name_(std::move(name)) {}
    virtual ~AdmobBridgeLine() = default;
    AdmobBridgeLine(const AdmobBridgeLine&) = delete;
    AdmobBridgeLine& operator=(const AdmobBridgeLine&) = delete;

    const std::string& name() const { return name_; }
    AdmobEventTable& events() { return events_; }

    // The registered bridge: set on the main thread by the first bridge created while none is, cleared
    // when that bridge is destroyed; read from any thread.
    engine::Component* registered() const { return registered_.load(std::memory_order_acquire); }
    // True when `bridge` holds the place now (also when it held it already).
    bool claim(engine::Component& bridge);
    void release(engine::Component& bridge);

    // Hands a report of `line` to its event (see the file comment). Any thread; a null line drops it.
    static void deliver(const std::shared_ptr<AdmobBridgeLine>& line, AdmobFormat format, AdmobKind kind,
                        AdmobReport report);

    // Command guards, main thread. `proxy` null (a bridge that holds no controller proxy) is a refusal.
    template <typename F>
    static void command(const std::shared_ptr<AdmobBridgeLine>& line, AdsAdmobMyIF* proxy, const char* name, F&& send) {
        if (!proxy) return refuse(line, name);
        try {
            send(*proxy);
        } catch (const std::exception& e) {
            failed(line, name, e.what());
        } catch (...) {
            failed(line, name, "unknown error");
        }
    }
    template <typename F>
    static bool show(const std::shared_ptr<AdmobBridgeLine>& line, AdsAdmobMyIF* proxy, const char* name, F&& send) {
        if (!proxy) {
            refuse(line, name);
            return false;
        }
        try {
            return send(*proxy);
        } catch (const std::exception& e) {
            failed(line, name, e.what());
        } catch (...) {
            failed(line, name, "unknown error");
        }
        return false;
    }
    template <typename F>
    static void load(const std::shared_ptr<AdmobBridgeLine>& line, AdsAdmobMyIF* proxy, const char* name,
                     AdmobFormat format, const std::string& placement, const std::string& adsId, F&& send) {
        std::string err;
        if (!proxy) {
            refuse(line, name);
            err = kNoProxy;
        } else {
            try {
                send(*proxy);
                return;
            } catch (const std::exception& e) {
                err = e.what();
            } catch (...) {
                err = "unknown error";
            }
            failed(line, name, err);
        }
        deliver(line, format, AdmobKind::LoadFail, AdmobReport::failure(placement, adsId, err));
    }

    // The err of a load refused because no controller can take it.
    static constexpr const char* kNoProxy = "the AdMob controller is not available";

private:
    static void refuse(const std::shared_ptr<AdmobBridgeLine>& line, const char* command);
    static void failed(const std::shared_ptr<AdmobBridgeLine>& line, const char* command, const std::string& what);

    std::string name_;
    AdmobEventTable events_;
    std::atomic<engine::Component*> registered_{nullptr};
};

}  // namespace mygame::sdk

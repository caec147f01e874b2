#pragma once
// What one myTarget or Yandex bridge keeps in the running engine, and how its reports and commands travel.
//
// A line is an engine subsystem (one per network): its 22 events and the registered bridge live as
// long as the engine, so bridges may come and go while the adapters' handlers stay subscribed. Java
// threads reach a line only through a shared handle (engine::Subsystems::shareRunning), never through
// a bridge object, which the main thread may free at any time.
//
// Registration hands out a generation: the bridge that claims the place gets a new one, and the proxy
// it makes keeps it. A proxy's callbacks count only while its generation is the live one, so they
// reach the bridge that made the proxy and no later one.
//
// Delivery of a report, on any thread: when the callback's event has handlers at that moment it is
// queued on AdsProcessCB without delay, else dropped; the queued action reads the event again on the
// main thread and runs the handlers it has then, unless the bridge was destroyed in between. Nothing
// escapes to the calling thread: a missing queue is logged and the report is lost.
//
// Commands: the bridges send each one through a guard below, which catches what the controller raises,
// logs it with the command's name, and answers false for a show.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "ads/bridge/NetBridgeEvents.h"
#include "platform/engine/Component.h"

namespace mygame::sdk {

class NetBridgeLine {
public:
    // `name` starts the line's log lines ("AdsMyTargetBridge").
    explicit NetBridgeLine(std::string name) : name_(std::move(name)) {}
    virtual ~NetBridgeLine() = default;
    NetBridgeLine(const NetBridgeLine&) = delete;
    NetBridgeLine& operator=(const NetBridgeLine&) = delete;

    const std::string& name() const { return name_; }
    NetBridgeEvents& events() { return events_; }

    // The registered bridge: set on the main thread by the first bridge that claims while none is,
    // cleared when that bridge is destroyed; read from any thread.
    engine::Component* registered() const { return registered_.load(std::memory_order_acquire); }
    // Main thread. The new generation when `bridge` takes the place; 0 when another bridge holds it.
    uint64_t claim(engine::Component& bridge);
    // Main thread. Frees the place when `bridge` holds it.
    void release(engine::Component& bridge);
    // Whether the bridge of `generation` still holds the place. Any thread.
    bool isLive(uint64_t generation) const {
        return generation != 0 && live_.load(std::memory_order_acquire) == generation;
    }

    // The live generation when `bridge` holds the place, else 0. Any thread.
    uint64_t generationOf(const engine::Component* bridge) const {
        const uint64_t generation = live_.load(std::memory_order_acquire);
        if (registered_.load(std::memory_order_acquire) != bridge) return 0;
        return live_.load(std::memory_order_acquire) == generation ? generation : 0;
    }

    // Hands a report of the bridge of `generation` to its event (see the file comment); the queued
    // action raises it only while that bridge still holds the place. Any thread; a null line, or a
    // generation that is not live, drops it.
    static void deliver(const std::shared_ptr<NetBridgeLine>& line, uint64_t generation, NetCallback callback,
                        NetReport report);

    // Command guards, main thread. `proxy` null (a bridge that made no proxy) is a refusal.
    template <typename Proxy, typename F>
    static void command(const std::shared_ptr<NetBridgeLine>& line, Proxy* proxy, const char* name, F&& send) {
        if (!proxy) return refuse(line, name);
        try {
            send(*proxy);
        } catch (const std::exception& e) {
            failed(line, name, e.what());
        } catch (...) {
            failed(line, name, "unknown error");
        }
    }
    template <typename Proxy, typename F>
    static bool show(const std::shared_ptr<NetBridgeLine>& line, Proxy* proxy, const char* name, F&& send) {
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

private:
    static void refuse(const std::shared_ptr<NetBridgeLine>& line, const char* command);
    static void failed(const std::shared_ptr<NetBridgeLine>& line, const char* command, const std::string& what);

    std::string name_;
    NetBridgeEvents events_;
    std::atomic<engine::Component*> registered_{nullptr};
    std::atomic<uint64_t> live_{0};
    uint64_t lastGeneration_ = 0;  // main thread
};

}  // namespace mygame::sdk

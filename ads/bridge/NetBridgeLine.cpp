#include "ads/bridge/NetBridgeLine.h"

#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

uint64_t NetBridgeLine::claim(engine::Component& bridge) {
    engine::Component* none = nullptr;
    if (!registered_.compare_exchange_strong(none, &bridge, std::memory_order_acq_rel)) return 0;
    live_.store(++lastGeneration_, std::memory_order_release);
    return lastGeneration_;
}

void NetBridgeLine::release(engine::Component& bridge) {
    if (registered_.load(std::memory_order_acquire) != &bridge) return;
    // The generation goes first: from here on the old proxy's callbacks are dropped.
    live_.store(0, std::memory_order_release);
    registered_.store(nullptr, std::memory_order_release);
}

void NetBridgeLine::deliver(const std::shared_ptr<NetBridgeLine>& line, uint64_t generation, NetCallback callback,
                            NetReport report) {
    if (!line || !line->isLive(generation)) return;    // no engine, or the bridge is gone
    if (!line->events_.hasHandlers(callback)) return;  // nobody listens: nothing is queued
    std::weak_ptr<NetBridgeLine> weak = line;
    try {
        AdsProcessCB::Instance().Enqueue([weak, generation, callback, report = std::move(report)] {
            // Read again on the main thread: handlers removed since the report arrived are not called,
            // and a bridge destroyed since then hears nothing more.
            auto current = weak.lock();
            if (current && current->isLive(generation)) current->events_.raise(callback, report);
        });
    } catch (const std::exception& e) {
        SdkUtil::logE(line->name_ + ": a callback is lost: " +
                      std::string(netCallbackInfo(callback).listenerMethod) + ": " + e.what());
    } catch (...) {
        SdkUtil::logE(line->name_ + ": a callback is lost: " + std::string(netCallbackInfo(callback).listenerMethod));
    }
}

void NetBridgeLine::refuse(const std::shared_ptr<NetBridgeLine>& line, const char* command) {
    SdkUtil::logW((line ? line->name_ : std::string("NetBridge")) + " " + command +
                  ": refused, this bridge holds no controller proxy");
}

void NetBridgeLine::failed(const std::shared_ptr<NetBridgeLine>& line, const char* command, const std::string& what) {
    SdkUtil::logE((line ? line->name_ : std::string("NetBridge")) + " " + command + " failed: " + what);
}

}  // namespace mygame::sdk

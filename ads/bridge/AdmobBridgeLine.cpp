/*
 * Keeps one registered bridge in an atomic pointer and carries reports from the calling thread to
 * the handlers of their event, with the log lines the command guards in the header need.
 */
#include "ads/bridge/AdmobBridgeLine.h"

#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

bool AdmobBridgeLine::claim(engine::Component& bridge) {
    engine::Component* none = nullptr;
    if (registered_.compare_exchange_strong(none, &bridge, std::memory_order_acq_rel)) return true;
    // A failed exchange writes the current holder into `none`, so a repeated claim by the holder
    // answers true and a claim by another bridge false.
    return none == &bridge;
}

void AdmobBridgeLine::release(engine::Component& bridge) {
    engine::Component* self = &bridge;
    // Clears the place only while `bridge` holds it: the end of a bridge that never won the claim
    // leaves the registered one alone.
    registered_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void AdmobBridgeLine::deliver(const std::shared_ptr<AdmobBridgeLine>& line, AdmobFormat format, AdmobKind kind,
                              AdmobReport report) {
    if (!line) return;  // no engine runs, or it is ending
    if (kind == AdmobKind::Click) {
        if (line->events_.hasHandlers(format, kind)) line->events_.raise(format, kind, report);
        return;
    }
    if (!line->events_.hasHandlers(format, kind)) return;  // nobody listens: nothing is queued
    // Held weakly, so a report still queued when the line is gone is dropped instead of keeping
    // the line alive.
    std::weak_ptr<AdmobBridgeLine> weak = line;
    try {
        AdsProcessCB::Instance().Enqueue([weak, format, kind, report = std::move(report)] {
            // Read again on the main thread: handlers removed since the report arrived are not called.
            if (auto current = weak.lock()) current->events_.raise(format, kind, report);
        });
    } catch (const std::exception& e) {
        SdkUtil::logE(line->name_ + ": a callback is lost: " + e.what());
    }
}

void AdmobBridgeLine::refuse(const std::shared_ptr<AdmobBridgeLine>& line, const char* command) {
    SdkUtil::logW((line ? line->name_ : std::string("AdmobBridge")) + " " + command +
                  ": refused, this bridge holds no controller proxy");
}

void AdmobBridgeLine::failed(const std::shared_ptr<AdmobBridgeLine>& line, const char* command,
                             const std::string& what) {
    SdkUtil::logE((line ? line->name_ : std::string("AdmobBridge")) + " " + command + " failed: " + what);
}

}  // namespace mygame::sdk

#pragma once
// Test components for the engine tests: a Probe writes "<label>.<hook>" into a shared trace for every
// hook the engine calls, and runs optional extra behaviour inside the hook.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace enginetest {

using Trace = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Probe(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}

    // Behaviour run inside the hook, after it is recorded.
    std::function<void()> onAwake, onEnabled, onStart, onUpdate, onLateUpdate, onDisabled, onDestroyed;
    bool traceFrames = true;  // false: update and lateUpdate are not recorded (they still run onUpdate...)

    const std::string& label() const { return label_; }
    void note(std::string_view what) { trace_->push_back(label_ + "." + std::string(what)); }

    void awake() override { hook("awake", onAwake); }
    void onEnable() override { hook("onEnable", onEnabled); }
    void start() override { hook("start", onStart); }
    void update() override {
        if (traceFrames) note("update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        if (traceFrames) note("lateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void onDisable() override { hook("onDisable", onDisabled); }
    void onDestroy() override { hook("onDestroy", onDestroyed); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onLowMemory() override { note("lowMemory"); }

private:
    void hook(const char* name, const std::function<void()>& extra) {
        note(name);
        if (extra) extra();
    }
    Trace* trace_;
    std::string label_;
};

// Plain component types for lookups by type.
class Marker : public engine::Component {
public:
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
class SpecialMarker : public Marker {
public:
    using Marker::Marker;
};
class Other : public engine::Component {};

// The lines of `trace` that end with `suffix` (".update", ".start", ...).
inline Trace only(const Trace& trace, std::string_view suffix) {
    Trace out;
    for (const auto& line : trace)
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    return out;
}

inline size_t countOf(const Trace& trace, std::string_view line) {
    return static_cast<size_t>(std::count(trace.begin(), trace.end(), line));
}

}  // namespace enginetest

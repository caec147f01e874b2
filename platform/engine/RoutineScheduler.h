#pragma once
// The engine's routines: started on a host component, resumed by the frame loop when their wait is over
// (the routine pass for every wait but endOfFrame, the end-of-frame pass for that one), ended when the
// host is destroyed or its object is deactivated. Main thread only. Owned by the Engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {

class Component;
struct TimeState;
struct RoutineEntry;

class RoutineScheduler {
public:
    enum class Pass { Routines, EndOfFrame };

    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` up to its first wait; refused with an error line (invalid handle) when it is empty,
    // or its host is inactive or being destroyed.
    RoutineHandle start(Component& host, Routine routine);
    // A routine that is running at the moment ends when it next waits.
    void stop(Component& host, RoutineHandle handle);
    void stopAllOf(const Component& host);
    // Resumes every routine whose wait is over in this pass; routines started during it already ran.
    void run(Pass pass);
    // Drops the entries of ended routines (after the destroy phase).
    void compact();
    // Ends every routine at once (the engine is ending).
    void clear();
    size_t count() const;

private:
    bool resume(RoutineEntry& entry);  // false when the routine ended
    bool waitIsOver(const RoutineWait& wait, Pass pass) const;

    const TimeState& time_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextId_ = 1;
    RoutineEntry* running_ = nullptr;
};

}  // namespace engine

#pragma once
// Counts of the changes made to the scene, so that state derived from it (the UI layout, the combined
// values of canvas groups) is recomputed only after something it reads has changed. Main thread only.
//   - structure: objects made, moved, reordered, activated or deactivated, destroyed or freed; components
//     added, enabled or disabled, destroyed or freed;
//   - values: the UI values that layout reads (rect transform values, layout settings, the preferred sizes
//     of graphics, canvas scaling), bumped by their setters when a value actually changes.
#include <cstdint>

namespace engine {

class SceneChanges {
public:
    static uint64_t structure() { return structure_; }
    static uint64_t values() { return values_; }
    static void structureChanged() { ++structure_; }
    static void valuesChanged() { ++values_; }

private:
    static inline uint64_t structure_ = 0;
    static inline uint64_t values_ = 0;
};

}  // namespace engine

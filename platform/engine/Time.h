#pragma once
// Frame time of the running engine, set by Engine::step.
#include <cstdint>

namespace engine {

struct TimeState {
    double deltaTime = 0.0;          // this frame's time, scaled
    double unscaledDeltaTime = 0.0;  // this frame's real time
    double timeScale = 1.0;
    double time = 0.0;               // scaled seconds since the engine started
    double unscaledTime = 0.0;       // real seconds since the engine started
    int64_t frameCount = 0;          // frames stepped so far; the current frame's number inside step()
    int targetFrameRate = 60;        // frames per second the host aims for in real-time mode (-1: as fast as possible)
};

// Static access to the current engine's frame time, as system code reads it.
class Time {
public:
    static double deltaTime();
    static double unscaledDeltaTime();
    static double timeScale();
    // A negative or non-finite scale is refused with a log line; 0 freezes scaled time.
    static void setTimeScale(double scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static int64_t frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

}  // namespace engine

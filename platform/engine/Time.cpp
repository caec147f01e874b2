/*
 * Forwards reads and writes to the TimeState of the engine that Engine::get() answers; nothing is
 * cached here.
 */
#include "platform/engine/Time.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

double Time::deltaTime() { return Engine::get().time().deltaTime; }
double Time::unscaledDeltaTime() { return Engine::get().time().unscaledDeltaTime; }
double Time::timeScale() { return Engine::get().time().timeScale; }
double Time::time() { return Engine::get().time().time; }
double Time::unscaledTime() { return Engine::get().time().unscaledTime; }
int64_t Time::frameCount() { return Engine::get().time().frameCount; }
int Time::targetFrameRate() { return Engine::get().time().targetFrameRate; }

void Time::setTimeScale(double scale) {
    // The negated comparison also catches NaN, for which scale >= 0.0 is false; isfinite then
    // stops positive infinity. A refused value leaves the old scale in place.
    if (!(scale >= 0.0) || !std::isfinite(scale)) {
        Log::error("Time scale must be a finite number, 0 or more; " + std::to_string(scale) + " refused");
        return;
    }
    Engine::get().time().timeScale = scale;
}

void Time::setTargetFrameRate(int fps) { Engine::get().time().targetFrameRate = fps; }

}  // namespace engine

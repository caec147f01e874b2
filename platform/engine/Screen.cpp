/*
 * Reads and writes the screen metrics held in the running engine's device state; nothing is cached
 * here, so a change shows in the next read.
 */
#include "platform/engine/Screen.h"

#include <string>

#include "platform/engine/DeviceState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
ScreenMetrics& screenState() { return Engine::get().device().screen; }
}  // namespace

int Screen::width() { return screenState().width; }
int Screen::height() { return screenState().height; }
float Screen::dpi() { return screenState().dpi; }
SafeArea Screen::safeArea() { return screenState().safeArea; }
ScreenOrientation Screen::orientation() { return screenState().orientation; }
void Screen::set(const ScreenMetrics& metrics) { screenState() = metrics; }
void Screen::setResolution(int width, int height) {
    // Both sides are checked before either is stored, so 0x1920 leaves the old width and height in
    // place.
    if (width <= 0 || height <= 0) {
        Log::error("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return;
    }
    // Density, safe area and orientation keep their values here; set replaces them together with
    // the size.
    screenState().width = width;
    screenState().height = height;
}

}  // namespace engine

#pragma once
// Keeps a canvas's content inside the screen's safe area: on its first frame the upper anchor of its
// rectangle is lowered to the top of the safe area (full width kept, lower anchor untouched), so the UI
// stops below a notch or status area. Also reads the Android navigation bar's height and runs actions on
// the Android UI thread through the Java bridge. Main thread, but for the action handed to the UI thread.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"

namespace mygame::sdk {

class CanvasPropertyOverrider : public engine::Component {
public:
    void start() override;

    // With isSafeCanvas: anchor max = (1, top of the safe area / screen height), clamped to 0..1. A screen
    // of no height leaves the rectangle as it is.
    void UpdateCanvasProperty();

    // The navigation bar's height in pixels, read by GetNavigationBarHeight; 0 until read (process-wide).
    static int32_t& navigationBarHeight();
    // Asks the current activity's resources for "navigation_bar_height" ("dimen", "android") and stores
    // its pixel size when the identifier is 1 or more. A Java failure is logged and the value is kept.
    // Answers the stored value.
    static int32_t GetNavigationBarHeight();
    // Hands `target` to the current activity's runOnUiThread as a Java runnable; it runs on the Android UI
    // thread. Answers false (logged) when the Java side refuses it or `target` is empty.
    static bool RunOnAndroidUiThread(std::function<void()> target);

    // (0, 0, 0, navigationBarHeight).
    static engine::Rect offset();

    bool isSafeCanvas = true;
};

}  // namespace mygame::sdk

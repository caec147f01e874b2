#pragma once
// The device's screen as the engine sees it: size in pixels, density, safe area and orientation. The
// host and tests set it; system code reads it.
namespace engine {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenMetrics {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    SafeArea safeArea{0, 0, 1080, 1920};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static SafeArea safeArea();
    static ScreenOrientation orientation();
    static void set(const ScreenMetrics& metrics);
    // Changes the size in pixels (a full-screen window at the default refresh rate).
    static void setResolution(int width, int height);
};

}  // namespace engine

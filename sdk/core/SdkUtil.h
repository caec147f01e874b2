#pragma once
// The SDK's static toolbox: gated log writers, the wall clock, date conversions, number formatting,
// screen and banner metrics and a few device checks.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"

namespace engine {
struct Texture2D;
}

namespace mygame::sdk {

// A calendar date and time as it stands (no time zone is applied to it).
using DateTime = engine::LocalDateTime;

// Receives one captured screen image.
using TakeScreenShootCallback = std::function<void(const engine::Texture2D&)>;

class SdkUtil {
public:
    // Log gate: 0 lets every line through; logd needs <= 0, logW <= 1, logE <= 2.
    static std::atomic<int32_t> levelLog;
    static int32_t originWidth;
    static int32_t originHeight;

    static void logd(std::string_view text);
    static void logW(std::string_view text);
    static void logE(std::string_view text);
    static bool isLog() { return true; }

    // UTC wall clock in Unix milliseconds, from the engine's clock. Callable from any thread.
    static int64_t CurrentTimeMilis();
    // Milliseconds from 1970-01-01T00:00:00 to the date-time as it stands.
    static int64_t toTimestamp(const DateTime& datetime);
    // The UTC date-time of a Unix time: up to 10^12 counts as seconds, above as milliseconds.
    static DateTime timeStamp2DateTime(int64_t secondsUTC);
    static std::chrono::milliseconds MillisecondToTimeSpan(int64_t millisecond);
    // Calendar days from the UTC date of `to` to the UTC date of `from` (each read like timeStamp2DateTime).
    static int32_t SubDay(int64_t from, int64_t to);

    // "H:MM:SS", hours unpadded: 3725 gives "1:02:05".
    static std::string int2TimeString(int64_t seconds);
    // Digits grouped by three with ".": 1234567 gives "1.234.567".
    static std::string converMoney(int64_t amount);
    static std::string formatNumber(int32_t number);
    // Thousands (truncated) grouped with ".", from 1000 on: 1234567 gives "1.234".
    static std::string converMoneyK(int32_t amount);
    // "1B", "1M", "10K" or the plain number below 10,000; divisions truncate.
    static std::string convertMoneyToString(int64_t amount);
    // Digits grouped with ",": 1000 gives "1,000"; below 1 the empty text.
    static std::string getMoney(int32_t value);
    // The stored player name, or "Player_" + two random letters + the device clock's seconds mod 10000.
    static std::string genPlayerName();

    // Tablet shape: longer side / shorter side below 1.65.
    static bool isiPad();
    // More than 3999 MB of system memory.
    static bool isDevicesStrong();
    // The Android API level, read from the Java side on every call; a bridge failure reaches the caller.
    static int32_t getAndroidBuildVersion();
    // Scales the screen size captured at first use by `resulation` percent.
    static void setScreenResolution(int32_t resulation);
    static std::pair<int32_t, int32_t> ScreenOriginSize();
    static float ScreenDpi();
    static float GetSizeBanner(float dp);
    static float getHeightBanner();

private:
    static void captureOriginSize();
};

// Frame-time overlay: a smoothed frame time, shown as "{ms} ms ({fps} fps)" in a label.
class FPSController : public engine::Component {
public:
    float xShow = 0.0f;  // label position as a fraction of the screen width
    float yShow = 0.5f;  // and of the screen height
    float deltaTime = 0.0f;

    struct Label {
        std::string text;
        float x = 0, y = 0, width = 0, height = 100;
        int fontSize = 0;
        float r = 1.0f, g = 0.937f, b = 0.0f, a = 1.0f;
        bool bold = true;
    };

    void update() override;
    // What the overlay draws this frame (upper-left aligned).
    Label label() const;
};

}  // namespace mygame::sdk

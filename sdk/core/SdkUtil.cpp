/*
 * Gathers small helpers for logging, Unix times, number texts and screen measures, and a smoothed
 * frame time for an on-screen label. The date helpers that take a Unix time accept seconds or
 * milliseconds, and several number formats share one digit-grouping routine. The state kept here
 * is the log threshold and the first valid screen size, from which later resolutions are computed.
 */
#include "sdk/core/SdkUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "sdk/core/GameHelperAndroid.h"
#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

// The lowest severity still written: 0 lets all through, 1 drops debug lines, 2 also drops
// warnings, 3 or more silences errors too.
std::atomic<int32_t> SdkUtil::levelLog{0};
int32_t SdkUtil::originWidth = -1;
int32_t SdkUtil::originHeight = -1;

namespace {

constexpr int64_t kSecondsLimit = 1'000'000'000'000;  // up to this a Unix time counts as seconds

// 1,700,000,000 is taken as seconds and multiplied; 1,700,000,000,000 is above the limit and
// stays. A millisecond time at or below the limit would be read as seconds.
int64_t toUnixMillis(int64_t value) { return value <= kSecondsLimit ? value * 1000 : value; }

void write(engine::LogLevel level, std::string_view text) {
    std::string line = "mysdk: ";
    line.append(text);
    engine::Log::write(level, line);
}

// Groups the decimal digits of the magnitude by three from the right; the sign stays in front.
std::string grouped(int64_t value, char separator) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude does not
    // fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 has 6 left at
        // index 1 and 3 at index 4, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(separator);
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

void SdkUtil::logd(std::string_view text) {
    if (levelLog.load(std::memory_order_relaxed) <= 0) write(engine::LogLevel::Debug, text);
}

void SdkUtil::logW(std::string_view text) {
    if (levelLog.load(std::memory_order_relaxed) <= 1) write(engine::LogLevel::Warning, text);
}

void SdkUtil::logE(std::string_view text) {
    if (levelLog.load(std::memory_order_relaxed) <= 2) write(engine::LogLevel::Error, text);
}

int64_t SdkUtil::CurrentTimeMilis() { return engine::Engine::get().clock().utcMillis(); }

int64_t SdkUtil::toTimestamp(const DateTime& t) {
    const int64_t days = engine::daysFromCivil(t.year, t.month, t.day);
    // Day 1 at 02:03:04.005 gives 1563 minutes, so 93,780,000 + 4,000 + 5 = 93,784,005 ms.
    return ((days * 24 + t.hour) * 60 + t.minute) * 60'000 + static_cast<int64_t>(t.second) * 1000 + t.millisecond;
}

DateTime SdkUtil::timeStamp2DateTime(int64_t secondsUTC) { return engine::calendarFromMillis(toUnixMillis(secondsUTC)); }

std::chrono::milliseconds SdkUtil::MillisecondToTimeSpan(int64_t millisecond) { return std::chrono::milliseconds(millisecond); }

int32_t SdkUtil::SubDay(int64_t from, int64_t to) {
    // The true count of calendar days between the two UTC dates, also across the end of a leap year.
    auto day = [](int64_t value) {
        const int64_t ms = toUnixMillis(value);
        // Rounds down for times before 1970 too: -1 ms belongs to day -1, where plain division
        // would give day 0.
        return ms >= 0 ? ms / 86'400'000 : (ms - 86'399'999) / 86'400'000;
    };
    return static_cast<int32_t>(day(from) - day(to));
}

// 3725 gives "1:02:05" and -65 gives "-0:01:05"; hours are not wrapped into days.
std::string SdkUtil::int2TimeString(int64_t seconds) {
    const bool negative = seconds < 0;
    const uint64_t s = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%llu:%02llu:%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(s / 3600), static_cast<unsigned long long>(s % 3600 / 60),
                  static_cast<unsigned long long>(s % 60));
    return buffer;
}

std::string SdkUtil::converMoney(int64_t amount) { return grouped(amount, '.'); }

std::string SdkUtil::formatNumber(int32_t number) { return grouped(number, '.'); }

std::string SdkUtil::converMoneyK(int32_t amount) { return grouped(amount >= 1000 ? amount / 1000 : amount, '.'); }

// Tests the largest unit first and cuts the rest off: 1,999,999 becomes "1M". Amounts below
// 10,000, negative ones included, keep their plain digits.
std::string SdkUtil::convertMoneyToString(int64_t amount) {
    if (amount >= 1'000'000'000) return std::to_string(amount / 1'000'000'000) + "B";
    if (amount >= 1'000'000) return std::to_string(amount / 1'000'000) + "M";
    if (amount >= 10'000) return std::to_string(amount / 1000) + "K";
    return std::to_string(amount);
}

std::string SdkUtil::getMoney(int32_t value) { return value >= 1 ? grouped(value, ',') : std::string(); }

// A stored name wins. A generated one is not stored here, so later calls can give another.
std::string SdkUtil::genPlayerName() {
    std::string stored = PlayerPrefsBase::Instance().getString("mem_name_player", "");
    if (!stored.empty()) return stored;
    const int64_t number = GameHelperAndroid::CurrentTimeMilisReal() / 1000 % 10000;
    const char first = static_cast<char>('a' + engine::Random::range(0, 26));
    const char second = static_cast<char>('a' + engine::Random::range(0, 26));
    return std::string("Player_") + first + second + std::to_string(number);
}

// Judges by shape alone, in either orientation: 2048 by 1536 has ratio 1.33 and passes, 1920 by
// 1080 has 1.78 and does not.
bool SdkUtil::isiPad() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const int shorter = std::min(w, h);
    if (shorter <= 0) return false;
    const float ratio = static_cast<float>(std::max(w, h)) / static_cast<float>(shorter);
    return ratio < 1.65f;
}

bool SdkUtil::isDevicesStrong() { return engine::SystemInfo::systemMemorySize() > 3999; }

int32_t SdkUtil::getAndroidBuildVersion() { return GameHelperAndroid::readBuildVersion(); }

// Must run before the first resolution change, or the reduced size would be kept as the original.
void SdkUtil::captureOriginSize() {
    if (originWidth < 1) {
        originWidth = engine::Screen::width();
        originHeight = engine::Screen::height();
    }
}

void SdkUtil::setScreenResolution(int32_t resulation) {
    captureOriginSize();
    // A percentage of the original size, so repeated calls do not compound: 50 on 1080 by 1920
    // always gives 540 by 960.
    engine::Screen::setResolution(originWidth * resulation / 100, originHeight * resulation / 100);
}

std::pair<int32_t, int32_t> SdkUtil::ScreenOriginSize() {
    captureOriginSize();
    return {originWidth, originHeight};
}

float SdkUtil::ScreenDpi() {
    const float reported = engine::Screen::dpi();
    engine::Log::debug("mysdk: Android dpi=" + std::to_string(reported));
    float dpi = reported;
    if (reported <= 0.0f) dpi = 264.0f;
    else if (reported <= 1.0f) dpi = reported * 1.5f;
    engine::Log::debug("mysdk: screen dpi=" + std::to_string(dpi));
    return dpi;
}

float SdkUtil::GetSizeBanner(float dp) { return (isiPad() ? 90.0f : dp) * engine::Screen::dpi() / 160.0f; }

// Converts density-independent units to pixels: 60 at 320 dpi gives 120.
float SdkUtil::getHeightBanner() { return ScreenDpi() * (isiPad() ? 100.0f : 60.0f) / 160.0f; }

void FPSController::update() {
    // Moves a tenth of the way to the new frame time, so one 116 ms frame lifts an average of 16
    // ms only to 26. Unscaled time keeps it running while the game is frozen.
    deltaTime += (static_cast<float>(engine::Time::unscaledDeltaTime()) - deltaTime) * 0.1f;
}

FPSController::Label FPSController::label() const {
    Label l;
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    char text[64];
    // Avoids dividing by zero before a frame has been measured; 0.02 s reads "20.0 ms (50 fps)".
    const double fps = deltaTime > 0.0f ? 1.0 / deltaTime : 0.0;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0, fps);
    l.text = text;
    l.x = xShow * static_cast<float>(w);
    l.y = yShow * static_cast<float>(h);
    l.width = static_cast<float>(w);
    l.fontSize = h * 5 / 110;
    return l;
}

}  // namespace mygame::sdk

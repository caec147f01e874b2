/*
 * Converts between Unix milliseconds and calendar fields with integer arithmetic. A clock supplies
 * the instant, calendarFromMillis splits it into days and time of day, civilFromDays turns the
 * days into a date, and daysFromCivil gives the day of the year. Local time is the same split on
 * an instant already shifted by the offset.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

// Howard Hinnant's civil-date algorithms: exact for every date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years: y = -1 gives era -1 and
    // yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // Months count from March, so the leap day ends the year; April (mp 1) starts after 155 / 5 =
    // 31 days.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

LocalDateTime calendarFromMillis(int64_t millis) {
    constexpr int64_t msPerDay = 86'400'000;
    int64_t days = millis / msPerDay;
    int64_t rest = millis % msPerDay;
    // Division truncates toward zero, so -1 ms first gives day 0, rest -1; this makes it day -1,
    // 23:59:59.999.
    if (rest < 0) {
        rest += msPerDay;
        days -= 1;
    }
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3'600'000);
    t.minute = static_cast<int>(rest / 60'000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    t.dayOfYear = static_cast<int>(days - daysFromCivil(t.year, 1, 1) + 1);
    return t;
}

LocalDateTime Clock::localNow() const {
    return calendarFromMillis(utcMillis() + static_cast<int64_t>(utcOffsetMinutes()) * 60'000);
}

LocalDateTime Clock::utcNow() const { return calendarFromMillis(utcMillis()); }

int64_t SystemClock::utcMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::utcOffsetMinutes() const {
    const std::time_t now = static_cast<std::time_t>(utcMillis() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

void ManualClock::advanceSeconds(double seconds) {
    const double wanted = seconds * 1000.0 + carryMillis_;
    // Rounding down keeps the carry in [0, 1): three steps of 0.4 ms move the clock by 0, 0 and 1,
    // leaving about 0.2.
    const double whole = std::floor(wanted);
    carryMillis_ = wanted - whole;
    advanceMillis(static_cast<int64_t>(whole));
}

}  // namespace engine

#pragma once
// Wall clocks. System code asks the engine's clock for the time; only SystemClock reads the
// operating system's clock, so tests run on a ManualClock that they set by hand.
#include <atomic>
#include <cstdint>

namespace engine {

// A local calendar date and time, as a phone would show it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int millisecond = 0;  // 0..999
    int dayOfWeek = 4;    // 0 = Sunday .. 6 = Saturday
    int dayOfYear = 1;    // 1..366
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);
// Splits a Unix millisecond count (already shifted to local time when wanted) into a calendar date.
LocalDateTime calendarFromMillis(int64_t millis);

class Clock {
public:
    virtual ~Clock() = default;
    // UTC Unix time in milliseconds.
    virtual int64_t utcMillis() const = 0;
    // The offset of local time from UTC, in minutes, at the current instant.
    virtual int utcOffsetMinutes() const = 0;

    LocalDateTime localNow() const;
    LocalDateTime utcNow() const;
};

class SystemClock final : public Clock {
public:
    int64_t utcMillis() const override;
    int utcOffsetMinutes() const override;
};

// A clock that moves only when told to. Safe to read from other threads while the main thread sets it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t utcMillis = 1767225600000 /* 2026-01-01T00:00:00Z */, int offsetMinutes = 0)
        : millis_(utcMillis), offset_(offsetMinutes) {}

    int64_t utcMillis() const override { return millis_.load(std::memory_order_acquire); }
    int utcOffsetMinutes() const override { return offset_.load(std::memory_order_acquire); }

    void setUtcMillis(int64_t millis) { millis_.store(millis, std::memory_order_release); }
    void advanceMillis(int64_t millis) { millis_.fetch_add(millis, std::memory_order_acq_rel); }
    // Advances by seconds, keeping the fractional milliseconds so that many small steps add up exactly.
    void advanceSeconds(double seconds);
    void setUtcOffsetMinutes(int minutes) { offset_.store(minutes, std::memory_order_release); }

private:
    std::atomic<int64_t> millis_;
    std::atomic<int> offset_;
    double carryMillis_ = 0.0;  // sub-millisecond remainder of advanceSeconds, main thread only
};

}  // namespace engine

/*
 * Checks the bounds and repeatability of the engine's random numbers, and the calendar and time
 * arithmetic of its clocks. The random source is shared static state, so each Random test seeds it
 * before drawing and does not depend on the order of the tests. The clock tests build their own
 * clock objects from fixed times. The last one is the exception: it reads the machine's real clock
 * and so checks only wide limits.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"

namespace {

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
    // Seeds whose first draw is the lowest and the highest possible value.
    engine::Random::seed(68341133);
    EXPECT_EQ(engine::Random::range(2.0f, 5.0f), 2.0f);
    engine::Random::seed(14784396);
    EXPECT_EQ(engine::Random::range(2.0f, 5.0f), 5.0f);
    engine::Random::seed(14784396);
    // Exact comparison is right here: -1.5, 0.25 and the width 1.75 are all exact in binary, so
    // the highest draw must give the bound itself and not a neighbour.
    EXPECT_EQ(engine::Random::range(-1.5f, 0.25f), 0.25f);

    engine::Random::seed(1);
    for (int i = 0; i < 10000; ++i) {
        const float v = engine::Random::range(5.0f, 2.0f);  // reversed ends are allowed
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
    }
    EXPECT_EQ(engine::Random::range(3.0f, 3.0f), 3.0f);
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
    engine::Random::seed(2);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = engine::Random::range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Five values and no sixth: the lower end is drawn, the upper end 3 is not.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(engine::Random::range(4, 4), 4);
    // An empty or reversed range gives back the first argument. The float version differs: it
    // accepts reversed ends and draws between them.
    EXPECT_EQ(engine::Random::range(4, 1), 4);
    // The width of this range does not fit in an int, so a plain signed subtraction of the ends
    // would overflow.
    const int wide = engine::Random::range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random::seed(99);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(engine::Random::value());
    engine::Random::seed(99);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::Random::value(), a[i]);
}

struct CalendarCase {
    int64_t millis;
    int offsetMinutes;
    // Monday is day 1 of the week, and the day of the year also counts from 1, so a leap year ends
    // on 366.
    engine::LocalDateTime expected;
};

TEST(Clock, LocalCalendarFromUtcMillisAndOffset) {
    // The offset is added before the date is split: 23:00 UTC on 31 December plus 420 minutes is
    // 06:00 on 1 January. Times before 1970 must round down, so -1 is the last millisecond of
    // 1969.
    const CalendarCase cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0, 4, 1}},
        {1735689599999, 0, {2024, 12, 31, 23, 59, 59, 999, 2, 366}},  // last millisecond of a leap year
        {1735689600000, 0, {2025, 1, 1, 0, 0, 0, 0, 3, 1}},
        {1709164800000, 0, {2024, 2, 29, 0, 0, 0, 0, 4, 60}},
        {1735689600000, -60, {2024, 12, 31, 23, 0, 0, 0, 2, 366}},    // west of UTC: still the old year
        {1735686000000, 420, {2025, 1, 1, 6, 0, 0, 0, 3, 1}},         // east of UTC: already the new year
        {-1, 0, {1969, 12, 31, 23, 59, 59, 999, 3, 365}},
    };
    for (const auto& c : cases) {
        engine::ManualClock clock(c.millis, c.offsetMinutes);
        const auto t = clock.localNow();
        SCOPED_TRACE(c.millis);
        EXPECT_EQ(t.year, c.expected.year);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        EXPECT_EQ(t.millisecond, c.expected.millisecond);
        EXPECT_EQ(t.dayOfWeek, c.expected.dayOfWeek);
        EXPECT_EQ(t.dayOfYear, c.expected.dayOfYear);
    }
}

TEST(Clock, CivilDaysRoundTrip) {
    // Covers about 2190 years on either side of 1970. The step of 997 days lands on changing days
    // of the year, so leap days and month ends get their turn.
    for (int64_t d = -800000; d <= 800000; d += 997) {
        int y, m, day;
        engine::civilFromDays(d, y, m, day);
        ASSERT_EQ(engine::daysFromCivil(y, m, day), d);
    }
}

TEST(Clock, ManualClockAdvancesBySecondsWithoutLosingFractions) {
    engine::ManualClock clock(1000);
    // A sixtieth of a second is 16.67 ms. Cutting each step to 16 would end at 1960 and rounding
    // to 17 at 2020, so the fraction must be carried over.
    for (int i = 0; i < 60; ++i) clock.advanceSeconds(1.0 / 60.0);
    EXPECT_EQ(clock.utcMillis(), 2000);
    clock.advanceMillis(-500);  // the user set the clock back
    EXPECT_EQ(clock.utcMillis(), 1500);
}

TEST(Clock, SystemClockIsNearNowAndHasAnOffset) {
    engine::SystemClock clock;
    EXPECT_GT(clock.utcMillis(), 1700000000000);  // after 2023
    EXPECT_GE(clock.utcOffsetMinutes(), -14 * 60);
    EXPECT_LE(clock.utcOffsetMinutes(), 14 * 60);
}

}  // namespace

/*
 * Checks formatting, date, screen, log, device and Java-backed helpers of SdkUtil, plus a
 * frame-rate label, against fixed expected values. Pure conversions are called directly from
 * tables of cases; tests that need a screen, clock, log or stored preferences build a TestWorld
 * first and set the engine's state through it. The Java-backed tests also script the answers that
 * the Java side gives. Some inputs are static fields of SdkUtil that outlive a test, so the tests
 * that change them put them back before they end.
 */
#include "sdk/core/SdkUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/DeviceState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::SdkUtil;

TEST(SdkUtilFormat, NumbersAndDurations) {
    struct Case {
        std::string got, want;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5, hence "1:02:05"; hours run on past 24 instead of turning into
    // days. The short forms cut digits off and do not round: 1500 gives "1" and 999999 gives
    // "999K", not "1M". INT64_MIN is listed because its magnitude does not fit in an int64_t, so
    // plain negation would overflow. getMoney answers zero and negative amounts with an empty
    // string.
    const Case cases[] = {
        {SdkUtil::int2TimeString(3725), "1:02:05"},
        {SdkUtil::int2TimeString(59), "0:00:59"},
        {SdkUtil::int2TimeString(25 * 3600 + 61), "25:01:01"},
        {SdkUtil::int2TimeString(0), "0:00:00"},
        {SdkUtil::int2TimeString(-3725), "-1:02:05"},
        {SdkUtil::converMoney(100), "100"},
        {SdkUtil::converMoney(1000), "1.000"},
        {SdkUtil::converMoney(1234567), "1.234.567"},
        {SdkUtil::converMoney(-1234567), "-1.234.567"},
        {SdkUtil::converMoney(INT64_MIN), "-9.223.372.036.854.775.808"},
        {SdkUtil::formatNumber(999), "999"},
        {SdkUtil::formatNumber(123456), "123.456"},
        {SdkUtil::converMoneyK(999), "999"},
        {SdkUtil::converMoneyK(1500), "1"},
        {SdkUtil::converMoneyK(1234567), "1.234"},
        {SdkUtil::convertMoneyToString(9999), "9999"},
        {SdkUtil::convertMoneyToString(10000), "10K"},
        {SdkUtil::convertMoneyToString(999999), "999K"},
        {SdkUtil::convertMoneyToString(1000000), "1M"},
        {SdkUtil::convertMoneyToString(1500000000), "1B"},
        {SdkUtil::getMoney(0), ""},
        {SdkUtil::getMoney(-5), ""},
        {SdkUtil::getMoney(1000), "1,000"},
        {SdkUtil::getMoney(1234567), "1,234,567"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(SdkUtilDates, UnixTimesAsSecondsOrMilliseconds) {
    const auto ms = SdkUtil::timeStamp2DateTime(1'000'000'000'001);  // above 10^12: milliseconds
    EXPECT_EQ(ms.year, 2001);
    EXPECT_EQ(ms.month, 9);
    EXPECT_EQ(ms.day, 9);
    EXPECT_EQ(ms.hour, 1);
    EXPECT_EQ(ms.minute, 46);
    EXPECT_EQ(ms.second, 40);
    EXPECT_EQ(ms.millisecond, 1);
    // A value of 10^9 is below the limit and is read as seconds. toTimestamp answers in
    // milliseconds whichever unit came in, so 10^9 comes back as 10^12.
    const auto s = SdkUtil::timeStamp2DateTime(1'000'000'000);  // seconds: the same instant
    EXPECT_EQ(SdkUtil::toTimestamp(s), 1'000'000'000'000);
    EXPECT_EQ(SdkUtil::toTimestamp(ms), 1'000'000'000'001);
    EXPECT_EQ(SdkUtil::MillisecondToTimeSpan(1500).count(), 1500);
}

TEST(SdkUtilDates, SubDayCountsCalendarDays) {
    struct Case {
        int64_t from, to;
        int32_t days;
    };
    // The result is the UTC day number of `from` minus that of `to`. 1735689600 / 86400 is day
    // 20089 and 1735603200 / 86400 is day 20088, which gives 1; one second earlier, 1735689599 is
    // still day 20088 and gives 0. The last row shows that the unit is decided for each argument
    // separately.
    const Case cases[] = {
        {1735689600, 1735603200, 1},            // 2025-01-01 from 2024-12-31: across a leap year's end
        {1735689600000, 1704067200000, 366},    // 2025-01-01 from 2024-01-01, in milliseconds
        {1709164800, 1709078400, 1},            // 2024-02-29 from 2024-02-28
        {1735689599, 1735603200, 0},            // the same UTC day
        {1735603200, 1735689600, -1},           // backwards
        {1735689600, 1735689600000, 0},         // seconds against milliseconds
    };
    for (const auto& c : cases) EXPECT_EQ(SdkUtil::SubDay(c.from, c.to), c.days) << c.from << " " << c.to;
}

TEST(SdkUtilDates, CurrentTimeMilisIsTheEngineClock) {
    testing_support::TestWorld world(1'700'000'000'123);
    EXPECT_EQ(SdkUtil::CurrentTimeMilis(), 1'700'000'000'123);
    // 123 + 877 carries into the next full second, so a clock that lost its milliseconds would
    // fail one of the two checks.
    world.clock().advanceMillis(877);
    EXPECT_EQ(SdkUtil::CurrentTimeMilis(), 1'700'000'001'000);
}

TEST(SdkUtilScreen, TabletShape) {
    testing_support::TestWorld world;
    struct Case {
        int w, h;
        bool tablet;
    };
    // The long side over the short side decides, in either orientation: 2048 / 1536 is about 1.33
    // and counts as a tablet, 1650 / 1000 is 1.65 and does not. A side of zero must give false
    // too.
    const Case cases[] = {{2048, 1536, true}, {1536, 2048, true}, {1920, 1080, false},
                          {1650, 1000, false}, {0, 1000, false},  {1000, 0, false}};
    for (const auto& c : cases) {
        engine::ScreenMetrics m;
        m.width = c.w;
        m.height = c.h;
        engine::Screen::set(m);
        EXPECT_EQ(SdkUtil::isiPad(), c.tablet) << c.w << "x" << c.h;
    }
}

TEST(SdkUtilScreen, DpiAndBannerSizes) {
    testing_support::TestWorld world;
    engine::ScreenMetrics m;
    m.width = 1080;
    m.height = 1920;
    struct Case {
        float reported, dpi;
    };
    // Zero and negative reports fall back to 264. The small reports 1.0 and 0.5 come back
    // multiplied by 1.5, and 420 passes through unchanged.
    for (const Case c : {Case{0.0f, 264.0f}, Case{-3.0f, 264.0f}, Case{1.0f, 1.5f}, Case{0.5f, 0.75f}, Case{420.0f, 420.0f}}) {
        m.dpi = c.reported;
        engine::Screen::set(m);
        // Cleared in each round, so that both log lines must come from this round's call and not
        // from an earlier one.
        world.log().clear();
        EXPECT_FLOAT_EQ(SdkUtil::ScreenDpi(), c.dpi);
        EXPECT_TRUE(world.log().contains("mysdk: Android dpi="));
        EXPECT_TRUE(world.log().contains("mysdk: screen dpi="));
    }
    // At 320 dpi on a phone shape a size of 50 becomes 100. With the same dpi on a tablet shape it
    // becomes 180, so the shape has to be set before the size is asked for.
    m.dpi = 320.0f;
    engine::Screen::set(m);
    EXPECT_FLOAT_EQ(SdkUtil::GetSizeBanner(50.0f), 100.0f);
    EXPECT_FLOAT_EQ(SdkUtil::getHeightBanner(), 120.0f);
    m.width = 1536;
    m.height = 2048;  // a tablet
    engine::Screen::set(m);
    EXPECT_FLOAT_EQ(SdkUtil::GetSizeBanner(50.0f), 180.0f);
    EXPECT_FLOAT_EQ(SdkUtil::getHeightBanner(), 200.0f);
}

TEST(SdkUtilScreen, ResolutionAlwaysScalesTheSizeCapturedAtFirstUse) {
    testing_support::TestWorld world;
    // -1 means that no size has been captured yet. The fields are static, so a size captured by an
    // earlier test would otherwise be the one scaled here.
    SdkUtil::originWidth = -1;
    SdkUtil::originHeight = -1;
    engine::ScreenMetrics m;
    m.width = 1000;
    m.height = 2000;
    engine::Screen::set(m);
    SdkUtil::setScreenResolution(50);
    EXPECT_EQ(engine::Screen::width(), 500);
    EXPECT_EQ(engine::Screen::height(), 1000);
    // 75 % of the captured 1000 x 2000 is 750 x 1500. Scaling the current 500 x 1000 instead would
    // give 375 x 750.
    SdkUtil::setScreenResolution(75);
    EXPECT_EQ(engine::Screen::width(), 750);
    EXPECT_EQ(engine::Screen::height(), 1500);
    EXPECT_EQ(SdkUtil::ScreenOriginSize(), std::make_pair(1000, 2000));
    // Back to "not captured", so that a later user of these fields does not scale this test's 1000
    // x 2000.
    SdkUtil::originWidth = -1;
    SdkUtil::originHeight = -1;
}

TEST(SdkUtilLog, GateByLevel) {
    testing_support::TestWorld world;
    struct Case {
        int level;
        bool d, w, e;
    };
    // A line is written when its own level is at least levelLog: debug counts as 0, warning as 1,
    // error as 2. Level 3 therefore silences all three.
    const Case cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, false, true}, {3, false, false, false}};
    for (const auto& c : cases) {
        SdkUtil::levelLog = c.level;
        world.log().clear();
        SdkUtil::logd("d-line");
        SdkUtil::logW("w-line");
        SdkUtil::logE("e-line");
        EXPECT_EQ(world.log().contains("mysdk: d-line"), c.d) << c.level;
        EXPECT_EQ(world.log().contains("mysdk: w-line"), c.w) << c.level;
        EXPECT_EQ(world.log().contains("mysdk: e-line"), c.e) << c.level;
    }
    // The static level is still 3 from the last case, which would suppress the warning below and
    // the lines of later tests.
    SdkUtil::levelLog = 0;
    world.log().clear();
    SdkUtil::logW("x");
    // A fatal check, because the next line indexes the first entry.
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0].level, engine::LogLevel::Warning);
}

TEST(SdkUtilDevice, StrongDeviceHasMoreThan3999MegabytesOfMemory) {
    testing_support::TestWorld world;
    world.engine().device().systemMemorySize = 3999;
    EXPECT_FALSE(SdkUtil::isDevicesStrong());
    world.engine().device().systemMemorySize = 4000;
    EXPECT_TRUE(SdkUtil::isDevicesStrong());
}

TEST(SdkUtilPlayerName, StoredNameIsAnsweredWithoutDrawingLetters) {
    testing_support::TestWorld world;
    mygame::sdk::PlayerPrefsBase::Instance().setString("mem_name_player", "Rhea");
    // If genPlayerName drew nothing, the first draw after it equals the first draw of a fresh
    // generator with the same seed. That is what the second seeding compares.
    engine::Random::seed(5);
    EXPECT_EQ(SdkUtil::genPlayerName(), "Rhea");
    const int next = engine::Random::range(0, 1000);
    engine::Random::seed(5);
    EXPECT_EQ(engine::Random::range(0, 1000), next);
}

TEST(FPSController, SmoothsTheFrameTimeAndFormatsTheLabel) {
    testing_support::TestWorld world;
    auto& fps = engine::GameObject::create("fps").addComponent<mygame::sdk::FPSController>();
    // The frame time is smoothed, so it takes many equal frames to settle; 200 frames of 0.02 s
    // bring it within 0.0001 of the true value. 0.02 s is then shown as 20.0 ms, and 1 / 0.02 as
    // 50 fps.
    world.stepFrames(200, 0.02);
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-4f);
    const auto label = fps.label();
    EXPECT_EQ(label.text, "20.0 ms (50 fps)");
    EXPECT_FLOAT_EQ(label.y, 0.5f * 1920.0f);
    // Integer arithmetic: 9600 / 110 gives 87.
    EXPECT_EQ(label.fontSize, 1920 * 5 / 110);
}

}  // namespace

#include "platform/android/JavaException.h"
#include "tests/support/ScriptedJava.h"

namespace {

TEST(SdkUtilJava, BuildVersionIsReadOnEveryCallAndTheHandleReleased) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    java.answer("android.os.Build$VERSION", "SDK_INT", android::JavaValue(int32_t{33}));
    EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 33);
    // A changed answer on the second call would go unnoticed if the first value had been kept.
    java.answer("android.os.Build$VERSION", "SDK_INT", android::JavaValue(int32_t{34}));
    EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 34);
    EXPECT_EQ(java.liveReferences(), 0u);

    java.fail("android.os.Build$VERSION", "SDK_INT", android::JavaException("java.lang.NoSuchFieldError", "SDK_INT"));
    EXPECT_THROW(SdkUtil::getAndroidBuildVersion(), android::JavaException);  // no value is invented
    EXPECT_EQ(java.liveReferences(), 0u);
}

TEST(SdkUtilJava, GeneratedPlayerNameUsesTwoRandomLettersAndTheDeviceClock) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    java.answer("mygame.plugin.util.TimeUtil", "getTimeLocal", android::JavaValue(int64_t{1'234'567'891'234}));
    // The expected letters are drawn first, in the order the name uses them; seeding again with 77
    // makes genPlayerName draw the same two.
    engine::Random::seed(77);
    const char first = static_cast<char>('a' + engine::Random::range(0, 26));
    const char second = static_cast<char>('a' + engine::Random::range(0, 26));
    engine::Random::seed(77);
    // The digits are the clock's whole seconds modulo 10000: 1234567891234 ms is 1234567891 s,
    // which leaves 7891.
    EXPECT_EQ(SdkUtil::genPlayerName(), std::string("Player_") + first + second + "7891");
    EXPECT_FALSE(mygame::sdk::PlayerPrefsBase::Instance().HasKey("mem_name_player"));  // not stored

    java.answer("mygame.plugin.util.TimeUtil", "getTimeLocal", android::JavaValue(int64_t{1'000'005'000}));
    // 1000005000 ms is 1000005 s, which leaves 5. Nine characters are skipped: the seven of
    // "Player_" and the two letters.
    EXPECT_EQ(SdkUtil::genPlayerName().substr(9), "5");  // no leading zeros
}

}  // namespace

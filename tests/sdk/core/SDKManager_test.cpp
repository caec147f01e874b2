// The session manager: sessions counted once per start, the new day on the device's local calendar,
// the splash's length and its one end, ad clicks across app pauses and the level bookkeeping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SplashLoadingCtr.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/MoreGameOb.h"
#include "sdk/services/MyEventLog.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::LevelPassStatus;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using mygame::sdk::SplashLoadingCtr;
using mygame::sdk::TypeDif;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// The object is inactive while the component is added, so the session's start-up runs at
// setActive(true) and already sees flagShowSplashLoading. Set after activation, the flag would
// come too late for that start-up. A TestWorld has to exist first.
SDKManager& makeSession(int32_t splash = 2) {
    engine::GameObject& object = engine::GameObject::create("SDKManager");
    object.setActive(false);
    SDKManager& session = object.addComponent<SDKManager>();
    session.flagShowSplashLoading = splash;  // 2: no splash unless a test asks for one
    object.setActive(true);
    return session;
}

// One hour in milliseconds, the unit of the test clock.
constexpr int64_t kHour = 3600 * 1000;

// The analytics events sent while it lives.
struct Events {
    // The sink belongs to the running engine, so a world must exist before this object is made. It
    // keeps a pointer to this object, which therefore must not be moved or copied. Parameters are
    // ignored; names are copied out of the string_view.
    Events() {
        engine::Analytics::setSink([this](std::string_view name, const engine::AnalyticsParams&) {
            names.emplace_back(name);
        });
    }
    bool has(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
};

// Each case runs in a world of its own. The count goes up by one per start and stays at the
// largest int32 instead of overflowing. "mem_ver_app_ins" is written on a first start; the sixth
// start finds it missing and leaves it so.
TEST(SDKManager, EachStartCountsOneSessionAndALaterCopyCountsNothing) {
    const struct {
        const char* name;
        int32_t stored;  // -1: never stored
        int32_t expected;
        int32_t versionInstall;  // "mem_ver_app_ins" afterwards; -1 none
    } cases[] = {
        {"first start", -1, 1, 2},
        {"sixth start", 5, 6, -1},
        {"the counter saturates", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        // On the first start the key must be absent, not 0, so -1 skips the write.
        if (c.stored >= 0) prefs().setInt("mem_gl_count_play", c.stored);
        SDKManager& session = makeSession();
        EXPECT_EQ(session.counSessionGame, c.expected);
        EXPECT_EQ(prefs().getInt("mem_gl_count_play", 0), c.expected);
        EXPECT_EQ(prefs().getInt("mem_ver_app_ins", -1), c.versionInstall);
        EXPECT_EQ(SDKManager::Instance(), &session);

        // A second session component while the first one lives. It must neither take over
        // Instance() nor raise the stored count, both right after its creation and after a frame
        // has run.
        SDKManager& copy = makeSession();
        EXPECT_NE(SDKManager::Instance(), &copy);
        EXPECT_EQ(prefs().getInt("mem_gl_count_play", 0), c.expected) << "a copy counts nothing";
        world.step();
        EXPECT_EQ(SDKManager::Instance(), &session);
    }
    // A restart of the app is the next session.
    testing_support::TestWorld world;
    // Stored settings outlive the restart, so the first start leaves 1 and the next one reads it
    // and makes 2.
    makeSession();
    world.restart();
    EXPECT_EQ(makeSession().counSessionGame, 2);
}

// The new day is the device's local calendar date (UTC moved by the clock's offset), not the UTC date.
TEST(SDKManager, ANewDayIsALaterLocalDateThanTheStoredOne) {
    // The table crosses the stored date with the clock and its offset. At UTC 23:30 an offset of
    // 60 minutes gives 00:30 on the 2nd, a new day; at UTC 00:30 on the 2nd an offset of -60 gives
    // 23:30 on the 1st, the same day. From 31.12.2025 to 1.1.2026 both day and month get smaller,
    // so the year has to be compared first. A clock set back leaves the stored later date in
    // place, so returning to that date does not count as new again.
    const int64_t jan1 = testing_support::TestWorld::kDefaultStartMillis;  // 2026-01-01T00:00Z
    const struct {
        const char* name;
        int storedDay, storedMonth, storedYear;  // -1: never stored
        int64_t utc;
        int offsetMinutes;
        bool newDay;
        int day, month, year;  // stored afterwards
    } cases[] = {
        {"first session", -1, -1, -1, jan1 + 10 * kHour, 0, true, 1, 1, 2026},
        {"same day", 1, 1, 2026, jan1 + 23 * kHour, 0, false, 1, 1, 2026},
        {"UTC 23:30 is already the next day at UTC+1", 1, 1, 2026, jan1 + 23 * kHour + kHour / 2, 60, true, 2, 1, 2026},
        {"UTC 23:30 at UTC+0 is the same day", 1, 1, 2026, jan1 + 23 * kHour + kHour / 2, 0, false, 1, 1, 2026},
        {"UTC 00:30 of the 2nd is still the 1st at UTC-1", 1, 1, 2026, jan1 + 24 * kHour + kHour / 2, -60, false, 1, 1,
         2026},
        {"local midnight exactly", 1, 1, 2026, jan1 + 24 * kHour, 0, true, 2, 1, 2026},
        {"a later month with an earlier day", 31, 12, 2025, jan1, 0, true, 1, 1, 2026},
        {"a clock set back a day", 2, 1, 2026, jan1 + 10 * kHour, 0, false, 2, 1, 2026},
        {"a clock set back a year", 1, 1, 2027, jan1 + 10 * kHour, 0, false, 1, 1, 2027},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world(c.utc);
        // The offset has to be set before makeSession, because the session compares the dates
        // while it starts.
        world.clock().setUtcOffsetMinutes(c.offsetMinutes);
        if (c.storedDay >= 0) {
            prefs().setInt("mem_day_4new", c.storedDay);
            prefs().setInt("mem_month_4new", c.storedMonth);
            prefs().setInt("mem_year_4new", c.storedYear);
        }
        EXPECT_EQ(makeSession().flagNewDay, c.newDay);
        EXPECT_EQ(prefs().getInt("mem_day_4new", -1), c.day);
        EXPECT_EQ(prefs().getInt("mem_month_4new", -1), c.month);
        EXPECT_EQ(prefs().getInt("mem_year_4new", -1), c.year);
        // The log line has to go with the flag: present on a new day, absent otherwise.
        EXPECT_EQ(world.log().contains("mysdk: SdkManager new day"), c.newDay);
    }
}

// ---- Splash ----

struct SplashWorld {
    // Builds a session with its splash switched on. The world member already exists when this body
    // runs, so the stored time, the prefab and the loading canvas can be in place before the
    // session is activated. The subscription may come after activation because the splash starts
    // on the first frame.
    explicit SplashWorld(int32_t storedTime = -1) {
        if (storedTime >= 0) prefs().setInt("time_splash_scr", storedTime);
        SplashLoadingCtr::registerPrefab(world.engine().resources());
        engine::GameObject& canvas = engine::GameObject::create("CanvasLoading");
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& object = engine::GameObject::create("SDKManager");
        object.setActive(false);
        session = &object.addComponent<SDKManager>();
        session->CanvasLoading = &canvas;
        object.setActive(true);
        ends = SDKManager::CBFinishloadDing.subscribe([this] {
            ++finished;
            // Read inside the callback, this shows that first-open ads are already allowed while
            // the subscribers of the end are running, not just afterwards.
            allowedAtEnd = session->isAllowShowFirstOpen;
        });
    }
    // Declared first, so it is built before the other members and destroyed after them.
    testing_support::TestWorld world;
    SDKManager* session = nullptr;
    int finished = 0;
    bool allowedAtEnd = false;
    // Declared last, so it is destroyed first. The callback points into this object and
    // CBFinishloadDing is static, so the subscription must not outlive the object.
    engine::Event<>::Subscription ends;
};

// The splash lasts "time_splash_scr" seconds (8 when unset, at least 2), and its end raises
// CBFinishloadDing once; no first-open ad is allowed until that end.
TEST(SDKManager, TheSplashLastsItsStoredTimeAndEndsOnce) {
    const struct {
        const char* name;
        int32_t stored;
        double seconds;
    } cases[] = {{"unset", -1, 8.0}, {"1 s is raised to 2", 1, 2.0}, {"2 s", 2, 2.0}, {"5 s", 5, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplashWorld w(c.stored);
        w.world.step(0.0);  // first frame: the splash starts
        SplashLoadingCtr* splash = w.session->splashLoadingCtr.get();
        ASSERT_NE(splash, nullptr);
        EXPECT_FLOAT_EQ(splash->toTimeWait, static_cast<float>(c.seconds));
        EXPECT_FALSE(w.session->isAllowShowFirstOpen);
        // A weak handle, because the popup is destroyed during the test and a plain pointer could
        // not be asked about it afterwards.
        const engine::Weak<engine::GameObject> popup = &splash->gameObject();
        // Adding 0.5 rounds to the nearest whole number before the cast cuts the fraction. For 8 s
        // this gives 80 frames: 79 pass without an end, and the 80th brings it.
        const int frames = static_cast<int>(c.seconds * 10 + 0.5);
        w.world.stepFrames(frames - 1, 0.1);
        EXPECT_EQ(w.finished, 0) << "0.1 s before the end";
        EXPECT_TRUE(w.session->splashLoadingCtr);
        w.world.step(0.1);
        EXPECT_EQ(w.finished, 1);
        EXPECT_TRUE(w.allowedAtEnd);
        EXPECT_FALSE(w.session->splashLoadingCtr);
        // The session has already let go of the splash, but the object itself goes when a frame
        // ends, so one more step is needed.
        w.world.step();
        EXPECT_FALSE(popup) << "the popup is destroyed";
        w.world.advance(20.0, 10);
        EXPECT_EQ(w.finished, 1);
    }
}

// The bar reaches 90 % at 75 % of the time and 100 % at its end; its text never passes "100%".
TEST(SDKManager, TheSplashBarFillsToNinetyPercentAtThreeQuartersOfItsTime) {
    // With the default 8 s, three quarters is 6 s. Up to there the bar grows evenly, so 3 s gives
    // 3/6 * 0.9 = 0.45. After it the last tenth takes 2 s, so 7 s gives 0.9 + 1/2 * 0.1 = 0.95. At
    // 7.9 s the fill is 0.995 and the text reads "99%": the percentage is cut, not rounded.
    const struct {
        double at;
        float fill;
        const char* text;
    } cases[] = {{0.0, 0.0f, "0%"}, {3.0, 0.45f, "45%"}, {6.0, 0.9f, "90%"}, {7.0, 0.95f, "95%"}, {7.9, 0.995f, "99%"}};
    SplashWorld w;
    w.world.step(0.0);
    SplashLoadingCtr* splash = w.session->splashLoadingCtr.get();
    ASSERT_NE(splash, nullptr);
    double now = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The cases hold moments, not durations, so each step covers the difference from the
        // moment before. They must stay in rising order.
        if (c.at > now) w.world.step(c.at - now);
        now = c.at;
        EXPECT_NEAR(splash->imgFill->fillAmount(), c.fill, 1e-4);
        EXPECT_EQ(splash->txtFill->text(), c.text);
        // The marker moves with the fill over 840 units: at 0.45 it stands at x = 378.
        EXPECT_NEAR(splash->rect->anchoredPosition().x, c.fill * 840.0f, 0.1);
    }
    // 7.9 + 0.5 = 8.4 s lies past the end at 8 s.
    w.world.step(0.5);
    EXPECT_EQ(w.finished, 1);
}

// A new duration while the splash runs keeps the elapsed time: a bar past its new end completes on the
// next frame; values of 2 or less give 2.
TEST(SDKManager, ANewSplashTimeKeepsTheElapsedTime) {
    const struct {
        // After 3 s, a new time of 12 leaves 9 s, or 90 frames of 0.1 s. New times of 1 and 2 both
        // become 2, which has already passed, so a single frame ends the splash.
        int32_t newTime;
        float expected;
        int framesToEnd;  // frames of 0.1 s after the change until the splash ends
    } cases[] = {{1, 2.0f, 1}, {2, 2.0f, 1}, {12, 12.0f, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newTime);
        SplashWorld w;
        w.world.step(0.0);
        w.world.stepFrames(30, 0.1);  // 3 s of 8
        w.session->updateTimeSplash(c.newTime);
        ASSERT_TRUE(w.session->splashLoadingCtr);
        EXPECT_FLOAT_EQ(w.session->splashLoadingCtr->toTimeWait, c.expected);
        EXPECT_NEAR(w.session->splashLoadingCtr->timeRun, 3.0f, 1e-4);
        // With framesToEnd 1 this runs no frame at all, so the check after it shows that
        // updateTimeSplash itself does not raise the end.
        w.world.stepFrames(c.framesToEnd - 1, 0.1);
        EXPECT_EQ(w.finished, 0);
        w.world.step(0.1);
        EXPECT_EQ(w.finished, 1);
    }
}

// Without the splash: 0 ends it on the first frame, another value waits for the host's call; either way
// the end raises CBFinishloadDing once, however often it is called.
TEST(SDKManager, WithoutTheSplashTheEndComesOnTheFirstFrameOrFromTheHost) {
    for (const int32_t flag : {0, 2}) {
        SCOPED_TRACE(flag);
        testing_support::TestWorld world;
        int finished = 0;
        auto sub = SDKManager::CBFinishloadDing.subscribe([&] { ++finished; });
        SDKManager& session = makeSession(flag);
        world.step();
        EXPECT_EQ(finished, flag == 0 ? 1 : 0);
        EXPECT_EQ(session.isAllowShowFirstOpen, flag == 0);
        world.advance(10.0);
        EXPECT_EQ(finished, flag == 0 ? 1 : 0);
        // With flag 0 the end has already come and both calls add nothing. With flag 2 the first
        // call raises it and the second is ignored. Either way the count stops at 1.
        session.onSplashFinishLoding(true);
        session.onSplashFinishLoding(true);
        EXPECT_EQ(finished, 1);
    }
}

// ---- Ad clicks and app pauses ----

struct ClickWorld {
    // Brings the app to the state the scripts start from: dispatcher, facade and session exist,
    // one frame has run and the splash is over, so app-open ads are allowed. The plugin calls made
    // on the way are then cleared, which leaves sent() with what the script caused.
    ClickWorld() {
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        facade = &engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        session = &makeSession();
        world.step();
        session->onSplashFinishLoding(true);
        java.clearCalls();
    }
    // The permissions sent to the plugin, in order.
    std::vector<bool> sent() const {
        // A call to "setAllowShowOpen" carries the permission as its first argument. std::get
        // throws if that argument is not a bool, so a changed signature fails the test.
        std::vector<bool> out;
        for (const auto& call : java.calls())
            if (call.member == "setAllowShowOpen") out.push_back(std::get<bool>(call.args.at(0)));
        return out;
    }
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    mygame::sdk::GameHelper* facade = nullptr;
    SDKManager* session = nullptr;
};

// A click alone bans the ads for 2.5 s, and a second click at 2.0 restarts that wait: 2.0 + 2.5 =
// 4.5. When the click leads out of the app, the return counts instead: resumed at 6.0, the ads are
// allowed again 0.35 s later. A pause and resume with no click before them leave the permission
// alone.
TEST(SDKManager, AnAdClickKeepsAppOpenAdsOffUntilItsWaitOrTheReturnFromItsLink) {
    enum Step { Click, Pause, Resume };
    const struct {
        const char* name;
        std::vector<std::pair<double, Step>> script;  // at seconds of game time
        double allowedFrom;                           // the first moment app-open ads are allowed again
    } cases[] = {
        {"a click that opens nothing", {{0.0, Click}}, 2.5},
        {"a second click starts the wait again", {{0.0, Click}, {2.0, Click}}, 4.5},
        {"a click that opens a link", {{0.0, Click}, {0.5, Pause}, {6.0, Resume}}, 6.35},
        {"a pause without a click changes nothing", {{0.5, Pause}, {1.0, Resume}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickWorld w;
        const double start = engine::Time::time();
        size_t next = 0;
        // Start of the current allowed stretch in seconds since `start`, or -1 while ads are
        // banned. A new ban resets it, so after the loop it holds the start of the last stretch.
        double allowedAt = w.facade->isAlowShowOpen ? 0.0 : -1.0;
        bool everDisallowed = !w.facade->isAlowShowOpen;
        // 1000 frames of 0.01 s are 10 s, well past the latest expected moment, 6.35.
        for (int frame = 0; frame < 1000; ++frame) {
            const double t = engine::Time::time() - start;
            // Runs the steps that are due, in script order, so a script has to be sorted by time.
            // The small addition keeps rounding in the summed frame times from pushing a step into
            // the next frame.
            while (next < c.script.size() && c.script[next].first <= t + 1e-9) {
                switch (c.script[next].second) {
                    case Click: w.session->onClickAd(); break;
                    case Pause: w.world.engine().applicationPause(true); break;
                    case Resume: w.world.engine().applicationPause(false); break;
                }
                ++next;
            }
            // Looked at after this frame's steps and before time moves on, so a ban set by a click
            // at 0.0 is seen at once.
            if (!w.facade->isAlowShowOpen) {
                everDisallowed = true;
                allowedAt = -1.0;
            } else if (allowedAt < 0) {
                allowedAt = t;
            }
            w.world.step(0.01);
        }
        // The permission is sampled once per 0.01 s frame, so the moment can be one frame off.
        EXPECT_NEAR(allowedAt, c.allowedFrom, 0.011);
        EXPECT_EQ(everDisallowed, c.allowedFrom > 0);
        if (c.allowedFrom > 0) {
            // The plugin has to hear the ban first and the permission last; calls in between are
            // not checked.
            ASSERT_FALSE(w.sent().empty());
            EXPECT_FALSE(w.sent().front());
            EXPECT_TRUE(w.sent().back());
        }
        // Both click marks must be back at rest at the end, or the next pause would be taken for
        // one caused by an ad.
        EXPECT_FALSE(w.session->isClickAd);
        EXPECT_EQ(w.session->statusClickAd, 0);
    }
}

// ---- Level bookkeeping ----

TEST(SDKManager, AnEndedLevelAddsItsWholeSecondsOnceAndALevelLeftOpenIsEndedNextStart) {
    const struct {
        const char* name;
        double played;
        int64_t added;
        bool reevaluates;
    } cases[] = {{"9.9 s", 9.9, 9, false}, {"10 s exactly", 10.0, 10, false}, {"10.5 s", 10.5, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        Events events;
        SDKManager& session = makeSession();
        world.step();
        session.onPlayGame(7, LevelPassStatus::Play, "home", "", TypeDif::Normal);
        EXPECT_EQ(prefs().getInt("mem_status_play", 0), 1);
        // Written after onPlayGame and with no frame before onEndGame, so no frame time is added
        // on top. The fraction is dropped: 9.9 s adds 9, and 10.5 s adds 10.
        session.duarationPlayLv = c.played;  // the frames' real time, set exactly
        session.onEndGame(LevelPassStatus::WinAgain, "end");
        EXPECT_EQ(session.totalTimePlayGame, c.added);
        EXPECT_EQ(prefs().getInt("mem_tot_tim_gpla", 0), c.added);
        EXPECT_EQ(prefs().getInt("mem_status_play", 1), 0);
        // The level number is padded to three digits. Ending with WinAgain sends the plain win
        // event as well as its own.
        EXPECT_TRUE(events.has("level_007_play"));
        EXPECT_TRUE(events.has("level_007_win"));
        EXPECT_TRUE(events.has("level_007_winagain"));
        // An end with no open level logs its error line and adds no time.
        session.onEndGame(LevelPassStatus::Win, "again");
        EXPECT_TRUE(world.log().contains("mysdk: Follow Play game is wrong, let double check play game!!!!!!!!!!!!"));
        EXPECT_EQ(session.totalTimePlayGame, c.added);
    }
    // The app is killed during a level: the next start's first frame ends it as "terminate".
    testing_support::TestWorld world;
    // onPlayGame stores "mem_status_play" as 1, and with no onEndGame it stays 1 across the
    // restart. That is what the next start finds. `first` belongs to the old engine and must not
    // be used after the restart.
    SDKManager& first = makeSession();
    world.step();
    first.onPlayGame(3, LevelPassStatus::Play, "home", "hard", TypeDif::Hard);
    world.restart();
    Events events;  // the analytics sink belongs to the engine
    SDKManager& next = makeSession();
    // The start merely notes the open level; the first frame ends it and sets the mark back to 0.
    EXPECT_EQ(next.statusCheckFollowPlay, 1);
    // Cleared before the frame, so the level lines found below were written by that frame and not
    // by the start.
    world.log().clear();
    world.step();
    EXPECT_EQ(next.statusCheckFollowPlay, 0);
    // The level was opened with "hard" and TypeDif::Hard, and its event has "hard" before the
    // number, unlike level_007 above. Name, number and difficulty must therefore have survived the
    // restart.
    EXPECT_TRUE(events.has("level_hard_003_endother"));
    EXPECT_TRUE(world.log().contains("mysdk: loglevel:={\"level\":3,"));
    EXPECT_TRUE(world.log().contains("\"passLevelStatus\":\"EndOther\""));
}

}  // namespace

namespace {

// The more-games list is preloaded into the file cache: the button image and each game's icon through
// the image loader, a static playable as an image and a client playable as a text through the downloads.
TEST(SDKManager, MoreGamesArePreloadedIntoTheCache) {
    testing_support::TestWorld world;
    engine::GameObject& loaders = engine::GameObject::create("ImageLoader");
    loaders.addComponent<mygame::sdk::ImageLoader>();
    loaders.addComponent<mygame::sdk::DownLoadUtil>();
    SDKManager& session = makeSession();
    // The button image's link comes from this stored setting; the icons' links come from
    // listMoreGame.
    prefs().setString("my_more_game_btmore_mem", "http://127.0.0.1:9/button.png");
    // One game for each path: isStatic with a playable link, playOnClient with a playable link,
    // and a game with an icon alone.
    MoreGameOb still, playable, plain;
    still.icon = "http://127.0.0.1:9/a.png";
    still.isStatic = 1;
    still.playAbleAds = "http://127.0.0.1:9/a-play.png";
    playable.icon = "http://127.0.0.1:9/b.png";
    playable.playOnClient = 1;
    playable.playAbleAds = "http://127.0.0.1:9/b-play.txt";
    plain.icon = "http://127.0.0.1:9/c.png";
    session.listMoreGame = {still, playable, plain};
    // Cleared so that the counts below cover just what downMoreGame logs.
    world.log().clear();
    session.downMoreGame();
    // One button and three icons make four image loads. The test reads the request lines in the
    // log, so no download has to succeed.
    EXPECT_EQ(world.log().containing("ImageLoader _loadimageTexture: url=").size(), 4u);
    EXPECT_TRUE(world.log().contains("ImageLoader _loadimageTexture: url=http://127.0.0.1:9/button.png"));
    EXPECT_TRUE(world.log().contains("ImageLoader _loadimageTexture: url=http://127.0.0.1:9/c.png"));
    EXPECT_TRUE(world.log().contains("mysdk: downloadImg=http://127.0.0.1:9/a-play.png"));
    EXPECT_TRUE(world.log().contains("mysdk: downloadText=http://127.0.0.1:9/b-play.txt"));
    // Exactly two downloads, one image and one text: the plain game must not ask for a playable it
    // does not have.
    EXPECT_EQ(world.log().containing("mysdk: download").size(), 2u);
}

}  // namespace

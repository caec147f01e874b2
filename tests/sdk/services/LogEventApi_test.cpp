// The backend event log without a network: its bodies, its address, the offline queue's file (format,
// escaping, cap, bad lines, the start-up drop rules) and the queueing and draining rules, with the
// post replaced by a scripted one.
#include "sdk/services/LogEventApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/EventQueue.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using mygame::sdk::AdsTypeLog;
using mygame::sdk::EventQueue;
using mygame::sdk::GameHelper;
using mygame::sdk::LevelPassStatus;
using mygame::sdk::LogEventApi;
using mygame::sdk::MyEventLog;
using mygame::sdk::ObjectLog;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::TypeDif;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// Failure comes back as a marker text instead of an error, so a comparison or search on it fails
// with something readable. The scripted post calls this while log.dat may be a folder, and must
// not stop there.
std::string readFile(const fs::path& file) {
    const engine::Result<std::string> text = engine::Files::readText(file);
    return text ? *text : std::string("<unreadable>");
}

// Compares whole strings, so member order and number format are fixed too. The duration is quoted
// in a level body but a bare number in a session body.
TEST(BackendEventLog, EachBodyHasItsMembersInOrderAndNoValueCanBreakIt) {
    struct Case {
        std::string body;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {LogEventApi::loginBody("vn"), R"({"country":"vn"})"},
        {LogEventApi::loginBody("a\"b"), R"({"country":"a\"b"})"},
        {LogEventApi::levelBody(3, "classic", TypeDif::Hard, LevelPassStatus::WinAgain, 42, "home"),
         R"({"level":3,"mode":"classic","levelDifficulty":"Hard","duration":"42","passLevelStatus":"WinAgain","where":"home"})"},
        // A stored difficulty that names no member goes as its number.
        {LogEventApi::levelBody(1, "m", static_cast<TypeDif>(7), LevelPassStatus::Play, 0, "w"),
         R"({"level":1,"mode":"m","levelDifficulty":"7","duration":"0","passLevelStatus":"Play","where":"w"})"},
        {LogEventApi::inAppBody(5, "pack.gold", "tx\n1", "USD", 0.99f, "shop"),
         R"({"level":5,"productId":"pack.gold","transactionId":"tx\n1","purchaseToken":"purchaseToken","currencyCode":"USD","price":0.99,"where":"shop"})"},
        {LogEventApi::resourceBody(3, "sink", "gold", 1, "gold", -15, 20, 5, "line\nnext\x01\\"),
         R"({"level":3,"flowType":"sink","itemType":"gold","itemId":1,"currency":"gold","amount":-15,"valueBefore":20,"valueAfter":5,"dictionaryDetail":"line\nnext\u0001\\"})"},
        {LogEventApi::sessionBody(2, "zen", 1767225600000, 1767225660000, 60),
         R"({"level":2,"mode":"zen","startTime":1767225600000,"endTime":1767225660000,"duration":60})"},
        {LogEventApi::adsBody(4, AdsTypeLog::Reward, "x\";s;y", 12),
         R"({"level":4,"typeAd":"Reward","where":"x\";s;y","count":12})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.body, c.expected);
}

TEST(BackendEventLog, OnlyAJsonStatusOfExactlyOneAcknowledges) {
    struct Case {
        const char* answer;
        bool acknowledged;
    };
    // The near misses defeat a plain text search: 10 and 12 begin with 1, "1" is a string, 1.5
    // would truncate to 1, and one message holds the text "status":1 inside a string while the
    // real status is 0. An array, an HTML page and an empty answer are not JSON objects with a
    // status at all.
    const std::vector<Case> cases = {
        {R"({"status":1})", true},
        {R"({"status": 1, "message":"ok"})", true},
        {R"({"status":10})", false},
        {R"({"status":12})", false},
        {R"({"status":"1"})", false},
        {R"({"status":1.5})", false},
        {R"({"status":0,"message":"\"status\":1"})", false},
        {R"(["status",1])", false},
        {R"(<html>"status":1</html>)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LogEventApi::isAcknowledged(c.answer), c.acknowledged) << c.answer;
}

class EventLogTest : public ::testing::Test {
protected:
    // Java's local time is answered from the test clock, so code that asks for it agrees with the
    // ids and ages the tests compute from world.clock().
    EventLogTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
    }

    // The event log with every post recorded and answered by `answer` (or left waiting when it is empty).
    LogEventApi& scripted() {
        // Instance() may build the log here and read log.dat, so a test that needs a prepared file
        // or stored setting must write it before its first call to this helper.
        LogEventApi& api = LogEventApi::Instance();
        api.setPoster([this](const std::string& url, const std::string& body, int timeout, LogEventApi::PostDone done) {
            // The post is recorded before it is answered, together with what log.dat holds at that
            // moment. An immediate answer can start a drain that calls this poster again from
            // inside done, so recording later would put the posts in the wrong order.
            posts.push_back({url, body, timeout, readFile(logFile())});
            // With an answer set, a post finishes before the poster returns, and a whole drain can
            // run inside one call. Without one, the test finishes the post itself through
            // waiting[n]; n matches the index in posts as long as no post was answered at once and
            // waiting was not cleared.
            if (answer.empty()) waiting.push_back(std::move(done));
            else done(true, answer);
            return true;
        });
        return api;
    }
    fs::path logFile() const { return world.dataDir() / "log.dat"; }
    // Reads the file through a queue of its own, so it shows what is on disk and not what the log
    // under test holds in memory. A difference between the two is what several tests look for.
    std::vector<ObjectLog> fileEntries() {
        EventQueue queue(logFile());
        queue.load(world.clock().utcMillis());
        return {queue.entries().begin(), queue.entries().end()};
    }

    struct Post {
        std::string url;
        std::string body;
        int timeout;
        std::string fileDuringPost;
    };
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    std::vector<Post> posts;
    std::vector<LogEventApi::PostDone> waiting;
    std::string answer;
};

// The id "ab" has two characters, so the device id is sent and its space becomes %20; "abc-9" has
// five and takes its place. The & and = in the country must be encoded, or they would add a
// parameter n to the query.
TEST_F(EventLogTest, TheAddressCarriesTheEncodedQueryAndTheAdvertisingIdOnlyWhenLongerThanTwo) {
    GameHelper& device = engine::GameObject::create("GameHelper").addComponent<GameHelper>();
    device.deviceid = "dev 1";
    device.countryCode = "v&n=1";
    device.AdsIdentify = "ab";
    LogEventApi& api = LogEventApi::Instance();
    // Whole seconds by integer division, 1767225600123 ms giving 1767225600. The test does not
    // step the clock, so one value serves both addresses.
    const std::string seconds = std::to_string(world.clock().utcMillis() / 1000);
    EXPECT_EQ(api.getbaseParam(MyEventLog::login),
              LogEventApi::builtInBase() + "/login?gameid=0&deviceid=dev%201&version=2&platform=ANDROID&country=v%26n%3D1"
                                           "&createTime=" + seconds);
    device.AdsIdentify = "abc-9";
    // The stored address ends in a slash while the expected one has a single slash before the
    // event name, so the trailing slash must be trimmed.
    prefs().setString("mem_url_log", "http://127.0.0.1:8080/api/");
    EXPECT_EQ(api.getbaseParam(MyEventLog::AdsMaxConversionData),
              "http://127.0.0.1:8080/api/AdsMaxConversionData?gameid=0&deviceid=abc-9&version=2&platform=ANDROID"
              "&country=v%26n%3D1&createTime=" + seconds);

    // A stored address that is neither https nor http to this device is not used.
    for (const char* refused : {"http://backend.example.com/api", "ftp://127.0.0.1/api", "http://evil@127.0.0.1/api",
                                "https://x.example.com/api?to=", "https://x.example.com/a pi", "127.0.0.1/api"}) {
        prefs().setString("mem_url_log", refused);
        // Cleared on each round, so the refusal found below belongs to this address and not to the
        // one before.
        world.log().clear();
        EXPECT_EQ(api.baseUrl(), LogEventApi::builtInBase()) << refused;
        EXPECT_TRUE(world.log().contains("mem_url_log refused")) << refused;
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test. The base
    // must end in /api without a slash, since the event name is added with its own.
    EXPECT_EQ(LogEventApi::builtInBase().rfind("https://", 0), 0u);
    EXPECT_EQ(LogEventApi::builtInBase().substr(LogEventApi::builtInBase().size() - 4), "/api");
}

// A line has four pieces, id, try count, address and body, joined by ";s;". A value that holds the
// separator or a line break must be escaped on writing and restored on reading.
TEST(EventQueueFile, LinesRoundTripAndNoValueCanSplitOrForgeALine) {
    ObjectLog plain{1767225600123, 2, "https://b.example.com/api/login?gameid=0&deviceid=x", R"({"country":"vn"})"};
    EXPECT_EQ(EventQueue::toLine(plain),
              R"(1767225600123;s;2;s;https://b.example.com/api/login?gameid=0&deviceid=x;s;{"country":"vn"})");

    // The second text carries a complete, well-formed line after its line break and would become
    // an entry of its own if written raw. "%3B stays %3B" checks that the percent sign is escaped
    // as well; otherwise reading would turn it into a semicolon.
    const std::vector<std::string> hostile = {
        "a;s;b", "x\n1;s;0;s;https://evil.example.com/api/login?a;s;{}", "cr\rlf\n", "100%", "%3B stays %3B", ";", "",
    };
    for (const std::string& text : hostile) {
        // The same text goes into both the address and the body, so the separator is tried in a
        // middle piece and in the last one. The negative numbers check that the sign survives.
        const ObjectLog entry{-5, -1, "https://b.example.com/api/logAd?q=" + text, text};
        const std::string line = EventQueue::toLine(entry);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
        const std::optional<ObjectLog> back = EventQueue::parseLine(line);
        // Must stop the test here, because the lines below dereference the result.
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->logId, -5);
        EXPECT_EQ(back->tryCount, -1);
        EXPECT_EQ(back->url, entry.url);
        EXPECT_EQ(back->jsonData, text);
    }
}

TEST_F(EventLogTest, UnreadableLinesAreDroppedWithALogLineAndTheRestKept) {
    const int64_t now = world.clock().utcMillis();
    // The JSON is left open on purpose: adding "1}" or "2}" completes a good line whose body tells
    // which one it is.
    const std::string ok = std::to_string(now) + ";s;0;s;https://b.example.com/api/logLevel?gameid=0;s;{\"n\":";
    const std::vector<std::string> bad = {
        "1;s;0;s;https://b.example.com/api/login?a",                           // 3 pieces
        "1;s;0;s;https://b.example.com/api/login?a;s;{};s;{}",                 // 5 pieces
        "x1;s;0;s;https://b.example.com/api/login?a;s;{}",                     // not a number
        "1;s;2147483648;s;https://b.example.com/api/login?a;s;{}",             // try count past 32 bits
        "1;s;0;s;https://b.example.com/api/../admin?a;s;{}",                   // no event of ours
        "1;s;0;s;https://b.example.com/api/login?a b;s;{}",                    // not a query
        "1;s;0;s;https://b.example.com/api/login?a;s;{%zz}",                   // not our escaping
    };
    std::string text = ok + "1}\n";
    for (const std::string& line : bad) text += line + "\n";
    text += ok + "2}\n";
    text += ok + "3}";  // cut by a kill during an append: no line break
    ASSERT_TRUE(engine::Files::writeText(logFile(), text));

    LogEventApi& api = scripted();
    ASSERT_EQ(api.queue().size(), 2u);
    EXPECT_EQ(api.queue().entries()[0].jsonData, "{\"n\":1}");
    EXPECT_EQ(api.queue().entries()[1].jsonData, "{\"n\":2}");
    // Seven bad lines and the cut one make eight. The cut line has four good pieces and is refused
    // only because its line break is missing, so its end cannot be known to be whole.
    EXPECT_EQ(world.log().containing("log.dat line dropped").size(), bad.size() + 1);
    EXPECT_TRUE(api.queue().stale()) << "the next write replaces the file whole";

    // The next new event rewrites the file instead of appending to the cut line.
    api.LogEvent(MyEventLog::logLevel, "{\"n\":4}", false);
    ASSERT_EQ(posts.size(), 1u);
    // Entries 1, 2 and 4 remain. An append would have joined the new entry to the cut text and
    // made one unreadable line of both, losing an event that had been written correctly.
    const std::vector<ObjectLog> onFile = fileEntries();
    ASSERT_EQ(onFile.size(), 3u);
    EXPECT_EQ(onFile[2].jsonData, "{\"n\":4}");
}

// Both conditions must hold for a drop: at least four tries and an age strictly above three days.
// Four tries at exactly three days are kept, one millisecond more is dropped; nine tries within an
// hour are kept, and so is an old entry never tried.
TEST_F(EventLogTest, AtStartOnlyEntriesTriedFourTimesAndOlderThanThreeDaysAreDroppedAndTheIdIsCutInTheLog) {
    const int64_t now = world.clock().utcMillis();
    // 3 days × 86,400,000 ms.
    constexpr int64_t kThreeDays = 259'200'000;
    struct Case {
        int32_t tryCount;
        int64_t age;
        bool kept;
    };
    const std::vector<Case> cases = {
        {3, 10 * kThreeDays, true}, {4, kThreeDays + 1, false}, {4, kThreeDays, true},
        {9, 3'600'000, true},       {0, kThreeDays + 1, true},  {12, 20 * kThreeDays, false},
    };
    std::string text;
    // The id is the creation time in milliseconds, so now minus the age is enough to make an entry
    // old. The index in the body identifies it afterwards; 0, 2, 3 and 4 are expected to stay.
    for (size_t i = 0; i < cases.size(); ++i)
        text += EventQueue::toLine({now - cases[i].age, cases[i].tryCount,
                                    "https://b.example.com/api/logAd?gameid=0&deviceid=abcdef-123&version=2",
                                    "{\"i\":" + std::to_string(i) + "}"}) +
                "\n";
    ASSERT_TRUE(engine::Files::writeText(logFile(), text));

    LogEventApi& api = scripted();
    std::vector<std::string> kept;
    for (const ObjectLog& entry : api.queue().entries()) kept.push_back(entry.jsonData);
    std::vector<std::string> expected;
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].kept) expected.push_back("{\"i\":" + std::to_string(i) + "}");
    EXPECT_EQ(kept, expected);
    // All six entries are logged as read, and four of them as added.
    EXPECT_EQ(world.log().containing("readlog: memog=").size(), cases.size());
    EXPECT_EQ(world.log().containing("readlog: add lis").size(), expected.size());
    // The id abcdef-123 is cut to its first four characters in the log, while the query after it
    // stays. The next check searches the whole log, so no other line may show the longer id
    // either.
    EXPECT_TRUE(world.log().contains("deviceid=abcd&version=2"));
    EXPECT_FALSE(world.log().contains("abcdef"));
    EXPECT_EQ(readFile(logFile()), text) << "reading does not write";
}

// Follows one event through its life: written, posted, refused, resent by a drain that fails, then
// resent by one that succeeds. The answers are held back, so the state between two steps can be
// checked.
TEST_F(EventLogTest, ANewEventIsOnFileBeforeItsPostAndLeavesWhenAcknowledged) {
    LogEventApi& api = scripted();
    api.logLevel(3, "classic", TypeDif::Normal, LevelPassStatus::Win, 30, "end");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].timeout, 30);
    // Checked on the copy taken inside the post. Were the event written after posting, a process
    // that died in between would lose it.
    EXPECT_NE(posts[0].fileDuringPost.find("/logLevel?gameid=0"), std::string::npos) << posts[0].fileDuringPost;
    EXPECT_EQ(posts[0].body, LogEventApi::levelBody(3, "classic", TypeDif::Normal, LevelPassStatus::Win, 30, "end"));
    EXPECT_TRUE(world.log().contains("mysdk: loglevel:={\"level\":3,"));

    // Not acknowledged (a wrong status, a failed transfer): it stays, with no try counted.
    waiting[0](true, R"({"status":10})");
    EXPECT_EQ(api.queue().size(), 1u);
    EXPECT_EQ(fileEntries().size(), 1u);
    EXPECT_TRUE(world.log().contains("mysdk: LogEvent new err"));

    api.logLogin();
    ASSERT_EQ(posts.size(), 2u);
    waiting[1](true, R"({"status":1})");
    // Acknowledged: it leaves and the drain resends the older one, its try counted on file first.
    EXPECT_TRUE(world.log().contains("mysdk: LogEvent new ok"));
    // The failed answer alone started no drain; the acknowledged login did. Login itself has left
    // the file, so the one entry there is the level event, with its first try counted before any
    // answer to the resend.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[2].body, posts[0].body);
    ASSERT_EQ(fileEntries().size(), 1u);
    EXPECT_EQ(fileEntries()[0].tryCount, 1);
    EXPECT_TRUE(api.draining());

    // A drain while one runs posts nothing.
    api.pushMemLog();
    EXPECT_EQ(posts.size(), 3u);

    // A failed resend ends the drain and keeps the entry; without the reset of draining, the next
    // pushMemLog would post nothing.
    waiting[2](false, "timed out");
    EXPECT_FALSE(api.draining());
    EXPECT_TRUE(world.log().contains("mysdk: LogEvent try err"));
    EXPECT_EQ(api.queue().size(), 1u);

    // From here posts are answered at once, so the drain is over when pushMemLog returns.
    answer = R"({"status":1})";
    api.pushMemLog();
    EXPECT_EQ(posts.size(), 4u);
    EXPECT_TRUE(api.queue().empty());
    EXPECT_TRUE(fileEntries().empty());
    EXPECT_TRUE(world.log().contains("mysdk: LogEvent try ok"));
}

TEST_F(EventLogTest, QueuedEntriesAreDrainedInOrderToTheCurrentBaseWithTheirOwnPathAndQuery) {
    prefs().setString("mem_url_log", "https://old.example.com/api");
    LogEventApi& api = scripted();
    for (int i = 0; i < 3; ++i) api.logResource(1, "source", "gold", 1, "gold", i, 0, i, "d" + std::to_string(i));
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].url.rfind("https://old.example.com/api/logResource?gameid=0&", 0), 0u);
    // Three failures in a row leave three queued events and start no drain, which keeps the post
    // count at three. They must be cleared, since their posts are finished.
    for (auto& done : waiting) done(false, "connection failed");
    waiting.clear();

    prefs().setString("mem_url_log", "http://127.0.0.1:9/api");
    answer = R"({"status":1})";
    api.logSessionMode(1, "zen", 1, 2, 1);
    // Three first posts, the session event, then three resends made inside its acknowledgement:
    // posts[3] is the session and posts[4] to posts[6] are the old events, oldest first.
    ASSERT_EQ(posts.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        const Post& resent = posts[4 + i];
        EXPECT_EQ(resent.body, posts[i].body);
        // Only the base is exchanged. The rest of the stored address, with its original creation
        // time and device id, is sent as it was.
        EXPECT_EQ(resent.url, "http://127.0.0.1:9/api" + posts[i].url.substr(std::string("https://old.example.com/api").size()));
    }
    EXPECT_TRUE(api.queue().empty());
    EXPECT_TRUE(fileEntries().empty());
}

TEST_F(EventLogTest, WithTheGateOffNothingIsPostedOrQueuedButTheAdCounterAdvancesAndADrainStillResends) {
    LogEventApi& api = scripted();
    api.LogEvent(MyEventLog::logDie, "{}", false);  // queued while the gate is on
    waiting[0](false, "down");
    prefs().setInt("mem_flag_log", 0);
    api.LogAds(AdsTypeLog::Interstitial, "full_end");
    api.LogAds(AdsTypeLog::Reward, "gift");
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_EQ(api.queue().size(), 1u);
    // The counter holds the next number: the interstitial took 1, the reward took 2, and 3 is
    // stored. It moves although the gate stops both events from being posted or queued.
    EXPECT_EQ(prefs().getInt("gameResCountAds", -1), 3);
    EXPECT_TRUE(world.log().contains("\"typeAd\":\"Reward\",\"where\":\"gift\",\"count\":2"));

    answer = R"({"status":1})";
    api.pushMemLog();
    // The gate is checked for new events but not for those already queued, so the earlier event
    // still goes out.
    EXPECT_EQ(posts.size(), 2u);
    EXPECT_TRUE(api.queue().empty());
}

TEST_F(EventLogTest, WithoutAClientAnEventWaitsQueuedAndAStartReadsItBack) {
    LogEventApi& api = LogEventApi::Instance();  // posting through ApiManager: none in this scene
    api.logLogin();
    // With no client the resend cannot go out, yet its try is counted. That is the 1 found after
    // the restart; the first post of a new event counts none.
    api.pushMemLog();
    EXPECT_EQ(api.queue().size(), 1u);
    EXPECT_TRUE(world.log().contains("LogEvent new err: no backend client"));
    EXPECT_FALSE(api.draining());

    world.restart();
    // The log is fetched again after the restart, and the reference from before it is not used any
    // more. Its queue can come only from log.dat.
    LogEventApi& again = scripted();
    ASSERT_EQ(again.queue().size(), 1u);
    EXPECT_EQ(again.queue().entries()[0].tryCount, 1);
    answer = R"({"status":1})";
    again.pushMemLog();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].url.find("/login?gameid=0&"), std::string::npos);
    EXPECT_TRUE(again.queue().empty());
}

TEST_F(EventLogTest, PastTheCapTheOldestIsDroppedWithALogLine) {
    // The cap and the time-out are stored settings, read when the log is made.
    prefs().setInt(LogEventApi::kQueueCapSetting, 3);
    prefs().setInt(LogEventApi::kTimeoutSetting, 12);
    LogEventApi& api = scripted();
    EXPECT_EQ(api.timeoutPost, 12);
    // With room for three, adding event 3 drops event 0 and adding event 4 drops event 1. That
    // gives the two log lines and leaves 2, 3 and 4 on file.
    for (int i = 0; i < 5; ++i) api.LogEvent(MyEventLog::logAd, "{\"i\":" + std::to_string(i) + "}", false);
    std::vector<std::string> onFile;
    for (const ObjectLog& entry : fileEntries()) onFile.push_back(entry.jsonData);
    EXPECT_EQ(onFile, (std::vector<std::string>{"{\"i\":2}", "{\"i\":3}", "{\"i\":4}"}));
    EXPECT_EQ(world.log().containing("the queue holds at most 3 events").size(), 2u);

    // An answer for a dropped entry changes nothing.
    waiting[0](true, R"({"status":0})");
    EXPECT_EQ(api.queue().size(), 3u);
    EXPECT_EQ(posts.back().timeout, 12);
}

TEST_F(EventLogTest, AFailedWriteKeepsTheEventInMemoryAndTheFileIsRewrittenWholeOnceItCanBe) {
    LogEventApi& api = scripted();
    api.LogEvent(MyEventLog::logAd, "{\"i\":0}", false);
    waiting[0](false, "down");
    // A folder in the file's place: neither an append nor a rename can write it.
    ASSERT_TRUE(engine::Files::remove(logFile()));
    ASSERT_TRUE(engine::Files::makeDirs(logFile()));
    api.LogEvent(MyEventLog::logAd, "{\"i\":1}", false);
    waiting[1](false, "down");
    EXPECT_TRUE(world.log().contains("mysdk: ex="));
    EXPECT_EQ(api.queue().size(), 2u);
    EXPECT_EQ(posts.size(), 2u) << "an event not on file is still posted";
    EXPECT_TRUE(api.queue().stale());

    // While the file cannot be written, a drain posts nothing (an acknowledged entry would come back).
    api.pushMemLog();
    // The try count has to be on file before a resend. If the file cannot be rewritten, an
    // acknowledged entry could not be taken off it either, and a later start would post it again.
    EXPECT_EQ(posts.size(), 2u);
    EXPECT_TRUE(world.log().contains("pushMemLog stopped"));

    ASSERT_TRUE(engine::Files::remove(logFile()));
    api.LogEvent(MyEventLog::logAd, "{\"i\":2}", false);
    EXPECT_FALSE(api.queue().stale());
    std::vector<std::string> onFile;
    for (const ObjectLog& entry : fileEntries()) onFile.push_back(entry.jsonData);
    // An append would have written event 2 alone. All three in order show that the stale queue was
    // written whole from memory.
    EXPECT_EQ(onFile, (std::vector<std::string>{"{\"i\":0}", "{\"i\":1}", "{\"i\":2}"}));
}

TEST_F(EventLogTest, AQueueFileThatCannotBeReadIsMovedAsideNotOverwritten) {
    ASSERT_TRUE(engine::Files::makeDirs(logFile()));
    ASSERT_TRUE(engine::Files::writeText(logFile() / "kept.txt", "someone's data"));
    LogEventApi& api = scripted();
    EXPECT_TRUE(api.queue().empty());
    EXPECT_TRUE(world.log().contains("log.dat could not be read, moved aside to log.dat.unreadable-"));
    // The name ends in the clock's milliseconds, which works here because the test takes no step
    // between the move and this line.
    const fs::path aside = world.dataDir() / ("log.dat.unreadable-" + std::to_string(world.clock().utcMillis()));
    EXPECT_EQ(readFile(aside / "kept.txt"), "someone's data");
    api.logLogin();
    // A new log.dat starts at the old name, so the unreadable one does not block logging.
    EXPECT_EQ(fileEntries().size(), 1u);
}

}  // namespace

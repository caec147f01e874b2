// The backend event log through the real backend client against a loopback server (its own threads;
// run under ThreadSanitizer too): events arrive with their bodies; a server that is down, slow, failing
// or answering another status leaves them in log.dat, and once it is back they arrive in order with
// nothing lost; a process killed in the middle of a drain loses nothing and, at the next start, posts
// again only the entry that was in flight. Waits step frames until a condition holds or a deadline on
// wall time passes: web requests move on real time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/services/ApiManager.h"
#include "sdk/services/EventQueue.h"
#include "sdk/services/LogEventApi.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using mygame::sdk::EventQueue;
using mygame::sdk::LogEventApi;
using mygame::sdk::MyEventLog;
using mygame::sdk::ObjectLog;
using testing_support::Gate;
using testing_support::LoopbackServer;

mygame::sdk::PlayerPrefsBase& prefs() { return mygame::sdk::PlayerPrefsBase::Instance(); }

// The client sends a text body form-encoded; the server reads it back.
std::string formDecode(const std::string& text) {
    // Turns "a%22+b" into a"b with a space before the b. A percent sign with fewer than two
    // characters after it is copied as it is; two characters that are not hexadecimal would make
    // stoi throw.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') out.push_back(' ');
        else if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else out.push_back(text[i]);
    }
    return out;
}

// Error500 sends an acknowledging body with a failing HTTP status, so the status code alone must
// be enough to refuse it. Slow acknowledges too, but not before the release gate opens.
enum class Mode { Ack, Status10, Error500, Slow };

struct Arrival {
    std::string event, body, platform;
};

// A backend at "<server>/api/<event>" that records every post and answers as its mode says.
class Backend {
public:
    // The handler runs on the server's threads while the test reads from its own, so the list and
    // the mode are touched under the mutex. The mode is copied out and the answer given after the
    // lock is gone; a held post would otherwise block arrivals() and every other post.
    Backend() {
        server.routes().Post(R"(/api/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            Mode mode;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                arrivals_.push_back({req.matches[1], formDecode(req.body), req.get_param_value("platform")});
                mode = mode_;
                // The post just recorded counts, so holdAt(4) holds the fourth and no later one.
                // Zero, the default, holds none.
                if (holdAt_ > 0 && arrivals_.size() == holdAt_) mode = Mode::Slow;
            }
            switch (mode) {
                case Mode::Ack: res.set_content(R"({"status":1})", "application/json"); break;
                case Mode::Status10: res.set_content(R"({"status":10})", "application/json"); break;
                case Mode::Error500:
                    res.status = 500;
                    res.set_content(R"({"status":1})", "application/json");
                    break;
                case Mode::Slow:
                    arrived.open();
                    // The limit lets the server thread finish even if a test fails before opening
                    // the gate.
                    release.wait(30s);
                    res.set_content(R"({"status":1})", "application/json");
                    break;
            }
        });
    }
    // Opening the gate first lets a held handler end before the server stops. The stop belongs in
    // this body because the mutex and the list, declared after the server, are destroyed before it
    // while the handler uses them.
    ~Backend() {
        release.open();
        server.stop();
    }
    void setMode(Mode mode) {
        std::lock_guard<std::mutex> lock(mutex_);
        mode_ = mode;
    }
    // The `n`th post (from 1) is held until `release` opens.
    void holdAt(size_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        holdAt_ = n;
    }
    // Returns a copy, so the caller can walk it without the lock while further posts arrive.
    std::vector<Arrival> arrivals() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }
    std::vector<std::string> bodies() {
        std::vector<std::string> out;
        for (const Arrival& a : arrivals()) out.push_back(a.body);
        return out;
    }

    LoopbackServer server;
    Gate arrived;
    Gate release;

private:
    std::mutex mutex_;
    std::vector<Arrival> arrivals_;
    Mode mode_ = Mode::Ack;
    size_t holdAt_ = 0;
};

// Frames must keep running, since answers reach the log on the stepping thread. The condition is
// tested before the deadline, so one that already holds succeeds without a step; false means time
// ran out, and callers assert on it.
bool stepUntil(testing_support::TestWorld& world, const std::function<bool()>& done,
               std::chrono::milliseconds deadline = 20s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world.step();
        std::this_thread::yield();
    }
    return true;
}

// Loads the file into a separate queue, as a new start would, so the result does not depend on the
// running log's memory.
std::vector<std::string> queuedBodies(const fs::path& file, int64_t now) {
    EventQueue queue(file);
    queue.load(now);
    std::vector<std::string> out;
    for (const ObjectLog& entry : queue.entries()) out.push_back(entry.jsonData);
    return out;
}

std::string body(int i) { return "{\"n\":" + std::to_string(i) + "}"; }

// The backend is declared before the world, so the world is torn down first, while the server
// object still exists.
class EventLogServerTest : public ::testing::Test {
protected:
    // The server must be started before its address is stored, because the port is known only
    // then. ASSERT_TRUE returns from the function it is in, which a constructor does not allow.
    void SetUp() override {
        ASSERT_TRUE(backend.server.start());
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        prefs().setString("mem_url_log", backend.server.url("/api"));
        engine::GameObject::create("ApiManager").addComponent<Myapi::ApiManager>();
    }
    // Counts the outcomes of first posts, good or bad. Resends made by a drain are logged with
    // "try" instead of "new" and stay out of the number.
    size_t answersLogged() {
        return world.log().containing("mysdk: LogEvent new ok").size() +
               world.log().containing("mysdk: LogEvent new err").size();
    }

    Backend backend;
    testing_support::TestWorld world;
};

TEST_F(EventLogServerTest, EventsArriveWithTheirBodiesAndLeaveTheQueue) {
    LogEventApi& api = LogEventApi::Instance();
    api.logLogin();
    api.logLevel(3, "classic", mygame::sdk::TypeDif::Hard, mygame::sdk::LevelPassStatus::Win, 40, "a\"b;s;\nc");
    api.LogAds(mygame::sdk::AdsTypeLog::Reward, "gift");
    api.logResource(2, "source", "gold", 1, "gold", 5, 10, 15, "daily bonus");
    // The attribution front's conversion data, sent forced.
    api.LogEvent(MyEventLog::AdsMaxConversionData, R"({"media_source":"organic"})", true);
    // All three conditions are needed: an arrival is recorded before its answer is sent, so five
    // arrivals do not yet mean five answers. Arrivals never shrink, so an entry posted twice would
    // take the count past five and the wait would fail.
    ASSERT_TRUE(stepUntil(world, [&] { return backend.arrivals().size() == 5 && api.queue().empty() && answersLogged() == 5; }));
    // New events are posted side by side: they may arrive in any order.
    std::map<std::string, Arrival> seen;
    for (const Arrival& a : backend.arrivals()) seen[a.event] = a;
    // Works as a check for loss because the five events have five different names; two of the same
    // name would share one place in the map.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen["logResource"].body, LogEventApi::resourceBody(2, "source", "gold", 1, "gold", 5, 10, 15, "daily bonus"));
    EXPECT_EQ(seen["AdsMaxConversionData"].body, R"({"media_source":"organic"})");
    EXPECT_EQ(seen["login"].body, R"({"country":""})");
    EXPECT_EQ(seen["logLevel"].body, LogEventApi::levelBody(3, "classic", mygame::sdk::TypeDif::Hard,
                                                            mygame::sdk::LevelPassStatus::Win, 40, "a\"b;s;\nc"));
    // Only the end of the body is compared, which leaves the level out. The count is 1 because
    // this is the first ad logged.
    EXPECT_NE(seen["logAd"].body.find("\"typeAd\":\"Reward\",\"where\":\"gift\",\"count\":1}"), std::string::npos);
    EXPECT_EQ(seen["login"].platform, "ANDROID");
    EXPECT_EQ(queuedBodies(world.dataDir() / "log.dat", world.clock().utcMillis()), std::vector<std::string>{});
}

TEST_F(EventLogServerTest, AnUnreachableSlowFailingOrOtherStatusBackendKeepsTheEventsUntilItIsBack) {
    for (const Mode mode : {Mode::Error500, Mode::Status10, Mode::Slow, Mode::Ack /* the server down */}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Each round starts afresh and repeats the set-up, with the log cleared and log.dat
        // removed, so no entry or log line of an earlier mode is counted in this one.
        world.restart();
        world.log().clear();
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::GameObject::create("ApiManager").addComponent<Myapi::ApiManager>();
        ASSERT_TRUE(engine::Files::remove(world.dataDir() / "log.dat"));
        const bool down = mode == Mode::Ack;
        prefs().setString("mem_url_log", down ? "http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/api"
                                              : backend.server.url("/api"));
        backend.setMode(mode);
        // The round before left the gate open; unless it is closed again, Slow would answer at
        // once.
        backend.release.close();
        LogEventApi& api = LogEventApi::Instance();
        // Shorter than the 30 seconds a slow post is held, so the client gives up first and the
        // event counts as failed.
        api.timeoutPost = 1;
        // The backend outlives the rounds and keeps its arrivals, so this marks where the present
        // one begins.
        const size_t before = backend.arrivals().size();
        api.LogEvent(MyEventLog::logLevel, body(1), false);
        api.LogEvent(MyEventLog::logLevel, body(2), false);
        ASSERT_TRUE(stepUntil(world, [&] { return answersLogged() == 2; }));
        EXPECT_EQ(world.log().containing("mysdk: LogEvent new err").size(), 2u);
        EXPECT_EQ(queuedBodies(world.dataDir() / "log.dat", world.clock().utcMillis()),
                  (std::vector<std::string>{body(1), body(2)}));

        // Back: the next acknowledged event drains the queue in order, to the address now configured.
        backend.release.open();
        backend.setMode(Mode::Ack);
        prefs().setString("mem_url_log", backend.server.url("/api"));
        api.LogEvent(MyEventLog::logLevel, body(3), false);
        ASSERT_TRUE(stepUntil(world, [&] { return api.queue().empty() && !api.draining(); }));
        std::vector<std::string> seen = backend.bodies();
        seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(before));
        // Modes that reach the server leave two refused posts and then three good ones, five in
        // all; with the server down there are just three. Taking the last three fits both cases.
        const std::vector<std::string> delivered(seen.end() - 3, seen.end());
        // Event 3 comes first because its acknowledgement is what starts the drain, which then
        // sends 1 and 2 in their queued order.
        EXPECT_EQ(delivered, (std::vector<std::string>{body(3), body(1), body(2)}));
        EXPECT_EQ(queuedBodies(world.dataDir() / "log.dat", world.clock().utcMillis()), std::vector<std::string>{});
    }
}

TEST(EventLogKill, AProcessKilledMidDrainLosesNothingAndRepeatsOnlyTheEntryInFlight) {
    constexpr int kEntries = 10;
    constexpr size_t kHeld = 4;  // the fourth post is in flight when the child is killed
    // One pipe brings the port to the child, the other brings the child's folder back. The port
    // cannot simply be inherited, since the server starts after the fork.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();  // before any thread of this process starts
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);
        ::close(toParent[0]);
        int port = 0;
        // The read blocks until the parent's server is up. The child leaves through _exit
        // throughout, so it never returns into the test runner and does not run the destructors of
        // its world; the codes 2, 3 and 4 tell the exits apart.
        if (::read(toChild[0], &port, sizeof port) != sizeof port) ::_exit(2);
        testing_support::TestWorld world;
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Writes ten entries straight to the file, before the log is first used and reads it.
        // Their stored address is not the one used: the drain sends to the base set just below.
        EventQueue seed(world.dataDir() / "log.dat");
        for (int i = 1; i <= kEntries; ++i)
            seed.append(world.clock().utcMillis(), "http://127.0.0.1:9/api/logLevel?gameid=0", body(i));
        prefs().setString("mem_url_log", "http://127.0.0.1:" + std::to_string(port) + "/api");
        engine::GameObject::create("ApiManager").addComponent<Myapi::ApiManager>();
        LogEventApi::Instance().pushMemLog();
        const std::string root = world.dataDir().parent_path().string();
        const size_t size = root.size();
        // The length goes first so that the parent knows how many bytes of path to read.
        if (::write(toParent[1], &size, sizeof size) != sizeof size ||
            ::write(toParent[1], root.data(), size) != static_cast<ssize_t>(size))
            ::_exit(3);
        // The frames carry the drain forward until the kill. The limit ends the child by itself if
        // the parent never gets that far.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) world.step();
        ::_exit(4);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    Backend backend;
    // Set before the server starts and the port is sent, so the fourth post cannot slip through.
    backend.holdAt(kHeld);
    ASSERT_TRUE(backend.server.start());
    const int port = backend.server.port();
    ASSERT_EQ(::write(toChild[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    size_t size = 0;
    ASSERT_EQ(::read(toParent[0], &size, sizeof size), static_cast<ssize_t>(sizeof size));
    std::string childRoot(size, '\0');
    ASSERT_EQ(::read(toParent[0], childRoot.data(), size), static_cast<ssize_t>(size));
    // The result is kept and asserted after the kill and the wait, so a failure here does not
    // leave a child running.
    const bool held = backend.arrived.wait(20s);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(held) << "the child's drain did not reach its fourth post";
    // A child that left through one of its own exits would have been stopped at some other point,
    // so death by this signal is required.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    backend.release.open();

    // The next start, on the killed process's file.
    testing_support::TestWorld world;
    // Copied before the log is first used in this process, since that is when it reads the file.
    fs::copy_file(fs::path(childRoot) / "data" / "log.dat", world.dataDir() / "log.dat");
    std::error_code ec;
    // Deletes only a folder whose name has the test prefix, because the path came through a pipe.
    // The error code keeps a failed removal from throwing.
    if (fs::path(childRoot).filename().string().rfind("loopstage-test-", 0) == 0) fs::remove_all(childRoot, ec);
    std::vector<std::string> left = queuedBodies(world.dataDir() / "log.dat", world.clock().utcMillis());
    std::vector<std::string> expectedLeft;
    // Entries 4 to 10, seven in all: 1 to 3 were taken off the file as they were acknowledged,
    // before the next post went out.
    for (int i = static_cast<int>(kHeld); i <= kEntries; ++i) expectedLeft.push_back(body(i));
    EXPECT_EQ(left, expectedLeft) << "acknowledged entries are gone, the one in flight and the rest are kept";

    engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    prefs().setString("mem_url_log", backend.server.url("/api"));
    engine::GameObject::create("ApiManager").addComponent<Myapi::ApiManager>();
    LogEventApi& api = LogEventApi::Instance();
    api.pushMemLog();
    ASSERT_TRUE(stepUntil(world, [&] { return api.queue().empty() && !api.draining(); }));
    std::vector<std::string> expected;
    // Both processes posted to the same backend, so the list spans the kill: 1, 2, 3, 4, then 4
    // again up to 10, eleven posts. The held one was recorded on arrival, though its answer never
    // reached the child.
    for (int i = 1; i <= kEntries; ++i) {
        expected.push_back(body(i));
        if (i == static_cast<int>(kHeld)) expected.push_back(body(i));  // in flight at the kill: posted again
    }
    EXPECT_EQ(backend.bodies(), expected);
}

}  // namespace

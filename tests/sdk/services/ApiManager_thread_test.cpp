// The backend client against a loopback server (its own threads; run under ThreadSanitizer too): each
// method with its body and headers, the response cache, time-outs, non-2xx answers and redirects as
// failures, requests answered "cancelled" when the client ends, and the online time from a date header.
// Waits step frames until a condition holds or a deadline on wall time passes: web requests move on
// real time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/services/ApiManager.h"
#include "sdk/services/GiftCodeAPI.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using Myapi::ApiManager;
using testing_support::Gate;
using testing_support::LoopbackServer;
namespace fs = std::filesystem;

// What the server got in one request, copied out because the request object belongs to the
// handler's call. The last field is the query parameter "code", empty when there is none.
struct Seen {
    std::string method, path, body, contentType, authorization, code;
};

struct TextAnswer {
    bool ok = false;
    std::string text;
};

// Handlers run on the server's threads while the test thread steps frames to let the client
// answer. What both sides touch, the list of requests and the date header, is guarded by the
// mutex; the two gates steer the "/held" route.
class ApiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        httplib::Server& r = server.routes();
        // The answer names the method and path, so a test can tell a server answer from a cached
        // one. For GET it is 16 characters long, enough to be stored in the cache.
        const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("answer " + req.method + " " + req.path, "text/plain");
        };
        r.Get("/echo", echo);
        r.Post("/echo", echo);
        r.Put("/echo", echo);
        r.Get("/short", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Exactly 5 characters, the longest answer that is still too short for the cache.
            res.set_content("12345", "text/plain");
        });
        r.Get("/bytes", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // The length is given because the data starts with a zero byte, which would otherwise
            // end the string at once.
            res.set_content(std::string("\x00\x01\x02\xff\x10\x20\x30", 7), "application/octet-stream");
        });
        r.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        r.Get("/moved", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // The target is "/echo", so a client that followed the redirect would leave a second
            // request with that path in the list.
            res.set_redirect(server.url("/echo"));
        });
        r.Get("/held", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Tells the test that a request has reached the server, then holds this server thread
            // until the test opens the other gate.
            arrived.open();
            release.wait();
            res.set_content("held answer", "text/plain");
        });
        r.Post("/api/checkgiftcode", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(R"({"message":"granted","status":1,"rewards":[{"amount":3,"type":1}]})",
                            "application/json");
        });
        r.Get("/date", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Locked only after record() has returned. record() takes the same mutex, which is not
            // recursive, so locking earlier would block this thread for good.
            std::lock_guard<std::mutex> lock(mutex);
            res.set_header("Date", dateHeader);
        });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server.start());
        // Cached answers are used only while the network counts as reachable, so the cache tests
        // rely on this.
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto& object = engine::GameObject::create("ApiManager");
        // The component belongs to its game object, so this pointer must not be used once that
        // object is destroyed.
        api = &object.addComponent<ApiManager>();
    }

    void TearDown() override {
        // The gate opens first, because a handler still waiting on it could not return. Stopping
        // the server here also ends the handlers before the members they use are destroyed.
        release.open();
        server.stop();
    }

    void record(const httplib::Request& req) {
        // A form's parts as the server parsed them: "name|filename|content" each, on lines of their own.
        std::string body = req.body;
        if (req.is_multipart_form_data())
            for (const auto& [name, part] : req.files) body += part.name + "|" + part.filename + "|" + part.content + "\n";
        // Taken only for the append, after the body is built, to hold up the other threads as
        // little as possible.
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back({req.method, req.path, body, req.get_header_value("Content-Type"),
                        req.get_header_value("Authorization"), req.get_param_value("code")});
    }
    // Returns a copy made under the lock, so a test can walk through it while server threads may
    // still add requests.
    std::vector<Seen> seenRequests() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    // Answers arrive as frames are stepped, so the wait has to step the world and not just sleep.
    // It returns false at the deadline, which turns a lost answer into a failed check instead of a
    // hang.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 20s) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.step();
            std::this_thread::yield();
        }
        return true;
    }

    // Sends through `send` and waits for its one answer.
    TextAnswer await(const std::function<void(ApiManager::TextResult)>& send) {
        // A list, not a single slot: the three extra frames below give a wrongly repeated answer
        // the chance to appear, and the size check then catches it.
        std::vector<TextAnswer> answers;
        send([&](bool ok, const std::string& text) { answers.push_back({ok, text}); });
        EXPECT_TRUE(stepUntil([&] { return !answers.empty(); }));
        world.stepFrames(3);
        EXPECT_EQ(answers.size(), 1u);
        // After a timed-out wait there is no first element, so a default answer with ok false is
        // returned.
        return answers.empty() ? TextAnswer{} : answers.front();
    }

    // Builds the path from the SDK's own cache folder and name function, so tests plant and look
    // for files where the client does.
    fs::path cacheFile(const std::string& url) {
        return fs::path(mygame::sdk::DownLoadUtil::pathCache()) / mygame::sdk::ImageLoader::url2nameData(url, 0);
    }
    void putInCache(const std::string& url, const std::string& text) {
        // A failed ASSERT leaves only this helper; the calling test runs on, already marked as
        // failed.
        ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
        ASSERT_TRUE(engine::Files::writeText(cacheFile(url), text).ok());
    }

    testing_support::TestWorld world;
    LoopbackServer server;
    Gate arrived, release;
    std::mutex mutex;
    std::vector<Seen> seen;
    std::string dateHeader = "Tue, 15 Nov 1994 08:12:31 GMT";
    ApiManager* api = nullptr;
};

TEST_F(ApiManagerTest, EachMethodSendsItsBodyAndHeaders) {
    const std::string url = server.url("/echo");
    // After the callback come the time-out, whether the cache may answer, whether the answer is
    // stored, and the token that goes into the Authorization header.
    TextAnswer a = await([&](auto cb) { api->getRequest(url, cb, -1, false, false, "tok123"); });
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "answer GET /echo");

    // A text body is form-encoded: space as "+", reserved characters, control and non-ASCII bytes in
    // lower-case hex; letters, digits and "-_.~()*" stay.
    a = await([&](auto cb) { api->postRequest(url, "{\"k\":\"a b/c\"}\n\xc3\xa9-_.~()*", cb); });
    EXPECT_TRUE(a.ok);
    // Bytes are sent as they are: the space and the percent sign, which a text body would have
    // changed, arrive untouched.
    a = await([&](auto cb) { api->postRequest(url, std::vector<uint8_t>{'r', 'a', 'w', ' ', '%'}, cb, -1, false, false, "t"); });
    EXPECT_TRUE(a.ok);
    a = await([&](auto cb) { api->putRequest(url, std::vector<uint8_t>{'p', 'u', 't'}, cb); });
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "answer PUT /echo");
    // This overload takes no body at all, and the server must see an empty one.
    a = await([&](auto cb) { api->postRequest(url, cb); });
    EXPECT_TRUE(a.ok);

    const auto requests = seenRequests();
    // Fatal, because the checks below index the list. Each await ends before the next request
    // starts, so the order is the order of sending.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].contentType, "application/json");
    EXPECT_EQ(requests[0].authorization, "Bearer tok123");
    EXPECT_EQ(requests[1].method, "POST");
    // Traced from the start: the brace becomes %7b, the quote %22, k stays, the colon becomes %3a.
    // The space turns into "+", the slash into %2f, the newline into %0a, and the two bytes of the
    // accented letter into %c3%a9.
    EXPECT_EQ(requests[1].body, "%7b%22k%22%3a%22a+b%2fc%22%7d%0a%c3%a9-_.~()*");
    EXPECT_EQ(requests[1].contentType, "application/json");
    // Without a token no Authorization header is sent, and the server side reads a missing header
    // as empty text.
    EXPECT_EQ(requests[1].authorization, "");
    EXPECT_EQ(requests[2].body, "raw %");
    EXPECT_EQ(requests[2].authorization, "Bearer t");
    EXPECT_EQ(requests[3].method, "PUT");
    EXPECT_EQ(requests[3].body, "put");
    EXPECT_EQ(requests[3].contentType, "application/json");
    EXPECT_EQ(requests[4].body, "");
    // The token is never written to the log.
    EXPECT_FALSE(world.log().contains("tok123"));
}

TEST(ApiManagerEncoding, EveryReservedCharacterAndOutOfRangeByteIsEncoded) {
    EXPECT_EQ(ApiManager::encodeForm("@&;:<>=?\"'/\\!#%+$,{}|^[]`"),
              "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60");
    // Checks the edges of the printable range: 0x01, 0x1f and 0x7f are encoded, while "~", which
    // is 0x7e, stays.
    EXPECT_EQ(ApiManager::encodeForm(std::string("a b\x01\x1f\x7f~", 7)), "a+b%01%1f%7f~");
    EXPECT_EQ(ApiManager::encodeForm(""), "");
}

TEST_F(ApiManagerTest, BytesAndAFormWithFiles) {
    // Optional, so that no answer yet differs from an empty one. A failure stores an empty list,
    // which ends the wait and then fails the comparison.
    std::optional<std::vector<uint8_t>> got;
    api->getRequestData(server.url("/bytes"), [&](bool ok, const std::vector<uint8_t>* data) {
        got = ok && data ? *data : std::vector<uint8_t>{};
    });
    ASSERT_TRUE(stepUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, (std::vector<uint8_t>{0, 1, 2, 0xff, 0x10, 0x20, 0x30}));

    const fs::path file = world.dataDir() / "upload.bin";
    // The length of 9 keeps the zero byte in the middle of the content.
    ASSERT_TRUE(engine::Files::writeText(file, std::string("file\0body", 9)).ok());
    TextAnswer a = await([&](auto cb) {
        api->postRequest(server.url("/echo"), {{"name", "value 1"}}, {{"upload", file.string()}}, cb, -1, false, false,
                         "tk");
    });
    EXPECT_TRUE(a.ok);
    const auto requests = seenRequests();
    ASSERT_EQ(requests.size(), 2u);
    const Seen& form = requests[1];
    EXPECT_EQ(form.contentType.rfind("multipart/form-data; boundary=", 0), 0u) << form.contentType;
    EXPECT_EQ(form.authorization, "Bearer tk");
    // A plain field has no file name, hence the empty middle part. For the file only "upload.bin"
    // is sent, not its folder. The 28 counts "upload|" (7), "upload.bin|" (11), the 9 content
    // bytes and the line break.
    EXPECT_EQ(form.body, "name||value 1\n" + std::string("upload|upload.bin|file\0body\n", 28));

    // A file that cannot be read ends the request before anything is sent.
    a = await([&](auto cb) {
        // The caller still gets its one answer, with an error text, though the server's count
        // stays at 2.
        api->postRequest(server.url("/echo"), {}, {{"upload", (world.dataDir() / "none.bin").string()}}, cb);
    });
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(a.text.empty());
    EXPECT_EQ(seenRequests().size(), 2u);

    // A failed byte request answers no data.
    std::vector<std::pair<bool, bool>> failed;  // (ok, had data)
    api->getRequestData(server.url("/missing"), [&](bool ok, const std::vector<uint8_t>* data) {
        // Notes whether the pointer was null, which tells no data apart from empty data.
        failed.push_back({ok, data != nullptr});
    });
    ASSERT_TRUE(stepUntil([&] { return !failed.empty(); }));
    EXPECT_EQ(failed, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(ApiManagerTest, CacheAnswersOnlyWhatIsLongerThanFiveAndReachable) {
    const std::string url = server.url("/echo");
    // 5 characters: not used, the request is made.
    putInCache(url, "12345");
    TextAnswer a = await([&](auto cb) { api->getRequest(url, cb, -1, true); });
    EXPECT_EQ(a.text, "answer GET /echo");
    EXPECT_EQ(seenRequests().size(), 1u);

    // 6 characters: answered after 0.2 s of frames without a request.
    putInCache(url, "cached");
    std::vector<TextAnswer> answers;
    api->getRequest(url, [&](bool ok, const std::string& t) { answers.push_back({ok, t}); }, -1, true);
    // 0.15 and then 0.1 more makes 0.25 seconds, so the two checks lie on either side of the
    // 0.2-second wait.
    world.advance(0.15);
    EXPECT_TRUE(answers.empty());
    world.advance(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].text, "cached");
    // Still the single request from the 5-character case above; the cached answer added none.
    EXPECT_EQ(seenRequests().size(), 1u);

    // Deactivated during the wait (its routines end): the answer comes once it is active again.
    answers.clear();
    api->getRequest(url, [&](bool ok, const std::string& t) { answers.push_back({ok, t}); }, -1, true);
    // Half a second passes while inactive without an answer, so the wait does not run on in that
    // time. 0.25 seconds after reactivation are enough to finish it.
    api->gameObject().setActive(false);
    world.advance(0.5);
    EXPECT_TRUE(answers.empty());
    api->gameObject().setActive(true);
    world.advance(0.25);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, "cached");
    // More time passes to show that the interrupted wait and the resumed one do not both answer.
    world.advance(0.5);
    EXPECT_EQ(answers.size(), 1u);

    // Unreachable network: the request is sent (and here fails: nothing listens) instead.
    engine::Network::setReachability(engine::NetworkReachability::NotReachable);
    // A port on which nothing listens makes the request fail locally, without needing an outside
    // host.
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x";
    // At 13 characters the text is long enough to be used, so only the missing network can keep it
    // from being the answer.
    putInCache(deadUrl, "cached answer");
    a = await([&](auto cb) { api->getRequest(deadUrl, cb, 5, true); });
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.text, "cached answer");
}

TEST_F(ApiManagerTest, OnlyLongEnoughAnswersAndAddressesAreStored) {
    const std::string url = server.url("/echo");
    TextAnswer a = await([&](auto cb) { api->getRequest(url, cb, -1, false, true); });
    ASSERT_TRUE(a.ok);
    auto stored = engine::Files::readText(cacheFile(url));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value(), "answer GET /echo");

    // A 5-character answer is not stored; nor is anything failed.
    a = await([&](auto cb) { api->getRequest(server.url("/short"), cb, -1, false, true); });
    // The request itself succeeds; being too short only keeps the answer out of the cache.
    ASSERT_TRUE(a.ok);
    EXPECT_FALSE(engine::Files::exists(cacheFile(server.url("/short"))));
    a = await([&](auto cb) { api->getRequest(server.url("/missing"), cb, -1, false, true); });
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(engine::Files::exists(cacheFile(server.url("/missing"))));

    // Short addresses or data are never stored by the cache writer.
    ApiManager::saveCache("http:", std::string("long enough"));
    EXPECT_FALSE(engine::Files::exists(cacheFile("http:")));
    ApiManager::saveCache("http://host/a", std::string("12345"));
    EXPECT_FALSE(engine::Files::exists(cacheFile("http://host/a")));
    // Same address, one character more: 5 are turned away above, 6 are stored and can be read
    // back.
    ApiManager::saveCache("http://host/a", std::string("123456"));
    EXPECT_EQ(ApiManager::getCache("http://host/a"), "123456");
}

TEST_F(ApiManagerTest, ACutCacheWriteNeverCounts) {
    const std::string url = server.url("/echo");
    // A writer cut short leaves only its temporary file beside the final name, which is never read.
    ASSERT_TRUE(mygame::sdk::DownLoadUtil::checkDirecCache());
    const fs::path final = cacheFile(url);
    // The planted text has 11 characters, so its length would not rule it out; only its name keeps
    // it from being taken for a cached answer.
    ASSERT_TRUE(engine::Files::writeText(final.parent_path() / ("." + final.filename().string() + ".tmp-1-1"),
                                         "half an ans").ok());
    TextAnswer a = await([&](auto cb) { api->getRequest(url, cb, -1, true); });
    EXPECT_EQ(a.text, "answer GET /echo");

    // A write that fails (a folder in the way of the file) keeps no file and logs; the answer still comes.
    ASSERT_TRUE(engine::Files::makeDirs(cacheFile(server.url("/bytes"))).ok());
    a = await([&](auto cb) { api->getRequest(server.url("/bytes"), cb, -1, false, true); });
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(world.log().contains("mysdk: ApiManager-saveCache err="));
    // Reading the folder as a file fails as well; the client logs that and falls back to sending
    // the request.
    a = await([&](auto cb) { api->getRequest(server.url("/bytes"), cb, -1, true); });
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(world.log().contains("mysdk: ApiManager-getCache err="));
    // One request to "/echo" and two to "/bytes": none of the three was answered from the cache.
    EXPECT_EQ(seenRequests().size(), 3u);
    auto names = engine::Files::list(final.parent_path());
    ASSERT_TRUE(names.ok());
    // The planted file may remain, but the failed write must not have left a temporary file of its
    // own.
    for (const std::string& name : names.value())
        if (name.find(".tmp-") != std::string::npos) {
            EXPECT_EQ(name, "." + final.filename().string() + ".tmp-1-1");
        }
}

TEST_F(ApiManagerTest, NonSuccessAnswersRedirectsAndTimeOutsFail) {
    TextAnswer a = await([&](auto cb) { api->getRequest(server.url("/missing?deviceid=dev-4711"), cb); });
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.text.find("404"), std::string::npos) << a.text;
    // The failure is logged by its address without the query, which carries the device's identifiers.
    EXPECT_TRUE(world.log().contains("/missing?... err="));
    EXPECT_FALSE(world.log().contains("dev-4711"));

    // Not followed: the redirect's target is never asked.
    a = await([&](auto cb) { api->getRequest(server.url("/moved"), cb, -1, false, false, "secret"); });
    EXPECT_FALSE(a.ok);
    for (const Seen& s : seenRequests()) EXPECT_NE(s.path, "/echo");

    // The handler does not answer until the gate opens, so the short time-out is sure to end the
    // request first.
    a = await([&](auto cb) { api->getRequest(server.url("/held"), cb, 1); });
    EXPECT_FALSE(a.ok);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(a.text.find("imed out"), std::string::npos) << a.text;
    release.open();
}

TEST_F(ApiManagerTest, PendingRequestsAreAnsweredCancelledWhenTheClientEnds) {
    std::vector<TextAnswer> answers;
    std::vector<bool> data;
    std::vector<int64_t> times;
    api->getRequest(server.url("/held"), [&](bool ok, const std::string& t) { answers.push_back({ok, t}); });
    // Records false only for a failure that also brings no data, which is what a cancelled byte
    // request must give.
    api->getRequestData(server.url("/held"), [&](bool ok, const std::vector<uint8_t>* d) { data.push_back(ok || d); });
    // Makes sure that at least one request is held at the server, so the client ends with work
    // really under way.
    ASSERT_TRUE(stepUntil([&] { return arrived.isOpen(); }));
    putInCache(server.url("/echo"), "cached text");
    // A callback that sends again reaches an ended client and is refused, not lost.
    api->getRequest(server.url("/echo"), [&](bool ok, const std::string& t) {
        answers.push_back({ok, t});
        ApiManager::getTimeOnline(1, [&](bool, int64_t ms) { times.push_back(ms); });
    }, -1, true);
    // Two requests held by the server and one still in its 0.2-second wait for the cache; no frame
    // has been stepped since that one was asked.
    EXPECT_EQ(api->pendingCount(), 3u);
    // From here on api must not be used, as its component goes with the object.
    engine::destroy(api->gameObject());
    world.step();
    // One answer from the held text request and one from the cache wait. The cached text was ready
    // but is not delivered either: both say "cancelled".
    ASSERT_EQ(answers.size(), 2u);
    for (const TextAnswer& a : answers) {
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.text, "cancelled");
    }
    EXPECT_EQ(data, std::vector<bool>{false});
    // Lets the server answer after all. The half second that follows would show a late answer
    // reaching a callback that was already told "cancelled".
    release.open();
    world.advance(0.5);
    // The request sent from inside the callback found no client and was answered with -1, the
    // value for a time that could not be had.
    EXPECT_EQ(times, std::vector<int64_t>{-1});
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ApiManagerTest, OnlineTimeComesFromTheDateHeader) {
    api->urlTimeOnline = server.url("/date");
    std::vector<std::pair<bool, int64_t>> got;
    // Clears the earlier result first, so that each call waits for its own answer and not for the
    // one before.
    const auto ask = [&] {
        got.clear();
        ApiManager::getTimeOnline(5, [&](bool ok, int64_t ms) { got.push_back({ok, ms}); });
        EXPECT_TRUE(stepUntil([&] { return !got.empty(); }));
        return got.empty() ? std::pair<bool, int64_t>{} : got.front();
    };
    // 15 November 1994 is day 9084 after 1 January 1970, and 08:12:31 is second 29551 of it. 9084
    // * 86400 + 29551 is 784887151, times 1000 for milliseconds.
    EXPECT_EQ(ask(), (std::pair<bool, int64_t>{true, 784887151000}));
    {
        // The inner block ends the lock before the next ask(). Held any longer it would block the
        // "/date" handler, which needs the same mutex, and the wait would run into its deadline.
        std::lock_guard<std::mutex> lock(mutex);
        dateHeader = "Tue, 15 Nov 1994 08:12:31 UTC";
    }
    EXPECT_EQ(ask(), (std::pair<bool, int64_t>{false, -1}));

    // Plain http to anything but a loopback address is refused without a request.
    const size_t before = seenRequests().size();
    api->urlTimeOnline = "http://example.org/";
    EXPECT_EQ(ask(), (std::pair<bool, int64_t>{false, -1}));
    EXPECT_EQ(seenRequests().size(), before);
}

TEST_F(ApiManagerTest, AGiftCodeCheckGoesThroughTheClientAndDecodes) {
    Myapi::GiftCodeAPI gift;
    gift.urlBase = server.url("/api/");
    std::vector<Myapi::GiftCodeOb> got;
    // The object is copied inside the callback, and a null pointer, which stands for a failed
    // check, becomes a "none" entry that the checks below would reject.
    gift.check("A B&1", [&](const Myapi::GiftCodeOb* d) { got.push_back(d ? *d : Myapi::GiftCodeOb{"none", {}, -1}); });
    ASSERT_TRUE(stepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].message, "granted");
    ASSERT_EQ(got[0].rewards.size(), 1u);
    EXPECT_EQ(got[0].rewards[0].amount, 3);
    const auto requests = seenRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/checkgiftcode");
    // The space and the "&" have to be escaped in the address; a bare "&" would end the parameter
    // after "A B".
    EXPECT_EQ(requests[0].code, "A B&1");
    // An answered check must not leave its callback behind in the list.
    EXPECT_TRUE(gift.callBacks.empty());
}

TEST(ApiManagerDate, ParsesTheExactPatternOnly) {
    // A result of -1 means refused. It cannot be mistaken for a date, since real results are whole
    // seconds and so multiples of 1000; the start of 1970 is a valid 0.
    struct Case {
        const char* text;
        int64_t ms;
    };
    // The accepted dates cover the zero point, a leap day in its last second and a year to come.
    // Most of the refused ones differ from a good header in one detail, such as the day name, the
    // case of the month, the zone or a trailing space, so each shows that this detail is checked.
    const Case cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", 784887151000},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Sat, 29 Feb 2020 23:59:59 GMT", 1583020799000},
        {"Fri, 01 Jan 2027 00:00:00 GMT", 1798761600000},
        {"Wed, 15 Nov 1994 08:12:31 GMT", -1},   // wrong day name for the date
        {"Tue, 15 nov 1994 08:12:31 GMT", -1},   // month name case
        {"Tue, 5 Nov 1994 08:12:31 GMT", -1},    // one-digit day
        {"Tue, 15 Nov 1994 08:12:31 UTC", -1},
        {"Tue, 15 Nov 1994 24:00:00 GMT", -1},
        {"Tue, 15 Nov 1994 08:60:31 GMT", -1},
        {"Sun, 29 Feb 2019 00:00:00 GMT", -1},   // no such day
        {"Tuesday, 15-Nov-94 08:12:31 GMT", -1},
        {"Tue, 15 Nov 1994 08:12:31 GMT ", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ApiManager::parseDateHeader(c.text), c.ms) << c.text;
}

}  // namespace

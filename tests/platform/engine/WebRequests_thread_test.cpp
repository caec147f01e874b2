// The engine's web requests against a loopback server (its own threads; run under ThreadSanitizer too):
// methods, headers, HTTP errors, the failures (time-out, cut body, closed connection, no server,
// redirects, body cap, refusals), cancellation by each kind of owner, the end of the engine, and
// completions seen only on the main thread during a frame. Waits are frames stepped until a condition
// holds or a deadline on wall time passes: libcurl moves on real time, not on the world's manual clock.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WebRequests.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using engine::WebMethod;
using engine::WebRequest;
using engine::WebResponse;
using engine::WebResult;
using testing_support::Gate;
using testing_support::LoopbackServer;

struct Owner : engine::Component {};

// Accepts connections on 127.0.0.1 and closes each at once, before reading or answering anything.
class ClosingListener {
public:
    ClosingListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (true) {
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;  // shut down
                ::close(client);
            }
        });
    }
    ~ClosingListener() {
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);  // wakes accept()
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
    std::thread thread_;
};

// What the server saw of one request.
struct Seen {
    std::string method, path, body, probe, contentType;
};

class WebRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        httplib::Server& r = server.routes();
        r.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_header("X-Answer", "42");
            res.set_content("hello", "text/plain");
        });
        const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 201;
            res.set_content(req.body, "application/octet-stream");
        };
        r.Post("/echo", echo);
        r.Put("/echo", echo);
        r.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body " + std::string(req.matches[1]), "text/plain");
        });
        // Holds its answer until the test opens `release` (at most 10 s).
        r.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            ++slowArrived;
            arrived.open();
            release.wait();
            res.set_content("late", "text/plain");
            ++slowAnswered;
        });
        // Announces 1000 bytes, sends 100 and closes.
        r.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write(std::string(100, 'c').data(), 100);
                return false;
            });
        });
        r.Get(R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) res.set_content("landed", "text/plain");
            else res.set_redirect(server.url("/redirect/" + std::to_string(left - 1)));
        });
        // n bytes with their length announced, or in chunks with none.
        r.Get(R"(/big/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
        });
        r.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream", [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                const size_t n = std::min<size_t>(256, total - sent);
                if (n > 0) sink.write(std::string(n, 'k').data(), n);
                sent += n;
                if (sent == total) sink.done();
                return true;
            });
        });
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        release.open();
        server.stop();
    }

    void record(const httplib::Request& req) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(Seen{req.method, req.path, req.body, req.get_header_value("X-Probe"), req.get_header_value("Content-Type")});
    }
    std::vector<Seen> seenRequests() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    engine::WebRequests& web() { return world.engine().subsystem<engine::WebRequests>(); }

    // Steps frames until `done` holds; false when the deadline on wall time passed first.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 10s) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.step();
            std::this_thread::yield();
        }
        return true;
    }

    // Sends with a handle and steps until the callback ran.
    WebResponse fetch(WebRequest request) {
        std::optional<WebResponse> answer;
        engine::WebRequestHandle handle = web().send(std::move(request), [&](const WebResponse& r) { answer = r; });
        EXPECT_TRUE(stepUntil([&] { return answer.has_value(); })) << "no answer in time";
        return answer.value_or(WebResponse{});
    }

    // Proves that transfers still move and report: a fresh request answers.
    void expectCanaryAnswers() {
        const WebResponse canary = fetch(WebRequest::get(server.url("/hello")));
        EXPECT_TRUE(canary.ok()) << canary.error;
    }

    testing_support::TestWorld world;
    std::mutex mutex;
    std::vector<Seen> seen;
    std::atomic<int> slowArrived{0};
    std::atomic<int> slowAnswered{0};  // the slow route's handler has written its answer
    Gate arrived;   // the slow route got a request
    Gate release;   // the slow route may answer
    LoopbackServer server;  // last: stopped (in TearDown) before the gates its handlers wait on go
};

TEST_F(WebRequestsTest, AGetSendsItsHeadersAndReadsStatusHeadersAndBody) {
    const WebResponse r = fetch(WebRequest::get(server.url("/hello")).header("X-Probe", "probe value"));
    EXPECT_EQ(r.result, WebResult::Success);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_TRUE(r.error.empty());
    ASSERT_NE(r.header("x-answer"), nullptr);  // names compare without case
    EXPECT_EQ(*r.header("X-ANSWER"), "42");
    EXPECT_EQ(r.header("X-Missing"), nullptr);
    ASSERT_EQ(seenRequests().size(), 1u);
    EXPECT_EQ(seenRequests()[0].probe, "probe value");
    EXPECT_EQ(web().pendingCount(), 0u);
}

TEST_F(WebRequestsTest, PostAndPutBodiesReachTheServerByteForByte) {
    static constexpr char kRaw[] = "a+b=c&d e\0\xff/\"json\"";
    const std::string body(kRaw, sizeof(kRaw) - 1);  // the NUL inside kept, the terminating one not
    for (WebMethod method : {WebMethod::Post, WebMethod::Put}) {
        SCOPED_TRACE(method == WebMethod::Post ? "POST" : "PUT");
        WebRequest request = method == WebMethod::Post ? WebRequest::post(server.url("/echo"), body)
                                                       : WebRequest::put(server.url("/echo"), body);
        request.header("Content-Type", "application/json");
        const WebResponse r = fetch(std::move(request));
        EXPECT_EQ(r.result, WebResult::Success) << r.error;
        EXPECT_EQ(r.status, 201);
        EXPECT_EQ(r.body, body);
        const Seen last = seenRequests().back();
        EXPECT_EQ(last.method, method == WebMethod::Post ? "POST" : "PUT");
        EXPECT_EQ(last.body, body);
        EXPECT_EQ(last.contentType, "application/json");
    }
    // An empty body is sent as one.
    const WebResponse empty = fetch(WebRequest::post(server.url("/echo"), ""));
    EXPECT_EQ(empty.status, 201);
    EXPECT_EQ(seenRequests().back().body, "");
}

TEST_F(WebRequestsTest, HttpErrorsAreFailuresThatKeepTheirStatusAndBody) {
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        const WebResponse r = fetch(WebRequest::get(server.url("/status/" + std::to_string(status))));
        EXPECT_EQ(r.result, WebResult::HttpError);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "status body " + std::to_string(status));
        EXPECT_EQ(r.error, "HTTP " + std::to_string(status));
    }
}

TEST_F(WebRequestsTest, BrokenExchangesFailWithTheirOwnResultAndNoBody) {
    ClosingListener closing;
    ASSERT_GT(closing.port(), 0);
    const int unused = LoopbackServer::unusedPort();
    struct Case {
        const char* name;
        std::string url;
        double timeoutSeconds;
        WebResult expected;
    } cases[] = {
        {"slow answer past the time-out", server.url("/slow"), 0.3, WebResult::TimedOut},
        {"body cut off before its announced length", server.url("/cut"), 0, WebResult::TransferFailed},
        {"connection closed at once", "http://127.0.0.1:" + std::to_string(closing.port()) + "/", 0, WebResult::TransferFailed},
        {"no server on the port", "http://127.0.0.1:" + std::to_string(unused) + "/", 0, WebResult::ConnectionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request = WebRequest::get(c.url);
        if (c.timeoutSeconds > 0) request.timeoutSeconds = c.timeoutSeconds;
        const auto began = std::chrono::steady_clock::now();
        const WebResponse r = fetch(std::move(request));
        EXPECT_EQ(r.result, c.expected) << engine::webResultName(r.result) << ": " << r.error;
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
        if (c.expected == WebResult::TimedOut) {
            EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
        }
    }
    release.open();
}

TEST_F(WebRequestsTest, RedirectsAreFollowedUpToTheCapAndOneMoreFails) {
    struct Case {
        int redirects;
        int cap;
        WebResult expected;
    } cases[] = {
        {3, 3, WebResult::Success},
        {4, 3, WebResult::TooManyRedirects},
        {WebRequest::kDefaultMaxRedirects, -1, WebResult::Success},  // negative: the default cap
        {WebRequest::kDefaultMaxRedirects + 1, -1, WebResult::TooManyRedirects},
        {1, 0, WebResult::TooManyRedirects},
        {0, 0, WebResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("redirects " + std::to_string(c.redirects) + ", cap " + std::to_string(c.cap));
        WebRequest request = WebRequest::get(server.url("/redirect/" + std::to_string(c.redirects)));
        request.maxRedirects = c.cap;
        const WebResponse r = fetch(std::move(request));
        EXPECT_EQ(r.result, c.expected) << r.error;
        EXPECT_EQ(r.body, c.expected == WebResult::Success ? "landed" : "");
    }
}

TEST_F(WebRequestsTest, ABodyPastItsCapFailsAndIsDropped) {
    struct Case {
        const char* path;
        size_t cap;
        WebResult expected;
    } cases[] = {
        {"/big/1000", 1000, WebResult::Success},
        {"/big/1001", 1000, WebResult::TooLarge},      // refused on its announced length
        {"/chunked/1000", 1000, WebResult::Success},
        {"/chunked/1001", 1000, WebResult::TooLarge},  // no length announced: refused as it arrives
        {"/big/1", 0, WebResult::TooLarge},
        {"/big/0", 0, WebResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.cap));
        WebRequest request = WebRequest::get(server.url(c.path));
        request.maxBodyBytes = c.cap;
        const WebResponse r = fetch(std::move(request));
        EXPECT_EQ(r.result, c.expected) << r.error;
        if (c.expected == WebResult::Success) {
            const std::string path = c.path;
            EXPECT_EQ(r.body.size(), std::stoul(path.substr(path.rfind('/') + 1)));
        } else {
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST_F(WebRequestsTest, RequestsThatCannotBeSentAreRefusedInTheNextFrame) {
    struct Case {
        const char* name;
        WebRequest request;
    } cases[] = {
        {"file address", WebRequest::get("file:///etc/passwd")},
        {"other scheme", WebRequest::get("ftp://127.0.0.1/x")},
        {"no address", WebRequest::get("")},
        {"malformed address", WebRequest::get("http://[::1")},
        {"line break in a header value", WebRequest::get(server.url("/hello")).header("X-Probe", "a\r\nX-Forged: 1")},
        {"colon in a header name", WebRequest::get(server.url("/hello")).header("X:Probe", "a")},
        {"empty header name", WebRequest::get(server.url("/hello")).header("", "a")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WebResponse> answer;
        engine::WebRequestHandle handle = web().send(std::move(c.request), [&](const WebResponse& r) { answer = r; });
        EXPECT_FALSE(answer.has_value());  // never from inside send()
        ASSERT_TRUE(stepUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->result, WebResult::Refused) << answer->error;
        EXPECT_FALSE(answer->error.empty());
    }
    EXPECT_TRUE(seenRequests().empty());  // not one reached the server
}

TEST_F(WebRequestsTest, CompletionsAreSeenOnlyOnTheMainThreadDuringAFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    struct Call {
        bool mainThread, inFrame;
    };
    std::vector<Call> calls;
    const auto done = [&](const WebResponse&) {
        calls.push_back(Call{std::this_thread::get_id() == mainThread, world.engine().inFrame()});
    };
    std::vector<engine::WebRequestHandle> handles;
    for (int i = 0; i < 3; ++i) handles.push_back(web().send(WebRequest::get(server.url("/hello")), done));
    handles.push_back(web().send(WebRequest::get(server.url("/slow")), done));
    ASSERT_TRUE(stepUntil([&] { return arrived.isOpen(); }));
    // The server answers while no frame runs: the answer waits for the next frame to be reported.
    const size_t before = calls.size();
    release.open();
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (slowAnswered == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    EXPECT_EQ(calls.size(), before);
    ASSERT_TRUE(stepUntil([&] { return calls.size() == 4; }));
    for (const Call& c : calls) {
        EXPECT_TRUE(c.mainThread);
        EXPECT_TRUE(c.inFrame);
    }
}

// A routine that waits for one request and keeps what it answered.
struct Fetcher : engine::Component {
    std::optional<WebResponse> answer;
    std::optional<int64_t> answerFrame;
    engine::Routine fetch(std::string url) {
        auto op = engine::WebRequests::get().start(WebRequest::get(std::move(url)));
        co_await engine::waitFor(op);
        answer = op->response();
        answerFrame = engine::Time::frameCount();
    }
};

TEST_F(WebRequestsTest, ARoutineWaitsForAnOperationAndReadsItsResponse) {
    Fetcher& fetcher = engine::GameObject::create("Fetcher").addComponent<Fetcher>();
    fetcher.startRoutine(fetcher.fetch(server.url("/hello")));
    ASSERT_TRUE(stepUntil([&] { return fetcher.answer.has_value(); }));
    EXPECT_TRUE(fetcher.answer->ok()) << fetcher.answer->error;
    EXPECT_EQ(fetcher.answer->body, "hello");
    EXPECT_EQ(web().pendingCount(), 0u);
}

// Each owner let go of while the server still holds its answer: the transfer stops at once or at the
// next frame, and its callback never runs, also after the server has answered.
TEST_F(WebRequestsTest, AnOwnerThatGoesStopsItsTransferAndSilencesIt) {
    enum class Form { Handle, Component, Routine };
    for (Form form : {Form::Handle, Form::Component, Form::Routine}) {
        SCOPED_TRACE(form == Form::Handle ? "handle" : form == Form::Component ? "component" : "routine");
        bool called = false;
        engine::WebRequestHandle handle;
        engine::GameObject& object = engine::GameObject::create("Owner");
        Owner& owner = object.addComponent<Owner>();
        Fetcher& fetcher = object.addComponent<Fetcher>();
        const auto done = [&](const WebResponse&) { called = true; };
        switch (form) {
            case Form::Handle: handle = web().send(WebRequest::get(server.url("/slow")), done); break;
            case Form::Component: web().send(owner, WebRequest::get(server.url("/slow")), done); break;
            case Form::Routine: fetcher.startRoutine(fetcher.fetch(server.url("/slow"))); break;
        }
        ASSERT_TRUE(stepUntil([&] { return arrived.isOpen(); }));
        ASSERT_EQ(web().pendingCount(), 1u);

        if (form == Form::Handle) handle.cancel();
        else engine::destroy(object);
        world.step();  // the owner is freed at the end of this frame; its transfer is stopped by then
        world.step();
        EXPECT_EQ(web().pendingCount(), 0u);
        EXPECT_FALSE(handle.pending());

        release.open();
        const int answered = slowAnswered + 1;
        ASSERT_TRUE(stepUntil([&] { return slowAnswered == answered; }));
        expectCanaryAnswers();  // the server has answered the slow request meanwhile
        EXPECT_FALSE(called);
        if (form == Form::Handle) engine::destroy(object);
        world.step();
        arrived.close();  // for the next form; the handler has left both gates
        release.close();
    }
}

TEST_F(WebRequestsTest, AnEngineThatEndsStopsItsRequestsWithoutCallingBack) {
    bool called = false;
    engine::WebRequestHandle handle = web().send(WebRequest::get(server.url("/slow")), [&](const WebResponse&) { called = true; });
    Owner& owner = engine::GameObject::create("Owner").addComponent<Owner>();
    web().send(owner, WebRequest::get(server.url("/slow")), [&](const WebResponse&) { called = true; });
    std::shared_ptr<engine::WebOperation> kept = web().start(WebRequest::get(server.url("/slow")));
    ASSERT_TRUE(stepUntil([&] { return slowArrived == 3; }));

    world.restart();
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.pending());  // the handle outlives its engine safely
    ASSERT_TRUE(kept->isDone());     // an operation kept past its engine says it was cancelled
    EXPECT_EQ(kept->response().result, WebResult::Cancelled);
    // The new engine starts without web requests, and its own work.
    EXPECT_EQ(world.engine().subsystems().find<engine::WebRequests>(), nullptr);
    release.open();
    expectCanaryAnswers();
    EXPECT_FALSE(called);
    handle.cancel();
}

TEST_F(WebRequestsTest, ACallbackMaySendTheNextRequest) {
    std::vector<std::string> bodies;
    engine::WebRequestHandle second;
    engine::WebRequestHandle first = web().send(WebRequest::get(server.url("/hello")), [&](const WebResponse& r) {
        bodies.push_back(r.body);
        second = web().send(WebRequest::get(server.url("/big/3")), [&](const WebResponse& next) { bodies.push_back(next.body); });
    });
    ASSERT_TRUE(stepUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello", "bbb"}));
}

}  // namespace

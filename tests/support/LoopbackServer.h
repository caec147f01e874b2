#pragma once
// A web server on 127.0.0.1 for tests of the web requests and what is built on them: cpp-httplib on a
// free port, serving on threads of its own. Add routes with routes() before start(); stop() (or the
// destructor) ends it. Handlers that must hold an answer back wait on a `Gate`, never on a sleep.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    // One request per connection: a client's idle kept-alive connection would hold a server thread,
    // and stop(), for the server's keep-alive time.
    LoopbackServer() { server_.set_keep_alive_max_count(1); }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& routes() { return server_; }

    // Binds a free port of 127.0.0.1 and serves on a thread; false when it is not serving within the deadline.
    bool start(std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // Stops serving and waits for the handlers that run (open their gates first).
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;

    // A port of 127.0.0.1 on which nothing listens (bound for a moment, then closed).
    static int unusedPort();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

// A one-way gate between threads: wait() returns once open() was called or the deadline passed.
class Gate {
public:
    void open();
    // Closes it again (for the next round of a test; no one may be waiting on it then).
    void close();
    // True when the gate opened before the deadline.
    bool wait(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    bool isOpen() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

}  // namespace testing_support

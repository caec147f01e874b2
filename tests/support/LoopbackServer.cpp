#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

bool LoopbackServer::start(std::chrono::milliseconds deadline) {
    if (thread_.joinable()) return true;
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from the bind on; is_running() tells that the accept loop began, after which
    // stop() reaches it.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

void LoopbackServer::stop() {
    if (!thread_.joinable()) return;
    // stop() reaches the accept loop only once it runs; start() waited for that, but a failed start may not have.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LoopbackServer::unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

void Gate::open() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
    }
    changed_.notify_all();
}

void Gate::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
}

bool Gate::wait(std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, deadline, [this] { return open_; });
}

bool Gate::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

}  // namespace testing_support

// Debian ships cpp-httplib as a compiled library, not built for ThreadSanitizer: the runtime sees the
// memory its worker threads hand to each other through its interceptors (memcpy, memcmp) but not all of
// the synchronisation between them, and reports races inside the library alone. Those calls are left
// out; the tests' own code and the engine stay fully checked. The runtime reads this hook at start
// (other builds never call it).
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libcpp-httplib.so\n"; }

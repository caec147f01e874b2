#pragma once
// Stand-in for the cloud-messaging service: token registration and incoming messages, both raised on
// the service's own thread, as the original raises them.
//
// The service is given a token (setToken) and messages (deliver); it raises the token once token
// registration is enabled and a token handler is subscribed, and each message once a message handler is
// subscribed (messages wait for one, in arrival order). A service given no token raises none. Handlers
// must hand their work to the main thread themselves.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/sdks/common/Installed.h"

namespace vendor::messaging {

struct Message {
    std::string from;                                          // the sender; may be empty
    std::string messageId;
    std::vector<uint8_t> rawData;
    std::vector<std::pair<std::string, std::string>> data;  // in the order sent
};

struct TokenReceivedEventArgs {
    std::string token;
};

struct MessageReceivedEventArgs {
    Message message;
};

class Messaging {
public:
    using TokenEvent = engine::Event<const TokenReceivedEventArgs&>;
    using MessageEvent = engine::Event<const MessageReceivedEventArgs&>;

    Messaging();
    // Stops the service thread; a raise under way finishes first.
    ~Messaging();
    Messaging(const Messaging&) = delete;
    Messaging& operator=(const Messaging&) = delete;

    using Installation = Installed<Messaging>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<Messaging> service) {
        return Installed<Messaging>::install(std::move(service));
    }
    static std::shared_ptr<Messaging> current() { return Installed<Messaging>::current(); }

    // ---- What the service is given (host, tests); any thread ----
    void setToken(std::string token);
    void deliver(Message message);
    // Waits until everything that can be raised has been raised, at most `timeoutMillis`; false on time-out.
    bool waitIdle(int64_t timeoutMillis = 5000);

    // ---- What the system calls ----
    void setTokenRegistrationOnInitEnabled(bool enabled);
    [[nodiscard]] TokenEvent::Subscription subscribeTokenReceived(TokenEvent::Handler handler);
    [[nodiscard]] MessageEvent::Subscription subscribeMessageReceived(MessageEvent::Handler handler);

    // ---- Records ----
    bool tokenRegistrationEnabled() const;
    std::thread::id serviceThreadId() const { return worker_.get_id(); }

private:
    bool hasWorkLocked() const;
    void run();

    TokenEvent tokenReceived_;
    MessageEvent messageReceived_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool stop_ = false;
    bool raising_ = false;
    bool registration_ = false;
    std::string token_;
    bool tokenRaised_ = true;  // nothing to raise until a token is given
    std::deque<Message> messages_;
    std::thread worker_;
};

}  // namespace vendor::messaging

/*
 * Runs one worker thread that hands tokens and messages to the subscribed handlers. Callers change
 * the shared state under one mutex and wake the worker, which sleeps until there is something it
 * can raise, raises it with the mutex released, then signals whoever waits for idleness. Because
 * handlers run without the mutex, they can set a token or deliver a message without deadlock.
 */
#include "platform/sdks/messaging/Messaging.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/engine/Log.h"

namespace vendor::messaging {

// The thread member is declared last, so the mutex, conditions and queue that run() uses exist
// before it starts.
Messaging::Messaging() : worker_([this] { run(); }) {}

Messaging::~Messaging() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The last owner may be a handler running on the service thread itself: it cannot join itself.
    if (worker_.get_id() == std::this_thread::get_id()) worker_.detach();
    else worker_.join();
}

void Messaging::setToken(std::string token) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces a token not yet raised, so handlers get only the latest; giving the same token
        // again raises it again.
        token_ = std::move(token);
        tokenRaised_ = false;
    }
    wake_.notify_all();
}

void Messaging::deliver(Message message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(std::move(message));
    }
    wake_.notify_all();
}

void Messaging::setTokenRegistrationOnInitEnabled(bool enabled) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        registration_ = enabled;
    }
    wake_.notify_all();
}

bool Messaging::tokenRegistrationEnabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registration_;
}

Messaging::TokenEvent::Subscription Messaging::subscribeTokenReceived(TokenEvent::Handler handler) {
    // Without the empty lock below, the handler could be added between the worker's check and its
    // sleep, and the wake-up would be lost.
    auto subscription = tokenReceived_.subscribe(std::move(handler));
    { std::lock_guard<std::mutex> lock(mutex_); }  // orders the subscription before the worker's next look
    wake_.notify_all();
    return subscription;
}

Messaging::MessageEvent::Subscription Messaging::subscribeMessageReceived(MessageEvent::Handler handler) {
    auto subscription = messageReceived_.subscribe(std::move(handler));
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_all();
    return subscription;
}

// The caller holds mutex_. Work counts only when a handler is there for it: three queued messages
// without a message handler leave the worker asleep.
bool Messaging::hasWorkLocked() const {
    const bool token = registration_ && !tokenRaised_ && !tokenReceived_.empty();
    const bool message = !messages_.empty() && !messageReceived_.empty();
    return token || message;
}

// Called from a handler this can only time out, since raising_ stays true until that handler
// returns.
bool Messaging::waitIdle(int64_t timeoutMillis) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [&] { return !raising_ && !hasWorkLocked(); });
}

void Messaging::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || hasWorkLocked(); });
        // Stopping wins over pending work: messages still queued are not raised.
        if (stop_) return;
        raising_ = true;
        if (registration_ && !tokenRaised_ && !tokenReceived_.empty()) {
            // Set before unlocking, so that a setToken during the raise can clear it again and
            // have its token raised on the next pass.
            tokenRaised_ = true;
            TokenReceivedEventArgs args{token_};
            lock.unlock();
            try {
                tokenReceived_.raise(args);
            } catch (const std::exception& e) {
                engine::Log::error(std::string("messaging: a token handler raised: ") + e.what());
            }
            lock.lock();
        }
        // Checked afresh because the mutex was released during the token raise. One message goes
        // out per pass, so a new token comes before the next message.
        if (!messages_.empty() && !messageReceived_.empty()) {
            MessageReceivedEventArgs args{std::move(messages_.front())};
            messages_.pop_front();
            lock.unlock();
            try {
                messageReceived_.raise(args);
            } catch (const std::exception& e) {
                engine::Log::error(std::string("messaging: a message handler raised: ") + e.what());
            }
            lock.lock();
        }
        raising_ = false;
        idle_.notify_all();
    }
}

}  // namespace vendor::messaging

/*
 * Checks how a Messaging service hands tokens and messages to its handlers on a thread of its own.
 * The test thread sets up the service and the subscriptions, then calls waitIdle() before it reads
 * what the handlers wrote into a Seen, so that "nothing arrived" is not concluded while work is
 * still queued. The cases cover tokens held back until registration is on, messages kept until
 * somebody subscribes, their order, and the silence after unsubscribing.
 */
#include "platform/sdks/messaging/Messaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using vendor::messaging::Message;
using vendor::messaging::MessageReceivedEventArgs;
using vendor::messaging::Messaging;
using vendor::messaging::TokenReceivedEventArgs;

// Written by handlers on the service thread and read by the test thread, hence the mutex. Both
// lists grow under one lock, so threads[i] is the thread that added items[i]. The tests declare it
// before the subscription, which is therefore destroyed first.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> items;
    std::vector<std::thread::id> threads;
    void add(std::string item) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(std::move(item));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> get() {
        std::lock_guard<std::mutex> lock(mutex);
        return items;
    }
};

TEST(VendorMessagingThreadTest, TokenIsRaisedOnTheServiceThreadOnceRegistrationIsOnAndSomeoneListens) {
    auto service = std::make_shared<Messaging>();
    Seen seen;
    service->setToken("tok-1");
    auto early = service->subscribeTokenReceived([&](const TokenReceivedEventArgs& e) { seen.add(e.token); });
    ASSERT_TRUE(service->waitIdle());
    EXPECT_TRUE(seen.get().empty());  // registration is off

    service->setTokenRegistrationOnInitEnabled(true);
    ASSERT_TRUE(service->waitIdle());
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"tok-1"}));
    EXPECT_EQ(seen.threads[0], service->serviceThreadId());
    EXPECT_NE(seen.threads[0], std::this_thread::get_id());

    service->setToken("tok-2");  // a refreshed token is raised again
    ASSERT_TRUE(service->waitIdle());
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"tok-1", "tok-2"}));
}

TEST(VendorMessagingThreadTest, AServiceGivenNoTokenRaisesNone) {
    auto service = std::make_shared<Messaging>();
    Seen seen;
    auto sub = service->subscribeTokenReceived([&](const TokenReceivedEventArgs& e) { seen.add(e.token); });
    service->setTokenRegistrationOnInitEnabled(true);
    ASSERT_TRUE(service->waitIdle());
    EXPECT_TRUE(seen.get().empty());
}

TEST(VendorMessagingThreadTest, MessagesWaitForAHandlerAndArriveInOrder) {
    auto service = std::make_shared<Messaging>();
    Seen seen;
    // Nobody has subscribed yet, so the service has to keep all 50 messages for the later handler.
    for (int i = 0; i < 50; ++i) service->deliver(Message{"sender", "id" + std::to_string(i), {}, {{"k", std::to_string(i)}}});
    ASSERT_TRUE(service->waitIdle());
    auto sub = service->subscribeMessageReceived([&](const MessageReceivedEventArgs& e) { seen.add(e.message.data[0].second); });
    ASSERT_TRUE(service->waitIdle());
    const auto got = seen.get();
    ASSERT_EQ(got.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], std::to_string(i));
}

TEST(VendorMessagingThreadTest, AfterUnsubscribingAHandlerIsNeverCalledAgain) {
    auto service = std::make_shared<Messaging>();
    Seen seen;
    auto sub = service->subscribeMessageReceived([&](const MessageReceivedEventArgs& e) { seen.add(e.message.messageId); });
    // Unsubscribe while messages are being raised on the service thread.
    std::thread producer([&] {
        for (int i = 0; i < 200; ++i) service->deliver(Message{"", std::to_string(i), {}, {}});
    });
    // Waits for a first message so that unsubscribing happens after delivery has begun; the
    // deadline ends the wait if none comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.get().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_FALSE(seen.get().empty());
    sub.unsubscribe();
    // Counted right after unsubscribe() returns: a handler call still running then would add an
    // item later and break the final comparison.
    const size_t atUnsubscribe = seen.get().size();
    producer.join();
    ASSERT_TRUE(service->waitIdle());
    EXPECT_EQ(seen.get().size(), atUnsubscribe);
}

}  // namespace

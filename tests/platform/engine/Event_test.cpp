/*
 * Checks that a handler is tied to the token that subscribe returns: raise calls it for as long as
 * the token holds the subscription, in the order of subscribing. Tokens can be moved, overwritten,
 * unsubscribed by hand or left to go out of scope. The later tests change the list of handlers
 * from inside a raise, and the last one lets a token outlive its event.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, CallsHandlersInSubscriptionOrderWithArguments) {
    engine::Event<int, const std::string&> event;
    std::vector<std::string> calls;
    auto a = event.subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b = event.subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.raise(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
    EXPECT_EQ(event.handlerCount(), 2u);
}

TEST(Event, SubscriptionEndsWhenTokenIsDestroyedOrMovedOver) {
    engine::Event<> event;
    int calls = 0;
    {
        auto token = event.subscribe([&] { ++calls; });
        event.raise();
    }
    event.raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.empty());

    auto first = event.subscribe([&] { calls += 10; });
    auto moved = std::move(first);
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(moved.active());
    // Only the newest handler is left, so the raise adds 100 to the 1 from before: 101. Had the
    // overwritten one stayed, it would be 111.
    moved = event.subscribe([&] { calls += 100; });  // the old subscription ends
    event.raise();
    EXPECT_EQ(calls, 101);
    EXPECT_EQ(event.handlerCount(), 1u);
}

TEST(Event, HandlerRemovedDuringRaiseIsNotCalledAfter) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // The first handler needs to name this token before the second subscription exists, so it is
    // declared empty here and filled later.
    engine::Event<>::Subscription second;
    auto first = event.subscribe([&] {
        calls.push_back("first");
        second.unsubscribe();  // removes the next handler of this very raise
    });
    second = event.subscribe([&] { calls.push_back("second"); });
    event.raise();
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Event, HandlerMayUnsubscribeItselfAndSubscribeOthers) {
    engine::Event<> event;
    int selfCalls = 0, lateCalls = 0;
    engine::Event<>::Subscription self, late;
    self = event.subscribe([&] {
        ++selfCalls;
        self.unsubscribe();
        late = event.subscribe([&] { ++lateCalls; });  // not part of the raise under way
    });
    event.raise();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 0);
    event.raise();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(Event, TokenOutlivingTheEventIsHarmless) {
    engine::Event<>::Subscription token;
    {
        engine::Event<> event;
        token = event.subscribe([] {});
    }
    token.unsubscribe();
    EXPECT_FALSE(token.active());
}

}  // namespace

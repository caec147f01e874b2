// The remote-configuration front's messaging callbacks arrive on the messaging service's own thread and
// are handed to the main thread through MainThreadDispatcher, where the token is stored and messages are
// logged; after the front is gone none arrive, and a step still queued is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FIRhelper;
using mygame::sdk::MainThreadDispatcher;
using mygame::sdk::PlayerPrefsBase;

std::string storedToken() { return PlayerPrefsBase::Instance().getString("get_gcm_id", "<none>"); }

class FIRhelperMessagingThreadTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;

    // The service is made ready before the front exists, and five frames let its start-up finish.
    // The check on statusInitFir is an EXPECT because gtest's ASSERT macros do not compile in a
    // function that returns a value, so a failed start is reported but the test still runs on.
    FIRhelper& startFront() {
        vendors.makeReady();
        FIRhelper& front = engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        world.stepFrames(5);
        EXPECT_EQ(front.statusInitFir, 1);
        return front;
    }
};

// One token and two messages make three queued steps, and one frame must drain them together. The
// first message has a sender and a data pair and gives four log lines; the second has neither and
// gives just "a new message".
TEST_F(FIRhelperMessagingThreadTest, TokenAndMessagesAreHandedToTheMainThreadQueue) {
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    FIRhelper& front = startFront();
    vendors.messaging->setToken("abcdef-token");
    vendors.messaging->deliver({"sender", "m1", {}, {{"k", "v"}}});
    vendors.messaging->deliver({"", "m2", {}, {}});
    // Delivery runs on the service's own thread, so the test waits for it to finish before
    // counting; without the wait the count could be read too early.
    ASSERT_TRUE(vendors.messaging->waitIdle());
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 3u);  // queued on the service thread, nothing run yet
    world.step();
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);

    // Handled on the main thread: the token stored (its start only in the log), the messages logged.
    EXPECT_EQ(front.gcm_id, "abcdef-token");
    EXPECT_EQ(storedToken(), "abcdef-token");
    // The log carries the first four characters of the token, "abcd", while gcm_id and the store
    // hold it whole.
    EXPECT_EQ(world.log().containing("mysdk: fir Token: "), (std::vector<std::string>{"mysdk: fir Token: abcd"}));
    EXPECT_EQ(world.log().containing("mysdk: fir OnMessageReceived"),
              (std::vector<std::string>{"mysdk: fir OnMessageReceived a new message",
                                        "mysdk: fir OnMessageReceived from: sender",
                                        "mysdk: fir OnMessageReceived data:",
                                        "mysdk: fir OnMessageReceived k: v",
                                        "mysdk: fir OnMessageReceived a new message"}));

    engine::destroy(front.gameObject());
    // The frame lets the destruction take effect before m3 is delivered. From here on the
    // reference `front` must not be used.
    world.step();
    vendors.messaging->deliver({"sender", "m3", {}, {}});
    ASSERT_TRUE(vendors.messaging->waitIdle());
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);  // unsubscribed with the front
}

TEST_F(FIRhelperMessagingThreadTest, AnEmptyTokenChangesNothingAndALaterTokenReplacesTheFirst) {
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    FIRhelper& front = startFront();
    struct Case {
        const char* token;
        const char* kept;
    };
    // The cases share one front and build on each other, so their order matters: the empty token
    // is expected to leave "first-token" from the case before it.
    for (const Case& c : {Case{"first-token", "first-token"}, Case{"", "first-token"}, Case{"second-token", "second-token"}}) {
        // Cleared for each case so that the count of one token line below belongs to this token
        // alone. The empty token logs its line too, although it stores nothing.
        world.log().clear();
        vendors.messaging->setToken(c.token);
        ASSERT_TRUE(vendors.messaging->waitIdle());
        world.step();
        EXPECT_EQ(front.gcm_id, c.kept) << "token '" << c.token << "'";
        EXPECT_EQ(storedToken(), c.kept) << "token '" << c.token << "'";
        EXPECT_EQ(world.log().containing("mysdk: fir Token: ").size(), 1u) << "token '" << c.token << "'";
    }
}

TEST_F(FIRhelperMessagingThreadTest, MessageTextsAreLoggedEscapedAndCut) {
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    startFront();
    const std::string longValue(100, 'x');
    // The cut counts characters, not bytes: 63 letters plus the two-byte one are 64 characters in
    // 65 bytes. A cut at 64 bytes would split the last character in half.
    const std::string accented = std::string(63, 'a') + "\xc3\xa9" + "tail";  // the 64th character is two bytes
    // The line break in the sender and the carriage return in the key must come out as visible
    // escapes, so that each text stays within its own log line.
    vendors.messaging->deliver({"bad\nmysdk: forged", "m1", {}, {{"key\r", longValue}, {"u", accented}}});
    ASSERT_TRUE(vendors.messaging->waitIdle());
    world.step();
    EXPECT_EQ(world.log().containing("mysdk: fir OnMessageReceived"),
              (std::vector<std::string>{"mysdk: fir OnMessageReceived a new message",
                                        "mysdk: fir OnMessageReceived from: bad\\nmysdk: forged",
                                        "mysdk: fir OnMessageReceived data:",
                                        "mysdk: fir OnMessageReceived key\\r: " + std::string(64, 'x'),
                                        "mysdk: fir OnMessageReceived u: " + std::string(63, 'a') + "\xc3\xa9"}));
    EXPECT_FALSE(world.log().contains("tail"));
}

TEST_F(FIRhelperMessagingThreadTest, AStepStillQueuedWhenTheFrontIsGoneIsDropped) {
    auto& dispatcher = engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    FIRhelper& front = startFront();
    dispatcher.setEnabled(false);  // nothing drains until the front is gone
    vendors.messaging->setToken("late-token");
    ASSERT_TRUE(vendors.messaging->waitIdle());
    // Proves that the step really is waiting in the queue; otherwise the checks at the end would
    // pass without a step ever having been dropped.
    ASSERT_EQ(MainThreadDispatcher::pendingCount(), 1u);
    engine::destroy(front.gameObject());
    world.step();
    // Draining resumes after the front is destroyed: the step leaves the queue, but neither the
    // store nor the log shows the token.
    dispatcher.setEnabled(true);
    world.step();
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);
    EXPECT_EQ(storedToken(), "<none>");
    EXPECT_FALSE(world.log().contains("mysdk: fir Token: "));
}

// No frame is stepped after the deliveries, so the "dropped" lines must be written at the moment
// of the callback, not by a later main-thread step.
TEST_F(FIRhelperMessagingThreadTest, WithoutTheMainThreadQueueCallbacksAreDroppedWithALine) {
    startFront();
    vendors.messaging->setToken("abcdef-token");
    vendors.messaging->deliver({"sender", "m1", {}, {}});
    ASSERT_TRUE(vendors.messaging->waitIdle());
    EXPECT_TRUE(world.log().contains("mysdk: fir token dropped: no MainThreadDispatcher in the scene"));
    EXPECT_TRUE(world.log().contains("mysdk: fir message dropped: no MainThreadDispatcher in the scene"));
    FIRhelper::callUpdateGcm();
    EXPECT_TRUE(world.log().contains("mysdk: fir callUpdateGcm dropped: no MainThreadDispatcher in the scene"));
    // A dropped token must not reach the log by way of the line that reports the drop, so every
    // line is searched for its beginning.
    for (const auto& line : world.log().lines()) EXPECT_EQ(line.text.find("abcdef"), std::string::npos);
}

}  // namespace

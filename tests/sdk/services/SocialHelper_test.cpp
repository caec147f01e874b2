// The games-service front: its delayed sign-in by state, the avatar and install answers, and the three
// calls that reach the host's games helper, over the product's Java side and over a scripted one.
#include "sdk/services/SocialHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/GameObject.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::SocialHelper;

// The returned reference is to a component on a newly created object, so each test builds its
// TestWorld before calling this.
SocialHelper& makeFront(const char* name = "SocialHelper") {
    return engine::GameObject::create(name).addComponent<SocialHelper>();
}

TEST(SocialHelper, TheDelayedSignInWaitsThenActsByItsState) {
    // State 0 writes the third log line but leaves the callback unanswered, 1 and 2 do neither,
    // and 3 and -1 answer the callback without writing that line.
    const struct {
        int32_t state;
        bool third;   // "... 3" is written
        bool called;  // the callback hears (0, "", "", "")
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, false}, {3, false, true}, {-1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case needs a world of its own: the log must be empty for the negative checks, and a
        // front kept from the previous case would still hold Instance(), since a later front does
        // not replace the first.
        testing_support::TestWorld world;
        SocialHelper& front = makeFront();
        EXPECT_EQ(SocialHelper::Instance(), &front);
        front.stateAuthent = c.state;
        std::vector<std::tuple<int32_t, std::string, std::string, std::string>> calls;
        front.authentSocialDelay(
            [&](int32_t s, const std::string& a, const std::string& b, const std::string& d) { calls.emplace_back(s, a, b, d); },
            2.0f);
        EXPECT_TRUE(world.log().contains("mysdk: social authentSocialDelay 1"));
        // The delay is 2.0 s: at 1.9 s the second line must still be missing, and at 2.1 s it must
        // be there. The 0.1 s margin on either side keeps the check from depending on the exact
        // frame in which the wait ends.
        world.advance(1.9);
        EXPECT_FALSE(world.log().contains("mysdk: social authentSocialDelay 2"));
        world.advance(0.2);
        EXPECT_TRUE(world.log().contains("mysdk: social authentSocialDelay 2"));
        EXPECT_EQ(world.log().contains("mysdk: social authentSocialDelay 3"), c.third);
        ASSERT_EQ(calls.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(calls[0], std::make_tuple(0, std::string(), std::string(), std::string()));
        }
        // Five more seconds show that an answered callback is not called again, and that the
        // silent states are really silent rather than late.
        world.advance(5.0);
        EXPECT_EQ(calls.size(), c.called ? 1u : 0u);
    }
}

TEST(SocialHelper, AvatarInstallAndIdsAnswerTheirFixedValuesAndALaterFrontStaysInert) {
    testing_support::TestWorld world;
    // The scripted runtime is in place before the front is made, so a Java call from any of the
    // methods below would be recorded and fail the check for an empty call list.
    testing_support::ScriptedJava java;
    SocialHelper& front = makeFront();
    std::vector<bool> answers;
    // The answer has to come inside the call itself, because no frame is stepped before the vector
    // is checked. The second call passes no callback, which must be accepted and adds no answer.
    front.showAvatar(nullptr, [&](bool ok) { answers.push_back(ok); });
    front.showAvatar(nullptr, nullptr);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(front.getImgUrl(), "");
    EXPECT_EQ(front.getLeaderBoardId(1), "");

    EXPECT_FALSE(front.checkGamePlayInstalled());
    EXPECT_TRUE(world.log().contains("mysdk: checkGamePlayInstalled"));
    front.submitScore(1, 500);
    front.showLeaderBoard();
    front.submitArchivement("a", 1.0);
    front.showArchivement();
    front.incrementAchievement("a", 2);
    EXPECT_TRUE(java.calls().empty());  // the stubs reach no Java code

    SocialHelper& later = makeFront("Second");
    EXPECT_EQ(SocialHelper::Instance(), &front);
    bool called = false;
    later.stateAuthent = 5;
    // A working front logs its first line as soon as it is called, before any delay. That line is
    // missing here even after a full second with a zero delay, so the second front stops at the
    // start and never gets as far as its state.
    later.authentSocialDelay([&](int32_t, const std::string&, const std::string&, const std::string&) { called = true; }, 0.0f);
    world.advance(1.0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(world.log().contains("mysdk: social authentSocialDelay 1"));
}

TEST(SocialHelper, TheHostGamesHelperSignsInThenTakesScores) {
    testing_support::TestWorld world;
    auto host = android::host::HostRuntime::create();
    auto installation = android::JavaRuntime::install(host);
    SocialHelper& front = makeFront();

    // These two calls must come before javaAuthen: they show that the host records a refusal when
    // nobody is signed in and that the front does not raise.
    front.javaSubmitscore(10, "lb_main");  // before the sign-in
    front.javaShowLeaderboard();
    front.javaAuthen();
    // Signing in twice is harmless: the second call is recorded as already signed in, with the
    // same player.
    front.javaAuthen();
    // The order of the scores matters: 120 and then 80 leaves the best at 120, which tells keeping
    // the highest score apart from keeping the last one.
    front.javaSubmitscore(120, "lb_main");
    front.javaSubmitscore(80, "lb_main");
    front.javaSubmitscore(5, "");
    front.javaShowLeaderboard();

    std::vector<std::string> games;
    for (const auto& r : host->records())
        if (r.kind.rfind("games", 0) == 0) games.push_back(r.kind + ": " + r.detail);
    // The whole filtered list is compared, so a missing, repeated or reordered games record fails
    // the test.
    EXPECT_EQ(games, (std::vector<std::string>{
                         "games score refused: not signed in",
                         "games leaderboard refused: not signed in",
                         "games sign-in: player=g-desktop-0001 name=Desktop Player",
                         "games sign-in: already signed in player=g-desktop-0001 name=Desktop Player",
                         "games score: leaderboard=lb_main score=120 best=120",
                         "games score: leaderboard=lb_main score=80 best=120",
                         "games score refused: no leaderboard id",
                         "games leaderboard: ",
                     }));
    // The front is still alive here, so the Java references must have been released by the calls
    // themselves and not by its destruction.
    EXPECT_EQ(host->liveReferenceCount(), 0u);
}

TEST(SocialHelper, EachJavaCallMakesAnObjectCallsTheStaticMethodAndPassesErrorsOn) {
    testing_support::TestWorld world;
    {
        // The inner scope ends the scripted runtime while the world and its front live on, which
        // sets up the last check, made with no runtime.
        testing_support::ScriptedJava java;
        SocialHelper& front = makeFront();
        front.javaAuthen();
        front.javaSubmitscore(42, "lb");
        front.javaShowLeaderboard();
        std::vector<std::string> calls;
        for (const auto& call : java.calls()) calls.push_back(call.describe());
        // Each of the three calls leaves two entries, a constructor and then the static method, so
        // the constructors are at 0, 2 and 4 and the static methods at 1, 3 and 5.
        ASSERT_EQ(calls.size(), 6u);
        EXPECT_NE(calls[0].find("new com.helper.game.GGHelper.<init>()"), std::string::npos) << calls[0];
        EXPECT_NE(calls[1].find("static com.helper.game.GGHelper.login()"), std::string::npos) << calls[1];
        EXPECT_NE(calls[3].find("static com.helper.game.GGHelper.submitScore(42, \"lb\")"), std::string::npos) << calls[3];
        EXPECT_NE(calls[5].find("static com.helper.game.GGHelper.showLeaderBoard()"), std::string::npos) << calls[5];

        // The failure is scripted only after the successful calls have been checked. The error has
        // to reach the caller, and the reference count afterwards shows that the helper object is
        // released on that path too.
        java.fail(SocialHelper::GGHelperName, "login",
                  android::JavaException("java.lang.IllegalStateException", "no games service"));
        EXPECT_THROW(front.javaAuthen(), android::JavaException);
        EXPECT_EQ(java.liveReferences(), 0u);
    }
    // No Java runtime at all.
    EXPECT_THROW(SocialHelper::Instance()->javaShowLeaderboard(), android::JavaException);
}

}  // namespace

// The splash's background load of the scene with build index 1: started at 20 %, activated at 85 % or
// at the bar's completion, the new scene active before the splash end, which runs once; without the
// scene or the setting, or with a load that fails, the splash ends by its timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SplashLoadingCtr.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::SDKManager;
using mygame::sdk::SplashLoadingCtr;

struct LoadWorld {
    LoadWorld(bool sceneOne, int32_t indexSceneLoading, bool canvasUnderSession) {
        SplashLoadingCtr::registerPrefab(world.engine().resources());
        if (sceneOne) {
            world.engine().registerScene(1, "Next", [this] {
                engine::GameObject::create("NextScene");
                ++built;
                builtBeforeEnd = finished == 0;
            });
        }
        engine::GameObject& object = engine::GameObject::create("SDKManager");
        object.setActive(false);
        session = &object.addComponent<SDKManager>();
        session->IndexSceneLoading = indexSceneLoading;
        // Under the session manager the popup survives the scene change; as a root of its own the
        // change destroys it.
        engine::GameObject& canvas = engine::GameObject::create("CanvasLoading", canvasUnderSession ? &object : nullptr);
        canvas.addComponent<engine::Canvas>();
        session->CanvasLoading = &canvas;
        object.setActive(true);
        ends = SDKManager::CBFinishloadDing.subscribe([this] {
            ++finished;
            textAtEnd = text ? text->text() : "(popup gone)";
            sceneAtEnd = world.engine().activeSceneIndex();
        });
        world.step(0.0);  // first frame: the splash starts, 8 s
        splash = session->splashLoadingCtr.get();
        if (splash) text = splash->txtFill;
    }
    // Frames of 0.1 s until the bar time reaches `t` (the bar runs at full speed until then).
    void stepTo(double t) {
        while (splash && splash->timeRun + 1e-4 < t) world.step(0.1);
    }

    testing_support::TestWorld world;
    SDKManager* session = nullptr;
    engine::Weak<SplashLoadingCtr> splash;
    engine::Weak<engine::Text> text;
    int built = 0;
    bool builtBeforeEnd = false;
    int finished = 0;
    std::string textAtEnd;
    int sceneAtEnd = -2;
    engine::Event<>::Subscription ends;
};

// The load starts at 20 % with its activation held, is let in at 85 % (or at the bar's completion when
// one frame jumps past both), the new scene is built before the splash end, and the session manager and
// the splash end survive the switch, also when it destroys the popup.
TEST(SplashLoad, TheNextSceneIsLoadedBehindTheBarAndTheSplashEndsOnceAfterIt) {
    const struct {
        const char* name;
        bool canvasUnderSession;
        double jumpTo;  // 0: frames of 0.1 s; else one frame from 1.4 s to this bar time
        const char* allowLine;
    } cases[] = {
        {"popup survives, allowed at 85 %", true, 0.0, "mysdk: splash loading 1"},
        {"popup destroyed by the switch, allowed at 85 %", false, 0.0, "mysdk: splash loading 1"},
        {"allowed at the bar's completion", true, 8.4, "mysdk: splash loading 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWorld w(true, 1, c.canvasUnderSession);
        ASSERT_TRUE(w.splash);
        const int firstScene = w.world.engine().activeSceneIndex();
        w.stepTo(1.3);
        EXPECT_FALSE(w.splash->asyncLoadNext) << "19 %: no load yet";
        w.world.step(0.1);  // 21 %
        ASSERT_TRUE(w.splash->asyncLoadNext);
        EXPECT_TRUE(w.world.log().contains("mysdk: splash loading 0"));
        EXPECT_FALSE(w.splash->asyncLoadNext->allowSceneActivation());
        w.world.step(0.1);
        EXPECT_NEAR(w.splash->asyncLoadNext->progress(), engine::SceneLoadOperation::kReadyProgress, 1e-6);
        EXPECT_EQ(w.world.engine().activeSceneIndex(), firstScene) << "held: the old scene runs on";

        if (c.jumpTo > 0) {
            w.world.step(c.jumpTo - 1.5);
        } else {
            w.stepTo(5.6);
            EXPECT_EQ(w.built, 0) << "84 %";
            EXPECT_EQ(w.text->text(), "84%");
            w.world.step(0.1);
        }
        EXPECT_TRUE(w.world.log().contains(c.allowLine));
        EXPECT_EQ(w.built, 1) << "switched at the end of the allowing frame";
        EXPECT_EQ(w.world.engine().activeSceneIndex(), 1);
        EXPECT_EQ(w.finished, 0);
        ASSERT_EQ(SDKManager::Instance(), w.session) << "the session manager survives the switch";
        EXPECT_EQ(w.splash.alive(), c.canvasUnderSession);
        if (w.text) {
            EXPECT_NE(w.text->text(), "100%") << "no 100 % before the new scene is active";
        }

        w.world.step(0.1);  // the routine sees the switch: "100%", then 0.01 s
        EXPECT_TRUE(w.world.log().contains("mysdk: splash loading 3"));
        EXPECT_EQ(w.finished, 0);
        w.world.step(0.1);
        EXPECT_EQ(w.finished, 1);
        EXPECT_TRUE(w.builtBeforeEnd);
        EXPECT_EQ(w.sceneAtEnd, 1);
        EXPECT_EQ(w.textAtEnd, c.canvasUnderSession ? "100%" : "(popup gone)");
        EXPECT_TRUE(w.session->isAllowShowFirstOpen);
        w.world.step(0.1);
        EXPECT_FALSE(w.splash) << "the popup is destroyed";
        w.world.advance(20.0, 10);
        EXPECT_EQ(w.finished, 1);
        EXPECT_EQ(w.built, 1);
        EXPECT_FALSE(w.world.log().contains("couldn't be loaded"));
    }
}

// Without a scene at build index 1, with IndexSceneLoading 0, or with a load that fails, no scene is
// switched and the splash ends by its timer at 8 s with "100%", once.
TEST(SplashLoad, WithoutALoadableSceneTheSplashEndsByItsTimer) {
    const struct {
        const char* name;
        bool sceneOne;
        int32_t indexSceneLoading;
        bool failingLoad;  // a load of an unregistered index is handed to the splash at 0.5 s
    } cases[] = {
        {"no scene 1", false, 1, false},
        {"IndexSceneLoading 0", true, 0, false},
        {"a failing load", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWorld w(c.sceneOne, c.indexSceneLoading, true);
        ASSERT_TRUE(w.splash);
        const int firstScene = w.world.engine().activeSceneIndex();
        if (c.failingLoad) {
            w.stepTo(0.5);
            w.splash->loadNext(w.world.engine().loadSceneAsync(7));
            EXPECT_FALSE(w.splash->asyncLoadNext) << "the failed load is dropped";
        }
        w.stepTo(7.9);
        EXPECT_FALSE(w.splash->asyncLoadNext);
        EXPECT_EQ(w.finished, 0);
        w.world.step(0.1);
        EXPECT_EQ(w.finished, 1);
        EXPECT_EQ(w.textAtEnd, "100%");
        w.world.advance(20.0, 10);
        EXPECT_EQ(w.finished, 1);
        EXPECT_EQ(w.built, 0);
        EXPECT_EQ(w.world.engine().activeSceneIndex(), firstScene);
        EXPECT_FALSE(w.world.log().contains("mysdk: splash loading 0"));
        EXPECT_EQ(w.world.log().contains("did not load"), c.failingLoad);
    }
}

// A load waiting behind another one is let in at 85 % but not yet switched: the bar slows to 0.75 of
// its speed; once the other load is through, the splash's load switches and the splash ends once.
TEST(SplashLoad, AnAllowedLoadNotYetSwitchedSlowsTheBar) {
    LoadWorld w(true, 1, true);
    w.world.engine().registerScene(2, "Other", [] {});
    auto ahead = w.world.engine().loadSceneAsync(2);
    ahead->setAllowSceneActivation(false);
    w.stepTo(5.7);  // the splash's load started at 20 % and is allowed at 85 %
    ASSERT_TRUE(w.splash->asyncLoadNext);
    ASSERT_TRUE(w.splash->asyncLoadNext->allowSceneActivation());
    const float before = w.splash->timeRun;
    w.world.step(0.1);
    EXPECT_FLOAT_EQ(w.splash->kTime, 0.75f);
    EXPECT_NEAR(w.splash->timeRun - before, 0.075, 1e-4);
    w.world.stepFrames(3, 0.1);
    EXPECT_EQ(w.world.log().containing("mysdk: splash loading 10").size(), 1u);
    EXPECT_EQ(w.splash->txtFill->text().back(), '%');
    ahead->setAllowSceneActivation(true);
    w.world.advance(3.0, 10);
    EXPECT_EQ(w.built, 1);
    EXPECT_EQ(w.world.engine().activeSceneIndex(), 1);
    EXPECT_EQ(w.finished, 1);
    EXPECT_TRUE(w.builtBeforeEnd);
    w.world.advance(20.0, 10);
    EXPECT_EQ(w.finished, 1);
}

}  // namespace

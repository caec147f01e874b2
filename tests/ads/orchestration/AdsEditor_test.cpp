// The ad preview panel and its loading overlay: the overlay answers 1 once when an interstitial becomes
// ready, 0 at its 3 s time-out or when replaced, hides itself and its layer, and shows again after a close;
// the panel's mock interstitial, rewarded ad and rectangle, and its event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orchestration/AdsEditorCtr.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/LoadingAdsCtr.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_BANNER_POS;
using mygame::sdk::AdsEditorCtr;
using mygame::sdk::AdsHelper;
using mygame::sdk::LoadingAdsCtr;

// An ad manager whose interstitial readiness the test sets, noting what it is asked.
class ReadyAdsHelper : public AdsHelper {
public:
    bool ready = false;
    std::vector<std::string> asked;
    // Each question is stored as the placement plus " open" and " all" for the flags that are set,
    // in that order, so "full_level all" means isOpenAds was false and isAll true.
    bool isFull4Show(std::string placement, bool isOpenAds, bool isAll) override {
        asked.push_back(placement + (isOpenAds ? " open" : "") + (isAll ? " all" : ""));
        return ready;
    }
};

// Puts the preview panel on the same object as the scripted manager. Tests flip ads->ready, move
// the manual clock and read what the overlay sent to answers.
class AdsEditorTest : public ::testing::Test {
protected:
    AdsEditorTest() {
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // The object is inactive while the manager is added and active again before the panel is
        // created on it. The step at the end lets the new objects run once before a test body
        // starts.
        object.setActive(false);
        ads = &object.addComponent<ReadyAdsHelper>();
        object.setActive(true);
        panel = &AdsEditorCtr::create(object);
        overlay = panel->loadingAdsCtr.get();
        world.step();
    }

    // Appends every answer instead of keeping the last, so comparing with {1} proves both the
    // value and that there was a single call. The callback holds the fixture's address and must
    // not outlive it.
    mygame::sdk::onSHowPgr collect() {
        return [this](int state) { answers.push_back(state); };
    }
    // Asks for activity in the hierarchy, so an overlay that is on under a layer that is off
    // counts as hidden.
    bool overlayShown() const { return overlay->gameObject().activeInHierarchy(); }
    engine::GameObject& layer() const { return *overlay->gameObject().parent(); }

    // Declared first, so the world exists before the scripted Java and before the constructor body
    // creates objects. The three pointers below own nothing.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    ReadyAdsHelper* ads = nullptr;
    AdsEditorCtr* panel = nullptr;
    LoadingAdsCtr* overlay = nullptr;
    std::vector<int> answers;
};

TEST_F(AdsEditorTest, AnInterstitialReadyBeforeTheTimeOutIsAnsweredOnceAndTheOverlayCloses) {
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlayShown());
    overlay->showPgr("full_level", collect());
    EXPECT_TRUE(overlayShown()) << "the overlay and its layer show";
    world.advance(1.0);
    EXPECT_TRUE(answers.empty());
    ads->ready = true;
    // Readiness is noticed on a single step, well before the 3 s limit.
    world.step();
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(ads->asked.back(), "full_level all");
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(layer().activeSelf());
    // Runs to over 6 s after the request; a time-out still counting would have made the list {1,
    // 0}.
    world.advance(5.0);
    EXPECT_EQ(answers, std::vector<int>{1}) << "never 0 afterwards";
}

TEST_F(AdsEditorTest, TheTimeOutAnswersZeroAtThreeSecondsAndTheOverlayShowsAgainLater) {
    overlay->showPgr("full_level", collect());
    // 2.95 s and then 0.1 s more bracket the limit: nothing at 2.95, the answer by 3.05.
    world.advance(2.95);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(overlayShown());
    world.advance(0.1);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(layer().activeSelf());

    // After a close the next request shows the layer too, with a time-out of its own.
    answers.clear();
    overlay->showPgr("full_level", collect());
    EXPECT_TRUE(overlayShown());
    // The first request is already more than 3 s old here, so a time-out counted from it would
    // answer too early.
    world.advance(2.95);
    EXPECT_TRUE(answers.empty());
    world.advance(0.1);
    EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(AdsEditorTest, ANewerRequestAnswersTheReplacedOneZeroAndKeepsItsOwnTimeOut) {
    // A list of its own keeps the replaced request's answers apart from those of the newer one.
    std::vector<int> first;
    overlay->showPgr("full_a", [&](int state) { first.push_back(state); });
    world.advance(2.0);
    overlay->showPgr("full_b", collect());
    EXPECT_EQ(first, std::vector<int>{0}) << "the replaced request is told at once";
    // 2.0 + 1.5 makes 3.5 s since the first request but only 1.5 s since the second.
    world.advance(1.5);  // past the first request's time-out
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(answers.empty());
    // Now 1.5 + 1.6 = 3.1 s since the second request. The first list must still hold its single 0.
    world.advance(1.6);  // past the second's
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(first, std::vector<int>{0});
}

TEST_F(AdsEditorTest, AnOverlayEnabledWithoutARequestClosesAfterThreeSecondsSilently) {
    ads->ready = true;
    // Without showPgr the test has to switch on both objects itself, since the overlay counts as
    // shown only while its layer is active too.
    layer().setActive(true);
    overlay->gameObject().setActive(true);
    world.advance(2.9);
    EXPECT_TRUE(overlayShown()) << "nothing pending: readiness closes nothing";
    world.advance(0.2);
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(layer().activeSelf());
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdsEditorTest, ThePanelShowsOneMockAtATime) {
    engine::GameObject* root = panel->adsEditor.get();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf());
    panel->showFullEditor();
    EXPECT_TRUE(root->activeSelf());
    // The mocks are checked with activeSelf, each one's own switch, so a mock hidden merely
    // through the root would not pass as switched off.
    EXPECT_TRUE(panel->fullEditor.get()->gameObject().activeSelf());
    EXPECT_FALSE(panel->giftEditor.get()->gameObject().activeSelf());
    panel->showGiftEditor();
    EXPECT_FALSE(panel->fullEditor.get()->gameObject().activeSelf());
    EXPECT_TRUE(panel->giftEditor.get()->gameObject().activeSelf());
    panel->loadGiftEditor();
    EXPECT_TRUE(world.log().contains("ads helper RequestRewardBasedVideo editor"));
}

TEST_F(AdsEditorTest, TheMockRectangleHangsFromTheTopOrStandsOnTheBottom) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float dpi = engine::Screen::dpi();
    // The expected size comes from 300 by 250 units scaled by density: at 160 dpi it is 450 by 375
    // pixels. The 320 and 100 passed to showRect do not enter into it.
    const float rw = dpi * 1.5f * 300.0f / 160.0f;
    const float rh = dpi * 1.5f * 250.0f / 160.0f;
    const struct {
        AD_BANNER_POS pos;
        // Fractions of the screen, not pixels: on a screen 1000 wide, dx 0.1 moves the rectangle's
        // centre 100 to the right.
        float dx, dy;
        // y counts upwards from the bottom edge. CENTER with dy 0.25 therefore puts the lower
        // edge, not the middle, at a quarter of the height, and TOP gives h - rh.
        float left, bottom;  // expected screen rectangle corner
    } cases[] = {
        {AD_BANNER_POS::BOTTOM, 0.1f, 0.0f, w / 2 + 0.1f * w - rw / 2, 0.0f},
        {AD_BANNER_POS::CENTER, 0.0f, 0.25f, w / 2 - rw / 2, 0.25f * h},
        {AD_BANNER_POS::TOP, 0.0f, 0.0f, w / 2 - rw / 2, h - rh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        panel->showRect(c.pos, 320.0f, 100, c.dx, c.dy);
        world.step();
        engine::RectTransform* rect = panel->rectEditor.get();
        ASSERT_TRUE(rect->gameObject().activeInHierarchy());
        const engine::Rect onScreen = rect->worldRect();
        EXPECT_NEAR(onScreen.width, rw, 0.01f);
        EXPECT_NEAR(onScreen.height, rh, 0.01f);
        EXPECT_NEAR(onScreen.x, c.left, 0.01f);
        EXPECT_NEAR(onScreen.y, c.bottom, 0.01f);
    }
    panel->hideRect();
    EXPECT_FALSE(panel->rectEditor.get()->gameObject().activeSelf());
}

// Does without the fixture, whose constructor creates the panel before a test could put an event
// system into the scene.
TEST(AdsEditor, ThePanelBringsAnEventSystemOnlyWhenTheSceneHasNone) {
    for (bool sceneHasOne : {true, false}) {
        SCOPED_TRACE(sceneHasOne);
        // A new world for each pass, so the event system of the first cannot be found in the
        // second.
        testing_support::TestWorld world;
        if (sceneHasOne) engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        engine::GameObject& holder = engine::GameObject::create("Holder");
        AdsEditorCtr& panel = AdsEditorCtr::create(holder);
        world.step();
        // The panel's own event system object exists in both cases; only whether it is active
        // depends on the scene.
        engine::GameObject* own = panel.gameObject().findChild(AdsEditorCtr::kEventSystemName);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->activeSelf(), !sceneHasOne);
        EXPECT_NE(engine::EventSystem::current(), nullptr);
    }
}

}  // namespace

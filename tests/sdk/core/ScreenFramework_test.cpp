// The screen and popup framework: the managers made from their resources, the screen stack (background,
// finish, cache), the popup stack with its sibling order and the dim layer under the top popup, back
// handling, show and hide clips with time running and stopped, and the screen-flow check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "sdk/core/BasePopup.h"
#include "sdk/core/BaseScreen.h"
#include "sdk/core/PopupManager.h"
#include "sdk/core/ScreenManager.h"
#include "sdk/core/SingletonPopup.h"
#include "sdk/core/TmpScreen.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using GamePlugins::BasePopup;
using GamePlugins::BaseScreen;
using GamePlugins::PopupManager;
using GamePlugins::ScreenManager;
using GamePlugins::ScreenStatus;

using Journal = std::vector<std::string>;

// Screens and popups that write what the framework asks of them into a journal.
class ProbeScreen : public BaseScreen {
public:
    Journal* journal = nullptr;
    // The base step runs before the note here and in the overrides below. Leaving it out would
    // make the flow check fail, and the journal entry marks a step that the base class has
    // completed.
    void onEnableControl() override {
        BaseScreen::onEnableControl();
        note("on");
    }
    void onDisableControl() override {
        BaseScreen::onDisableControl();
        note("off");
    }
    void OnShowFinish() override {
        BaseScreen::OnShowFinish();
        note("shown");
    }
    using BaseScreen::Destroy;

private:
    void note(const char* what) {
        // Screens made outside addScreen and the prefab have no journal, and they stay silent
        // instead of crashing.
        if (journal) journal->push_back(name() + ":" + what);
    }
};
// A type of its own, so that CheckStack can be asked for one particular class among the probes.
class OtherScreen : public ProbeScreen {};

// Keeps the base creation step from running.
class SkippingScreen : public BaseScreen {
public:
    void awake() override {}
};

class ProbePopup : public BasePopup {
public:
    Journal* journal = nullptr;
    void OnShowFinish() override {
        BasePopup::OnShowFinish();
        if (journal) journal->push_back(name() + ":shown");
    }
    using BasePopup::Destroy;
};
class HouseAdPopup : public GamePlugins::SingletonPopup<HouseAdPopup> {};

// Clip lengths in seconds. A length of 0 leaves the clip unset, and with both at 0 addScreen and
// addPopup do not add an Animation component either.
struct Clips {
    double show = 0.0;  // 0: no clip
    double hide = 0.0;
};

class ScreenFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { registerPrefabs(); }

    // A new engine (as a new process) with the manager resources registered again.
    void freshWorld() {
        // The restart ends the old engine with its objects, so references to earlier screens,
        // popups and managers must not be used afterwards. The registrations are lost with it and
        // have to be made again.
        world.restart();
        journal.clear();
        registerPrefabs();
    }

    // Registers factories; nothing is built until a manager's Instance() is first asked for. The
    // screen factory reads presentScreens and the journal's address through `this` at that moment,
    // so a test sets presentScreens before its first call to screens().
    void registerPrefabs() {
        auto& resources = world.engine().resources();
        resources.registerPrefab(ScreenManager::kResourcePath, [this](GameObject* at) -> GameObject& {
            GameObject& root = GameObject::create("ScreenRoot", at);
            root.setActive(false);  // so that the manager's creation step sees its fields
            auto& canvas = root.addComponent<engine::Canvas>();
            // An order other than 0, so that the tests can tell that the manager took its default
            // from its canvas. The popup canvas gets 10 for the same reason.
            canvas.setSortingOrder(5);
            GameObject& holder = GameObject::create("Screens", &root);
            for (size_t i = 0; i < presentScreens.size(); ++i) {
                GameObject& s = GameObject::create("S" + std::to_string(i), &holder);
                s.setActive(presentScreens[i]);
                s.addComponent<ProbeScreen>().journal = &journal;
            }
            auto& manager = root.addComponent<ScreenManager>();
            manager.canvas = &canvas;
            manager.parent = &holder;
            root.setActive(true);
            return root;
        });
        resources.registerPrefab(PopupManager::kResourcePath, [](GameObject* at) -> GameObject& {
            GameObject& root = GameObject::create("PopupRoot", at);
            root.setActive(false);
            auto& canvas = root.addComponent<engine::Canvas>();
            canvas.setSortingOrder(10);
            GameObject& cameraObject = GameObject::create("PopupCamera", &root);
            auto& camera = cameraObject.addComponent<engine::Camera>();
            GameObject& holder = GameObject::create("Popups", &root);
            // The dim layer is the holder's first child and starts switched off. Popups are added
            // to the same holder, so sibling order alone decides what the layer covers.
            GameObject& dim = GameObject::create("Dim", &holder);
            dim.addComponent<engine::Image>();
            dim.setActive(false);
            auto& manager = root.addComponent<PopupManager>();
            manager.canvas = &canvas;
            manager.camera = &camera;
            manager.parent = &holder;
            manager.transparent = &dim;
            root.setActive(true);
            return root;
        });
    }

    // Instance() makes the manager on first use and gives null when its resource is not
    // registered, so these two helpers must not be used in a test that runs without the resources.
    ScreenManager& screens() { return *ScreenManager::Instance(); }
    PopupManager& popups() { return *PopupManager::Instance(); }

    template <typename T = ProbeScreen>
    T& addScreen(const std::string& name, Clips clips = {}, bool cache = false) {
        // Asking for the parent also creates the manager if there is none yet, so the first
        // addScreen of a test brings it to life.
        GameObject& object = GameObject::create(name, screens().parent.get());
        // Inactive until the first Show, so the fields below are set before the screen's creation
        // step runs.
        object.setActive(false);
        if (clips.show > 0 || clips.hide > 0) object.addComponent<engine::Animation>();
        auto& screen = object.addComponent<T>();
        // Screens that do not derive from ProbeScreen have no journal member; the compile-time
        // check lets the template take them too.
        if constexpr (std::is_base_of_v<ProbeScreen, T>) screen.journal = &journal;
        screen.isCache = cache;
        // The clip is named after its screen plus "Show" or "Hide", the names the tests pass to
        // isPlaying, such as "AHide".
        if (clips.show > 0) screen.showAnimationClip = engine::AnimationClip::create(name + "Show", clips.show);
        if (clips.hide > 0) screen.hideAnimationClip = engine::AnimationClip::create(name + "Hide", clips.hide);
        return screen;
    }

    ProbePopup& addPopup(const std::string& name, Clips clips = {}, bool cache = false) {
        GameObject& object = GameObject::create(name, popups().parent.get());
        object.setActive(false);  // built hidden, as a popup waiting for its first show
        if (clips.show > 0 || clips.hide > 0) object.addComponent<engine::Animation>();
        auto& popup = object.addComponent<ProbePopup>();
        popup.journal = &journal;
        popup.isCache = cache;
        if (clips.show > 0) popup.showAnimationClip = engine::AnimationClip::create(name + "Show", clips.show);
        if (clips.hide > 0) popup.hideAnimationClip = engine::AnimationClip::create(name + "Hide", clips.hide);
        return popup;
    }

    // The children of `parent` in sibling order, inactive ones in brackets: "P1 Dim P2 [P3]".
    static std::string order(const GameObject& parent) {
        std::string out;
        for (GameObject* child : parent.children()) {
            // A destroyed object stays among the children until the frame ends. Skipping it lets
            // the order be checked right after a hide.
            if (child->destroyPending()) continue;
            if (!out.empty()) out += ' ';
            out += child->activeSelf() ? child->name() : "[" + child->name() + "]";
        }
        return out;
    }
    template <typename T>
    static std::string names(const std::vector<engine::Weak<T>>& list) {
        std::string out;
        // Entries whose object has died are passed over, so the text lists living ones. A test
        // that wants dead handles counted has to look at the list's size.
        for (const auto& e : list)
            if (e) out += (out.empty() ? "" : " ") + e->name();
        return out;
    }
    std::string popupOrder() { return order(*popups().parent); }
    std::string popupStack() { return names(*popups().popupStacks); }
    std::string screenStack() { return names(*screens().screenStacks); }

    std::vector<bool> presentScreens;  // screens the ScreenManager resource is built with, by activity
    Journal journal;
    // Declared last, so it is destroyed first: screens that still write a note while the engine
    // shuts down find the journal alive.
    testing_support::TestWorld world;
};

// ---- managers ------------------------------------------------------------------------------------

TEST_F(ScreenFrameworkTest, ManagersAreMadeOnceFromTheirResourcesAndSurviveSceneLoads) {
    // CheckInstance looks without creating, so both are null until Instance() is called.
    EXPECT_EQ(ScreenManager::CheckInstance(), nullptr);
    EXPECT_EQ(PopupManager::CheckInstance(), nullptr);

    ScreenManager* screenManager = ScreenManager::Instance();
    PopupManager* popupManager = PopupManager::Instance();
    ASSERT_NE(screenManager, nullptr);
    ASSERT_NE(popupManager, nullptr);
    EXPECT_EQ(ScreenManager::Instance(), screenManager);
    EXPECT_EQ(PopupManager::Instance(), popupManager);
    // The manager renames its root after its resource path; the factory had called it
    // "ScreenRoot".
    EXPECT_EQ(screenManager->gameObject().name(), "[Screen/ScreenManager]");
    EXPECT_EQ(popupManager->gameObject().name(), "[Popup/PopupManager]");
    EXPECT_EQ(screenManager->defaultSortingOrder, 5);
    EXPECT_EQ(popupManager->defaultSortingOrder, 10);
    // The popup camera stays off until a popup needs it.
    EXPECT_FALSE(popupManager->camera->gameObject().activeSelf());

    world.engine().registerScene(1, "Next", [] {});
    world.engine().loadScene(1);
    world.step();
    EXPECT_EQ(ScreenManager::CheckInstance(), screenManager);
    EXPECT_EQ(PopupManager::CheckInstance(), popupManager);

    // A second popup manager put into the scene removes itself.
    GameObject& second = GameObject::create("SecondPopupManager");
    // The object is active, so the second manager starts at once, sees the first one and gives
    // way. Its object is gone after the next frame.
    second.addComponent<PopupManager>();
    engine::Weak<GameObject> secondHandle(second);
    world.step();
    EXPECT_FALSE(secondHandle.alive());
    EXPECT_EQ(PopupManager::CheckInstance(), popupManager);

    // A changed order lasts until ResetOrder brings back the 5 that the manager read from its
    // canvas when it was made.
    screenManager->SetSortingOrder(40);
    EXPECT_EQ(screenManager->canvas->sortingOrder(), 40);
    screenManager->ResetOrder();
    EXPECT_EQ(screenManager->canvas->sortingOrder(), 5);
}

TEST_F(ScreenFrameworkTest, WithoutItsResourceAManagerIsNoneAndScreensStillShow) {
    // Called directly and not through freshWorld, which would register the resources again.
    world.restart();  // a new process whose resources hold no managers
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    EXPECT_EQ(PopupManager::Instance(), nullptr);
    EXPECT_EQ(ScreenManager::Instance(), nullptr);  // asked again: still none, nothing left in the scene
    // A failed attempt must not leave a half-built root object behind, even after being repeated.
    EXPECT_TRUE(world.engine().roots().empty());

    GameObject& object = GameObject::create("Lonely");
    auto& screen = object.addComponent<ProbeScreen>();
    world.step();  // the first frame shows it
    EXPECT_TRUE(screen.isCallShow);
    EXPECT_EQ(screen.screenStatus, ScreenStatus::Foreground);
    EXPECT_TRUE(world.log().contains("mysdk: Screen Lonely OnShowFinish"));
}

TEST_F(ScreenFrameworkTest, ExistingScreensKeepOnlyTheFirstActiveOneShowing) {
    struct Case {
        std::vector<bool> active;
        std::vector<bool> after;
    };
    const Case cases[] = {
        {{true, true, true}, {true, false, false}},
        {{false, true, true}, {false, true, false}},
        {{false, false, true}, {false, false, true}},
        {{false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        // Set before the new world asks for its manager, because the factory reads this list when
        // it builds the screens.
        presentScreens = c.active;
        freshWorld();
        ScreenManager& manager = screens();
        ASSERT_EQ(manager.ExistScreen.size(), c.active.size());
        std::vector<bool> after;
        for (auto& s : manager.ExistScreen) after.push_back(s->gameObject().activeSelf());
        EXPECT_EQ(after, c.after);
        // The one left showing shows itself on the first frame and becomes the current screen.
        world.step();
        // The index of the first screen still active. With none active, find returns the end and
        // the index equals the size, which picks the check for no current screen.
        const int shown = static_cast<int>(std::find(c.after.begin(), c.after.end(), true) - c.after.begin());
        if (shown < static_cast<int>(c.after.size()))
            EXPECT_EQ(manager.currentScreen->name(), "S" + std::to_string(shown));
        else
            EXPECT_FALSE(manager.currentScreen);
    }
}

// ---- screens -------------------------------------------------------------------------------------

TEST_F(ScreenFrameworkTest, AScreenShownOverAnotherSendsItToTheBackgroundAndFinishingBringsItBack) {
    auto& a = addScreen("A");
    auto& b = addScreen<OtherScreen>("B");
    a.Show(false, nullptr, nullptr);
    int hiddenA = 0;
    // The show callback writes to the same journal as the screens, so its place among their steps
    // is checked too: after the controls come on and before OnShowFinish.
    b.Show(false, [this] { journal.push_back("B:callback"); }, nullptr);
    a.hideCompletedCallback = [&] { ++hiddenA; };  // not called: B already sent A to the background

    EXPECT_EQ(screenStack(), "A B");
    EXPECT_EQ(screens().currentScreen.get(), &b);
    EXPECT_TRUE(screens().CheckStack<OtherScreen>());
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(a.screenStatus, ScreenStatus::Background);
    EXPECT_GT(b.SortOrder(), a.SortOrder());
    // Each screen goes through pushCurrScreenToBg when it is shown: A with nothing to send back,
    // then B, which sends A.
    EXPECT_TRUE(world.log().contains("mysdk: Screen pushCurrScreenToBg B"));
    EXPECT_TRUE(world.log().contains("mysdk: Screen pushCurrScreenToBg A"));

    engine::Weak<BaseScreen> bHandle(b);
    bool finished = false;
    // Without a hide clip Finish completes inside the call, so the callback has already run on the
    // next line although an animation was asked for.
    b.Finish(true, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(b.screenStatus, ScreenStatus::Destroy);
    EXPECT_EQ(screenStack(), "A");
    EXPECT_EQ(screens().currentScreen.get(), &a);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_TRUE(world.log().contains("mysdk: Screen A isAni=False"));
    world.step();
    EXPECT_FALSE(bHandle.alive());  // not cached: gone at the end of the frame
    EXPECT_EQ(hiddenA, 0);

    // A comes up and is switched off when B is shown. B then comes up with its callback in the
    // middle. Finishing B switches it off before A gets its controls back, so two screens do not
    // have controls on at the same time.
    const Journal expected = {"A:on", "A:shown", "A:off", "B:on", "B:callback", "B:shown", "B:off", "A:on", "A:shown"};
    EXPECT_EQ(journal, expected);

    // The last screen finished: nothing is current any more.
    a.Finish(false, nullptr);
    EXPECT_FALSE(screens().currentScreen);
    EXPECT_TRUE(screens().screenStacks->empty());
}

TEST_F(ScreenFrameworkTest, ShowingTheCurrentScreenAgainKeepsItShowing) {
    auto& a = addScreen("A");
    a.Show(false, nullptr, nullptr);
    // The second Show finds A itself on top. Treating A as the screen to be replaced would hide
    // the very screen being shown.
    a.Show(false, nullptr, nullptr);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_EQ(a.screenStatus, ScreenStatus::Foreground);
    EXPECT_EQ(screenStack(), "A");
    EXPECT_FALSE(world.log().contains("mysdk: Screen hide A"));
}

TEST_F(ScreenFrameworkTest, ABackgroundScreenShownAgainMovesToTheTopOfTheStack) {
    auto& a = addScreen("A");
    auto& b = addScreen("B");
    auto& c = addScreen("C");
    a.Show(false, nullptr, nullptr);
    b.Show(false, nullptr, nullptr);
    c.Show(false, nullptr, nullptr);
    EXPECT_EQ(order(*screens().parent), "[A] [B] C");

    a.Show(false, nullptr, nullptr);
    // A moves from the bottom to the top and is not entered twice. Its object moves to the end of
    // the sibling order as well, so it is drawn over the others.
    EXPECT_EQ(screenStack(), "B C A");
    EXPECT_EQ(order(*screens().parent), "[B] [C] A");
    EXPECT_EQ(screens().currentScreen.get(), &a);
    EXPECT_TRUE(world.log().contains("mysdk: Screen MoveElementToTopStack A, order=0"));

    // Finishing the top shows the one below it.
    a.Finish(false, nullptr);
    EXPECT_EQ(screenStack(), "B C");
    EXPECT_EQ(screens().currentScreen.get(), &c);
    EXPECT_TRUE(c.gameObject().activeSelf());
}

TEST_F(ScreenFrameworkTest, FinishedScreensAreCachedOrDestroyed) {
    struct Case {
        bool cache;
        bool aliveAfterFrame;
    };
    // Both cases run in one world, which is why the lines at the end of the loop remove what a
    // case has made.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.cache ? "cached" : "destroyed");
        auto& base = addScreen("Base");
        auto& s = addScreen("S", {}, c.cache);
        base.Show(false, nullptr, nullptr);
        s.Show(false, nullptr, nullptr);
        engine::Weak<BaseScreen> handle(s);
        s.Finish(false, nullptr);
        // The cache is filled during Finish, while an uncached screen is destroyed when the frame
        // ends.
        EXPECT_EQ(names(screens().cacheScreen), c.cache ? "S" : "");
        world.step();
        ASSERT_EQ(handle.alive(), c.aliveAfterFrame);
        if (c.cache) {
            EXPECT_FALSE(s.gameObject().activeSelf());
            // Shown again from the cache: out of it, on top of the stack, in front of the screen below.
            s.Show(false, nullptr, nullptr);
            EXPECT_TRUE(screens().cacheScreen.empty());
            EXPECT_EQ(screenStack(), "Base S");
            EXPECT_GT(s.SortOrder(), base.SortOrder());
            // Put away twice: one cache entry and the error line.
            s.Finish(false, nullptr);
            s.Destroy();
            EXPECT_EQ(names(screens().cacheScreen), "S");
            EXPECT_TRUE(world.log().contains("mysdk: Screen Destroy S, cache follow err"));
            // Two further Destroy calls on a screen that is already put away must leave a single
            // entry.
            s.Destroy();
            EXPECT_EQ(screens().cacheScreen.size(), 1u);
            destroy(s.gameObject());
        }
        base.Finish(false, nullptr);
        world.step();
        // The screen destroyed by hand may still have its handle in this list, so the list is
        // emptied for the next case.
        screens().cacheScreen.clear();
    }
}

TEST_F(ScreenFrameworkTest, ScreenClipsSetWhenShowAndHideComplete) {
    struct Case {
        const char* name;
        Clips clips;
        double timeScale;
        bool showWaits;  // the show finishes only after its clip and a tenth of a second
        bool hideWaits;  // the hidden or finished screen leaves only after its clip
    };
    const Case cases[] = {
        {"clips, time running", {0.3, 0.2}, 1.0, true, true},
        {"clips, time stopped", {0.3, 0.2}, 0.0, false, false},
        {"no clips", {}, 1.0, false, false},
        {"show clip only", {0.3, 0.0}, 1.0, true, false},
        {"hide clip only", {0.0, 0.2}, 1.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // With a time scale of 0 a clip would not advance, so show and hide complete inside the
        // call although clips are set.
        engine::Time::setTimeScale(c.timeScale);
        auto& a = addScreen("A", c.clips);
        auto& b = addScreen("B", c.clips);
        a.Show(true, nullptr, nullptr);
        if (c.showWaits) {
            EXPECT_EQ(journal, Journal{});
            // The show ends after the 0.3 s clip plus 0.1 s, at 0.4. At 0.39 the journal is still
            // empty, and at 0.41 both notes are there: the controls come on together with the end
            // of the show, not with its beginning.
            world.step(0.39);
            EXPECT_EQ(journal, Journal{});
            world.step(0.02);
        }
        EXPECT_EQ(journal, (Journal{"A:on", "A:shown"}));
        world.step();  // A's first frame, before it hides: a screen not shown by then shows itself

        b.Show(true, nullptr, nullptr);
        EXPECT_EQ(a.gameObject().activeSelf(), c.hideWaits);  // still playing its hide clip
        if (c.hideWaits) {
            EXPECT_TRUE(a.screenanimation->isPlaying("AHide"));
            // The hide ends with its 0.2 s clip and nothing added: still active at 0.19, gone at
            // 0.21.
            world.step(0.19);
            EXPECT_TRUE(a.gameObject().activeSelf());
            world.step(0.02);
        }
        EXPECT_FALSE(a.gameObject().activeSelf());

        // Finishing with a hide clip destroys the screen once the clip has played.
        b.Finish(true, nullptr);
        if (c.hideWaits) {
            world.step(0.19);
            // While its hide clip plays, the finished screen keeps its place in the stack. A
            // becomes current again once the clip is over.
            EXPECT_EQ(screenStack(), "A B");
            world.step(0.02);
        }
        EXPECT_EQ(screenStack(), "A");
        EXPECT_EQ(screens().currentScreen.get(), &a);
    }
}

TEST_F(ScreenFrameworkTest, AScreenShownAgainDuringItsHideClipStaysShown) {
    auto& a = addScreen("A", {0.3, 0.2});
    auto& b = addScreen("B");
    a.Show(true, nullptr, nullptr);
    world.step(0.5);
    b.Show(false, nullptr, nullptr);  // A plays its hide clip
    world.step(0.1);
    // A is 0.1 s into its 0.2 s hide clip. Showing it has to cancel the completion still pending,
    // or that would switch A off 0.1 s later while it is the current screen.
    a.Show(false, nullptr, nullptr);
    world.step(0.5);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_EQ(screens().currentScreen.get(), &a);
    EXPECT_FALSE(b.gameObject().activeSelf());
}

TEST_F(ScreenFrameworkTest, AScreenThatSkipsABaseStepFailsTheFlowCheck) {
    screens();
    GameObject& bad = GameObject::create("Bad", screens().parent.get());
    // The object is active when the component is added, so the empty awake override stands in for
    // the base creation step straight away, and the check on the first frame notices the gap.
    auto& skipping = bad.addComponent<SkippingScreen>();
    world.step();  // first frame: the check fails before the screen takes the stack or shows itself
    EXPECT_TRUE(world.log().contains("Screen flow is incorrect on 'Bad'"));
    EXPECT_FALSE(skipping.isCallShow);
    EXPECT_TRUE(screens().screenStacks->empty());

    // Shown by hand, it fails again half a second after its show finished.
    world.log().clear();
    skipping.Show(false, nullptr, nullptr);
    // 0.49 s lies just before the half second and 0.51 s just after it.
    world.step(0.49);
    EXPECT_FALSE(world.log().contains("Screen flow is incorrect"));
    world.step(0.02);
    EXPECT_TRUE(world.log().contains("Screen flow is incorrect on 'Bad'"));

    // A screen that lets every base step run passes both checks.
    world.log().clear();
    GameObject& good = GameObject::create("Good", screens().parent.get());
    good.addComponent<GamePlugins::TmpScreen>();
    world.step();
    // 0.6 s covers the second check, half a second after the show has finished. The first check
    // ran in the frame before.
    world.step(0.6);
    EXPECT_FALSE(world.log().contains("Screen flow is incorrect"));
    EXPECT_EQ(screens().currentScreen->name(), "Good");
}

TEST_F(ScreenFrameworkTest, SingletonScreensComeFromTheManagersTemplates) {
    // Without a template, Instance() answers null and logs a line instead of failing, so a caller
    // has to be ready for null.
    EXPECT_EQ(GamePlugins::TmpScreen::Instance(), nullptr);  // no template yet
    EXPECT_TRUE(world.log().contains("mysdk: Screen no template for"));

    // The template is stored under the screen's type. Its factory is handed the parent to build
    // under, which the check below finds to be the manager's own screen holder.
    screens().addTemplate<GamePlugins::TmpScreen>(std::make_shared<engine::Prefab>(
        engine::Prefab{"Screen/Tmp", [](GameObject* at) -> GameObject& {
                           GameObject& o = GameObject::create("Tmp", at);
                           o.addComponent<GamePlugins::TmpScreen>();
                           return o;
                       }}));
    GamePlugins::TmpScreen* tmp = GamePlugins::TmpScreen::Instance();
    ASSERT_NE(tmp, nullptr);
    EXPECT_EQ(tmp->gameObject().parent(), screens().parent.get());
    EXPECT_EQ(GamePlugins::TmpScreen::Instance(), tmp);
    EXPECT_EQ(GamePlugins::TmpScreen::CheckInstance(), tmp);

    tmp->Show(false, nullptr, nullptr);
    tmp->Finish(false, nullptr);
    world.step();
    // This screen is not cached, so finishing destroys it when the frame ends and CheckInstance
    // finds none. Instance() then builds another from the template, so a pointer kept from before
    // must not be used again.
    EXPECT_EQ(GamePlugins::TmpScreen::CheckInstance(), nullptr);
    GamePlugins::TmpScreen* again = GamePlugins::TmpScreen::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->alive());
}

// ---- popups --------------------------------------------------------------------------------------

TEST_F(ScreenFrameworkTest, PopupStackSiblingOrderAndTheDimLayerUnderTheTop) {
    auto& p1 = addPopup("P1");
    auto& p2 = addPopup("P2");
    auto& p3 = addPopup("P3");
    // The dim layer was built along with the manager and therefore comes first. It is off, as no
    // popup is showing.
    EXPECT_EQ(popupOrder(), "[Dim] [P1] [P2] [P3]");

    struct Step {
        const char* what;
        // SequenceHidePopup hides the top popup and answers whether one is left below it. Hiding
        // P3, the last, therefore gives false although a popup was hidden, the same answer as with
        // an empty stack.
        std::function<bool()> act;  // answers what SequenceHidePopup answered (true otherwise)
        std::string order;          // sibling order right after the step, inactive ones in brackets
        std::string stack;
        bool answer = true;
    };
    auto show = [](BasePopup& p) {
        return [&p] {
            // The third argument, true, lays the popup over those already showing; with false it
            // would replace them.
            p.Show(nullptr, nullptr, true, false);
            return true;
        };
    };
    auto back = [this] { return popups().SequenceHidePopup(nullptr); };
    // After every step the top popup is the last active child, with the dim layer directly before
    // it. Showing P3 over P1 gives "P1 Dim P3", so P1 is dimmed and P3 is not. Showing P1 again
    // takes it from the bottom of the stack to the top and does not add it twice.
    const std::vector<Step> steps = {
        {"show P1", show(p1), "Dim P1 [P2] [P3]", "P1"},
        {"show P3 over it", show(p3), "P1 Dim P3 [P2]", "P1 P3"},
        {"show P2 over both", show(p2), "P1 P3 Dim P2", "P1 P3 P2"},
        {"show P1 again: to the top", show(p1), "P3 P2 Dim P1", "P3 P2 P1"},
        {"back hides P1", back, "P3 Dim P2", "P3 P2"},
        {"back hides P2", back, "Dim P3", "P3"},
        {"back hides P3", back, "[Dim]", "", false},
        {"back with none", back, "[Dim]", "", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.act(), s.answer);
        EXPECT_EQ(popupOrder(), s.order);
        EXPECT_EQ(popupStack(), s.stack);
        // The checks above come before this step, so they see the order that the call itself left
        // behind, not one that is put right by a frame.
        world.step();  // hidden popups that are not cached go at the end of the frame
    }
    EXPECT_TRUE(world.log().contains("mysdk: popup MoveElementToTopStack P1"));
    EXPECT_TRUE(world.log().contains("mysdk: popup Reshow P1"));
}

TEST_F(ScreenFrameworkTest, TheDimLayerGoesWithTheLastShownPopupEvenWithCachedOnesAround) {
    auto& cached = addPopup("Cached", {}, true);
    auto& other = addPopup("Other", {}, true);
    auto& last = addPopup("Last");
    cached.Show(nullptr, nullptr, true, false);
    // Cached popups stay in the holder as inactive children. The dim layer must therefore follow
    // the popups still showing, not the number of children.
    cached.Hide(nullptr, false);
    other.Show(nullptr, nullptr, true, false);
    other.OnCloseClick();
    EXPECT_EQ(names(popups().cachePopup), "Cached Other");
    EXPECT_EQ(popupOrder(), "[Cached] [Dim] [Other] [Last]");  // the dim layer stays where it last was

    last.Show(nullptr, nullptr, true, false);
    EXPECT_EQ(popupOrder(), "[Cached] [Other] Dim Last");
    last.Hide(nullptr, false);  // four children, but no popup left showing
    EXPECT_EQ(popupOrder(), "[Cached] [Other] [Dim]");

    // Shown again from the cache: out of it, with the dim layer under it.
    cached.Show(nullptr, nullptr, true, false);
    EXPECT_EQ(names(popups().cachePopup), "Other");
    EXPECT_EQ(popupOrder(), "Dim Cached [Other]");
    cached.Hide(nullptr, false);
    cached.Destroy();
    EXPECT_TRUE(world.log().contains("mysdk: popup Destroy Cached, cache follow err"));
    // "Cached" left the list when it was shown and came back behind "Other". The extra Destroy
    // logs its error line and adds no second entry.
    EXPECT_EQ(names(popups().cachePopup), "Other Cached");
}

TEST_F(ScreenFrameworkTest, ANonOverlayPopupWaitsForTheHideClipsOfTheOnesItReplaces) {
    struct Case {
        const char* name;
        double timeScale;
        // The hide clips of P1 and P2 last 0.2 s and 0.3 s, and the new popup waits for their sum,
        // 0.5 s, not for the longer one. With time stopped it does not wait.
        double wait;  // until the new popup animates in
    };
    for (const Case& c : {Case{"time running", 1.0, 0.5}, Case{"time stopped", 0.0, 0.0}}) {
        SCOPED_TRACE(c.name);
        freshWorld();
        auto& p1 = addPopup("P1", {0.1, 0.2});
        auto& p2 = addPopup("P2", {0.1, 0.3});
        auto& next = addPopup("Next", {0.25, 0.1});
        engine::Time::setTimeScale(c.timeScale);
        p1.Show(nullptr, nullptr, true, false);
        p2.Show(nullptr, nullptr, true, false);
        // Lets both show clips finish, so that the replaced popups are fully shown and the journal
        // can be cleared for the new one.
        world.step(1.0);
        journal.clear();

        engine::Weak<BasePopup> p1Handle(p1), p2Handle(p2);
        next.Show(nullptr, nullptr, false, true);
        // The stack changes inside the call: the two replaced popups leave it at once, even though
        // their hide clips are still to play.
        EXPECT_EQ(popupStack(), "Next");
        EXPECT_FALSE(p1.isShowed);
        EXPECT_FALSE(p2.isShowed);
        // The popup camera stays on for the new popup although the replaced ones switched it off.
        EXPECT_TRUE(popups().camera->gameObject().activeSelf());
        EXPECT_EQ(popups().canvas->worldCamera(), popups().camera.get());
        if (c.wait > 0) {
            // At 0.49 s the new popup is still inactive, and at 0.51 s it has begun to show.
            world.step(c.wait - 0.01);
            EXPECT_FALSE(next.gameObject().activeSelf());
            world.step(0.02);
        }
        EXPECT_TRUE(next.gameObject().activeSelf());
        EXPECT_TRUE(world.log().contains("mysdk: popup AnimateShow Next"));
        // Its show finishes after its clip and a tenth of a second (at once with time stopped).
        if (c.timeScale > 0) {
            EXPECT_EQ(journal, Journal{});
            // 0.25 s of clip plus 0.1 s make 0.35, so the show is unfinished at 0.34 and finished
            // at 0.36.
            world.step(0.34);
            EXPECT_EQ(journal, Journal{});
            world.step(0.02);
        }
        EXPECT_EQ(journal, Journal{"Next:shown"});
        world.step();
        EXPECT_FALSE(p1Handle.alive());
        EXPECT_FALSE(p2Handle.alive());
        EXPECT_EQ(popupOrder(), "Dim Next");
    }
}

TEST_F(ScreenFrameworkTest, PopupHideClipDelaysItsDestructionUnlessTimeIsStopped) {
    for (double timeScale : {1.0, 0.0}) {
        SCOPED_TRACE(timeScale);
        freshWorld();
        engine::Time::setTimeScale(timeScale);
        auto& p = addPopup("P", {0.1, 0.4});
        engine::Weak<BasePopup> handle(p);
        bool hidden = false;
        // The hide callback given to Show is dropped when Hide brings one of its own; calling the
        // old one fails the test.
        p.Show(nullptr, [] { FAIL() << "replaced by the callback given to Hide"; }, true, false);
        world.step(1.0);
        p.Hide([&] { hidden = true; }, false);
        if (timeScale > 0) {
            EXPECT_TRUE(p.animation->isPlaying("PHide"));
            // The hide clip lasts 0.4 s. Until it has played, the popup keeps its place in the
            // stack and the callback waits; at 0.41 s both are settled in the same step.
            world.step(0.39);
            EXPECT_FALSE(hidden);
            EXPECT_EQ(popupStack(), "P");
            world.step(0.02);
        }
        EXPECT_TRUE(hidden);
        EXPECT_EQ(popupStack(), "");
        // Leaving the stack is immediate, but the object itself goes at the end of the frame.
        world.step();
        EXPECT_FALSE(handle.alive());
    }
}

TEST_F(ScreenFrameworkTest, APopupClipPlaysWithoutItsPartner) {
    struct Case {
        const char* name;
        Clips clips;
        double showWait;  // until the show finishes: the clip and a tenth of a second
        double hideWait;  // until the popup is put away: the clip
    };
    // Show waits for 0.25 + 0.1 = 0.35 s, but hide waits for its 0.4 s clip with nothing added.
    // The side that has no clip completes inside the call.
    const Case cases[] = {
        {"show clip only", {0.25, 0.0}, 0.35, 0.0},
        {"hide clip only", {0.0, 0.4}, 0.0, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        auto& p = addPopup("P", c.clips);
        p.Show(nullptr, nullptr, true, false);
        if (c.showWait > 0) {
            EXPECT_EQ(journal, Journal{});
            world.step(c.showWait - 0.01);
            EXPECT_EQ(journal, Journal{});
            world.step(0.02);
        }
        EXPECT_EQ(journal, Journal{"P:shown"});

        bool hidden = false;
        p.Hide([&] { hidden = true; }, false);
        if (c.hideWait > 0) {
            world.step(c.hideWait - 0.01);
            EXPECT_FALSE(hidden);
            world.step(0.02);
        }
        EXPECT_TRUE(hidden);
        EXPECT_EQ(popupStack(), "");
    }
}

TEST_F(ScreenFrameworkTest, ReshowAndGotoForegroundFinishTheShowAgainOnlyWithAShowClip) {
    struct Case {
        const char* name;
        Clips clips;
        double timeScale;
        bool again;   // whether the show finishes again
        double wait;  // after how long: the show clip's length, no tenth of a second added
    };
    const Case cases[] = {
        {"no clips", {}, 1.0, false, 0.0},
        {"hide clip only", {0.0, 0.2}, 1.0, false, 0.0},
        {"show clip", {0.3, 0.2}, 1.0, true, 0.3},
        {"show clip, time stopped", {0.3, 0.2}, 0.0, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        engine::Time::setTimeScale(c.timeScale);
        auto& s = addScreen("S", c.clips);
        auto& p = addPopup("P", c.clips);
        s.Show(true, nullptr, nullptr);
        p.Show(nullptr, nullptr, true, false);
        // Lets the first show of both finish, so that the notes after the clear come from the
        // second one.
        world.step(1.0);

        // Checks one repeated show in three steps: nothing just before the wait is over, the
        // expected notes just after it, and no further notes a second later. Where no repeat is
        // expected the journal has to stay empty throughout. It ends by clearing the journal for
        // the next use.
        auto expectAfterWait = [&](const Journal& expected) {
            if (c.again && c.wait > 0) {
                EXPECT_EQ(journal, Journal{});
                world.step(c.wait - 0.01);
                EXPECT_EQ(journal, Journal{});
                world.step(0.02);
            }
            EXPECT_EQ(journal, c.again ? expected : Journal{});
            world.step(1.0);  // and only once
            EXPECT_EQ(journal, c.again ? expected : Journal{});
            journal.clear();
        };
        journal.clear();
        // With a show clip, the controls come on at the end of the clip, together with "shown".
        // Without one, neither note is written.
        s.GotoForeground();
        expectAfterWait({"S:on", "S:shown"});
        p.Show(nullptr, nullptr, true, false);  // already shown: shown again
        EXPECT_TRUE(world.log().contains("mysdk: popup Reshow P"));
        expectAfterWait({"P:shown"});
    }
}

TEST_F(ScreenFrameworkTest, PopupsTurnTheCurrentScreensControlsOffAndBackOn) {
    auto& s = addScreen("S");
    s.Show(false, nullptr, nullptr);
    auto& p1 = addPopup("P1");
    auto& p2 = addPopup("P2");
    auto& p3 = addPopup("P3");
    journal.clear();

    p1.Show(nullptr, nullptr, true, false);
    // P2 lies over P1 and writes no second "S:off". P3 then hides both, and a controls-on note in
    // between would show as "S:on" in the expected list.
    p2.Show(nullptr, nullptr, true, false);  // a second popup: the screen's controls are already off
    p3.Show(nullptr, nullptr, false, false);  // replaces both: the screen stays off in between
    EXPECT_EQ(journal, (Journal{"S:off", "P1:shown", "P2:shown", "P3:shown"}));
    p3.OnCloseClick();
    // The controls return when the last popup closes, and the count proves that this happened just
    // once over the whole sequence.
    EXPECT_EQ(journal.back(), "S:on");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "S:on"), 1);

    // With no current screen these do nothing.
    s.Finish(false, nullptr);
    journal.clear();
    screens().showPopup();
    screens().hidePopup();
    EXPECT_EQ(journal, Journal{});
}

TEST_F(ScreenFrameworkTest, SingletonPopupsComeFromTheManagersTemplates) {
    popups().addTemplate<HouseAdPopup>(std::make_shared<engine::Prefab>(
        engine::Prefab{"Popup/HouseAd", [](GameObject* at) -> GameObject& {
                           GameObject& o = GameObject::create("HouseAd", at);
                           // Marked as cached, so closing puts the popup away instead of
                           // destroying it. That is why Instance() gives the same pointer again
                           // further down, unlike the uncached TmpScreen.
                           o.addComponent<HouseAdPopup>().isCache = true;
                           return o;
                       }}));
    HouseAdPopup* ad = HouseAdPopup::Instance();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->gameObject().parent(), popups().parent.get());
    ad->Show(nullptr, nullptr, true, false);
    // The stack is searched by type, so this needs no pointer to the popup.
    EXPECT_TRUE(popups().CheckStack<HouseAdPopup>());
    ad->OnCloseClick();
    EXPECT_EQ(HouseAdPopup::Instance(), ad);  // cached, found again
    // Contains looks through the list it is given for an entry of the type. Finding the popup in
    // cachePopup shows that Instance() did not take it out; in the tests above, showing a cached
    // popup does.
    EXPECT_EQ(PopupManager::Contains<HouseAdPopup>(popups().cachePopup), ad);
}

}  // namespace

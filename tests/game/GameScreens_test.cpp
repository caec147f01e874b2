// The game's screens and root: the splash end shows the home screen with one button per phase (once: a
// second raise only brings the home screen back), a phase button opens the stage for its phase, back
// clears the stage and returns home, the shell walks its screens in order, the decorations ignore
// indexes they do not have, and canvases match the height on tablets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/AudioCtrl.h"
#include "game/CheckIpad.h"
#include "game/DataCtrl.h"
#include "game/GameCtrl.h"
#include "game/HomeScreen.h"
#include "game/InGameScreen.h"
#include "game/LightItem.h"
#include "game/QuilbetBtn.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/SettingPopup.h"
#include "game/ShowAdsPopup.h"
#include "game/SkillItem.h"
#include "game/SpeakerTheme.h"
#include "game/StageScene.h"
#include "game/ThemeItem.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/core/SDKManager.h"
#include "tests/game/GameAds.h"
#include "tests/game/StageFixture.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/TestWorld.h"

namespace {

using Strings = std::vector<std::string>;

// Builds whole games or single components in a test world, drives them by raised events, taps and
// stepped frames, and checks what is shown, listed or logged. Game assembles the full scene from
// two phases made here. The root tests then end the splash, and the screen tests also tap through
// to the stage and back, so a phase can be tapped once the splash has ended. The shell test swaps
// in screens and popups that write their calls to one shared list, so the order of a walk can be
// compared as a whole. The decoration tests need no scene and put their components on bare
// objects.
QuilbetSOPtr phase(int id, Theme theme, int sounds, bool sticker) {
    auto p = std::make_shared<QuilbetSO>();
    p->id = id;
    p->theme = theme;
    p->nameQuil = "PHASE " + std::to_string(id);
    p->icon = engine::Sprite::solid("icon" + std::to_string(id), 8, 8);
    p->Bg = engine::Sprite::solid("bg" + std::to_string(id), 8, 8);
    if (sticker) p->sticker = engine::Sprite::solid("sticker", 8, 8);
    for (int i = 0; i < sounds; ++i)
        p->soundQuilbets.push_back(
            stage_test::makeSound(id * 100 + i, stage_test::markerClip("clip", 1.0 + 0.5 * i, 0.1f, 0.1f)));
    return p;
}

// The game as the first scene builds it, with a NORMAL phase of three sounds (no sticker) and a HORROR
// phase of two (with one), before the splash ends.
struct Game {
    // `frameRate`: the engine's target frame rate before the game is built.
    explicit Game(int frameRate = 60) {
        // Must come before the build: a rate set afterwards would overwrite what the game itself
        // chose.
        engine::Time::setTargetFrameRate(frameRate);
        StageScene::Options options = stage_test::stageOptions(4);
        options.musics.clips = {stage_test::markerClip("noel", 2.0, 0.1f, 0.1f)};
        // The two phases differ in theme, number of sounds and sticker, so a screen still showing
        // the other phase's data fails at least one check. Their sounds get ids 100 to 102 and 200
        // to 201, with clips of 1.0, 1.5 and 2.0 s by position.
        options.phases = {phase(1, Theme::NORMAL, 3, false), phase(2, Theme::HORROR, 2, true)};
        stage = StageScene::build(options);
        world.step();
    }
    HomeScreen& home() { return *stage.homeScreen; }
    InGameScreen& inGame() { return *stage.inGameScreen; }
    bool shown(const engine::Component& c) const { return c.gameObject().activeInHierarchy(); }
    // Taps the centre of the object's world rectangle, as a pointer would, and runs one frame so
    // that the effects are there when it returns. The object must be visible and uncovered at that
    // point, unlike a direct call to its button.
    void tap(const engine::GameObject& object) {
        const auto p = engine::RectTransform::of(object)->worldRect().center();
        engine::Input::tap(p.x, p.y);
        world.step();
    }
    // at() throws for an index without a button, so a tap before the buttons exist fails loudly.
    void tapPhase(size_t i) { tap(home().quilbetBtns.at(i)->gameObject()); }
    void splashEnd() {
        // The event is static, so it can be raised whether or not a game root is still subscribed
        // to it.
        mygame::sdk::SDKManager::CBFinishloadDing.raise();
        world.step();
    }

    // Declared before the stage, so it is constructed before the stage is built in it and
    // destroyed after the stage's handles.
    testing_support::TestWorld world;
    StageScene::Stage stage;
};

TEST(GameRoot, TheSplashEndShowsTheHomeScreenWithOneButtonPerPhase) {
    // Starts from 30 because the default of 60 would let the next check pass even if the game
    // never set a rate.
    Game g(30);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(GameCtrl::Instance(), g.stage.gameCtrl);
    for (const engine::Component* c : std::vector<const engine::Component*>{
             &g.home(), &g.inGame(), g.stage.settingPopup, g.stage.showAdsPopup})
        EXPECT_FALSE(c->gameObject().activeSelf()) << c->gameObject().name() << " waits hidden";
    // Initialisation waits for the splash end; until then the clock must not count or restart
    // anything.
    EXPECT_FALSE(g.stage.quilbetCtrl->IsInitialized());

    g.splashEnd();
    EXPECT_TRUE(g.shown(g.home()));
    EXPECT_FALSE(g.shown(g.inGame()));
    EXPECT_TRUE(g.stage.quilbetCtrl->IsInitialized());
    EXPECT_EQ(g.stage.quilbetCtrl->quilbetItems.size(), 4u);
    // Slots are numbered from 1 while the list starts at 0, so the fourth entry has idx 4.
    EXPECT_EQ(StageScene::slots(g.stage)[3]->idx, 4);
    ASSERT_EQ(g.home().quilbetBtns.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QuilbetBtn& button = *g.home().quilbetBtns[i];
        // Compares pointers: the button must hold the very record of the data controller, which is
        // what opening its stage relies on.
        EXPECT_EQ(button.quilbetSO, g.stage.dataCtrl->quilbetSOs[i]);
        EXPECT_EQ(button.gameObject().parent(), &g.home().content->gameObject());
        EXPECT_EQ(button.nameQuil->text(), "PHASE " + std::to_string(i + 1));
        EXPECT_EQ(button.iconQuilbet->sprite(), button.quilbetSO->icon);
        EXPECT_EQ(button.iconBg->sprite(), button.quilbetSO->Bg);
        EXPECT_EQ(button.iconSticker->gameObject().activeSelf(), i == 1) << "only the second phase has a sticker";
    }
    EXPECT_TRUE(g.stage.audioCtrl->musicPlayer->isPlaying()) << "the home music";
}

TEST(GameRoot, ASecondSplashEndOnlyBringsTheHomeScreenBack) {
    Game g;
    g.splashEnd();
    g.tapPhase(0);
    ASSERT_TRUE(g.shown(g.inGame()));
    QuilbetItem& slot = *StageScene::slots(g.stage)[0];
    // Occupies a slot so that the clock has an entry. A second initialisation would empty the
    // clock while the slot kept its sound, and the saved length below would reveal it.
    ASSERT_TRUE(slot.SetInfo(g.stage.dataCtrl->quilbetSOs[0]->soundQuilbets[0]));
    g.world.step();
    const double longest = g.stage.quilbetCtrl->LongestLength();
    ASSERT_GT(longest, 0.0);

    g.splashEnd();
    EXPECT_TRUE(g.shown(g.home()));
    EXPECT_FALSE(g.shown(g.inGame()));
    EXPECT_EQ(g.home().quilbetBtns.size(), 2u);
    // Counted on the parent as well as in the list, since a list that was cleared and refilled
    // would still have 2 entries while the content held 4 buttons.
    EXPECT_EQ(g.home().content->gameObject().childCount(), 2u) << "no buttons spawned again";
    EXPECT_EQ(g.stage.quilbetCtrl->LongestLength(), longest) << "the clock still counts the occupied slot";

    // Every button is bound once: a tap toggles once.
    engine::PlayerPrefs::setInt("sound_setting", 1);
    g.tap(g.home().btnSetting->gameObject());
    ASSERT_TRUE(g.shown(*g.stage.settingPopup));
    g.tap(g.stage.settingPopup->btnSound->gameObject());
    // Starting from 1, one toggle gives 0, while a button bound twice would go to 0 and back to 1.
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::getInt("sound_setting", -1), 0);
}

TEST(GameRoot, TheSplashEndSubscriptionEndsWithTheRoot) {
    Game g;
    engine::destroy(g.stage.gameCtrl->gameObject());
    // Destruction is deferred, so a frame runs first to let the root go before the event is
    // raised. A subscription left behind would then call into a dead object.
    g.world.step();
    g.splashEnd();
    EXPECT_FALSE(g.shown(g.home()));
}

TEST(GameScreens, APhaseButtonOpensItsStageAndBackClearsItAndReturnsHome) {
    Game g;
    // The ads are set up before the splash ends, so that the home screen's first banner request is
    // recorded too.
    testing_support::ScriptedAdapter& admob = engine::GameObject::create("ads0").addComponent<testing_support::ScriptedAdapter>();
    game_test::GameAdsHelper& ads = game_test::makeAds(g.world, admob);
    g.splashEnd();
    // Compares the whole list, so a second request on the same showing would fail as well.
    EXPECT_EQ(ads.banners, Strings{"home pos=1 orien=0 collapse=0 w=-2 h=-2 dx=0.000000 flag=1 lv=-1"});

    g.tapPhase(1);  // HORROR, id 2, two sounds
    InGameScreen& screen = g.inGame();
    ASSERT_TRUE(g.shown(screen));
    EXPECT_FALSE(g.shown(g.home()));
    EXPECT_EQ(ads.banners.back(), "ingame pos=1 orien=0 collapse=0 w=-2 h=-2 dx=0.000000 flag=1 lv=-1");
    EXPECT_FALSE(g.stage.audioCtrl->musicPlayer->isPlaying()) << "the music stops in game";
    EXPECT_EQ(g.stage.title->text(), "PHASE 2");
    // Checks everything on the stage that depends on the phase, and is run for both phases on the
    // same screen, so whatever the first one left behind shows up in the second run. A failing
    // ASSERT leaves this lambda alone and the test body goes on.
    auto checkStage = [&](const QuilbetSO& p) {
        const int theme = themeIndex(p.theme);
        const auto items = StageScene::skillItems(g.stage);
        ASSERT_EQ(items.size(), p.soundQuilbets.size());
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_NE(items[i], nullptr);
            // Position matters: item i must carry sound i of the phase, in the record's order.
            EXPECT_EQ(items[i]->soundQuilbet(), p.soundQuilbets[i]);
            EXPECT_EQ(items[i]->gameObject().parent(), &screen.contentSkill->gameObject());
        }
        for (QuilbetItem* slot : StageScene::slots(g.stage))
            EXPECT_EQ(slot->curSkeletonGraphic, slot->skeletonGraphics[static_cast<size_t>(theme)]);
        EXPECT_EQ(screen.fxSnowObj->activeSelf(), p.theme == Theme::NORMAL);
        for (size_t t = 0; t < 2; ++t)
            EXPECT_EQ(screen.speakerTheme->themeObjs[t]->activeSelf(), static_cast<int>(t) == theme);
        // Lights follow the phase id and not the theme: id 2 lights index 1 and leaves the others
        // off.
        const auto& lights = screen.lightItems[0]->objs;
        for (size_t l = 0; l < lights.size(); ++l)
            EXPECT_EQ(lights[l]->activeSelf(), static_cast<int>(l) == p.id - 1) << "light " << l;
        const ThemeItem& background = *screen.themeItems[0];
        EXPECT_EQ(background.getComponent<engine::Image>()->sprite(), background.sprites[static_cast<size_t>(theme)]);
    };
    checkStage(*g.stage.dataCtrl->quilbetSOs[1]);

    QuilbetItem& slot = *StageScene::slots(g.stage)[0];
    // Gives the back button something to clear; with empty slots the checks after it would pass
    // without any clearing.
    ASSERT_TRUE(slot.SetInfo(g.stage.dataCtrl->quilbetSOs[1]->soundQuilbets[0]));
    g.world.step();
    g.tap(screen.btnback->gameObject());
    EXPECT_TRUE(g.shown(g.home()));
    EXPECT_FALSE(g.shown(screen));
    EXPECT_EQ(slot.soundQuilbet, nullptr) << "the stage is cleared";
    EXPECT_EQ(g.stage.quilbetCtrl->LongestLength(), 0.0);
    EXPECT_EQ(ads.banners.back(), "home pos=1 orien=0 collapse=0 w=-2 h=-2 dx=0.000000 flag=1 lv=-1");

    // Collected before the next phase opens, because afterwards the stage lists the new items.
    const auto oldItems = StageScene::skillItems(g.stage);
    g.tapPhase(0);  // NORMAL, id 1, three sounds
    for (SkillItem* old : oldItems) EXPECT_TRUE(old == nullptr || old->destroyPending()) << "the old items go";
    // Lets the pending destruction finish. Otherwise the content could still hold the two old
    // items beside the three new ones, and the count at the end would be 5.
    g.world.step();
    checkStage(*g.stage.dataCtrl->quilbetSOs[0]);
    EXPECT_EQ(screen.contentSkill->gameObject().childCount(), 3u);
}

// A screen that notes its calls.
template <int N>
class NotingScreen : public ScreenUI {
public:
    // N is a mere tag that makes distinct types out of one class, so a lookup by type can tell
    // NotingScreen<1> from NotingScreen<2> while two objects share the first.
    explicit NotingScreen(Strings* calls) : calls_(calls) {}
    void Initialize(UICtrl* ui) override {
        ScreenUI::Initialize(ui);
        calls_->push_back(gameObject().name() + " Initialize");
    }
    // The base call comes first, so an entry in the list means that the real activation has
    // already run.
    void Active() override {
        ScreenUI::Active();
        calls_->push_back(gameObject().name() + " Active");
    }
    void Deactive() override {
        ScreenUI::Deactive();
        calls_->push_back(gameObject().name() + " Deactive");
    }

private:
    // Borrowed from the test and shared by all its screens and popups, which is what puts their
    // calls into one common order.
    Strings* calls_;
};

// Notes its initialisation alone, which is enough to place the popups relative to the screens;
// showing or hiding one leaves no entry.
class NotingPopup : public PopupUI {
public:
    explicit NotingPopup(Strings* calls) : calls_(calls) {}
    void Initialize(UICtrl* ui) override {
        PopupUI::Initialize(ui);
        calls_->push_back(gameObject().name() + " Initialize");
    }

private:
    Strings* calls_;
};

TEST(GameShell, ScreensAndPopupsAreWalkedInListOrderAndFoundByKind) {
    testing_support::TestWorld world;
    Strings calls;
    UICtrl& ui = engine::GameObject::create("UICtrl").addComponent<UICtrl>();
    auto& a1 = engine::GameObject::create("A1").addComponent<NotingScreen<1>>(&calls);
    auto& b = engine::GameObject::create("B").addComponent<NotingScreen<2>>(&calls);
    auto& a2 = engine::GameObject::create("A2").addComponent<NotingScreen<1>>(&calls);
    auto& p1 = engine::GameObject::create("P1").addComponent<NotingPopup>(&calls);
    auto& p2 = engine::GameObject::create("P2").addComponent<NotingPopup>(&calls);
    // B stands between the two screens of the same kind, so a walk grouped by kind would give
    // another order than the list's.
    ui.screens = {&a1, &b, &a2};
    ui.popups = {&p1, &p2};
    GameCtrl& root = engine::GameObject::create("GameCtrl").addComponent<GameCtrl>();

    ui.Initialize(&root);
    // Popups are initialised before the screens, each group in its list order.
    EXPECT_EQ(calls, (Strings{"P1 Initialize", "P2 Initialize", "A1 Initialize", "B Initialize", "A2 Initialize"}));
    EXPECT_EQ(ui.gameCtrl.get(), &root);
    calls.clear();
    // Every screen gets a call: those of the asked kind are activated, the others deactivated.
    // With two of a kind both end up active and the later one is returned.
    EXPECT_EQ(ui.ActiveScreen<NotingScreen<1>>(), &a2) << "the last of its kind";
    EXPECT_EQ(calls, (Strings{"A1 Active", "B Deactive", "A2 Active"}));
    calls.clear();
    EXPECT_EQ(ui.ActiveScreen<NotingScreen<2>>(), &b);
    EXPECT_EQ(calls, (Strings{"A1 Deactive", "B Active", "A2 Deactive"}));
    EXPECT_FALSE(a1.gameObject().activeSelf());
    EXPECT_TRUE(b.gameObject().activeSelf());
    // The opposite choice to ActiveScreen: with A1 and A2 both matching, this lookup returns A1.
    EXPECT_EQ(ui.GetScreen<NotingScreen<1>>(), &a1) << "the first of its kind";
    EXPECT_EQ(ui.GetScreen<HomeScreen>(), nullptr);
    EXPECT_EQ(ui.ActiveScreen<HomeScreen>(), nullptr);
    EXPECT_EQ(ui.GetPopup<NotingPopup>(), &p2) << "the last of its kind";
    // A kind that is not in the list gives null, so callers have to test the result before using
    // it.
    EXPECT_EQ(ui.GetPopup<SettingPopup>(), nullptr);
    EXPECT_EQ(ui.ShowPopup<SettingPopup>(nullptr), nullptr);
    calls.clear();
    ui.DeactiveAllScreen();
    // A1 and A2 were already off and are still called, so Deactive must tolerate being repeated.
    EXPECT_EQ(calls, (Strings{"A1 Deactive", "B Deactive", "A2 Deactive"}));
}

TEST(GameDecorations, IndexesOutOfRangeAreIgnoredWithALogLine) {
    testing_support::TestWorld world;
    engine::GameObject& object = engine::GameObject::create("Deco");
    LightItem& lights = object.addComponent<LightItem>();
    std::vector<engine::GameObject*> lamps;
    for (int i = 0; i < 3; ++i) {
        lamps.push_back(&engine::GameObject::create("L" + std::to_string(i), &object));
        lights.objs.emplace_back(lamps.back());
    }
    auto shownLights = [&] {
        std::string out;
        for (auto* l : lamps) out += l->activeSelf() ? '1' : '0';
        return out;
    };
    // The rows run on one object and build on each other: 0 and -3 expect "100" because id 1 was
    // shown just before. Id 5 is beyond the three lights yet shows the last one without a log
    // line, while ids below 1 change nothing and are logged.
    const struct {
        int id;
        const char* shown;
        bool logs;
    } lightCases[] = {{2, "010", false}, {5, "001", false}, {1, "100", false}, {0, "100", true}, {-3, "100", true}};
    for (const auto& c : lightCases) {
        SCOPED_TRACE(c.id);
        // Cleared for each row, so that a line logged by an earlier one cannot satisfy the check.
        world.log().clear();
        lights.SetLight(c.id);
        EXPECT_EQ(shownLights(), c.shown);
        EXPECT_EQ(world.log().contains("LightItem: no light for phase " + std::to_string(c.id)), c.logs);
    }

    SpeakerTheme& speakers = object.addComponent<SpeakerTheme>();
    engine::GameObject& normal = engine::GameObject::create("N", &object);
    engine::GameObject& horror = engine::GameObject::create("H", &object);
    speakers.themeObjs = {&normal, &horror};
    speakers.SwitchTheme(Theme::HORROR);
    EXPECT_FALSE(normal.activeSelf());
    EXPECT_TRUE(horror.activeSelf());
    // A value outside the two speakers. HORROR was set first, so a fallback to the first speaker
    // would be noticed.
    speakers.SwitchTheme(static_cast<Theme>(2));
    EXPECT_TRUE(horror.activeSelf()) << "left as it was";
    EXPECT_TRUE(world.log().contains("SpeakerTheme: no speaker for theme 2"));

    engine::Image& image = object.addComponent<engine::Image>();
    ThemeItem& item = object.addComponent<ThemeItem>();
    const auto a = engine::Sprite::solid("a", 2, 2);
    // One sprite for two themes: HORROR is a valid theme, but its index 1 lies past the end of
    // this list, so the limit is the list's size and not the enum.
    item.sprites = {a};
    item.SwitchTheme(Theme::NORMAL);
    EXPECT_EQ(image.sprite(), a);
    world.log().clear();
    item.SwitchTheme(Theme::HORROR);
    EXPECT_EQ(image.sprite(), a);
    EXPECT_TRUE(world.log().contains("ThemeItem 'Deco': no sprite for theme 1"));
}

TEST(GameDecorations, CheckIpadMatchesTheHeightOnATabletAndTheWidthOnAPhone) {
    // The ratio of long to short side decides, in either orientation: 1920/1080 is about 1.78 and
    // counts as a phone, 2048/1536 is about 1.33 and counts as a tablet.
    const struct {
        int width, height;
        float match;
    } cases[] = {{1080, 1920, 0.0f}, {1536, 2048, 1.0f}, {2048, 1536, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        testing_support::TestWorld world;
        // Set before CheckIpad is added, because the match is read straight after that without a
        // frame in between.
        engine::Screen::setResolution(c.width, c.height);
        engine::GameObject& object = engine::GameObject::create("Canvas");
        auto& scaler = object.addComponent<engine::CanvasScaler>();
        // 0.5 is neither expected result, so both 0 and 1 prove that the component wrote the
        // value.
        scaler.setMatchWidthOrHeight(0.5f);
        object.addComponent<CheckIpad>();
        EXPECT_EQ(scaler.matchWidthOrHeight(), c.match);
    }
}

}  // namespace

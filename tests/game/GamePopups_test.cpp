// The game's popups and the in-game interstitial timer: the settings switches (stored at once, shown by
// their reader's rule whatever is stored), the base popup's clips and close action, the timer (its
// interval, its restart, standing still while hidden) and the countdown popup (its texts, the muted stage,
// the interstitial asked for once and every way it ends).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/HomeScreen.h"
#include "game/InGameScreen.h"
#include "game/PopupUI.h"
#include "game/SettingPopup.h"
#include "game/ShowAdsPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/ui/Image.h"
#include "tests/game/GameAds.h"
#include "tests/game/StageFixture.h"
#include "tests/support/ScriptedAdapter.h"

namespace {

using mygame::sdk::AD_State;
using stage_test::StageWorld;
using Strings = std::vector<std::string>;

// Icon 0 is the off look and icon 1 the on look. Another sprite fails the test here, since the
// returned false would otherwise pass for off.
bool lookOn(const SettingPopup& popup, const engine::Weak<engine::Button>& button) {
    const auto sprite = button->getComponent<engine::Image>()->sprite();
    EXPECT_TRUE(sprite == popup.iconBgBtns[0] || sprite == popup.iconBgBtns[1]);
    return sprite == popup.iconBgBtns[1];
}

// All three switches start from the same stored number, which brings out the difference between
// their rules.
TEST(SettingPopup, EachSwitchIsShownByItsReadersRuleAndStoredAtOnce) {
    struct Case {
        const char* name;
        // Far from the numbers tested, so that -1 can be a real stored value in the last case.
        int stored;  // -1000: not stored
        bool soundOn, musicOn, vibrateOn;   // the looks on show
        int soundAfter, musicAfter, vibrateAfter;  // stored after one tap each
    };
    // Sound and music count as on only for 1, vibration for anything but 0, and a missing value is
    // on for all three. A tap stores the opposite of the look, as 0 or 1: a stored 7 shows sound
    // off and vibration on, so the taps store 1 and 0.
    const Case cases[] = {
        {"nothing stored", -1000, true, true, true, 0, 0, 0},
        {"all on", 1, true, true, true, 0, 0, 0},
        {"all off", 0, false, false, false, 1, 1, 1},
        {"a number past the two looks", 7, false, false, true, 1, 1, 0},
        {"a negative number", -1, false, false, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld s;
        // Stored before the popup is opened, because the looks are taken from the store when it is
        // shown.
        for (const char* key : {"sound_setting", "music_setting", "key_config_vibrate"})
            if (c.stored != -1000) engine::PlayerPrefs::setInt(key, c.stored);
        SettingPopup& popup = *s.stage.settingPopup;
        s.tap(s.screen().btnSetting->gameObject());
        ASSERT_TRUE(popup.IsShown());
        EXPECT_EQ(lookOn(popup, popup.btnSound), c.soundOn);
        EXPECT_EQ(lookOn(popup, popup.btnMusic), c.musicOn);
        EXPECT_EQ(lookOn(popup, popup.btnVibrate), c.vibrateOn);

        s.tap(popup.btnSound->gameObject());
        s.tap(popup.btnMusic->gameObject());
        s.tap(popup.btnVibrate->gameObject());
        // The fallback -5 is not an expected result, so a tap that stored nothing fails here and
        // cannot pass for a 0.
        EXPECT_EQ(engine::PlayerPrefs::getInt("sound_setting", -5), c.soundAfter);
        EXPECT_EQ(engine::PlayerPrefs::getInt("music_setting", -5), c.musicAfter);
        EXPECT_EQ(engine::PlayerPrefs::getInt("key_config_vibrate", -5), c.vibrateAfter);
        // The looks are checked again without reopening the popup, so each tap has to change its
        // own button as well as the store.
        EXPECT_EQ(lookOn(popup, popup.btnSound), c.soundAfter == 1);
        EXPECT_EQ(lookOn(popup, popup.btnMusic), c.musicAfter == 1);
        EXPECT_EQ(lookOn(popup, popup.btnVibrate), c.vibrateAfter != 0);
        EXPECT_EQ(s.stage.audioCtrl->musicPlayer->volume(), c.musicAfter == 1 ? 1.0f : 0.0f) << "applied at once";
    }
}

TEST(SettingPopup, TheCloseButtonHidesItAfterItsClipAndTheLooksAreReadAgainOnEveryShow) {
    StageWorld s;
    SettingPopup& popup = *s.stage.settingPopup;
    engine::PlayerPrefs::setInt("sound_setting", 1);
    s.tap(s.screen().btnSetting->gameObject());
    ASSERT_TRUE(popup.IsShown());
    EXPECT_TRUE(lookOn(popup, popup.btnSound));
    s.tap(popup.btnClose->gameObject());
    EXPECT_TRUE(popup.IsShown()) << "the hide clip plays first";
    // The wait is the clip's own length plus a small margin, so the test holds if the clip is made
    // longer or shorter.
    s.seconds(popup.GetAnimationClipDuration(popup.hideAnimationClip) + 0.05);
    EXPECT_FALSE(popup.IsShown());
    // Written straight to the store, past the popup. A look kept from the first show would still
    // be on; only reading again gives off.
    engine::PlayerPrefs::setInt("sound_setting", 0);  // changed elsewhere while hidden
    s.tap(s.screen().btnSetting->gameObject());
    EXPECT_FALSE(lookOn(popup, popup.btnSound));
}

// One counter serves both popups, so the expected totals run on from 1 to 2.
TEST(PopupUI, TheCloseActionRunsOnceAndAShowDuringTheHideClipStaysShown) {
    testing_support::TestWorld world;
    int closes = 0;
    // Without an animation component: shown and hidden at once.
    PopupUI& plain = engine::GameObject::create("Plain").addComponent<PopupUI>();
    plain.Initialize(nullptr);
    plain.Show([&] { ++closes; });
    EXPECT_TRUE(plain.IsShown());
    plain.Hide();
    EXPECT_FALSE(plain.IsShown());
    // The second hide finds the popup already hidden, and the count of 1 below shows that the
    // close action is not run again.
    plain.Hide();
    EXPECT_EQ(closes, 1);

    engine::GameObject& object = engine::GameObject::create("Animated");
    object.addComponent<engine::Animation>();
    PopupUI& animated = object.addComponent<PopupUI>();
    // The clips have different lengths and are set before `Initialize`. The hide clip's 0.5 s is
    // what the waits below are measured against.
    animated.showAnimationClip = engine::AnimationClip::create("In", 0.2);
    animated.hideAnimationClip = engine::AnimationClip::create("Out", 0.5);
    animated.Initialize(nullptr);
    EXPECT_DOUBLE_EQ(animated.GetAnimationClipDuration(animated.hideAnimationClip), 0.5);
    animated.Show([&] { ++closes; });
    EXPECT_TRUE(animated.anim->isPlaying("In"));
    animated.Hide();
    EXPECT_EQ(closes, 2) << "the close action runs as the hide starts";
    // 0.3 s into the 0.5 s clip the popup is still shown; at 0.6 s it is hidden.
    world.advance(0.3);
    EXPECT_TRUE(animated.IsShown());
    world.advance(0.3);
    EXPECT_FALSE(animated.IsShown());
    // Show, hide and show again with no time between. The hide would have fallen due after 0.5 s,
    // so still being shown after 1 s means the last show cancelled it. No close action is given,
    // which both calls have to accept.
    animated.Show(nullptr);
    animated.Hide();
    animated.Show(nullptr);
    world.advance(1.0);
    EXPECT_TRUE(animated.IsShown()) << "the earlier hide does not hide it again";
}

// The in-game screen shown again with the interval stored (or not).
void enterWith(StageWorld& s, int stored) {
    // -1000 means no stored value: the key is removed, so the screen has to fall back on its own
    // interval.
    if (stored == -1000)
        engine::PlayerPrefs::deleteKey(InGameScreen::kIntervalKey);
    else
        engine::PlayerPrefs::setInt(InGameScreen::kIntervalKey, stored);
    // Showing the screen comes after the store is written, because the interval is taken and the
    // timer restarted on entry.
    s.stage.uiCtrl->ActiveScreen<InGameScreen>();
}

// Each case looks 0.1 s before and 0.1 s after the interval: with 5 stored, the popup is closed at
// 4.9 s and open at 5.1 s.
TEST(InGameTimer, TheCountdownOpensOneIntervalAfterTheScreenIsShown) {
    const struct {
        const char* name;
        int stored;
        // What the timer should really use: 0 and -4 are stored but give 60, as if nothing were
        // there, and only these two are logged.
        double interval;
        bool logs;
    } cases[] = {
        {"nothing stored", -1000, 60.0, false},
        {"stored 5", 5, 5.0, false},
        {"stored 0 counts as nothing", 0, 60.0, true},
        {"stored -4 counts as nothing", -4, 60.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld s;
        ShowAdsPopup& popup = *s.stage.showAdsPopup;
        enterWith(s, c.stored);
        EXPECT_EQ(s.world.log().contains("InGameScreen: stored cf_time_adsfull_ingame"), c.logs);
        s.seconds(c.interval - 0.1);
        EXPECT_FALSE(popup.IsShown());
        s.seconds(0.2);
        EXPECT_TRUE(popup.IsShown());
        EXPECT_TRUE(s.screen().isShowFull);
    }
}

// The numbers tell a restart from a pause. 8 of the 10 seconds are used up before leaving, so a
// timer that merely paused would open 2 s after the return; still closed at 9.5 s, it has started
// over.
TEST(InGameTimer, ItRestartsOnEveryEntryAndStandsStillWhileHidden) {
    StageWorld s;
    ShowAdsPopup& popup = *s.stage.showAdsPopup;
    enterWith(s, 10);
    s.seconds(8.0);
    s.stage.uiCtrl->ActiveScreen<HomeScreen>();
    s.seconds(30.0);
    EXPECT_FALSE(popup.IsShown()) << "hidden: no count";
    s.stage.uiCtrl->ActiveScreen<InGameScreen>();
    s.seconds(9.5);
    EXPECT_FALSE(popup.IsShown()) << "a full interval again";
    s.seconds(1.0);
    EXPECT_TRUE(popup.IsShown());
}

// The scene of the countdown tests: a stage with one sound and a 5 s interval, with the popup not
// yet open when the constructor ends. Each test adds its ad manager in that gap, before calling
// `countdown`.
struct Countdown {
    Countdown() {
        // A sound on slot 1, muted by the player before the countdown.
        s.open({stage_test::makeSound(1, stage_test::markerClip("a", 1.0, 0.1f, 0.1f))});
        EXPECT_TRUE(s.slot(1).SetInfo(s.skill(0).soundQuilbet()));
        s.step();
        // Muted ahead of the countdown, so the later level checks cover a slot the player had
        // already touched.
        s.slot(1).OnMute();
        enterWith(s, 5);
    }
    // Steps frames until the countdown popup opens, then through its countdown, noting each new text.
    Strings countdown() {
        Strings texts;
        // At most 360 steps, enough for the 5 s interval; if the popup never opens, the check
        // below fails and the loop does not run on for ever.
        for (int i = 0; i < 60 * 6 && !popup().IsShown(); ++i) s.step();
        EXPECT_TRUE(popup().IsShown());
        // A text is noted only when it differs from the last one, so about a second of equal
        // frames gives one entry. The frame limit again ends the loop if the time never reaches
        // zero.
        for (int i = 0; i < 60 * 4 && popup().timeLoadAds > 0.0f; ++i) {
            const std::string t = popup().desText->text();
            if (texts.empty() || texts.back() != t) texts.push_back(t);
            EXPECT_EQ(stage_test::levelOf(s.stage, 1), -80.0f) << "the stage is muted";
            s.step();
        }
        // The loop stops as soon as the time is up, before it can note the text of that moment, so
        // the final "0s" is added here.
        texts.push_back(popup().desText->text());
        return texts;
    }
    ShowAdsPopup& popup() { return *s.stage.showAdsPopup; }
    // After a close: the stage back at 0 dB and the in-game timer restarted for a full interval.
    void expectClosed() {
        // With a hide clip the popup may still be on screen while it plays, so being shown is
        // wrong here only if there is no such clip. Callers check again once the clip has had time
        // to end.
        EXPECT_FALSE(popup().IsShown() && popup().hideAnimationClip == nullptr);
        EXPECT_EQ(stage_test::levelOf(s.stage, 1), 0.0f);
        EXPECT_FALSE(s.screen().isShowFull);
        // The time left counts down from the interval, so a value near 5 means a fresh start; the
        // margin allows for frames already stepped since the close.
        EXPECT_NEAR(s.screen().curTimeFull, 5.0, 0.1);
    }

    StageWorld s;
    testing_support::ScriptedAdapter& admob =
        engine::GameObject::create("ads0").addComponent<testing_support::ScriptedAdapter>();
};

TEST(ShowAdsPopup, WithNoInterstitialReadyItClosesRightAfterTheCountdown) {
    Countdown c;
    // A manager exists but has no ad, which differs from having none: the popup has to find out
    // that nothing would show.
    game_test::GameAdsHelper& ads = game_test::makeAds(c.s.world, c.admob);  // nothing loaded
    EXPECT_EQ(c.countdown(), (Strings{"Ads will be shown later 3s", "Ads will be shown later 2s",
                                      "Ads will be shown later 1s", "Ads will be shown later 0s"}));
    // The frame after the countdown reaches zero is where the popup decides between asking and
    // closing.
    c.s.step();
    c.expectClosed();
    // Empty means the popup checked first and made no request, not that a request was refused.
    EXPECT_TRUE(ads.fulls.empty());
    // Long enough for the hide clip, yet well within the restarted 5 s interval, so a popup seen
    // here could not be the next countdown.
    c.s.seconds(1.0);
    EXPECT_FALSE(c.popup().IsShown());
}

TEST(ShowAdsPopup, TheInterstitialIsAskedForOnceAndItsEndClosesThePopupOnce) {
    struct Case {
        const char* name;
        bool answer;                   // showFull's answer
        std::vector<AD_State> states;  // then given to the request's callback, a frame apart
        bool closedAtOnce;
    };
    // A refused request gets no callback, so the popup has to close on the answer itself. In the
    // other cases it waits for an end state, and in the watchdog case the close that follows must
    // not close it a second time.
    const Case cases[] = {
        {"closed by the user", true, {AD_State::AD_SHOW, AD_State::AD_CLOSE}, false},
        {"fails to show", true, {AD_State::AD_SHOW_FAIL}, false},
        {"the watchdog, then the close", true, {AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE}, false},
        {"refused", false, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Countdown c;
        game_test::GameAdsHelper& ads = game_test::makeAds(c.s.world, c.admob);
        // Opens the manager's rules and loads an ad; without it the popup would close with no
        // request, as in the test before. `fullAnswer` then decides only what the request itself
        // returns.
        game_test::readyFull(ads, c.admob);
        ads.fullAnswer = k.answer;
        c.countdown();
        c.s.step();
        // Later lines read the first entry, so the test stops if there is none.
        ASSERT_EQ(ads.fulls.size(), 1u);
        const auto& full = ads.fulls[0];
        EXPECT_EQ(full.placement, "ingame");
        EXPECT_EQ(full.level, 99);
        EXPECT_EQ(full.typeShowImg, 0) << "the default rule's flag 1";
        EXPECT_TRUE(full.isHideBtClose && full.ischecknumover && full.isCheckDeltaTime && full.isAllowShow2);
        EXPECT_FALSE(full.isShowLoad);
        if (k.closedAtOnce) {
            c.expectClosed();
        } else {
            // 30 frames without an answer: the popup stays and the stage remains muted, so the
            // passing of time alone does not close it.
            c.s.frames(30);
            EXPECT_TRUE(c.popup().IsShown()) << "waits for the ad";
            EXPECT_EQ(stage_test::levelOf(c.s.stage, 1), -80.0f);
            // Each state gets its own frame, so in the watchdog case the popup has already acted
            // on the first end when the close arrives.
            for (AD_State state : k.states) {
                ads.answer(state);
                c.s.step();
            }
            c.expectClosed();
        }
        c.s.frames(30);  // the hide clip and beyond: nothing more is asked
        EXPECT_EQ(ads.fulls.size(), 1u);
        EXPECT_FALSE(c.popup().IsShown());
        // One end gives one of each event, also when two end states arrive; a refused request
        // never reaches an end, so it logs neither.
        EXPECT_EQ(game_test::eventCount("show_ads_full"), k.closedAtOnce ? 0 : 1);
        EXPECT_EQ(game_test::eventCount("show_ads_full_ingame"), k.closedAtOnce ? 0 : 1);
    }
}

}  // namespace

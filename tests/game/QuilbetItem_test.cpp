// The stage slot: placing and replacing a sound, mute and solo with their buttons, tint and animation,
// the tap that removes a sound with its dip, the sounding motion, the skill animation's end, and the
// two-state feature button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/anim/Tween.h"
#include "sdk/config/FIRhelper.h"
#include "tests/game/StageFixture.h"

namespace {

using stage_test::levelOf;
using stage_test::makeSound;
using stage_test::markerClip;
using stage_test::StageWorld;

// Drives single stage slots by drags, taps, button presses and direct calls, then steps frames and
// compares the slot with the state around it: the mixer level, the clock's entries, the skill's
// availability, the character's animation and its position. Each case builds a fresh StageWorld,
// where a placed sound starts with the next restart, so most tests step a frame after SetInfo
// before looking at playback. Timed checks count frames at 60 per second. The two helpers read a
// component's rectangle and the animation on a character's track 0.
engine::RectTransform& rectOf(const engine::Component& c) { return *engine::RectTransform::of(c.gameObject()); }

// Returns an empty string when nothing is on the track, which is how a test sees that an animation
// has been ended and not just paused.
std::string animationOf(const QuilbetItem& slot) {
    const auto entry = slot.curSkeletonGraphic->current(0);
    return entry ? entry->animationName() : std::string();
}

TEST(QuilbetItem, ADropOnAnOccupiedSlotGivesTheOldSoundBackAndPlacesTheNewOneAt0dB) {
    StageWorld w;
    auto first = makeSound(11, markerClip("first", 2.0, 0.01f, 0.0f));
    auto second = makeSound(12, markerClip("second", 1.0, 0.01f, 0.0f));
    // The skills must be on the screen before they can be dragged; SetInfo alone would place a
    // sound without taking its skill.
    w.open({first, second});
    w.drag(w.skill(0), w.slot(2));
    ASSERT_EQ(w.slot(2).soundQuilbet, first);
    EXPECT_FALSE(w.skill(0).active);
    // Muted first, so that the replacement has a level to reset: a new sound that inherited -80 dB
    // would be placed but inaudible.
    w.slot(2).OnMute();
    ASSERT_EQ(levelOf(w.stage, 2), -80.0f);

    w.drag(w.skill(1), w.slot(2));
    EXPECT_EQ(w.slot(2).soundQuilbet, second);
    EXPECT_TRUE(w.skill(0).active) << "the old sound's skill is available again";
    EXPECT_FALSE(w.skill(1).active);
    EXPECT_EQ(levelOf(w.stage, 2), 0.0f);
    EXPECT_TRUE(w.slot(2).btnMute->isActive);
    // The first clip's 2.0 must be gone. If it stayed, the clock would keep the longer period for
    // a sound that no slot holds.
    EXPECT_EQ(*w.clock().sortedSetTime, (std::multiset<double>{1.0})) << "one entry, the new clip's";
    EXPECT_EQ(w.slot(2).curSkeletonGraphic->skin(), "default");
    EXPECT_TRUE(w.slot(2).contentFeature->activeSelf());
    const auto& waiting = mygame::sdk::FIRhelper::listWaitLog();
    std::vector<std::string> events;
    for (const auto& e : waiting) events.push_back(e.nameevent);
    // One event per placement: the second drop must not report the first sound again.
    EXPECT_EQ(std::count(events.begin(), events.end(), "choose_character_11"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "choose_character_12"), 1);
}

TEST(QuilbetItem, MutingAndUnmutingFollowTheButtonTheMixerTheTintAndTheAnimation) {
    StageWorld w;
    QuilbetItem& slot = w.slot(3);
    slot.SetInfo(makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f)));
    w.step();
    struct Expect {
        bool button;
        float dB;
        engine::Color tint;
        double timeScale;
    };
    // The button's state means that the sound is on, so false goes with -80 dB, the second colour
    // and a time scale of 0, which freezes the animation in place.
    const Expect muted{false, -80.0f, slot.colors[1], 0.0};
    const Expect sounding{true, 0.0f, slot.colors[0], 1.0};
    // The slot starts out sounding, so the first press mutes. The third press shows that a full
    // round leaves nothing behind that would break the next one.
    for (const Expect& e : {muted, sounding, muted}) {
        // Presses the button directly, so this does not depend on where it lies or what covers it.
        slot.btnMute->gameObject().getComponent<engine::Button>()->press();
        EXPECT_EQ(slot.btnMute->isActive, e.button);
        EXPECT_EQ(slot.btnMute->ON_OFF[0]->activeSelf(), e.button);
        EXPECT_EQ(slot.btnMute->ON_OFF[1]->activeSelf(), !e.button);
        EXPECT_EQ(levelOf(w.stage, 3), e.dB);
        const auto& c = slot.curSkeletonGraphic->color();
        EXPECT_EQ(engine::Color(c.r, c.g, c.b, c.a), e.tint);
        EXPECT_EQ(slot.curSkeletonGraphic->timeScale(), e.timeScale);
        EXPECT_EQ(slot.isPauseAnim, e.timeScale == 0.0);
    }
}

TEST(QuilbetItem, SoloTogglesThroughTheClockAndMutesTheOthers) {
    struct Case {
        const char* name;
        // In the last case, pressing 3 gives -80, -80, 0 and pressing 2 then gives -80, 0, -80.
        // Slot 3's solo button has to go off by itself, or two slots would claim the solo.
        std::vector<int> soloPresses;  // slots whose solo button is pressed, in order
        std::vector<float> levels;     // slots 1 to 4 afterwards (slot 4 is empty)
        std::vector<bool> soloOn;      // solo buttons of slots 1 to 3
    };
    const Case cases[] = {
        {"solo on slot 2", {2}, {-80, 0, -80, 0}, {false, true, false}},
        {"solo on slot 2 twice: everyone back at 0 dB", {2, 2}, {0, 0, 0, 0}, {false, false, false}},
        {"solo on slot 2 while slot 3 is solo", {3, 2}, {-80, 0, -80, 0}, {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld w;
        for (int i = 1; i <= 3; ++i) w.slot(i).SetInfo(makeSound(i, markerClip("c" + std::to_string(i), 1.0, 0.01f, 0.0f)));
        w.step();
        for (int s : c.soloPresses) w.tap(w.slot(s).btnPlayOnlyOne->gameObject());
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(levelOf(w.stage, i), c.levels[static_cast<size_t>(i - 1)]) << "slot " << i;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(w.slot(i).btnPlayOnlyOne->isActive, c.soloOn[static_cast<size_t>(i - 1)]) << "solo " << i;
            // Solo moves the mute buttons too: each must show on exactly when its slot is at 0 dB,
            // or the next press on it would toggle the wrong way.
            EXPECT_EQ(w.slot(i).btnMute->isActive, c.levels[static_cast<size_t>(i - 1)] == 0.0f) << "mute " << i;
        }
    }
}

TEST(QuilbetItem, ATapOnAnEmptySlotDoesNothingAndOnAnOccupiedOneRemovesItsSoundWithADip) {
    StageWorld w;
    QuilbetItem& slot = w.slot(1);
    const engine::Vector2 rest = rectOf(slot).anchoredPosition();
    w.tap(slot.curSkeletonGraphic->gameObject());  // the character is part of the slot's button
    EXPECT_FALSE(slot.IsDipping());
    EXPECT_EQ(rectOf(slot).anchoredPosition(), rest);

    auto sound = makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f));
    w.open({sound});
    // Placed by a drag, which takes the skill, so that the removal has a skill to give back.
    w.drag(w.skill(0), slot);
    w.frames(5);
    ASSERT_TRUE(slot.audioSource->isPlaying());
    w.tap(slot.curSkeletonGraphic->gameObject());
    EXPECT_FALSE(slot.soundQuilbet);
    EXPECT_FALSE(slot.audioSource->isPlaying());
    EXPECT_TRUE(w.skill(0).active);
    EXPECT_TRUE(slot.IsDipping());
    // The button is off during the dip, so another tap cannot start a second removal on a moving
    // slot.
    EXPECT_FALSE(slot.getComponent<engine::Button>()->interactable());
    // The dip's tween steps from the tap's own frame on: 30 frames down, 30 back.
    w.frames(29);
    // The tap ran one frame and these are 29 more: 30 frames are 0.5 s, the lowest point of the
    // dip.
    EXPECT_NEAR(rectOf(slot).anchoredPosition().y, rest.y - 450.0f, 1e-3);
    EXPECT_FALSE(slot.contentFeature->activeSelf());
    EXPECT_TRUE(slot.IsDipping());
    w.frames(30);
    EXPECT_EQ(rectOf(slot).anchoredPosition(), rest);
    EXPECT_TRUE(slot.getComponent<engine::Button>()->interactable());
    EXPECT_FALSE(slot.IsDipping());
    // Just the prefix is compared, so any idle of the character will do.
    EXPECT_NE(animationOf(slot).find("Base/Idle_"), std::string::npos);
}

TEST(QuilbetItem, ADipThatStartsDuringAnotherReturnsTheSlotToItsPlace) {
    StageWorld w;
    QuilbetItem& slot = w.slot(2);
    const engine::Vector2 rest = rectOf(slot).anchoredPosition();
    slot.RemoveSound(true);
    w.seconds(0.3);
    // The first dip is 378 units down by now. A second one that took this as its resting place
    // would end with the slot 378 units too low for good.
    slot.RemoveSound(true);
    w.seconds(0.3);
    // 0.3 s into a 0.5 s leg of the default ease (out-quad): 84 % of the way down, from the top again.
    EXPECT_NEAR(rectOf(slot).anchoredPosition().y, rest.y - 450.0f * 0.84f, 0.01f) << "the second dip starts from the top";
    // With the 0.3 s before it this is 1.3 s, longer than the full dip of 1.0 s.
    w.seconds(1.0);
    EXPECT_EQ(rectOf(slot).anchoredPosition(), rest);
    EXPECT_FALSE(slot.IsDipping());
}

TEST(QuilbetItem, ASoundingCharacterMovesByItsSoundsMotionFromTheFirstRestart) {
    struct Case {
        TypeMove move;
        bool rotates;
    };
    for (const Case c : {Case{TypeMove::POS, false}, Case{TypeMove::ROT, true}, Case{TypeMove::NONE, false}}) {
        SCOPED_TRACE(static_cast<int>(c.move));
        StageWorld w;
        QuilbetItem& slot = w.slot(1);
        auto sound = makeSound(1, markerClip("a", 4.0, 0.01f, 0.0f), BuyType::FREE, c.move);
        slot.SetInfo(sound);
        auto& character = rectOf(*slot.curSkeletonGraphic);
        // Euler angles may be reported from 0 to 360, so the remainder folds them to -180 to 180:
        // 350 becomes -10 and can be compared with a negative end.
        auto value = [&] { return c.rotates ? std::remainder(character.localEulerAngles().z, 360.0f) : character.anchoredPosition().y; };
        const float rest = value();
        w.step();  // the restart starts the motion
        // Holds for NONE as well: the flag says that the motion step has run, not that the
        // character moves.
        EXPECT_TRUE(slot.isMove);
        w.seconds(0.5);  // the first leg (default ease) ends at the first end of the motion
        if (c.move == TypeMove::NONE) {
            EXPECT_EQ(value(), rest);
            continue;
        }
        EXPECT_NEAR(value(), sound->valueMoveMin, 1e-3);
        // Then back and forth between the two ends with an in-out back ease: it overshoots both.
        float low = value(), high = value();
        // 120 frames are 2 s, time enough to pass both ends at least once.
        for (int i = 0; i < 120; ++i) {
            w.step();
            low = std::min(low, value());
            high = std::max(high, value());
        }
        EXPECT_LT(low, sound->valueMoveMin);
        EXPECT_GT(high, sound->valueMoveMax);
        // Reset: back to its place, motion stopped.
        slot.SetDefault();
        EXPECT_EQ(character.anchoredPosition(), QuilbetItem::kCharacterPosition);
        EXPECT_EQ(character.localEulerAngles().z, 0.0f);
        // A tween still running would move the character away again on the next frame, right after
        // the reset.
        EXPECT_FALSE(engine::Tween::isTweening(character));
        EXPECT_FALSE(slot.isMove);
    }
}

TEST(QuilbetItem, ALoopingSkillAnimationEndsWhenTheClipsLengthHasElapsed) {
    for (bool loopAnim : {true, false}) {
        SCOPED_TRACE(loopAnim);
        StageWorld w;
        // The record comes as a pointer to const, so the cast is needed to set the flag, and it is
        // set before the slot gets the sound.
        auto s = std::const_pointer_cast<SoundQuilbet>(makeSound(1, markerClip("a", 1.0, 0.01f, 0.0f)));
        s->loopAnim = loopAnim;
        w.slot(1).SetInfo(s);
        // Alone, the 1.0 s clip would restart after 0.925 s and play its skill animation afresh
        // before the clip's full length had elapsed, so the end could not be observed.
        w.slot(2).SetInfo(makeSound(2, markerClip("longer", 2.0, 0.01f, 0.0f)));  // a period of 1.925 s
        w.step();
        EXPECT_EQ(animationOf(w.slot(1)), "Skill/Play");
        w.seconds(0.9);
        EXPECT_EQ(animationOf(w.slot(1)), "Skill/Play");
        w.seconds(0.1);
        // At 1.0 s the looping animation is taken off the track. One that does not loop stays
        // there as the current entry, although isPlay is false in both cases.
        EXPECT_EQ(animationOf(w.slot(1)), loopAnim ? "" : "Skill/Play");
        EXPECT_EQ(w.slot(1).isPlay, false);
    }
}

TEST(QuilbetItem, InitialisingTwiceBindsEachButtonOnce) {
    StageWorld w;
    QuilbetItem& slot = w.slot(1);
    // A button bound twice would mute and unmute in one press, leaving 0 dB as if nothing had
    // happened.
    slot.Initialize(1);  // the screen's start-up may run again
    slot.SetInfo(makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f)));
    w.step();
    w.tap(slot.btnMute->gameObject());
    EXPECT_EQ(levelOf(w.stage, 1), -80.0f) << "one press, one toggle";
}

TEST(QuilbetItem, ItsFeatureButtonShowsItsStateThroughItsTwoObjectsAndKeepsItWithoutThem) {
    StageWorld w;
    BtnFeature& mute = *w.slot(1).btnMute;
    mute.SetOn_OFF(false);
    EXPECT_FALSE(mute.isActive);
    EXPECT_FALSE(mute.ON_OFF[0]->activeSelf());
    EXPECT_TRUE(mute.ON_OFF[1]->activeSelf());
    mute.Refresh();
    EXPECT_TRUE(mute.isActive) << "back to the state at initialisation";
    EXPECT_TRUE(mute.ON_OFF[0]->activeSelf());

    // This button has no pair of objects to switch, and its state then does not change either.
    // Asking for the opposite of the present state makes the check work from either start.
    BtnFeature& remove = *w.slot(1).btnOffEff;
    ASSERT_TRUE(remove.ON_OFF.empty());
    const bool before = remove.isActive;
    remove.SetOn_OFF(!before);
    EXPECT_EQ(remove.isActive, before);
}

TEST(QuilbetItem, SwitchingThemeShowsThatThemesCharacterWithTheDefaultSkinAndAnIdle) {
    StageWorld w;
    QuilbetItem& slot = w.slot(1);
    slot.SwitchTheme(Theme::HORROR);
    EXPECT_EQ(slot.curSkeletonGraphic, slot.skeletonGraphics[1]);
    EXPECT_FALSE(slot.skeletonGraphics[0]->gameObject().activeSelf());
    EXPECT_TRUE(slot.skeletonGraphics[1]->gameObject().activeSelf());
    EXPECT_EQ(slot.curSkeletonGraphic->skin(), "default");
    EXPECT_NE(animationOf(slot).find("Base/Idle_"), std::string::npos);
    const auto entry = slot.curSkeletonGraphic->current(0);
    // An idle has no end of its own to wait for, so it must loop, or the character would stand
    // still after one pass.
    EXPECT_TRUE(entry->loop());
    EXPECT_DOUBLE_EQ(entry->mixDuration(), QuilbetItem::kMixDuration);
}

}  // namespace

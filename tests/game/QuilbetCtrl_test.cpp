// The loop clock: restarts on the first frame that begins with no time left (read from the rendered
// samples), the period after removals, refresh with its staggered removals, the slots a pending removal
// or a dip makes refuse a sound, clips shared by two records, solo and level of all slots, the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/StageFixture.h"

namespace {

using stage_test::levelOf;
using stage_test::makeSound;
using stage_test::markerClip;
using stage_test::StageWorld;

constexpr double kLead = QuilbetCtrl::kRestartLead;

// ---- Restarts ----

struct RestartCase {
    const char* name;
    std::vector<double> lengths;  // one clip per slot, placed before the first frame
    int fps;
    std::vector<int64_t> restartFrames;
};

TEST(QuilbetCtrl, RestartsEveryOccupiedSlotOnTheFirstFrameThatBeginsWithNoTimeLeft) {
    const RestartCase cases[] = {
        // 1.925 s: after the restart frame R, frame R + 116 still begins with 1/120 s left.
        {"one clip of 2.0 s at 60 fps", {2.0}, 60, {1, 118, 235}},
        {"clips of 4.0 s and 2.0 s at 60 fps: the longest sets the period", {4.0, 2.0}, 60, {1, 238, 475}},
        {"a clip of 1.0 s at 30 fps", {1.0}, 30, {1, 30, 59}},
        // 0.5 s is twenty frames exactly: the frame after the twentieth begins at 0 and restarts.
        {"a period that ends with a frame (0.575 s at 40 fps)", {0.575}, 40, {1, 22, 43}},
        {"a clip of 0.075 s or shorter restarts on every frame", {0.05}, 60, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld w(4, c.fps);
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const bool left = i % 2 == 0;
            auto clip = markerClip("c" + std::to_string(i), c.lengths[i], left ? 0.01f : 0.0f, left ? 0.0f : 0.01f);
            ASSERT_TRUE(w.slot(static_cast<int>(i) + 1).SetInfo(makeSound(static_cast<int>(i), clip)));
        }
        const double longest = *std::max_element(c.lengths.begin(), c.lengths.end());
        std::vector<int64_t> seen;
        while (w.frame() < c.restartFrames.back()) {
            w.step();
            if (w.clock().curTimeReload == w.clock().timeMax && w.clock().timeMax == longest - kLead) seen.push_back(w.frame());
        }
        EXPECT_EQ(seen, c.restartFrames);
        std::vector<int64_t> expected;
        for (int64_t f : c.restartFrames) expected.push_back((f - 1) * w.samplesPerFrame());
        EXPECT_EQ(w.markers(0), expected) << "the clips start on the restart frames' first samples";
        if (c.lengths.size() > 1) {
            EXPECT_EQ(w.markers(1), expected) << "every slot restarts on the same sample";
        }
    }
}

TEST(QuilbetCtrl, AnEmptyStageStaysIdleWithItsBarAtZeroAndThePlayingContentOff) {
    StageWorld w;
    w.frames(120);
    EXPECT_EQ(w.clock().curTimeReload, 0.0);
    EXPECT_EQ(w.screen().timeLine->fillImg->fillAmount(), 0.0f);
    EXPECT_FALSE(w.screen().stateContent);
    EXPECT_TRUE(w.markers(0).empty());
    EXPECT_EQ(w.slot(1).audioSource->isPlaying(), false);
}

TEST(QuilbetCtrl, TheBarShowsThePeriodOverTheLongestClipOnTheRestartFrameThenTheTimeLeft) {
    StageWorld w;
    w.slot(1).SetInfo(makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f)));
    w.step();
    EXPECT_FLOAT_EQ(w.screen().timeLine->fillImg->fillAmount(), static_cast<float>(1.925 / 2.0));
    EXPECT_TRUE(w.screen().stateContent);
    w.step();
    EXPECT_FLOAT_EQ(w.screen().timeLine->fillImg->fillAmount(), static_cast<float>((1.925 - 1.0 / 60) / 1.925));
}

TEST(QuilbetCtrl, ASoundAddedToARunningLoopWaitsForTheNextRestart) {
    StageWorld w;
    w.slot(1).SetInfo(makeSound(1, markerClip("long", 2.0, 0.01f, 0.0f)));
    w.frames(30);
    w.slot(2).SetInfo(makeSound(2, markerClip("short", 1.0, 0.0f, 0.01f)));
    EXPECT_FALSE(w.slot(2).audioSource->isPlaying());
    while (w.frame() < 117) w.step();
    EXPECT_TRUE(w.markers(1).empty()) << "silent until the restart";
    w.step();  // frame 118: the restart
    EXPECT_EQ(w.markers(1), (std::vector<int64_t>{117 * 800}));
    EXPECT_EQ(w.markers(0), (std::vector<int64_t>{0, 117 * 800}));
}

// ---- Removal ----

struct RemovalCase {
    const char* name;
    std::vector<double> lengths;  // slots 1.. occupied, all restarted on frame 1
    int removeSlot;
    int framesBefore;        // frames after the restart frame before the removal
    double remainingAfter;   // curTimeReload right after the removal
    double nextPeriod;       // the period of the next restart; 0: the stage goes idle
};

TEST(QuilbetCtrl, RemovingASoundShortensThePeriodToTheLongestClipLeft) {
    const RemovalCase cases[] = {
        // 2.925 s left becomes 2.925 - (3.925 - 2.0).
        {"the 4.0 s slot, 1.0 s into the period", {4.0, 2.0}, 1, 60, 1.0, 1.925},
        {"the 2.0 s slot: the period is unchanged", {4.0, 2.0}, 2, 60, 2.925, 3.925},
        {"one of two clips of equal length: the other keeps the period", {2.0, 2.0}, 1, 60, 0.925, 1.925},
        // 0.925 s left, less the whole period: the new longest length is 0.
        {"the only sound: the time left drops below 0 and the stage goes idle", {2.0}, 1, 60, 0.925 - 1.925, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld w;
        for (size_t i = 0; i < c.lengths.size(); ++i)
            w.slot(static_cast<int>(i) + 1).SetInfo(
                makeSound(static_cast<int>(i), markerClip("c" + std::to_string(i), c.lengths[i], 0.01f, 0.0f)));
        w.step();
        w.frames(c.framesBefore);
        w.slot(c.removeSlot).RemoveSound(false);
        EXPECT_NEAR(w.clock().curTimeReload, c.remainingAfter, 1e-9);
        EXPECT_FALSE(w.slot(c.removeSlot).soundQuilbet);
        EXPECT_FALSE(w.slot(c.removeSlot).audioSource->isPlaying());
        // Run to the next restart (or the idle step).
        const int64_t removedAt = w.frame();
        w.step();
        if (c.nextPeriod == 0.0) {
            EXPECT_EQ(w.frame(), removedAt + 1) << "the next frame finds the stage empty";
            EXPECT_EQ(w.clock().curTimeReload, 0.0);
            EXPECT_EQ(w.screen().timeLine->fillImg->fillAmount(), 0.0f);
            EXPECT_FALSE(w.screen().stateContent);
        } else {
            while (w.clock().curTimeReload != w.clock().timeMax && w.frame() < removedAt + 400) w.step();
            EXPECT_DOUBLE_EQ(w.clock().timeMax, c.nextPeriod);
            // The time left ran out on the frame before: at 60 fps, ceil(remaining * 60) frames after the removal.
            const auto framesLeft = static_cast<int64_t>(std::ceil(c.remainingAfter * 60 - 1e-6));
            EXPECT_EQ(w.frame(), removedAt + framesLeft + 1);
        }
    }
}

// Two records of one clip: the clip's entry must go once per slot cleared, so that none is left behind.
TEST(QuilbetCtrl, TwoRecordsSharingAClipLeaveNoEntryBehindWhenTheClipIsRemoved) {
    StageWorld w;
    auto clip = markerClip("shared", 2.0, 0.01f, 0.0f);
    w.slot(1).SetInfo(makeSound(1, clip));
    w.slot(2).SetInfo(makeSound(2, clip));
    ASSERT_EQ(w.clock().sortedSetTime->size(), 2u);
    w.frames(10);
    w.slot(1).RemoveSound(false);  // removes the clip: both slots clear
    EXPECT_FALSE(w.slot(1).soundQuilbet);
    EXPECT_FALSE(w.slot(2).soundQuilbet);
    EXPECT_TRUE(w.clock().sortedSetTime->empty());
    w.step();
    EXPECT_FALSE(w.screen().stateContent) << "the loop stops: no stale entry keeps it running";
    const size_t rendered = w.renderedFrames();
    w.frames(200);
    EXPECT_EQ(w.markers(0), (std::vector<int64_t>{0})) << "nothing restarts any more";
    EXPECT_GT(w.renderedFrames(), rendered);
}

// ---- Refresh ----

TEST(QuilbetCtrl, RefreshEmptiesTheCountAtOnceAndRemovesEverySlotAfterItsOwnDelayWithADip) {
    StageWorld w;
    for (int i = 1; i <= 3; ++i) w.slot(i).SetInfo(makeSound(i, markerClip("c" + std::to_string(i), 2.0, 0.01f, 0.0f)));
    w.frames(30);
    std::vector<float> restY;
    for (int i = 1; i <= 4; ++i) restY.push_back(engine::RectTransform::of(w.slot(i).gameObject())->anchoredPosition().y);

    w.clock().RefreshAll();
    EXPECT_TRUE(w.clock().sortedSetTime->empty());
    EXPECT_EQ(w.clock().curTimeReload, 0.0);
    EXPECT_EQ(w.clock().timeMax, 0.0);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(w.slot(i).IsRemovalPending()) << i;

    // Each slot is removed on the first frame its delay has passed, and starts its dip there.
    std::vector<int64_t> removedAt(5, -1), dipAt(5, -1);
    const int64_t start = w.frame();
    for (int f = 0; f < 30; ++f) {
        w.step();
        for (int i = 1; i <= 4; ++i) {
            if (removedAt[i] < 0 && !w.slot(i).IsRemovalPending()) removedAt[i] = w.frame();
            if (dipAt[i] < 0 && w.slot(i).IsDipping()) dipAt[i] = w.frame();
        }
    }
    std::vector<int64_t> distinct;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(removedAt[i], start);
        EXPECT_LE(removedAt[i], start + 22) << "0.35 s is 21 frames: due on the 22nd at the latest";
        EXPECT_EQ(dipAt[i], removedAt[i]) << "empty slots dip too";
        EXPECT_FALSE(w.slot(i).soundQuilbet);
        distinct.push_back(removedAt[i]);
    }
    std::sort(distinct.begin(), distinct.end());
    EXPECT_NE(distinct.front(), distinct.back()) << "the removals are staggered";

    // The dip: 450 down in 0.5 s, back in 0.5 s, the slot's button off meanwhile.
    const int64_t lastStart = *std::max_element(removedAt.begin() + 1, removedAt.end());
    while (w.frame() < lastStart + 30) w.step();
    for (int i = 1; i <= 4; ++i) {
        if (w.frame() - removedAt[i] != 30) continue;
        EXPECT_NEAR(engine::RectTransform::of(w.slot(i).gameObject())->anchoredPosition().y, restY[i - 1] - 450.0f, 1e-3);
    }
    EXPECT_FALSE(w.slot(1).getComponent<engine::Button>()->interactable());
    w.frames(40);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(w.slot(i).IsDipping()) << i;
        EXPECT_FLOAT_EQ(engine::RectTransform::of(w.slot(i).gameObject())->anchoredPosition().y, restY[i - 1]) << i;
        EXPECT_TRUE(w.slot(i).getComponent<engine::Button>()->interactable()) << i;
    }
    EXPECT_FALSE(w.screen().stateContent);
}

// A slot whose removal is pending, or that dips, takes no sound: the pending removal would clear the
// new sound, or take the clock's entry for it away and leave an occupied slot the clock does not count.
TEST(QuilbetCtrl, ASlotWithAPendingRemovalOrADipRefusesASound) {
    StageWorld w;
    w.slot(1).SetInfo(makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f)));
    w.step();
    w.clock().RefreshAll();
    EXPECT_FALSE(w.slot(2).SetInfo(makeSound(2, markerClip("b", 2.0, 0.01f, 0.0f)))) << "pending";
    while (w.slot(2).IsRemovalPending()) w.step();
    ASSERT_TRUE(w.slot(2).IsDipping());
    EXPECT_FALSE(w.slot(2).SetInfo(makeSound(2, markerClip("b", 2.0, 0.01f, 0.0f)))) << "dipping";
    EXPECT_FALSE(w.slot(2).soundQuilbet);
    EXPECT_TRUE(w.clock().sortedSetTime->empty());
    w.seconds(1.5);
    EXPECT_TRUE(w.slot(2).SetInfo(makeSound(2, markerClip("b", 2.0, 0.01f, 0.0f)))) << "after the dip";
    EXPECT_EQ(w.clock().sortedSetTime->size(), 1u);
}

// ---- Levels ----

TEST(QuilbetCtrl, PlayOnlyOneSetsTheSoloSlotTo0dBAndEveryOtherOccupiedSlotToMinus80) {
    StageWorld w(5);
    for (int i : {1, 2, 3, 5}) w.slot(i).SetInfo(makeSound(i, markerClip("c" + std::to_string(i), 1.0, 0.01f, 0.0f)));
    w.step();
    w.clock().PlayOnlyOne(2);
    EXPECT_EQ(levelOf(w.stage, 1), -80.0f);
    EXPECT_EQ(levelOf(w.stage, 2), 0.0f);
    EXPECT_EQ(levelOf(w.stage, 3), -80.0f);
    EXPECT_EQ(levelOf(w.stage, 4), 0.0f) << "an empty slot is left as it is";
    EXPECT_EQ(levelOf(w.stage, 5), -80.0f);
    w.clock().PlayAll(-80);
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(levelOf(w.stage, i), -80.0f) << i;
    w.clock().PlayAll(0);
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(levelOf(w.stage, i), 0.0f) << i;
}

TEST(QuilbetCtrl, ClearAllEmptiesTheStageAndGivesTheSkillsBack) {
    StageWorld w;
    auto a = makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f));
    auto b = makeSound(2, markerClip("b", 4.0, 0.01f, 0.0f));
    w.open({a, b});
    w.slot(1).SetInfo(a);
    w.skill(0).SetActiveSkill(false);
    w.slot(3).SetInfo(b);
    w.skill(1).SetActiveSkill(false);
    w.frames(20);
    w.clock().ClearAll();
    EXPECT_TRUE(w.clock().sortedSetTime->empty());
    EXPECT_EQ(w.clock().timeMax, 0.0);
    EXPECT_EQ(w.screen().timeLine->fillImg->fillAmount(), 0.0f);
    EXPECT_FALSE(w.slot(1).soundQuilbet);
    EXPECT_FALSE(w.slot(3).soundQuilbet);
    EXPECT_TRUE(w.skill(0).active);
    EXPECT_TRUE(w.skill(1).active);
    EXPECT_FALSE(w.slot(1).audioSource->isPlaying());
}

TEST(QuilbetCtrl, AClipBeforeTheClockIsInitialisedIsRefusedBySlots) {
    StageWorld w;
    QuilbetCtrl& fresh = w.stage.gameCtrl->gameObject().addComponent<QuilbetCtrl>();
    w.stage.gameCtrl->quilbetCtrl = &fresh;  // not initialised
    EXPECT_FALSE(w.slot(1).SetInfo(makeSound(1, markerClip("a", 2.0, 0.01f, 0.0f))));
    EXPECT_FALSE(w.slot(1).soundQuilbet);
    w.step();
    EXPECT_FALSE(fresh.sortedSetTime.has_value()) << "its per-frame step does nothing";
}

TEST(TimeLine, FillsWithTheTimeLeftOverThePeriod) {
    struct Case {
        double cur, max;
        float fill;
    };
    const Case cases[] = {{1.0, 2.0, 0.5f}, {2.0, 2.0, 1.0f}, {0.0, 2.0, 0.0f}, {-0.5, 2.0, 0.0f},
                          {1.0, 0.0, 0.0f}, {3.0, 2.0, 1.0f}};
    StageWorld w;
    TimeLine& bar = *w.screen().timeLine;
    for (const auto& c : cases) {
        bar.SetTimeLine(c.cur, c.max);
        EXPECT_FLOAT_EQ(bar.fillImg->fillAmount(), c.fill) << c.cur << " / " << c.max;
    }
}

}  // namespace

// What the stage sounds like, read from the rendered output samples: restarts that begin every clip on
// the same sample, a shorter clip silent for the rest of each period, a slot at -80 dB silent in the
// mix, and a solo slot the only one heard.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/StageFixture.h"

namespace {

using stage_test::makeSound;
using stage_test::markerClip;
using stage_test::StageWorld;

TEST(StageAudio, WithClipsOf4And2SecondsEveryRestartBeginsBothOnTheSameSample) {
    StageWorld w;
    // The 4.0 s clip on the left channel, the 2.0 s one on the right.
    w.slot(1).SetInfo(makeSound(1, markerClip("four", 4.0, 0.25f, 0.0f)));
    w.slot(2).SetInfo(makeSound(2, markerClip("two", 2.0, 0.0f, 0.5f)));
    w.seconds(12.0);

    const auto left = w.markers(0), right = w.markers(1);
    ASSERT_EQ(left.size(), 4u);  // restarts on frames 1, 238, 475, 712 (3.95 s apart)
    EXPECT_EQ(left, right);
    for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], static_cast<int64_t>(i) * 237 * 800) << i;

    for (size_t r = 0; r + 1 < left.size(); ++r) {
        SCOPED_TRACE(r);
        const int64_t start = left[r], next = left[r + 1];
        const int64_t twoEnds = start + 2 * stage_test::kRate;
        // The long clip sounds to the next restart; the short one for its 2.0 s, then is silent.
        for (int64_t f = start + 1; f < next; ++f) {
            ASSERT_FLOAT_EQ(w.left(static_cast<size_t>(f)), 0.25f) << f;
            ASSERT_FLOAT_EQ(w.right(static_cast<size_t>(f)), f < twoEnds ? 0.5f : 0.0f) << f;
        }
    }
}

TEST(StageAudio, ASlotAtMinus80dBIsSilentInTheMix) {
    StageWorld w;
    w.slot(1).SetInfo(makeSound(1, markerClip("a", 2.0, 0.25f, 0.0f)));
    w.slot(2).SetInfo(makeSound(2, markerClip("b", 2.0, 0.0f, 0.5f)));
    w.seconds(0.5);
    w.tap(w.slot(1).btnMute->gameObject());  // -80 dB, from this frame's samples on, over a 64-sample ramp
    const size_t mutedFrom = w.renderedFrames() - static_cast<size_t>(w.samplesPerFrame());
    w.seconds(4.0);  // across two restarts
    ASSERT_GE(w.markers(1).size(), 3u);
    for (size_t f = mutedFrom + engine::AudioMixerGroup::kRampFrames; f < w.renderedFrames(); ++f) {
        ASSERT_EQ(w.left(f), 0.0f) << f;
    }
    EXPECT_FLOAT_EQ(w.right(w.renderedFrames() - 1), 0.5f) << "the other slot is heard";
    // Unmuted, it is heard again from the next block on.
    w.tap(w.slot(1).btnMute->gameObject());
    w.frames(2);
    EXPECT_FLOAT_EQ(w.left(w.renderedFrames() - 1), 0.25f);
}

TEST(StageAudio, PlayOnlyOneLeavesOnlyThatSlotAudible) {
    StageWorld w(5);
    // Each slot holds its own level, so the mix tells which are heard: 1, 2, 4, 8, 16 hundredths.
    for (int i = 1; i <= 5; ++i)
        w.slot(i).SetInfo(makeSound(i, markerClip("c" + std::to_string(i), 1.0, 0.01f * static_cast<float>(1 << (i - 1)), 0.0f)));
    w.frames(10);
    EXPECT_NEAR(w.left(w.renderedFrames() - 1), 0.31f, 1e-6);
    w.clock().PlayOnlyOne(2);
    w.seconds(2.0);
    const size_t soloFrom = w.renderedFrames() - 120 * 800;
    for (size_t f = soloFrom + engine::AudioMixerGroup::kRampFrames; f < w.renderedFrames(); ++f) {
        const float v = w.left(f);
        if (v >= 0.999f) continue;  // slot 2's marker at a restart
        ASSERT_NEAR(v, 0.02f, 1e-6) << f;
    }
    w.clock().PlayAll(0);
    w.frames(2);
    EXPECT_NEAR(w.left(w.renderedFrames() - 1), 0.31f, 1e-6);
}

}  // namespace

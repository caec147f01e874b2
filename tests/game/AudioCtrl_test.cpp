// The audio controller: its stored sound and music settings, one-shots by name (and the clip lookup's
// error line), the delayed one-shot's frame, looping sounds, and the slot levels on the mixer.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/SettingsStore.h"
#include "tests/game/StageFixture.h"

namespace {

using stage_test::markerClip;
using stage_test::StageWorld;

struct AudioWorld {
    AudioWorld() {
        StageScene::Options options = stage_test::stageOptions(4);
        options.commonSound.clips = {markerClip("click", 0.05, 0.5f, 0.5f)};
        options.musics.clips = {markerClip("noel", 2.0, 0.1f, 0.1f)};
        stage = StageScene::build(options);
    }
    AudioCtrl& audio() { return *stage.audioCtrl; }
    engine::AudioSource& sounds() { return *audio().soundPlayer; }
    engine::AudioSource& music() { return *audio().musicPlayer; }

    // Declared before the stage, so it exists when the constructor body builds the stage and is
    // destroyed after it.
    testing_support::TestWorld world;
    StageScene::Stage stage;
};

TEST(AudioCtrl, TheSoundSettingGatesOneShotsBeforeAnyClipIsLookedUp) {
    struct Case {
        const char* name;
        int setting;  // -1: not stored
        const char* clip;
        // `logs689` tells whether the log must contain "689", the mark of a failed clip lookup.
        bool plays, logs689;
    };
    const Case cases[] = {
        {"default setting", -1, "click", true, false},
        {"setting 1", 1, "click", true, false},
        {"setting 0: no lookup at all", 0, "nothing", false, false},
        {"setting 2 counts as off", 2, "click", false, false},
        {"an unknown name", 1, "nothing", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld w;
        // With -1 the key is left unwritten, which makes the first case run on the controller's
        // own default.
        if (c.setting >= 0) engine::PlayerPrefs::setInt("sound_setting", c.setting);
        w.audio().PlayOneShot(c.clip, 1.0f, 0.0f);
        EXPECT_EQ(w.sounds().isPlaying(), c.plays);
        EXPECT_EQ(w.world.log().contains("689"), c.logs689);
    }
}

TEST(AudioCtrl, MusicStartsAtVolume0WhenTheMusicSettingIsOffAndTurningItOnSetsVolume1) {
    AudioWorld w;
    engine::PlayerPrefs::setInt("music_setting", 0);
    // Asks for volume 1 while the setting is off: the music must run silently, so that turning it
    // on later only has to raise the volume.
    w.audio().PlayMusic("noel", 1.0f, true);
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_TRUE(w.music().loop());
    EXPECT_EQ(w.music().volume(), 0.0f);
    w.audio().EnableMusic(true);
    EXPECT_EQ(engine::PlayerPrefs::getInt("music_setting"), 1);
    EXPECT_EQ(w.music().volume(), 1.0f);
    w.audio().EnableMusic(false);
    EXPECT_EQ(w.music().volume(), 0.0f);
    w.audio().StopMusic();
    EXPECT_FALSE(w.music().isPlaying());
    // No clip name is passed, so resuming has to pick up the music that was stopped.
    w.audio().ResumeMusic();
    EXPECT_TRUE(w.music().isPlaying());
}

// 0.5 s at 60 fps, asked for during frame 0's update: the frame time is counted from that frame on, so
// the sound plays on frame 30, the first at whose step 30 frame times have been taken off.
TEST(AudioCtrl, ADelayedOneShotPlaysOnTheFirstFrameAtWhichTheFrameTimesReachTheDelay) {
    // Makes the request from inside a frame's update, as game code would, instead of between two
    // steps. The `asked` flag limits it to one request, so the sound heard can only come from the
    // first frame.
    class Requester : public engine::Component {
    public:
        explicit Requester(AudioCtrl& a) : audio(&a) {}
        void update() override {
            if (!asked) audio->PlayOneShot("click", 1.0f, 0.5f);
            asked = true;
        }
        AudioCtrl* audio;
        bool asked = false;
    };
    AudioWorld w;
    engine::GameObject::create("Requester").addComponent<Requester>(w.audio());
    int64_t playedAt = -1;
    // Gives up after 40 frames, leaving playedAt at -1, so a sound that does not come fails the
    // comparison instead of looping forever.
    for (int i = 0; i < 40 && playedAt < 0; ++i) {
        // Read before the step and raised by one, to name the frame the step is about to run.
        const int64_t frame = engine::Time::frameCount() + 1;
        w.world.step(1.0 / 60);
        if (w.sounds().isPlaying()) playedAt = frame;
    }
    EXPECT_EQ(playedAt, 31) << "asked on frame 1, 30 frames of 1/60 s later";
}

TEST(AudioCtrl, TheSoundSettingAppliesAtTheMomentOfADelayedRequestOnly) {
    AudioWorld w;
    w.audio().PlayOneShot("click", 1.0f, 0.1f);
    // Switched off while the sound is still waiting. It must play all the same, so the setting may
    // not be tested again when the delay runs out.
    engine::PlayerPrefs::setInt("sound_setting", 0);
    bool played = false;
    for (int i = 0; i < 12 && !played; ++i) {
        w.world.step();
        played = w.sounds().isPlaying();
    }
    EXPECT_TRUE(played);
}

TEST(AudioCtrl, KeepsOneLoopingPlayerPerClipAndWarnsAboutAClipItDoesNotLoop) {
    AudioWorld w;
    auto rain = markerClip("rain", 1.0, 0.1f, 0.1f);
    auto wind = markerClip("wind", 1.0, 0.1f, 0.1f);
    w.audio().PlaySoundWithLoop(rain, 0.5f);
    // The same clip again at another volume: three starts must leave two entries, with the rain
    // player now at 0.8.
    w.audio().PlaySoundWithLoop(rain, 0.8f);
    w.audio().PlaySoundWithLoop(wind, 1.0f);
    ASSERT_EQ(w.audio().loopingSounds.size(), 2u);
    engine::AudioSource* player = w.audio().loopingSounds.at(rain).get();
    EXPECT_TRUE(player->loop());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->volume(), 0.8f) << "the second start restarts the same player";

    // This clip was not started, so the call must only log a warning with its name and leave the
    // other loops alone.
    w.audio().StopSoundLoop(markerClip("thunder", 1.0, 0.1f, 0.1f));
    EXPECT_TRUE(w.world.log().contains("No looping sound found for 'thunder'."));
    w.audio().StopSoundLoop(rain);
    EXPECT_EQ(w.audio().loopingSounds.count(rain), 0u);
    // The entry is gone at once, but the step lets the removal of the player run its course before
    // the wind player is checked to be still alive.
    w.world.step();
    EXPECT_FALSE(w.audio().loopingSounds.at(wind).get() == nullptr);
    w.audio().StopAllLoopingSounds();
    EXPECT_TRUE(w.audio().loopingSounds.empty());
    w.world.step();
    // Zero also means that the one-shot and music players are not components of this object;
    // adding one there would break the count.
    EXPECT_EQ(w.audio().gameObject().getComponents<engine::AudioSource>().size(), 0u) << "the loop players are gone";
}

TEST(AudioCtrl, SetValueSoundSetsTheSlotsMixerParameter) {
    AudioWorld w;
    w.audio().SetValueSound(3, -80.0f);
    EXPECT_EQ(stage_test::levelOf(w.stage, 3), -80.0f);
    // The neighbouring slot must stay at 0, which shows that the slot number picks the parameter
    // and the others are not touched.
    EXPECT_EQ(stage_test::levelOf(w.stage, 2), 0.0f);
}

TEST(AudioCtrl, TheFirstControllerIsTheInstanceAndSurvivesSceneLoads) {
    AudioWorld w;
    AudioCtrl& first = w.audio();
    // Added while the first controller is alive, so it must not take over as the instance.
    auto& second = engine::GameObject::create("Another").addComponent<AudioCtrl>();
    EXPECT_EQ(AudioCtrl::Instance(), &first);
    EXPECT_NE(AudioCtrl::Instance(), &second);
    // Checks the flag only; no scene is loaded here.
    EXPECT_TRUE(first.gameObject().surviveSceneLoad());
}

}  // namespace

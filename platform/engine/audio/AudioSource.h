#pragma once
// An audio source: a component that plays a clip, looping or once, and one-shots over it, into a mixer
// group (or straight to the output when it has none).
//
// Timing is in output samples. play() starts the clip on the renderer's current position, which during a
// frame is the frame's first sample (the renderer renders each frame's samples at its end; see
// AudioRenderer), so every source started in one frame starts on the same sample, whatever the order of
// the calls. The play position advances with the rendered samples, so a loop wraps on the exact sample and
// clips restarted together stay together. Volume, mute, loop and output group are read as each block is
// rendered. Disabling or destroying the source stops it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"

namespace engine {

class AudioRenderer;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the source (its one-shots go on).
    void setClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    // Turning the loop off while the clip plays lets the current pass end.
    void setLoop(bool loop);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies to the clip and to the one-shots.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    // A muted source goes on playing (its position advances) without being heard.
    void setMute(bool mute) { mute_ = mute; }
    const AudioMixerGroupPtr& outputAudioMixerGroup() const { return output_; }
    void setOutputAudioMixerGroup(AudioMixerGroupPtr group) { output_ = std::move(group); }

    // Starts the clip from its start (or from the time set while stopped). Refused with a log line for a
    // source without a clip or one that is not active and enabled.
    void play();
    // Stops the clip and every one-shot; the time returns to 0.
    void stop();
    // Holds the clip where it is (one-shots go on); unPause goes on from there.
    void pause();
    void unPause();
    // Plays `clip` once over whatever plays, at volume() × volumeScale, as a voice of its own: one-shots do
    // not stop each other or the clip. A null clip is refused with a log line.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // True while the clip plays (not paused) or a one-shot sounds.
    bool isPlaying() const;
    // The clip's play position in seconds (within the current pass of a loop).
    double time() const;
    // Moves the play position; while stopped, the next play() starts there. Clamped into the clip.
    void setTime(double seconds);
    // The play position in frames of the clip (within the current pass of a loop).
    int64_t timeSamples() const;

    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioRenderer;

    struct OneShot {
        AudioClipPtr clip;
        float scale;
        int64_t start;  // output frame of the clip's first frame
    };

    // Output frames played of the current pass, as of the renderer's position.
    int64_t elapsed() const;
    AudioRenderer* renderer() const;
    void release();

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    AudioMixerGroupPtr output_;

    bool playing_ = false;   // the clip has a voice (possibly paused)
    bool paused_ = false;
    int64_t start_ = 0;      // output frame at which the clip's frame 0 plays (or played)
    int64_t pausedAt_ = 0;   // elapsed frames when paused
    int64_t offset_ = 0;     // output frames to skip at the next play (setTime while stopped)
    std::vector<OneShot> oneShots_;
    bool registered_ = false;  // in the renderer's active list
};

}  // namespace engine

/*
 * Keeps the play position as arithmetic on the renderer's output-frame clock rather than counting
 * frames itself. While the clip runs, the position is the renderer's position minus start_; while
 * paused it is pausedAt_; while stopped it is offset_, which the next play() uses up. The clip and
 * the one-shots share one registration with the renderer, so changing the clip gives it up only
 * when no one-shot is left.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioRenderer.h"

namespace engine {

namespace {
// A clip's length in output frames (fractional when the rates differ).
double lengthInOutputFrames(const AudioClip& clip, int outputRate) {
    // The cast comes first so that the whole expression is floating point: 1000 frames at 22050 Hz
    // last about 2176.87 frames at 48000 Hz.
    return static_cast<double>(clip.samples()) * outputRate / clip.frequency();
}
}  // namespace

AudioSource::~AudioSource() { release(); }

AudioRenderer* AudioSource::renderer() const { return AudioRenderer::current(); }

void AudioSource::release() {
    if (!registered_) return;
    // The renderer may be gone by the time a source is released; then only the flag is cleared.
    if (AudioRenderer* r = renderer()) r->deactivate(*this);
    registered_ = false;
}

int64_t AudioSource::elapsed() const {
    if (!playing_) return 0;
    if (paused_) return pausedAt_;
    const AudioRenderer* r = renderer();
    return r ? std::max<int64_t>(0, r->position() - start_) : 0;
}

void AudioSource::setClip(AudioClipPtr clip) {
    // Setting the same clip again leaves playback and position untouched.
    if (clip == clip_) return;
    playing_ = paused_ = false;
    offset_ = 0;
    clip_ = std::move(clip);
    if (oneShots_.empty()) release();
}

void AudioSource::setLoop(bool loop) {
    // Without this, an elapsed count spanning several passes would lie past the clip's end as soon
    // as looping stops.
    if (loop_ && !loop && playing_ && clip_ && clip_->samples() > 0) {
        // Keep the current pass: move the start to the beginning of it.
        const AudioRenderer* r = renderer();
        const double length = lengthInOutputFrames(*clip_, r ? r->sampleRate() : AudioRenderer::kDefaultSampleRate);
        const int64_t e = elapsed();
        // With a pass of 1000 frames and 2500 elapsed, passes is 2 and shift is 2000, which leaves
        // 500 elapsed. The elapsed count is whole and at least passes * length, so the rounded
        // shift cannot exceed it.
        const auto passes = static_cast<int64_t>(std::floor(static_cast<double>(e) / length));
        const auto shift = static_cast<int64_t>(std::llround(passes * length));
        if (paused_)
            pausedAt_ -= shift;
        else
            start_ += shift;
    }
    loop_ = loop;
}

void AudioSource::setVolume(float volume) {
    // A NaN would come through std::clamp unchanged, so the old volume is kept instead.
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::play() {
    if (!clip_) {
        Log::warning("AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("Can not play a disabled audio source ('" + gameObject().name() + "')");
        return;
    }
    AudioRenderer& r = AudioRenderer::get();
    // Starting offset_ frames in the past makes elapsed() begin at the time set while stopped. The
    // offset is then cleared, so another play() restarts from frame 0.
    start_ = r.position() - offset_;
    offset_ = 0;
    playing_ = true;
    paused_ = false;
    r.activate(*this);
}

void AudioSource::stop() {
    playing_ = paused_ = false;
    offset_ = 0;
    oneShots_.clear();
    release();
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    // Read before paused_ is set, because from then on elapsed() answers pausedAt_ itself.
    pausedAt_ = elapsed();
    paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_) return;
    const AudioRenderer* r = renderer();
    // Moves the start so that the pause leaves no gap: held at 1000 and resumed at position 5000,
    // the start becomes 4000 and elapsed() is 1000 again.
    start_ = (r ? r->position() : 0) - pausedAt_;
    paused_ = false;
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::warning("PlayOneShot on '" + gameObject().name() + "' was called with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("Can not play a disabled audio source ('" + gameObject().name() + "')");
        return;
    }
    AudioRenderer& r = AudioRenderer::get();
    // A negative or non-finite scale becomes 0, so the voice is silent but still added. There is
    // no upper limit, unlike volume_.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    oneShots_.push_back(OneShot{std::move(clip), scale, r.position()});
    r.activate(*this);
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

double AudioSource::time() const {
    if (!clip_ || clip_->samples() == 0) return 0.0;
    const AudioRenderer* r = renderer();
    const int rate = r ? r->sampleRate() : AudioRenderer::kDefaultSampleRate;
    const int64_t e = playing_ ? elapsed() : offset_;
    if (loop_ && playing_) {
        // At equal rates the integer remainder is exact however long the loop has run; otherwise
        // the wrap is done in seconds.
        if (rate == clip_->frequency()) return static_cast<double>(e % clip_->samples()) / rate;
        return std::fmod(static_cast<double>(e) / rate, clip_->length());
    }
    return std::min(static_cast<double>(e) / rate, clip_->length());
}

int64_t AudioSource::timeSamples() const {
    if (!clip_ || clip_->samples() == 0) return 0;
    const AudioRenderer* r = renderer();
    const int rate = r ? r->sampleRate() : AudioRenderer::kDefaultSampleRate;
    const int64_t frames = clip_->samples();
    const int64_t e = playing_ ? elapsed() : offset_;
    // Converts output frames to clip frames: 48000 elapsed at 48000 Hz is frame 44100 of a 44100
    // Hz clip.
    const int64_t pos = rate == clip_->frequency()
                            ? e
                            : static_cast<int64_t>(static_cast<double>(e) * clip_->frequency() / rate);
    if (loop_ && playing_) return pos % frames;
    return std::min(pos, frames);
}

void AudioSource::setTime(double seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    AudioRenderer& r = AudioRenderer::get();
    const double clamped = std::clamp(seconds, 0.0, clip_->length());
    const auto frames = static_cast<int64_t>(std::llround(clamped * r.sampleRate()));
    // The position goes to whichever field holds it in the current state. While running, a seek to
    // 24000 at position 60000 sets start_ to 36000.
    if (!playing_)
        offset_ = frames;
    else if (paused_)
        pausedAt_ = frames;
    else
        start_ = r.position() - frames;
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace engine

#include "platform/engine/audio/AudioRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

namespace engine {

namespace {

// Adds `frames` frames of a clip, from `src` on, into a stereo bus at `gain`. A mono clip goes to both
// sides; of a clip with more than two channels the first two are heard.
void addRun(const float* src, int channels, size_t frames, float gain, float* dst) {
    if (channels == 2) {
        const size_t count = frames * 2;
        for (size_t j = 0; j < count; ++j) dst[j] += src[j] * gain;
    } else if (channels == 1) {
        for (size_t j = 0; j < frames; ++j) {
            const float s = src[j] * gain;
            dst[2 * j] += s;
            dst[2 * j + 1] += s;
        }
    } else {
        const auto stride = static_cast<size_t>(channels);
        for (size_t j = 0; j < frames; ++j) {
            dst[2 * j] += src[j * stride] * gain;
            dst[2 * j + 1] += src[j * stride + 1] * gain;
        }
    }
}

// Adds up to four stereo runs of the same length into one bus, reading and writing the bus once for all
// of them: mixing is bound by memory traffic, and the bus is the one stream every voice shares.
void addStereoRuns(float* __restrict dst, const float* a, float ga, const float* b, float gb, const float* c,
                   float gc, const float* d, float gd, size_t count) {
    for (size_t j = 0; j < count; ++j) dst[j] += (a[j] * ga + b[j] * gb) + (c[j] * gc + d[j] * gd);
}
void addStereoRuns(float* __restrict dst, const float* a, float ga, const float* b, float gb, size_t count) {
    for (size_t j = 0; j < count; ++j) dst[j] += a[j] * ga + b[j] * gb;
}

// Where a voice's stereo runs at the output rate go: collected for the block and added in later, so that
// several voices share one pass over their bus.
using RunSink = std::vector<detail::PendingRun>;

void addOrDefer(const float* src, int channels, size_t frames, float gain, float* dst, RunSink* runs) {
    if (runs && channels == 2 && frames > 0)
        runs->push_back({dst, src, frames, gain});
    else
        addRun(src, channels, frames, gain, dst);
}

// Mixes the output frames [blockStart, blockStart + frames) of a voice whose clip frame 0 plays at output
// frame `start` into `bus`. Answers whether the voice goes on after this block. Runs of a stereo clip at
// the output rate are handed to `runs`, when given, instead of being added at once.
bool mixVoice(const AudioClip& clip, int64_t start, bool loop, float gain, float* bus, int64_t blockStart,
              size_t frames, int outputRate, RunSink* runs) {
    const int64_t length = clip.samples();
    if (length == 0) return false;
    const int64_t blockEnd = blockStart + static_cast<int64_t>(frames);
    if (start >= blockEnd) return true;
    size_t i = start > blockStart ? static_cast<size_t>(start - blockStart) : 0;
    const int channels = clip.channels();
    const float* data = clip.data().data();

    if (clip.frequency() == outputRate) {
        int64_t index = blockStart + static_cast<int64_t>(i) - start;
        if (loop) {
            index %= length;
            while (i < frames) {
                const size_t run = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames - i), length - index));
                if (gain != 0.0f) addOrDefer(data + index * channels, channels, run, gain, bus + 2 * i, runs);
                i += run;
                index += run;
                if (index == length) index = 0;
            }
            return true;
        }
        if (index >= length) return false;
        const size_t run = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames - i), length - index));
        if (gain != 0.0f) addOrDefer(data + index * channels, channels, run, gain, bus + 2 * i, runs);
        return index + static_cast<int64_t>(run) < length;
    }

    // Another rate: linear interpolation. The position is computed exactly at the block's first frame and
    // stepped from there, so that rounding cannot build up across blocks.
    const double step = static_cast<double>(clip.frequency()) / outputRate;
    const auto len = static_cast<double>(length);
    double pos = static_cast<double>(blockStart + static_cast<int64_t>(i) - start) * step;
    if (loop) pos = std::fmod(pos, len);
    const size_t stride = static_cast<size_t>(channels);
    for (; i < frames; ++i) {
        if (pos >= len) {
            if (!loop) return false;
            pos -= len;
        }
        const auto k = static_cast<int64_t>(pos);
        const auto f = static_cast<float>(pos - static_cast<double>(k));
        int64_t k1 = k + 1;
        if (k1 >= length) k1 = loop ? 0 : k;
        const float* a = data + static_cast<size_t>(k) * stride;
        const float* b = data + static_cast<size_t>(k1) * stride;
        const float left = a[0] + (b[0] - a[0]) * f;
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * f : left;
        bus[2 * i] += left * gain;
        bus[2 * i + 1] += right * gain;
        pos += step;
    }
    return loop || static_cast<double>(blockEnd - start) * step < len;
}

}  // namespace

// The renderer is one of the engine's subsystems: it ends with the engine that made it.
AudioRenderer& AudioRenderer::get() { return Engine::get().subsystem<AudioRenderer>(); }

AudioRenderer* AudioRenderer::current() {
    Engine* engine = Engine::current();
    return engine ? engine->subsystems().find<AudioRenderer>() : nullptr;
}

AudioRenderer::AudioRenderer(Engine& engine) : engine_(&engine), epoch_(16) {
    const TimeState& t = engine.time();
    // Made during a frame: that frame's samples are rendered at its end.
    origin_ = engine.inFrame() ? t.unscaledTime - t.unscaledDeltaTime : t.unscaledTime;
    scratch_.assign(kBlockFrames * kChannels, 0.0f);
    active_.reserve(32);
    runs_.reserve(64);
    ramping_.reserve(32);
    hookId_ = engine.addFrameHook(FramePhase::PostLateUpdate, [this] { onFrameEnd(); });
}

AudioRenderer::~AudioRenderer() {
    engine_->removeFrameHook(hookId_);
    for (AudioSource* s : active_) s->registered_ = false;
}

bool AudioRenderer::setSampleRate(int rate) {
    if (rate < 8000 || rate > 384000) {
        Log::error("Audio output rate " + std::to_string(rate) + " Hz is refused (8000 to 384000)");
        return false;
    }
    if (position_ > 0 || !active_.empty()) {
        Log::error("Audio output rate cannot change once sound was rendered or while sources play");
        return false;
    }
    sampleRate_ = rate;
    return true;
}

void AudioRenderer::setFrameLocked(bool locked) {
    if (locked && !frameLocked_) {
        // From here on the position follows the engine's time again, starting where it is.
        const TimeState& t = engine_->time();
        const double now = engine_->inFrame() ? t.unscaledTime - t.unscaledDeltaTime : t.unscaledTime;
        origin_ = now - static_cast<double>(position_) / sampleRate_;
    }
    frameLocked_ = locked;
}

int64_t AudioRenderer::frameTarget() const {
    return std::llround((engine_->time().unscaledTime - origin_) * sampleRate_);
}

void AudioRenderer::onFrameEnd() {
    if (!frameLocked_) return;
    const int64_t target = frameTarget();
    while (position_ < target) {
        const auto n = static_cast<size_t>(std::min<int64_t>(target - position_, static_cast<int64_t>(kBlockFrames)));
        renderBlock(scratch_.data(), n);
        if (sink_) sink_(scratch_.data(), n);
    }
}

void AudioRenderer::render(float* out, size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kBlockFrames);
        renderBlock(out, n);
        out += n * kChannels;
        frames -= n;
    }
}

std::vector<float> AudioRenderer::render(size_t frames) {
    std::vector<float> out(frames * kChannels);
    render(out.data(), frames);
    return out;
}

void AudioRenderer::activate(AudioSource& source) {
    if (source.registered_) return;
    source.registered_ = true;
    active_.push_back(&source);
}

void AudioRenderer::deactivate(AudioSource& source) {
    source.registered_ = false;
    std::erase(active_, &source);
}

void AudioRenderer::route(AudioMixerGroup* g, float* out) {
    if (g->epoch_ == epoch_) return;
    const bool wasIdle = g->epoch_ + 1 != epoch_;
    g->epoch_ = epoch_;
    if (wasIdle) {
        // Nothing sounded through it: a new volume needs no ramp.
        g->currentGain_ = g->rampTarget_ = g->targetGain_;
        g->rampLeft_ = 0;
    }
    if (g->rampTarget_ != g->targetGain_) {
        g->rampTarget_ = g->targetGain_;
        g->rampLeft_ = AudioMixerGroup::kRampFrames;
        g->rampStep_ = (g->rampTarget_ - g->currentGain_) / AudioMixerGroup::kRampFrames;
    }
    AudioMixerGroup* parent = g->parent_.get();
    float* up = out;
    float upGain = 1.0f;
    if (parent) {
        route(parent, out);
        up = parent->sinkBus_;
        upGain = parent->sinkGain_;
    }
    if (g->rampLeft_ > 0 || !foldGroups_) {
        // The gain moves within the block: what goes through the group is summed in its bus first.
        if (g->bus_.size() != kBlockFrames * kChannels) g->bus_.assign(kBlockFrames * kChannels, 0.0f);
        std::fill(g->bus_.begin(), g->bus_.end(), 0.0f);
        g->sinkBus_ = g->bus_.data();
        g->sinkGain_ = 1.0f;
        g->outBus_ = up;
        g->outGain_ = upGain;
        ramping_.push_back(g);
    } else {
        // A constant gain (no ramp left: the current gain is the target): folded into what goes through.
        g->sinkBus_ = up;
        g->sinkGain_ = g->currentGain_ * upGain;
    }
}

void AudioRenderer::mixSource(AudioSource& s, float* bus, float gainScale, int64_t blockStart, size_t frames) {
    const float gain = s.mute_ ? 0.0f : s.volume_ * gainScale;
    RunSink* runs = batchRuns_ ? &runs_ : nullptr;
    if (s.playing_ && !s.paused_ && s.clip_) {
        if (!mixVoice(*s.clip_, s.start_, s.loop_, gain, bus, blockStart, frames, sampleRate_, runs))
            s.playing_ = false;
    }
    if (s.oneShots_.empty()) return;
    size_t kept = 0;
    for (size_t k = 0; k < s.oneShots_.size(); ++k) {
        AudioSource::OneShot& shot = s.oneShots_[k];
        // Added at once: a shot that ends here is dropped below, and with it maybe the last hold on its clip.
        if (mixVoice(*shot.clip, shot.start, false, gain * shot.scale, bus, blockStart, frames, sampleRate_, nullptr)) {
            if (kept != k) s.oneShots_[kept] = std::move(shot);
            ++kept;
        }
    }
    s.oneShots_.resize(kept);
}

void AudioRenderer::mixRuns() {
    // Runs into the same bus with the same length side by side, then four (or two) at a time.
    std::sort(runs_.begin(), runs_.end(), [](const detail::PendingRun& a, const detail::PendingRun& b) {
        return a.dst != b.dst ? std::less<>()(a.dst, b.dst) : a.frames < b.frames;
    });
    const size_t n = runs_.size();
    for (size_t k = 0; k < n;) {
        const detail::PendingRun& r = runs_[k];
        size_t same = 1;
        while (same < 4 && k + same < n && runs_[k + same].dst == r.dst && runs_[k + same].frames == r.frames) ++same;
        const size_t count = 2 * r.frames;
        if (same == 4) {
            const detail::PendingRun &b = runs_[k + 1], &c = runs_[k + 2], &d = runs_[k + 3];
            addStereoRuns(r.dst, r.src, r.gain, b.src, b.gain, c.src, c.gain, d.src, d.gain, count);
        } else if (same >= 2) {
            same = 2;
            addStereoRuns(r.dst, r.src, r.gain, runs_[k + 1].src, runs_[k + 1].gain, count);
        } else {
            addRun(r.src, 2, r.frames, r.gain, r.dst);
        }
        k += same;
    }
    runs_.clear();
}

void AudioRenderer::renderBlock(float* out, size_t frames) {
    const size_t count = frames * kChannels;
    std::fill(out, out + count, 0.0f);
    ++epoch_;
    ramping_.clear();

    for (AudioSource* s : active_) {
        AudioMixerGroup* group = s->output_.get();
        if (group) {
            route(group, out);
            mixSource(*s, group->sinkBus_, group->sinkGain_, position_, frames);
        } else {
            mixSource(*s, out, 1.0f, position_, frames);
        }
    }
    mixRuns();

    // Each ramping group's bus into its destination, deepest first, the ramp applied.
    if (ramping_.size() > 1)
        std::sort(ramping_.begin(), ramping_.end(),
                  [](const AudioMixerGroup* a, const AudioMixerGroup* b) { return a->depth_ > b->depth_; });
    for (AudioMixerGroup* g : ramping_) {
        const float* src = g->bus_.data();
        float* dst = g->outBus_;
        const float outGain = g->outGain_;
        size_t i = 0;
        for (; i < frames && g->rampLeft_ > 0; ++i) {
            g->currentGain_ = --g->rampLeft_ == 0 ? g->rampTarget_ : g->currentGain_ + g->rampStep_;
            const float gain = g->currentGain_ * outGain;
            dst[2 * i] += src[2 * i] * gain;
            dst[2 * i + 1] += src[2 * i + 1] * gain;
        }
        const float gain = g->currentGain_ * outGain;
        if (gain != 0.0f)
            for (size_t j = 2 * i; j < count; ++j) dst[j] += src[j] * gain;
    }

    position_ += static_cast<int64_t>(frames);
    std::erase_if(active_, [](AudioSource* s) {
        if (s->playing_ || !s->oneShots_.empty()) return false;
        s->registered_ = false;
        return true;
    });
}

}  // namespace engine

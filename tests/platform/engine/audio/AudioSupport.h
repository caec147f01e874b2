#pragma once
// Helpers of the audio tests: clips made from sample lists, and a capture of what the frame lock renders.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioRenderer.h"

namespace audiotest {

inline engine::AudioClipPtr makeClip(std::string name, int channels, int rate, std::vector<float> samples) {
    auto clip = engine::AudioClip::create(std::move(name), channels, rate, std::move(samples));
    EXPECT_TRUE(clip.ok()) << clip.error();
    return clip.ok() ? clip.value() : nullptr;
}

// A mono clip of `frames` frames whose frame i is value(i).
inline engine::AudioClipPtr monoClip(std::string name, int64_t frames, const std::function<float(int64_t)>& value,
                                     int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = value(i);
    return makeClip(std::move(name), 1, rate, std::move(s));
}

inline engine::AudioClipPtr constantClip(std::string name, int64_t frames, float value) {
    return monoClip(std::move(name), frames, [value](int64_t) { return value; });
}

// A stereo clip of `seconds` with a single 1.0 on one side at its first frame.
inline engine::AudioClipPtr impulseClip(std::string name, double seconds, int side) {
    const auto frames = static_cast<size_t>(seconds * 48000);
    std::vector<float> s(frames * 2, 0.0f);
    s[static_cast<size_t>(side)] = 1.0f;
    return makeClip(std::move(name), 2, 48000, std::move(s));
}

// Everything the frame lock renders, frame by frame, as one interleaved stereo buffer.
struct Capture {
    std::vector<float> samples;
    explicit Capture(engine::AudioRenderer& renderer) {
        renderer.setSink([this](const float* s, size_t frames) { samples.insert(samples.end(), s, s + frames * 2); });
    }
    size_t frames() const { return samples.size() / 2; }
    float left(size_t frame) const { return samples[2 * frame]; }
    float right(size_t frame) const { return samples[2 * frame + 1]; }
    // The first frame from `from` on whose `side` is not 0; -1 when there is none.
    int64_t firstSound(int side, size_t from = 0) const {
        for (size_t f = from; f < frames(); ++f)
            if (samples[2 * f + static_cast<size_t>(side)] != 0.0f) return static_cast<int64_t>(f);
        return -1;
    }
};

}  // namespace audiotest

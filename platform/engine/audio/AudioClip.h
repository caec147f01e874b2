#pragma once
// An audio clip: PCM samples in memory, as 32-bit floats interleaved by channel, with a name and a rate.
// Clips are shared, immutable assets: a clip is the same clip wherever it is used, so comparing two
// std::shared_ptr<const AudioClip> tells whether they name the same asset.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Result.h"

namespace engine {

class AudioClip {
public:
    static constexpr int kMaxChannels = 8;

    // Makes a clip of `channels` interleaved channels at `sampleRate` frames a second. Refused (with the
    // reason) for 0 or more than kMaxChannels channels, a rate outside 1..768000, or a sample count that is
    // not a whole number of frames. Non-finite samples are stored as 0.
    static Result<std::shared_ptr<const AudioClip>> create(std::string name, int channels, int sampleRate,
                                                            std::vector<float> interleaved);
    // Reads a WAV file (see WavFile); the clip is named after the file's stem.
    static Result<std::shared_ptr<const AudioClip>> load(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    // Frames (one sample per channel each).
    int64_t samples() const { return frames_; }
    // Seconds: frames / frequency.
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    // The interleaved samples, frames × channels of them.
    std::span<const float> data() const { return data_; }
    // One channel's sample of one frame; 0 outside the clip.
    float sample(int64_t frame, int channel) const;

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 48000;
    int64_t frames_ = 0;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

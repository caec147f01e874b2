/*
 * Builds clips that cannot change once handed out: create() checks and cleans the samples before a
 * clip exists, load() leaves the work to the WAV reader, and sample() is the bounds-checked read
 * beside the raw data().
 */
#include "platform/engine/audio/AudioClip.h"

#include <cmath>

#include "platform/engine/audio/WavFile.h"

namespace engine {

Result<std::shared_ptr<const AudioClip>> AudioClip::create(std::string name, int channels, int sampleRate,
                                                           std::vector<float> interleaved) {
    if (channels < 1 || channels > kMaxChannels)
        return Error{"audio clip '" + name + "': " + std::to_string(channels) + " channels (1 to " +
                     std::to_string(kMaxChannels) + " are supported)"};
    if (sampleRate < 1 || sampleRate > 768000)
        return Error{"audio clip '" + name + "': sample rate " + std::to_string(sampleRate) + " is out of range"};
    // The channel check above must come first, as it keeps this divisor from being zero. An empty
    // vector passes and gives a clip of 0 frames.
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        return Error{"audio clip '" + name + "': " + std::to_string(interleaved.size()) +
                     " samples are not a whole number of " + std::to_string(channels) + "-channel frames"};
    // A single NaN or infinity would carry into every sum the sample is mixed into.
    for (float& s : interleaved)
        if (!std::isfinite(s)) s = 0.0f;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    // Counted before the move below takes the vector: 96000 stereo samples make 48000 frames.
    clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
    clip->data_ = std::move(interleaved);
    return std::shared_ptr<const AudioClip>(std::move(clip));
}

Result<std::shared_ptr<const AudioClip>> AudioClip::load(const std::filesystem::path& file) {
    return WavFile::read(file);
}

float AudioClip::sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    // Frame 3, channel 1 of a stereo clip is at 3 * 2 + 1 = 7.
    return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
}

}  // namespace engine

#pragma once
// WAV files: reading clips from RIFF/WAVE data and writing rendered sound.
//
// Reading accepts PCM integer samples of 8 (unsigned), 16, 24 and 32 bits, IEEE float samples of 32 and
// 64 bits, the plain and the extensible format header, any chunks it does not need (skipped, with their pad
// byte), and 1 to AudioClip::kMaxChannels channels. Anything else answers a failure that says why: not a
// RIFF/WAVE file, a truncated header or chunk, a missing "fmt " or "data" chunk, an unsupported encoding.
// Writing produces 16-bit PCM or 32-bit float; integer output is clamped to [-1, 1].
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

enum class WavEncoding { Pcm16, Float32 };

class WavFile {
public:
    static Result<std::shared_ptr<const AudioClip>> read(const std::filesystem::path& file);
    static Result<std::shared_ptr<const AudioClip>> decode(std::span<const uint8_t> bytes, std::string name);

    static std::vector<uint8_t> encode(std::span<const float> interleaved, int channels, int sampleRate,
                                       WavEncoding encoding = WavEncoding::Pcm16);
    static std::vector<uint8_t> encode(const AudioClip& clip, WavEncoding encoding = WavEncoding::Pcm16);
    // Whole-file write through a temporary file and a rename (see Files::writeBytes).
    static Status write(const std::filesystem::path& file, std::span<const float> interleaved, int channels,
                        int sampleRate, WavEncoding encoding = WavEncoding::Pcm16);
    static Status write(const std::filesystem::path& file, const AudioClip& clip,
                        WavEncoding encoding = WavEncoding::Pcm16);
};

// Writes a WAV file block by block, for a mix that is rendered as it goes: the samples go to a fresh
// temporary file next to <file> (made as Files::createTemporary makes it: exclusive, never through a
// symlink), and close() fixes the header and renames it to <file>, so that <file> is never half written.
// A <file> that exists and is not a regular file (a symlink, a device, a folder) is refused, at open() and
// again at close(). A writer that is destroyed while open closes itself.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    Status open(const std::filesystem::path& file, int channels, int sampleRate,
                WavEncoding encoding = WavEncoding::Pcm16);
    bool isOpen() const { return out_ != nullptr; }
    // Appends `frames` interleaved frames. False (with a log line, once) when the file cannot take them:
    // a write error, or more than a WAV file's 4 GiB.
    bool write(const float* interleaved, size_t frames);
    bool write(std::span<const float> interleaved) {
        return write(interleaved.data(), channels_ > 0 ? interleaved.size() / static_cast<size_t>(channels_) : 0);
    }
    int64_t framesWritten() const { return frames_; }
    Status close();

private:
    std::FILE* out_ = nullptr;
    std::filesystem::path file_, part_;  // part_: the temporary file being written
    int channels_ = 0;
    int sampleRate_ = 0;
    WavEncoding encoding_ = WavEncoding::Pcm16;
    int64_t frames_ = 0;
    bool failed_ = false;   // writes are refused from now on
    bool ioError_ = false;  // the file is damaged: close() removes it
    std::vector<uint8_t> scratch_;
};

}  // namespace engine

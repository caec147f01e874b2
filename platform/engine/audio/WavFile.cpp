/*
 * Converts between WAV bytes and interleaved float samples, in memory or as a stream to disk.
 * Decoding first walks the chunks to find the format and the sample bytes, then validates the
 * format, and only then converts. Whole-buffer encoding and the block writer share the same header
 * and sample routines, so their output has the same layout. The block writer goes through open,
 * any number of writes and close: it starts with a header that declares no samples, counts the
 * frames it takes, and rewrites the header from that count before the temporary file is renamed
 * into place.
 */
#include "platform/engine/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// Format tags as stored in the fmt chunk. The extensible tag only says that the real one is in the
// sub-format GUID.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kHeaderBytes = 44;
// RIFF sizes are 32-bit fields. The size also covers 36 header bytes, so the samples may take at
// most kMaxRiffBytes - 36.
constexpr uint64_t kMaxRiffBytes = 0xFFFFFFFFull;

// Values are put together byte by byte, so neither the host's byte order nor the alignment of the
// pointer matters.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

size_t bytesPerSample(WavEncoding encoding) { return encoding == WavEncoding::Pcm16 ? 2 : 4; }

// The 44-byte canonical header for `dataBytes` bytes of samples.
void writeHeader(uint8_t* h, int channels, int sampleRate, WavEncoding encoding, uint32_t dataBytes) {
    const uint16_t bits = static_cast<uint16_t>(bytesPerSample(encoding) * 8);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 is 36, so 100 bytes of samples give
    // 136.
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, encoding == WavEncoding::Pcm16 ? kFormatPcm : kFormatFloat);
    put16(h + 22, static_cast<uint16_t>(channels));
    put32(h + 24, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 16-bit stereo at 48000 Hz has a block align of 4 and gives 192000.
    put32(h + 28, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(h + 32, blockAlign);
    put16(h + 34, bits);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}

void encodeSamples(const float* in, size_t count, WavEncoding encoding, uint8_t* out) {
    if (encoding == WavEncoding::Pcm16) {
        for (size_t i = 0; i < count; ++i) {
            float v = in[i];
            // std::clamp lets a NaN through, and rounding one to an integer has no defined value.
            if (!(v == v)) v = 0.0f;  // NaN
            // Scaling by 32768 mirrors the decoder, so 0.5 becomes 16384 and -1 becomes -32768.
            // Full scale would give 32768, one more than int16_t holds, hence the min with 32767.
            const long s = std::lrint(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
            put16(out + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::min(s, 32767L))));
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            uint32_t bits;
            // Float samples keep their exact bits: they are not clamped, and a NaN stays a NaN.
            std::memcpy(&bits, &in[i], 4);
            put32(out + 4 * i, bits);
        }
    }
}

}  // namespace

Result<std::shared_ptr<const AudioClip>> WavFile::read(const std::filesystem::path& file) {
    auto bytes = Files::readBytes(file, Files::kMaxSoundBytes);
    if (!bytes) return bytes.propagate();
    // The clip is named after the file without its folder and extension.
    auto clip = decode(*bytes, file.stem().string());
    if (!clip) return clip.propagate(file.string());
    return clip;
}

Result<std::shared_ptr<const AudioClip>> WavFile::decode(std::span<const uint8_t> bytes, std::string name) {
    // The length test comes first so that the comparisons stay inside the buffer. The size
    // declared in bytes 4 to 7 is not checked.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Error{"not a RIFF/WAVE file"};

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t sampleRate = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;

    size_t pos = 12;
    while (pos < bytes.size()) {
        // pos is below bytes.size() here, so the subtraction cannot wrap.
        if (bytes.size() - pos < 8) return Error{"truncated chunk header at byte " + std::to_string(pos)};
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = le32(chunk + 4);
        const size_t available = bytes.size() - pos - 8;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // Checked before any chunk body is read; the reads below and the later sample loop rely on
        // the whole chunk being in the buffer.
        if (size > available)
            return Error{"truncated " + std::string(reinterpret_cast<const char*>(chunk), 4) + " chunk: it declares " +
                         std::to_string(size) + " bytes, the file holds " + std::to_string(available)};
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below take up exactly the first 16 bytes of the chunk body.
            if (size < 16) return Error{"fmt chunk of " + std::to_string(size) + " bytes is too short"};
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            sampleRate = le32(chunk + 12);
            blockAlign = le16(chunk + 20);
            bits = le16(chunk + 22);
            if (format == kFormatExtensible) {
                if (size < 40) return Error{"extensible fmt chunk of " + std::to_string(size) + " bytes is too short"};
                format = le16(chunk + 8 + 24);  // the first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (isData) {
            // Only remembered here, not converted, because a data chunk may come before the fmt
            // chunk that describes it.
            data = chunk + 8;
            dataBytes = size;
        }
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last chunk lacks its pad byte, pos
        // ends up past the buffer and the loop simply ends.
        pos += 8 + size + (size & 1u);  // chunks are padded to an even size
        // Once both are known, whatever follows the samples is not looked at, so damage there does
        // not fail the read.
        if (isData && haveFormat) break;
    }
    if (!haveFormat) return Error{"no fmt chunk"};
    if (!data) return Error{"no data chunk"};

    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcm && !flt)
        return Error{"unsupported encoding: format " + std::to_string(format) + " with " + std::to_string(bits) +
                     " bits a sample (PCM 8/16/24/32 and float 32/64 are read)"};
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        return Error{"unsupported channel count " + std::to_string(channels)};
    if (sampleRate < 1 || sampleRate > 768000) return Error{"unsupported sample rate " + std::to_string(sampleRate)};
    const size_t sampleBytes = bits / 8;
    // Samples are read tightly packed at sampleBytes each, so a container with padding would be
    // misread. The check also makes blockAlign nonzero for the division below.
    if (blockAlign != channels * sampleBytes)
        return Error{"block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                     " channels of " + std::to_string(bits) + " bits"};

    // With 10 bytes of 16-bit stereo, blockAlign is 4, so 2 frames are kept and 2 bytes are left
    // out.
    const size_t frames = dataBytes / blockAlign;  // a trailing partial frame is dropped
    const size_t count = frames * channels;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * sampleBytes;
        float v = 0.0f;
        if (flt && bits == 32) {
            const uint32_t u = le32(p);
            std::memcpy(&v, &u, 4);
        } else if (flt) {
            // Two little-endian halves, the low one first, make up the 64-bit pattern of the
            // double.
            const uint64_t u = le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32);
            double d;
            std::memcpy(&d, &u, 8);
            v = static_cast<float>(d);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes about
            // 0.992.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(le16(p)) / 32768.0f;
        } else if (bits == 24) {
            int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign from bit 23: 0xFFFFFF is 16777215, and minus 16777216 that is -1.
            if (s & 0x800000) s -= 0x1000000;
            v = static_cast<float>(s / 8388608.0);
        } else {
            v = static_cast<float>(static_cast<int32_t>(le32(p)) / 2147483648.0);
        }
        samples[i] = v;
    }
    auto clip = AudioClip::create(std::move(name), channels, static_cast<int>(sampleRate), std::move(samples));
    if (!clip) return clip.propagate();
    return clip;
}

std::vector<uint8_t> WavFile::encode(std::span<const float> interleaved, int channels, int sampleRate,
                                     WavEncoding encoding) {
    // Keeps the remainder below from dividing by zero.
    channels = std::max(channels, 1);
    // Drops a trailing partial frame: 7 samples in 2 channels are written as 6.
    const size_t count = interleaved.size() - interleaved.size() % static_cast<size_t>(channels);
    const size_t dataBytes = count * bytesPerSample(encoding);
    std::vector<uint8_t> out(kHeaderBytes + dataBytes);
    writeHeader(out.data(), channels, sampleRate, encoding, static_cast<uint32_t>(dataBytes));
    encodeSamples(interleaved.data(), count, encoding, out.data() + kHeaderBytes);
    return out;
}

std::vector<uint8_t> WavFile::encode(const AudioClip& clip, WavEncoding encoding) {
    return encode(clip.data(), clip.channels(), clip.frequency(), encoding);
}

Status WavFile::write(const std::filesystem::path& file, std::span<const float> interleaved, int channels,
                      int sampleRate, WavEncoding encoding) {
    // Must come before encode(), which casts the byte count to 32 bits without checking it.
    if (interleaved.size() * bytesPerSample(encoding) > kMaxRiffBytes - 36)
        return Error{file.string() + ": too many samples for a WAV file"};
    return Files::writeBytes(file, encode(interleaved, channels, sampleRate, encoding));
}

Status WavFile::write(const std::filesystem::path& file, const AudioClip& clip, WavEncoding encoding) {
    return write(file, clip.data(), clip.channels(), clip.frequency(), encoding);
}

// ---------------------------------------------------------------------------------------------
// WavWriter

WavWriter::~WavWriter() {
    // A destructor cannot return the status, so a failure to finish the file is logged instead.
    if (out_) {
        Status s = close();
        if (!s) Log::error(s.error());
    }
}

namespace {

// A WAV file takes the place of `file` only where nothing else is: `file` is absent or a regular file
// (a symbolic link, a device or a folder there is refused, so the rename never replaces one). Answers
// why not, or nothing.
std::string whyNotReplaceable(const std::filesystem::path& file) {
    struct stat info {};
    // lstat looks at a symbolic link itself, where stat would follow it and report its target. A
    // missing file is the good case; any other error is passed on as the reason.
    if (::lstat(file.c_str(), &info) != 0) return errno == ENOENT ? std::string() : std::generic_category().message(errno);
    if (S_ISREG(info.st_mode)) return {};
    return std::string("it exists and is not a regular file (") +
           (S_ISLNK(info.st_mode) ? "a symbolic link" : S_ISDIR(info.st_mode) ? "a folder" : "a device, pipe or socket") +
           "), so it is left as it is";
}

}  // namespace

Status WavWriter::open(const std::filesystem::path& file, int channels, int sampleRate, WavEncoding encoding) {
    if (out_) return Error{"WAV writer is already open on " + file_.string()};
    if (channels < 1 || channels > AudioClip::kMaxChannels || sampleRate < 1)
        return Error{file.string() + ": " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                     " Hz cannot be written"};
    // Refuses early, before a temporary file is made and a whole mix is rendered for nothing.
    if (const std::string why = whyNotReplaceable(file); !why.empty()) return Error{"cannot write " + file.string() + ": " + why};
    auto temporary = Files::createTemporary(file);
    if (!temporary) return temporary.propagate();
    // On success the stream owns the descriptor and fclose() closes it. On failure it is still
    // ours, so it is closed here and the temporary file is removed.
    out_ = ::fdopen(temporary->fd, "wb");
    if (!out_) {
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        ::close(temporary->fd);
        ::unlink(temporary->path.c_str());
        return Error{"cannot write " + temporary->path.string() + ": " + std::generic_category().message(err)};
    }
    file_ = file;
    part_ = temporary->path;
    channels_ = channels;
    sampleRate_ = sampleRate;
    encoding_ = encoding;
    frames_ = 0;
    failed_ = ioError_ = false;
    // Declares zero bytes of samples for now, but takes up the 44 bytes so that the samples start
    // at their final place.
    uint8_t header[kHeaderBytes];
    writeHeader(header, channels, sampleRate, encoding, 0);
    if (std::fwrite(header, 1, kHeaderBytes, out_) != kHeaderBytes) failed_ = ioError_ = true;
    return Status::success();
}

bool WavWriter::write(const float* interleaved, size_t frames) {
    // After the first failure later calls end here, which is why the log line appears only once.
    if (!out_ || failed_) return false;
    const size_t count = frames * static_cast<size_t>(channels_);
    const size_t bytes = count * bytesPerSample(encoding_);
    const uint64_t dataBytes = static_cast<uint64_t>(frames_) * channels_ * bytesPerSample(encoding_);
    // A block that does not fit is refused whole. Only failed_ is set, not ioError_, so close()
    // still finishes the file with the frames taken so far.
    if (dataBytes + bytes > kMaxRiffBytes - 36) {
        failed_ = true;
        Log::error(file_.string() + ": the mix is longer than a WAV file can hold; the rest is dropped");
        return false;
    }
    // The buffer is kept between calls, so blocks of equal size do not allocate again.
    scratch_.resize(bytes);
    encodeSamples(interleaved, count, encoding_, scratch_.data());
    if (std::fwrite(scratch_.data(), 1, bytes, out_) != bytes) {
        failed_ = ioError_ = true;
        Log::error("cannot write " + part_.string() + ": " + std::generic_category().message(errno));
        return false;
    }
    // Counted only after the whole block was accepted, because close() derives the header's sizes
    // from this number.
    frames_ += static_cast<int64_t>(frames);
    return true;
}

Status WavWriter::close() {
    if (!out_) return Error{"WAV writer is not open"};
    const uint64_t dataBytes = static_cast<uint64_t>(frames_) * channels_ * bytesPerSample(encoding_);
    uint8_t header[kHeaderBytes];
    writeHeader(header, channels_, sampleRate_, encoding_, static_cast<uint32_t>(dataBytes));
    std::string reason;
    // After a write error the header is not attempted, as the file will be removed. Otherwise the
    // order matters: fflush hands the buffered bytes to the system before fsync forces them to
    // disk, and both come before the rename, so the final name does not appear ahead of its
    // contents.
    if (ioError_) reason = "writing the samples failed";
    else if (std::fseek(out_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, kHeaderBytes, out_) != kHeaderBytes ||
             std::fflush(out_) != 0 || ::fsync(::fileno(out_)) != 0)
        reason = "writing the header failed: " + std::generic_category().message(errno);
    // Closed even after a failure, to release the stream; an earlier reason is kept because it is
    // nearer to the cause.
    if (std::fclose(out_) != 0 && reason.empty()) reason = "closing the file failed: " + std::generic_category().message(errno);
    out_ = nullptr;
    // Checked again at the end: something may have been put at the file's place during the run.
    if (reason.empty()) {
        reason = whyNotReplaceable(file_);
    }
    // rename replaces a regular file in one step, so a reader sees either the old file or the
    // complete new one.
    if (reason.empty() && ::rename(part_.c_str(), file_.c_str()) != 0)
        reason = "renaming " + part_.string() + " into place failed: " + std::generic_category().message(errno);
    // On any failure the temporary file goes away, and whatever was at the destination stays.
    if (!reason.empty()) {
        ::unlink(part_.c_str());
        return Error{"cannot finish " + file_.string() + ": " + reason};
    }
    return Status::success();
}

}  // namespace engine

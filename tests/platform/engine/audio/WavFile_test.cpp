// WAV files: write and read back, the encodings and header forms read, refusals with their reasons, and
// the rendered mix written block by block.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/WavFile.h"
#include "tests/platform/engine/audio/AudioSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::WavEncoding;
using engine::WavFile;

// The entries of `folder` whose name contains `name`: the file and any temporary file of its writer.
std::vector<std::string> entriesNamedAfter(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string entryName = entry.path().filename().string();
        // A substring match rather than equality: asking for mix.wav also returns mix.wav.part, so
        // a leftover with something added before or after the name shows up in the list.
        if (entryName.find(name) != std::string::npos) out.push_back(entryName);
    }
    // directory_iterator gives entries in no set order, and callers compare the result with a
    // literal list.
    std::sort(out.begin(), out.end());
    return out;
}

// Google Test builds a new fixture for each test, so every test here gets its own TestWorld. The
// files they write go into world.dataDir().
class WavFileTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
};

// Appends the low byte first, as RIFF numbers are stored: 0xFFFE becomes FE FF. The shifts keep
// the result independent of the host's byte order.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The 32-bit form of put16, low byte first: 8000 (0x1F40) becomes 40 1F 00 00.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so the text must be at least four long. That
// is why the format chunk's id is spelled "fmt " with its trailing space.
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// One chunk as a test describes it: an id of four characters and the bare body. riff() derives the
// size field and the padding, so a test that needs a wrong size has to cut or patch the finished
// bytes.
struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
};

// A RIFF/WAVE file of the given chunks, each padded to an even size.
std::vector<uint8_t> riff(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    for (const auto& c : chunks) {
        tag(body, c.id.c_str());
        // The declared size leaves out the pad byte. A 3-byte LIST body declares 3 but takes 12
        // bytes in the file: 8 of header, 3 of body and 1 of padding.
        put32(body, static_cast<uint32_t>(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2) body.push_back(0);
    }
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    // The RIFF size counts what follows this field, starting with the WAVE tag, so it is the file
    // length less 8. A 16-byte fmt and 4 bytes of data give 4 + 24 + 12 = 40 in a file of 48
    // bytes.
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Builds a format chunk of 16 bytes, or of 40 in the extensible form, where the main format field
// holds the marker 0xFFFE and the real code moves into the sub-format. Values are not checked, so
// the refusal cases can ask for zero channels or a zero rate.
Chunk fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false) {
    Chunk c{"fmt ", {}};
    // Bytes in one frame: 2 channels of 16 bits give 4. The division rounds down, so mono at 12
    // bits gives 1 and mono at 4 bits gives 0; those appear only in cases that are to be refused.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    put16(c.body, extensible ? 0xFFFE : format);
    put16(c.body, channels);
    put32(c.body, rate);
    put32(c.body, rate * align);
    put16(c.body, align);
    put16(c.body, bits);
    if (extensible) {
        // Size of the extension after this field: 2 bytes of valid bits, 4 of channel mask and 16
        // of sub-format GUID.
        put16(c.body, 22);
        put16(c.body, bits);
        put32(c.body, 0);
        put16(c.body, format);  // the sub-format GUID starts with the format code
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        c.body.insert(c.body.end(), rest, rest + 14);
    }
    return c;
}

// Writes to disk and reads back for 16-bit mono, 16-bit stereo and float stereo. The 16-bit cases
// may be off by one quantisation step, 1/32768; float output must return the very same values,
// hence a tolerance of 0.
TEST_F(WavFileTest, WrittenFileReadsBackAsTheSameClip) {
    struct Case {
        WavEncoding encoding;
        int channels;
        float tolerance;
    };
    // Eight values, so the list divides evenly into 8 mono frames or 4 stereo ones. It includes
    // -1.0, the lowest 16-bit value, and fractions that 16 bits cannot hold exactly.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.999f, 0.123456f, -0.654321f};
    for (const Case& c : {Case{WavEncoding::Pcm16, 1, 1.0f / 32768}, Case{WavEncoding::Pcm16, 2, 1.0f / 32768},
                          Case{WavEncoding::Float32, 2, 0.0f}}) {
        SCOPED_TRACE(c.channels);
        // The same path serves every case, so the second and third writes also have to replace an
        // existing regular file.
        const auto file = world.dataDir() / "clip.wav";
        ASSERT_TRUE(WavFile::write(file, samples, c.channels, 22050, c.encoding).ok());
        auto clip = WavFile::read(file);
        ASSERT_TRUE(clip.ok()) << clip.error();
        // The clip takes its name from the file name without the extension.
        EXPECT_EQ(clip.value()->name(), "clip");
        EXPECT_EQ(clip.value()->channels(), c.channels);
        EXPECT_EQ(clip.value()->frequency(), 22050);
        EXPECT_EQ(clip.value()->samples(), static_cast<int64_t>(samples.size()) / c.channels);
        ASSERT_EQ(clip.value()->data().size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip.value()->data()[i], samples[i], c.tolerance);
    }
    // Out-of-range samples are clamped in 16-bit output.
    auto loud = WavFile::decode(WavFile::encode(std::vector<float>{2.0f, -3.0f}, 1, 8000), "loud");
    ASSERT_TRUE(loud.ok());
    // The 16-bit range is not symmetric: 2.0 ends at the top value 32767 and reads back as
    // 32767/32768, just under 1, while -3.0 reaches -32768 and reads back as exactly -1.
    EXPECT_EQ(loud.value()->data()[0], 32767.0f / 32768.0f);
    EXPECT_EQ(loud.value()->data()[1], -1.0f);
}

// Decodes hand-built bytes, so the reader is tested apart from the writer. The expected values are
// sums of powers of two, which float holds exactly, so they can be compared without a tolerance.
TEST_F(WavFileTest, ReadsOtherEncodingsHeaderFormsAndSkipsUnknownChunks) {
    struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        std::vector<float> expected;
    };
    auto data = [](std::vector<uint8_t> bytes) { return Chunk{"data", std::move(bytes)}; };
    std::vector<uint8_t> f64;
    for (double d : {0.5, -0.25}) {
        uint64_t u;
        // Takes the bits of the double as an integer, so they can be written low half first: the
        // eight bytes then come out in little-endian order on any host.
        std::memcpy(&u, &d, 8);
        put32(f64, static_cast<uint32_t>(u));
        put32(f64, static_cast<uint32_t>(u >> 32));
    }
    // Integer samples are scaled by half their range. 8-bit is centred on 128, so 192 gives 64/128
    // = 0.5 and 0 gives -1. The 24-bit bytes 00 00 40 are 0x400000, half of 0x800000. The LIST
    // case fails if the pad byte is not skipped, because the next id would start one byte early,
    // and if samples are converted before fmt is known. In the partial-frame case 6 bytes at 4 per
    // frame leave one frame, and the last 2 bytes are dropped.
    const std::vector<Case> cases = {
        {"8-bit unsigned", {fmt(1, 1, 8000, 8), data({128, 192, 0})}, {0.0f, 0.5f, -1.0f}},
        {"24-bit", {fmt(1, 1, 8000, 24), data({0x00, 0x00, 0x40, 0x00, 0x00, 0xC0})}, {0.5f, -0.5f}},
        {"32-bit integer", {fmt(1, 1, 8000, 32), data({0, 0, 0, 0x40, 0, 0, 0, 0xC0})}, {0.5f, -0.5f}},
        {"64-bit float", {fmt(3, 1, 8000, 64), data(f64)}, {0.5f, -0.25f}},
        {"extensible 16-bit", {fmt(1, 2, 8000, 16, true), data({0x00, 0x40, 0x00, 0xC0})}, {0.5f, -0.5f}},
        {"odd-sized chunk before fmt, data before fmt",
         {Chunk{"LIST", {1, 2, 3}}, data({0x00, 0x40}), fmt(1, 1, 8000, 16)},
         {0.5f}},
        {"trailing partial frame dropped", {fmt(1, 2, 8000, 16), data({0x00, 0x40, 0x00, 0xC0, 0x00, 0x40})},
         {0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = WavFile::decode(riff(c.chunks), "x");
        ASSERT_TRUE(clip.ok()) << clip.error();
        ASSERT_EQ(clip.value()->data().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(clip.value()->data()[i], c.expected[i]);
    }
}

// A long recording is larger than the cap on configuration texts (about 6 minutes of 16-bit stereo at
// 44.1 kHz pass 64 MiB) and still reads.
TEST_F(WavFileTest, ASoundFileLargerThanATextMayBeReadsWhole) {
    // Just past the cap, so a reader that still applied it would fail or come up short. With a cap
    // of 64 MiB this is 67112960 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(engine::Files::kMaxReadBytes) + 4096;
    // With an empty data chunk the result is a bare 44-byte header: 12 for RIFF and WAVE, 24 for
    // fmt and 8 for the data header. Its last four bytes are the data size, patched below together
    // with the RIFF size at offset 4.
    std::vector<uint8_t> header = riff({fmt(1, 2, 44100, 16), Chunk{"data", {}}});
    // The data chunk's size and the RIFF size say what follows; the zero samples are a sparse file's hole.
    const size_t dataSizeAt = header.size() - 4;
    for (int i = 0; i < 4; ++i) header[dataSizeAt + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
    // The RIFF size leaves out the first 8 bytes of the file, hence the subtraction.
    const uint32_t riffSize = static_cast<uint32_t>(header.size() - 8 + dataBytes);
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    const auto file = world.dataDir() / "long.wav";
    {
        // The inner scope closes the stream, so the header is on disk before the file is extended.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    }
    // Extending a file fills it with zeros. The new length must match the declared sizes exactly,
    // or the data chunk would count as truncated.
    std::filesystem::resize_file(file, header.size() + dataBytes);
    auto clip = WavFile::read(file);
    ASSERT_TRUE(clip.ok()) << clip.error();
    // A frame of 16-bit stereo is 4 bytes.
    EXPECT_EQ(clip.value()->samples(), dataBytes / 4);
}

// Each case breaks one thing and looks for the reason in the error, so a file refused on other
// grounds fails the test too.
TEST_F(WavFileTest, BadFilesAnswerAFailureThatSaysWhy) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const auto good = riff({fmt(1, 1, 8000, 16), Chunk{"data", {0, 0, 0, 0}}});
    // Offsets in the 48-byte good file: the fmt header starts at 12 and its body at 20, the data
    // header at 36 and its body at 44. So 16 ends halfway through a chunk header, 30 leaves 10 of
    // the 16 fmt bytes, and 47 leaves 3 of the 4 data bytes.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    std::vector<uint8_t> notWave = good;
    // Offset 8 holds the form type. The RIFF tag and the sizes stay valid, so the form alone
    // causes the refusal.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // The double space in "truncated fmt  chunk" is intended: the id is "fmt " with its own space,
    // and another follows it in the message.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"another RIFF form", notWave, "not a RIFF/WAVE file"},
        {"cut inside a chunk header", cut(16), "truncated chunk header"},
        {"cut inside fmt", cut(30), "truncated fmt  chunk"},
        {"cut inside data", cut(good.size() - 1), "truncated data chunk: it declares 4 bytes, the file holds 3"},
        {"no fmt", riff({Chunk{"data", {0, 0}}}), "no fmt chunk"},
        {"no data", riff({fmt(1, 1, 8000, 16)}), "no data chunk"},
        {"ADPCM", riff({fmt(2, 1, 8000, 4), Chunk{"data", {0, 0}}}), "unsupported encoding: format 2"},
        {"12-bit", riff({fmt(1, 1, 8000, 12), Chunk{"data", {0, 0}}}), "unsupported encoding: format 1 with 12 bits"},
        {"no channels", riff({fmt(1, 0, 8000, 16), Chunk{"data", {0, 0}}}), "unsupported channel count 0"},
        {"no rate", riff({fmt(1, 1, 0, 16), Chunk{"data", {0, 0}}}), "unsupported sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = WavFile::decode(c.bytes, "bad");
        ASSERT_FALSE(clip.ok());
        EXPECT_NE(clip.error().find(c.reason), std::string::npos) << clip.error();
    }
    // This one goes through AudioClip::load, and its error has to name the file that could not be
    // read.
    auto missing = engine::AudioClip::load(world.dataDir() / "missing.wav");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.wav"), std::string::npos) << missing.error();
}

// One sink feeds both a vector and the writer, so the file can be compared with exactly what was
// rendered. Float32 keeps the samples unchanged, which lets the comparison be exact.
TEST_F(WavFileTest, RenderedMixWrittenBlockByBlockReadsBackAsRendered) {
    engine::AudioRenderer& renderer = engine::AudioRenderer::get();
    std::vector<float> rendered;
    engine::WavWriter writer;
    const auto file = world.dataDir() / "mix.wav";
    ASSERT_TRUE(writer.open(file, 2, renderer.sampleRate(), WavEncoding::Float32).ok());
    // A block of n frames holds 2n interleaved floats; the writer takes the count in frames and
    // knows the channel count from open().
    renderer.setSink([&](const float* s, size_t frames) {
        rendered.insert(rendered.end(), s, s + frames * 2);
        writer.write(s, frames);
    });
    auto& source = engine::GameObject::create("Music").addComponent<engine::AudioSource>();
    // The clip lasts 0.1 s at 48 kHz, so it must loop to fill the half second. Its ramp repeats
    // every 480 frames and 4800 is ten ramps, so the loop joins without a break in the pattern.
    source.setClip(audiotest::monoClip("saw", 4800, [](int64_t i) { return static_cast<float>(i % 480) / 480.0f; }));
    source.setLoop(true);
    source.play();
    world.advance(0.5);
    EXPECT_FALSE(engine::Files::exists(file));  // only the part file until it is closed
    ASSERT_TRUE(writer.close().ok());
    // After close() the finished file is the sole entry with this name: the temporary one has
    // gone.
    EXPECT_EQ(entriesNamedAfter(world.dataDir(), "mix.wav"), std::vector<std::string>{"mix.wav"});

    auto clip = WavFile::read(file);
    ASSERT_TRUE(clip.ok()) << clip.error();
    // Half a second at 48000 frames a second.
    EXPECT_EQ(clip.value()->samples(), 24000);
    EXPECT_EQ(std::vector<float>(clip.value()->data().begin(), clip.value()->data().end()), rendered);
    EXPECT_EQ(writer.framesWritten(), 24000);
}

// Three stages: a link lying where a temporary file might go, targets refused at open(), and a
// target that turns bad between open() and close(). The content of victim.txt shows whether a
// write ever went through a link.
TEST_F(WavFileTest, TheWriterFollowsNoPlantedLinkAndReplacesOnlyARegularFile) {
    namespace fs = std::filesystem;
    const fs::path dir = world.dataDir();
    const fs::path victim = dir / "victim.txt";
    ASSERT_TRUE(engine::Files::writeText(victim, "precious").ok());
    // 480 stereo frames, 10 ms at 48 kHz.
    const std::vector<float> block(2 * 480, 0.25f);

    // A link planted where a predictable temporary name would be is neither followed nor replaced.
    fs::create_symlink(victim, dir / "mix.wav.part");
    {
        engine::WavWriter writer;
        const auto opened = writer.open(dir / "mix.wav", 2, 48000);
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_TRUE(writer.write(block.data(), 480));
        ASSERT_TRUE(writer.close().ok());
    }
    EXPECT_EQ(engine::Files::readText(victim).valueOr("?"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "mix.wav.part"));
    // The planted link is still there and no other temporary file is, so the writer used a
    // different name and cleaned up after itself.
    EXPECT_EQ(entriesNamedAfter(dir, "mix.wav"), (std::vector<std::string>{"mix.wav", "mix.wav.part"}));
    ASSERT_TRUE(WavFile::read(dir / "mix.wav").ok());

    // A file that exists and is not a regular one is refused at open, left as it was, with the reason.
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    fs::create_symlink(victim, dir / "link.wav");
    fs::create_directories(dir / "folder.wav");
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"pipe.wav", "a device, pipe or socket"},
        {"link.wav", "a symbolic link"},
        {"folder.wav", "a folder"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the link itself. Plain status would follow link.wav and report
        // the regular file behind it, which would hide a replaced link.
        const auto status = fs::symlink_status(dir / c.name).type();
        engine::WavWriter writer;
        const auto opened = writer.open(dir / c.name, 2, 48000);
        ASSERT_FALSE(opened.ok());
        EXPECT_FALSE(writer.isOpen());
        EXPECT_NE(opened.error().find(c.name), std::string::npos) << opened.error();
        EXPECT_NE(opened.error().find(c.reason), std::string::npos) << opened.error();
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), status);
        // A refused open() must also leave no temporary file behind.
        EXPECT_EQ(entriesNamedAfter(dir, c.name), std::vector<std::string>{c.name});
    }
    EXPECT_EQ(engine::Files::readText(victim).valueOr("?"), "precious");

    // Something put in the file's place during the run is not replaced either: close() fails and says why.
    engine::WavWriter writer;
    // Nothing is called late.wav yet, so open() has no reason to refuse. The pipe appears only
    // afterwards, which is why the target has to be checked again when the file is put in place.
    ASSERT_TRUE(writer.open(dir / "late.wav", 2, 48000).ok());
    EXPECT_TRUE(writer.write(block.data(), 480));
    ASSERT_EQ(::mkfifo((dir / "late.wav").c_str(), 0600), 0);
    const auto closed = writer.close();
    ASSERT_FALSE(closed.ok());
    EXPECT_NE(closed.error().find("not a regular file"), std::string::npos) << closed.error();
    EXPECT_TRUE(fs::is_fifo(dir / "late.wav"));
    // A failed close() removes its temporary file as well; only the pipe remains.
    EXPECT_EQ(entriesNamedAfter(dir, "late.wav"), std::vector<std::string>{"late.wav"});
}

}  // namespace

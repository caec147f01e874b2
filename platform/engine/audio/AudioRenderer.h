#pragma once
// The audio renderer: mixes every playing source, through its mixer groups, into blocks of interleaved
// stereo float samples at one output rate (48 kHz unless set otherwise before anything is rendered).
//
// It is one of the running engine's subsystems (made on first use, gone with the engine) and its position is tied to
// the engine's unscaled time: while frame-locked (the default), the end of every frame (a PostLateUpdate
// frame hook) renders the samples up to the frame's end time and hands them to the sink, if one is set.
// A source started during a frame therefore starts on the frame's first sample, the one the renderer is
// at. The host's sink writes the mix to a WAV file; tests keep it in memory. With the frame lock off
// nothing renders by itself: the caller pulls blocks with render().
//
// Mixing is done in blocks of kBlockFrames. A group changes the sound over a block only while its volume
// ramps; any other group is a constant gain and is folded away: its gain multiplies into the gain of
// everything routed through it. So a source adds its clip (a contiguous multiply-add, or linear
// interpolation for a clip at another rate), at its volume times the gains of its groups, straight into
// the output or into the bus of the nearest group above it that ramps; each ramping group's bus is then
// added, ramp applied, into the next ramping group's bus above it or the output, deepest first. With no
// volume changing, the mix is one multiply-add per source and sample. Nothing is allocated per sample and
// nothing is called through a virtual function.
// Main thread only, like the sources and mixers it reads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AudioSource;
class AudioMixerGroup;
class Engine;

namespace detail {
// A run of stereo frames of one clip, waiting to be added into a bus at a gain.
struct PendingRun {
    float* dst;
    const float* src;
    size_t frames;
    float gain;
};
}  // namespace detail

class AudioRenderer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr size_t kBlockFrames = 512;

    using Sink = std::function<void(const float* interleaved, size_t frames)>;

    // The running engine's renderer, made on first use (throws NoEngineError without an engine).
    static AudioRenderer& get();
    // The running engine's renderer, or null when none was made yet.
    static AudioRenderer* current();

    int sampleRate() const { return sampleRate_; }
    // Refused (false, with a log line) once something was rendered or while a source plays, and for a
    // rate outside 8000..384000.
    bool setSampleRate(int rate);

    // Output frames rendered so far: a source started now starts on this one.
    int64_t position() const { return position_; }
    double positionSeconds() const { return static_cast<double>(position_) / sampleRate_; }

    // Mixes the next `frames` frames into `out` (frames × kChannels floats, overwritten).
    void render(float* out, size_t frames);
    std::vector<float> render(size_t frames);

    bool frameLocked() const { return frameLocked_; }
    // On: the end of each frame renders up to the engine's time (from the current position on). Off: only
    // render() moves the position.
    void setFrameLocked(bool locked);
    // Receives what the frame lock renders, in blocks of at most kBlockFrames; an empty sink drops it.
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // Sources with something playing.
    size_t activeSourceCount() const { return active_.size(); }

    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;
    ~AudioRenderer();

private:
    friend class AudioSource;
    friend class Subsystems;  // made as one of the engine's subsystems
    friend struct AudioRendererProbe;  // the tests' view of the plain mix (foldGroups_, batchRuns_)

    explicit AudioRenderer(Engine& engine);
    void onFrameEnd();
    void renderBlock(float* out, size_t frames);
    // Marks the group and its ancestors as sounding in this block and sets where their input goes.
    void route(AudioMixerGroup* group, float* out);
    void mixSource(AudioSource& source, float* bus, float gainScale, int64_t blockStart, size_t frames);
    void activate(AudioSource& source);
    void deactivate(AudioSource& source);
    int64_t frameTarget() const;

    Engine* engine_;
    int hookId_ = 0;
    int sampleRate_ = kDefaultSampleRate;
    int64_t position_ = 0;
    double origin_ = 0.0;  // the engine's unscaled time at position 0
    bool frameLocked_ = true;
    Sink sink_;
    uint64_t epoch_ = 0;
    // Off, no group is folded away: every group sounding in a block sums what goes through it in a bus
    // of its own, bus into bus. The same mix up to float rounding; the tests hold the folded mix to it.
    bool foldGroups_ = true;
    std::vector<AudioSource*> active_;
    std::vector<AudioMixerGroup*> ramping_;  // the groups summed in a bus of their own in this block
    // The stereo runs of this block's voices at the output rate, added in after every voice was seen, up
    // to four into one bus at once (see mixRuns).
    std::vector<detail::PendingRun> runs_;
    // Off, every run is added the moment its voice is mixed; the tests hold the batched mix to it.
    bool batchRuns_ = true;
    void mixRuns();
    std::vector<float> scratch_;
};

}  // namespace engine

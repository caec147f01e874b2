#pragma once
// A small deterministic synthesiser for the game's loops: drums, basses, tones, bells, vowels and noise
// sweeps written into a stereo buffer at 48 kHz, then turned into clips. Everything is computed from
// the arguments alone (noise comes from a seeded generator), so the same call makes the same samples on
// every run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace app::synth {

constexpr int kRate = 48000;
constexpr double kBeat = 0.5;           // 120 beats per minute
constexpr double kBar = 4 * kBeat;      // 2.0 s
constexpr double kSixteenth = kBeat / 4;

double midiToHz(double note);

// A repeatable noise source (xorshift32).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1].
    float next();

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;  // level held after the decay
    double release = 0.08;
};

// Formant sets of a few vowels.
enum class Vowel { A, E, I, O, U };

// A mono sound, to be placed into a buffer.
using Mono = std::vector<float>;

Mono kick(double startHz, double endHz, double decay, double length = 0.45);
Mono snare(Noise& noise, double toneHz = 190.0, double decay = 0.14);
Mono clap(Noise& noise);
Mono hat(Noise& noise, double decay);
// A note of `seconds` (the release comes after it) made of band-limited harmonics of the wave.
Mono tone(double hz, double seconds, Wave wave, const Envelope& env, int harmonics = 12, double vibratoHz = 0.0,
          double vibratoDepth = 0.0);
// Partials at the given ratios of `hz`, each decaying exponentially (bells, music boxes, metal).
Mono struck(double hz, const std::vector<double>& ratios, const std::vector<double>& gains, double decay,
            double length);
// A sung vowel: harmonics of `hz` shaped by the vowel's formants, with a gentle vibrato.
Mono vowel(double hz, double seconds, Vowel v, const Envelope& env, double vibratoDepth = 0.01);
// Noise through a band-pass whose centre glides from `fromHz` to `toHz`.
Mono sweep(Noise& noise, double seconds, double fromHz, double toHz, double q, const Envelope& env);
// A sine whose pitch glides exponentially from `fromHz` to `toHz` over `seconds`.
Mono glide(double fromHz, double toHz, double seconds, double decay);

class Buffer {
public:
    explicit Buffer(double seconds);
    double seconds() const { return static_cast<double>(frames_) / kRate; }
    int64_t frames() const { return frames_; }
    // Adds `sound` from `at` seconds on (what runs past the end is cut), at `gain`, panned (-1 left .. 1 right).
    void add(const Mono& sound, double at, float gain, float pan = 0.0f);
    // A feedback echo: each repeat `delay` later at `feedback` of the one before, alternating sides.
    void echo(double delay, float feedback, int repeats);
    // Scales the whole buffer so that its loudest sample is `peak`.
    void normalise(float peak);
    float peak() const;
    engine::AudioClipPtr toClip(const std::string& name) const;

private:
    int64_t frames_;
    std::vector<float> left_, right_;
};

}  // namespace app::synth

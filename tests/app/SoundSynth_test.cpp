// The synthesiser's sounds against a direct rendering of the same formulas: one exp per decay and one
// sine-table read per partial on every sample, the way the sounds were first made. The fast forms
// (recurrences for decays, rotations for struck partials, the harmonic recurrence for tones and vowels)
// must stay within a small fraction of each sound's peak, on the calls the game's content makes.
#include "app/content/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using app::synth::Envelope;
using app::synth::kRate;
using app::synth::Mono;
using app::synth::Noise;
using app::synth::Vowel;
using app::synth::Wave;

// ---- The direct rendering ------------------------------------------------------------------------
namespace direct {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxPartialHz = 15000.0;

// One cycle of a sine in a table, read with linear interpolation: exact enough for content and much
// cheaper than std::sin in the inner loops.
class SineTable {
public:
    // The table holds kSize + 1 entries, so the neighbour read at i + 1 exists for the last step
    // too: i = 4095 blends with entry 4096, which closes the cycle.
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
    }
    // `cycles`: the phase in turns (any value).
    float operator()(double cycles) const {
        // Only the fraction of the turn counts, so 0.25 and 2.25 both give pos = 1024, where the
        // sine is 1. The renderers can therefore let their phase grow without wrapping it.
        double frac = cycles - std::floor(cycles);
        const double pos = frac * kSize;
        const int i = static_cast<int>(pos);
        const float f = static_cast<float>(pos - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    std::array<float, kSize + 1> table_{};
};

// Built on the first call and shared by all the renderers afterwards, so the 4097 sines are
// computed once.
const SineTable& sine() {
    static const SineTable table;
    return table;
}

// Rounds to the nearest frame by adding a half before the cast cuts the fraction off. A negative
// length gives 0 frames.
size_t framesFor(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate + 0.5); }

double envelopeAt(const Envelope& env, double t, double held) {
    if (t < 0.0) return 0.0;
    if (t < env.attack) return t / env.attack;
    if (t < env.attack + env.decay) return 1.0 - (1.0 - env.sustain) * (t - env.attack) / env.decay;
    if (t < held) return env.sustain;
    if (env.release <= 0.0) return 0.0;
    return std::max(0.0, env.sustain * (1.0 - (t - held) / env.release));
}

// Partial amplitudes of a band-limited wave (harmonic k from 1).
double partial(Wave wave, int k) {
    switch (wave) {
        case Wave::Sine: return k == 1 ? 1.0 : 0.0;
        // Odd harmonics only, falling as the square of k and alternating in sign: k = 3 gives -1/9
        // and k = 5 gives +1/25. The signs matter because they set the shape of the wave, not just
        // its spectrum.
        case Wave::Triangle: return k % 2 == 1 ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k) : 0.0;
        case Wave::Saw: return 1.0 / k;
        case Wave::Square: return k % 2 == 1 ? 1.0 / k : 0.0;
    }
    return 0.0;
}

// A band-pass filter (constant peak gain), its centre settable as it runs.
class BandPass {
public:
    // Changes the coefficients but leaves the stored samples alone, so a running filter can be
    // retuned without starting again from silence. A call must come before the first process(),
    // since the initial coefficients are all zero and would output nothing.
    void tune(double hz, double q) {
        // The centre stays below half the sample rate, where sin(w) would reach zero and take the
        // filter's gain terms with it.
        hz = std::clamp(hz, 20.0, kRate * 0.45);
        const double w = 2.0 * kPi * hz / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    float process(float x) {
        // There is no term for x1_ because that coefficient is zero in this band-pass; x1_ is kept
        // only to become x2_ on the next sample. The history of outputs stays in double, and only
        // the returned value is rounded to float.
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A resonance peak: `gain` is reached at `hz`, and a harmonic `width` away from it gets half of
// that, as vowel() evaluates it.
struct Formant {
    double hz, gain, width;
};

std::array<Formant, 3> formants(Vowel v) {
    switch (v) {
        case Vowel::A: return {{{800, 1.0, 90}, {1150, 0.5, 110}, {2900, 0.15, 140}}};
        case Vowel::E: return {{{400, 1.0, 80}, {2000, 0.35, 110}, {2550, 0.2, 140}}};
        case Vowel::I: return {{{300, 1.0, 70}, {2300, 0.3, 110}, {3000, 0.2, 140}}};
        case Vowel::O: return {{{450, 1.0, 80}, {800, 0.6, 90}, {2830, 0.1, 140}}};
        case Vowel::U: return {{{325, 1.0, 70}, {700, 0.35, 90}, {2530, 0.08, 140}}};
    }
    return {};
}


Mono kick(double startHz, double endHz, double decay, double length = 0.45) {
    Mono out(framesFor(length));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops towards endHz with a time constant of 35 ms. From 150 to 48 Hz it has
        // reached about 48 + 102 * 0.368 = 85.5 Hz after 0.035 s.
        const double hz = endHz + (startHz - endHz) * std::exp(-t / 0.035);
        // The phase is summed from the frequency of each sample. Multiplying the current frequency
        // by t would be wrong while the pitch moves, because it would apply the new pitch to the
        // time already past.
        phase += hz / kRate;
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.3 : 0.0;
        out[i] = static_cast<float>((sine()(phase) + click) * std::exp(-t / decay));
    }
    return out;
}

Mono snare(Noise& noise, double toneHz = 190.0, double decay = 0.14) {
    // Five decay times, 0.7 s by default, after which the noise is down to e^-5, about 0.7
    // percent, so the cut at the end is slight.
    Mono out(framesFor(decay * 5));
    float previous = 0.0f;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = noise.next();
        // Subtracting part of the previous sample tilts the noise towards the top: a steady input
        // comes through at 0.4 of its level, one that flips sign on each sample at 1.6.
        const float bright = n - previous * 0.6f;
        previous = n;
        phase += toneHz / kRate;
        out[i] = static_cast<float>(0.7 * bright * std::exp(-t / decay) + 0.5 * sine()(phase) * std::exp(-t / 0.05));
    }
    return out;
}

Mono clap(Noise& noise) {
    Mono out(framesFor(0.3));
    BandPass filter;
    filter.tune(1400.0, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Takes the largest of the three bursts and the tail, not their sum, so overlaps do not
        // raise the level above 1. The tail starts at 0.6 with the third burst and overtakes it
        // about 3 ms later, because it decays over 70 ms instead of 6.
        double env = 0.0;
        for (double burst : {0.0, 0.011, 0.022})
            if (t >= burst) env = std::max(env, std::exp(-(t - burst) / 0.006));
        if (t >= 0.022) env = std::max(env, 0.6 * std::exp(-(t - 0.022) / 0.07));
        out[i] = static_cast<float>(filter.process(noise.next()) * env * 3.0);
    }
    return out;
}

Mono hat(Noise& noise, double decay) {
    Mono out(framesFor(decay * 6));
    float x1 = 0.0f, x2 = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = noise.next();
        const float high = n - 2.0f * x1 + x2;  // a second difference: only the top of the spectrum stays
        x2 = x1;
        x1 = n;
        // The second difference can reach four times the noise's level when samples alternate in
        // sign, hence the small factor of 0.35.
        out[i] = static_cast<float>(0.35 * high * std::exp(-t / decay));
    }
    return out;
}

Mono tone(double hz, double seconds, Wave wave, const Envelope& env, int harmonics = 12, double vibratoHz = 0.0,
          double vibratoDepth = 0.0) {
    Mono out(framesFor(seconds + env.release));
    // Harmonics above kMaxPartialHz are left out: at 4000 Hz, 15000 / 4000 allows 3 of the 12
    // asked for, and a square then sounds only the first and third. At least one is kept, so a
    // very high note still has its fundamental.
    const int count = std::max(1, std::min(harmonics, static_cast<int>(kMaxPartialHz / hz)));
    std::vector<double> amp(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) amp[static_cast<size_t>(k - 1)] = partial(wave, k);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vib = vibratoHz > 0.0 ? 1.0 + vibratoDepth * sine()(vibratoHz * t) : 1.0;
        // The phase moves on before it is read, so the first sample already lies one step into the
        // cycle. A fast form that starts at phase 0 would be one sample late throughout.
        phase += hz * vib / kRate;
        double s = 0.0;
        for (int k = 1; k <= count; ++k)
            if (const double a = amp[static_cast<size_t>(k - 1)]; a != 0.0) s += a * sine()(phase * k);
        out[i] = static_cast<float>(s * envelopeAt(env, t, seconds));
    }
    return out;
}

Mono struck(double hz, const std::vector<double>& ratios, const std::vector<double>& gains, double decay,
            double length) {
    Mono out(framesFor(length));
    for (size_t p = 0; p < ratios.size(); ++p) {
        const double f = hz * ratios[p];
        if (f > kMaxPartialHz) continue;
        const double g = p < gains.size() ? gains[p] : 0.0;
        // Higher partials die away sooner, by their place in the list and not by their frequency.
        // With a decay of 0.6 the first keeps 0.6 s and the fourth gets 0.6 / 2.8, about 0.21 s.
        const double d = decay / (1.0 + 0.6 * static_cast<double>(p));
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // A linear rise over 2 ms. A sound of 1 ms ends about halfway up it, which is the case
            // of the click shorter than its attack.
            const double attack = std::min(1.0, t / 0.002);
            // The pitch is constant, so the phase comes straight from t and each partial starts at
            // zero. Partials are added one after another into the buffer, with a rounding to float
            // at each addition.
            out[i] += static_cast<float>(g * attack * std::exp(-t / d) * sine()(f * t));
        }
    }
    return out;
}

Mono vowel(double hz, double seconds, Vowel v, const Envelope& env, double vibratoDepth) {
    Mono out(framesFor(seconds + env.release));
    const auto shape = formants(v);
    // Harmonics run up to about 5000 Hz, which covers the highest formant in the table at 3000 Hz:
    // 11 of them at 440 Hz, 34 at 146.8 Hz.
    const int count = std::max(1, static_cast<int>(5000.0 / hz));
    std::vector<double> amp(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const double f = hz * k;
        double a = 0.0;
        for (const Formant& formant : shape) {
            // Distance from the peak in widths. For vowel E at 440 Hz the fundamental is 40 Hz
            // from the 400 Hz formant, so x = 0.5 and that formant adds 1 / 1.25 = 0.8.
            const double x = (f - formant.hz) / formant.width;
            a += formant.gain / (1.0 + x * x);
        }
        amp[static_cast<size_t>(k - 1)] = a / std::sqrt(static_cast<double>(k));
    }
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The vibrato sets in after a moment, as a singer's does.
        const double depth = vibratoDepth * std::min(1.0, t / 0.3);
        phase += hz * (1.0 + depth * sine()(5.5 * t)) / kRate;
        double s = 0.0;
        for (int k = 1; k <= count; ++k) s += amp[static_cast<size_t>(k - 1)] * sine()(phase * k);
        out[i] = static_cast<float>(s * envelopeAt(env, t, seconds));
    }
    return out;
}

Mono sweep(Noise& noise, double seconds, double fromHz, double toHz, double q, const Envelope& env) {
    Mono out(framesFor(seconds + env.release));
    BandPass filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The centre moves by equal ratios in equal times: from 300 to 7000 Hz it passes about
        // 1449 Hz halfway. It is retuned once in 32 samples, starting with sample 0, and stays at
        // toHz during the release. A fast form that retunes on other samples would filter the same
        // noise differently.
        if (i % 32 == 0) filter.tune(fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds)), q);
        out[i] = static_cast<float>(filter.process(noise.next()) * envelopeAt(env, t, seconds) * std::sqrt(q));
    }
    return out;
}

Mono glide(double fromHz, double toHz, double seconds, double decay) {
    Mono out(framesFor(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The same geometric path as in sweep(), summed into a phase because the pitch changes on
        // each sample: 2200 to 110 Hz passes about 492 Hz at half time.
        phase += fromHz * std::pow(toHz / fromHz, t / seconds) / kRate;
        out[i] = static_cast<float>(sine()(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.002));
    }
    return out;
}


}  // namespace direct

struct Case {
    std::string name;
    std::function<Mono()> fast, slow;
};

// Noise-driven sounds get the same seed on both sides.
template <typename F, typename G>
Case noisy(std::string name, F fast, G slow) {
    // The generator is created inside each call, so both renderings start from the same state.
    // They match only if they also draw the same number of values in the same order, one per frame
    // in the direct forms.
    return {std::move(name), [fast] { Noise n(12345); return fast(n); }, [slow] { Noise n(12345); return slow(n); }};
}

std::vector<Case> cases() {
    namespace s = app::synth;
    // In each case below, the hold is longer than attack plus decay, so the sustain and release
    // stages are compared too. The shortest margin is the bass envelope's: 0.124 s of a 0.125 s
    // note.
    const Envelope bass{0.004, 0.12, 0.5, 0.05}, pad{0.25, 0.4, 0.7, 0.25}, voice{0.3, 0.3, 0.8, 0.25},
        riser{3.4, 0.1, 1.0, 0.2}, organ{0.08, 0.2, 0.9, 0.2}, drone{0.6, 0.4, 0.8, 0.2}, hey{0.01, 0.08, 0.6, 0.06};
    const double c4 = s::midiToHz(60), a2 = s::midiToHz(45);
    return {
        {"kick", [] { return s::kick(150, 48, 0.2); }, [] { return direct::kick(150, 48, 0.2); }},
        {"tom", [] { return s::kick(190, 95, 0.22); }, [] { return direct::kick(190, 95, 0.22); }},
        noisy("snare", [](Noise& n) { return s::snare(n); }, [](Noise& n) { return direct::snare(n); }),
        noisy("clap", [](Noise& n) { return s::clap(n); }, [](Noise& n) { return direct::clap(n); }),
        noisy("hat", [](Noise& n) { return s::hat(n, 0.18); }, [](Noise& n) { return direct::hat(n, 0.18); }),
        {"saw bass", [=] { return s::tone(65.4, 0.125, Wave::Saw, bass, 7); },
         [=] { return direct::tone(65.4, 0.125, Wave::Saw, bass, 7); }},
        {"triangle sub, vibrato", [=] { return s::tone(32.7, 1.75, Wave::Triangle, drone, 5, 0.5, 0.004); },
         [=] { return direct::tone(32.7, 1.75, Wave::Triangle, drone, 5, 0.5, 0.004); }},
        {"square lead", [=] { return s::tone(523.3, 0.125, Wave::Square, bass, 9); },
         [=] { return direct::tone(523.3, 0.125, Wave::Square, bass, 9); }},
        {"saw pad, vibrato", [=] { return s::tone(c4, 1.75, Wave::Saw, pad, 6, 4.0, 0.003); },
         [=] { return direct::tone(c4, 1.75, Wave::Saw, pad, 6, 4.0, 0.003); }},
        {"saw drone, many partials", [=] { return s::tone(73.4, 1.75, Wave::Saw, drone, 10, 0.3, 0.006); },
         [=] { return direct::tone(73.4, 1.75, Wave::Saw, drone, 10, 0.3, 0.006); }},
        {"sine organ", [=] { return s::tone(a2 * 3, 1.75, Wave::Sine, organ); },
         [=] { return direct::tone(a2 * 3, 1.75, Wave::Sine, organ); }},
        {"saw, steady pitch, long", [=] { return s::tone(98.0, 3.75, Wave::Saw, organ, 12); },
         [=] { return direct::tone(98.0, 3.75, Wave::Saw, organ, 12); }},
        {"sine organ, a length not a whole number of blocks", [=] { return s::tone(a2 * 2, 0.3337, Wave::Sine, organ); },
         [=] { return direct::tone(a2 * 2, 0.3337, Wave::Sine, organ); }},
        {"high square, partials cut at the top", [=] { return s::tone(4000, 0.2, Wave::Square, bass, 12); },
         [=] { return direct::tone(4000, 0.2, Wave::Square, bass, 12); }},
        {"bell", [] { return s::struck(1318.5, {1.0, 2.76, 5.4, 8.93}, {1.0, 0.45, 0.25, 0.1}, 0.6, 1.2); },
         [] { return direct::struck(1318.5, {1.0, 2.76, 5.4, 8.93}, {1.0, 0.45, 0.25, 0.1}, 0.6, 1.2); }},
        {"toll, long", [] { return s::struck(293.7, {0.5, 1.0, 1.19, 1.56, 2.0, 2.51}, {0.6, 1.0, 0.5, 0.4, 0.3, 0.15}, 1.2, 1.9); },
         [] { return direct::struck(293.7, {0.5, 1.0, 1.19, 1.56, 2.0, 2.51}, {0.6, 1.0, 0.5, 0.4, 0.3, 0.15}, 1.2, 1.9); }},
        {"click, shorter than its attack", [] { return s::struck(1500, {1.0, 2.0}, {1.0, 0.3}, 0.012, 0.001); },
         [] { return direct::struck(1500, {1.0, 2.0}, {1.0, 0.3}, 0.012, 0.001); }},
        {"vowel O", [=] { return s::vowel(c4, 1.75, Vowel::O, voice, 0.012); },
         [=] { return direct::vowel(c4, 1.75, Vowel::O, voice, 0.012); }},
        {"vowel A, low", [=] { return s::vowel(146.8, 1.625, Vowel::A, voice, 0.02); },
         [=] { return direct::vowel(146.8, 1.625, Vowel::A, voice, 0.02); }},
        {"vowel E, no vibrato", [=] { return s::vowel(440, 0.16, Vowel::E, hey, 0.0); },
         [=] { return direct::vowel(440, 0.16, Vowel::E, hey, 0.0); }},
        noisy("riser", [=](Noise& n) { return s::sweep(n, 3.7, 300, 7000, 3.0, riser); },
              [=](Noise& n) { return direct::sweep(n, 3.7, 300, 7000, 3.0, riser); }),
        {"zap", [] { return s::glide(2200, 110, 0.18, 0.12); }, [] { return direct::glide(2200, 110, 0.18, 0.12); }},
        {"rising glide", [] { return s::glide(110, 2600, 0.5, 0.3); }, [] { return direct::glide(110, 2600, 0.5, 0.3); }},
    };
}

TEST(SoundSynth, FastFormsSoundTheSameAsTheDirectRendering) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Mono fast = c.fast(), slow = c.slow();
        // The loop below indexes both buffers by one size, so a mismatch has to stop here. A
        // failed ASSERT leaves the whole test and skips the remaining cases, while the EXPECTs at
        // the end let them run.
        ASSERT_EQ(fast.size(), slow.size());
        ASSERT_FALSE(slow.empty());
        float peak = 0.0f, largest = 0.0f;
        double squares = 0.0;
        for (size_t i = 0; i < slow.size(); ++i) {
            // Checked apart from the difference, since std::max keeps its first argument when the
            // second is NaN and `largest` would miss the sample.
            ASSERT_TRUE(std::isfinite(fast[i])) << i;
            peak = std::max(peak, std::fabs(slow[i]));
            const float d = std::fabs(fast[i] - slow[i]);
            largest = std::max(largest, d);
            squares += static_cast<double>(d) * d;
        }
        const double rms = std::sqrt(squares / static_cast<double>(slow.size()));
        // Both limits are fractions of the peak, so a silent reference would reduce them to zero
        // and compare nothing of interest.
        ASSERT_GT(peak, 0.0f);
        // 1e-4 of the peak is 80 dB down: far below anything heard, and far above rounding (a wrong
        // decay rate, phase or harmonic shows as 1e-2 or more).
        EXPECT_LE(largest, 1e-4f * peak) << "largest difference";
        // Ten times tighter than the limit for a single sample, so a small error spread over the
        // whole sound fails even where no sample stands out.
        EXPECT_LE(rms, 1e-5 * peak) << "RMS difference";
    }
}

}  // namespace

#include "app/content/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace app::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxPartialHz = 15000.0;

// One cycle of a sine in a table, read with linear interpolation: exact enough for content and much
// cheaper than std::sin in the inner loops.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
    }
    // `cycles`: the phase in turns (any value).
    float operator()(double cycles) const {
        double frac = cycles - std::floor(cycles);
        const double pos = frac * kSize;
        const int i = static_cast<int>(pos);
        const float f = static_cast<float>(pos - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
    static const SineTable table;
    return table;
}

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
        case Wave::Triangle: return k % 2 == 1 ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k) : 0.0;
        case Wave::Saw: return 1.0 / k;
        case Wave::Square: return k % 2 == 1 ? 1.0 / k : 0.0;
    }
    return 0.0;
}

// A band-pass filter (constant peak gain), its centre settable as it runs.
class BandPass {
public:
    void tune(double hz, double q) {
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

}  // namespace

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

Mono kick(double startHz, double endHz, double decay, double length) {
    Mono out(framesFor(length));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = endHz + (startHz - endHz) * std::exp(-t / 0.035);
        phase += hz / kRate;
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.3 : 0.0;
        out[i] = static_cast<float>((sine()(phase) + click) * std::exp(-t / decay));
    }
    return out;
}

Mono snare(Noise& noise, double toneHz, double decay) {
    Mono out(framesFor(decay * 5));
    float previous = 0.0f;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = noise.next();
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
        out[i] = static_cast<float>(0.35 * high * std::exp(-t / decay));
    }
    return out;
}

Mono tone(double hz, double seconds, Wave wave, const Envelope& env, int harmonics, double vibratoHz,
          double vibratoDepth) {
    Mono out(framesFor(seconds + env.release));
    const int count = std::max(1, std::min(harmonics, static_cast<int>(kMaxPartialHz / hz)));
    std::vector<double> amp(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) amp[static_cast<size_t>(k - 1)] = partial(wave, k);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vib = vibratoHz > 0.0 ? 1.0 + vibratoDepth * sine()(vibratoHz * t) : 1.0;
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
        const double d = decay / (1.0 + 0.6 * static_cast<double>(p));
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double attack = std::min(1.0, t / 0.002);
            out[i] += static_cast<float>(g * attack * std::exp(-t / d) * sine()(f * t));
        }
    }
    return out;
}

Mono vowel(double hz, double seconds, Vowel v, const Envelope& env, double vibratoDepth) {
    Mono out(framesFor(seconds + env.release));
    const auto shape = formants(v);
    const int count = std::max(1, static_cast<int>(5000.0 / hz));
    std::vector<double> amp(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const double f = hz * k;
        double a = 0.0;
        for (const Formant& formant : shape) {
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
        phase += fromHz * std::pow(toHz / fromHz, t / seconds) / kRate;
        out[i] = static_cast<float>(sine()(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.002));
    }
    return out;
}

Buffer::Buffer(double seconds) : frames_(static_cast<int64_t>(framesFor(seconds))) {
    left_.assign(static_cast<size_t>(frames_), 0.0f);
    right_.assign(static_cast<size_t>(frames_), 0.0f);
}

void Buffer::add(const Mono& sound, double at, float gain, float pan) {
    const auto start = static_cast<int64_t>(std::llround(at * kRate));
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    const auto gl = static_cast<float>(gain * std::cos(angle));
    const auto gr = static_cast<float>(gain * std::sin(angle));
    for (size_t i = 0; i < sound.size(); ++i) {
        const int64_t at_ = start + static_cast<int64_t>(i);
        if (at_ < 0) continue;
        if (at_ >= frames_) break;
        left_[static_cast<size_t>(at_)] += sound[i] * gl;
        right_[static_cast<size_t>(at_)] += sound[i] * gr;
    }
}

void Buffer::echo(double delay, float feedback, int repeats) {
    const std::vector<float> dryL = left_, dryR = right_;
    const auto step = static_cast<int64_t>(std::llround(delay * kRate));
    float gain = 1.0f;
    for (int n = 1; n <= repeats; ++n) {
        gain *= feedback;
        const int64_t shift = step * n;
        std::vector<float>& to = n % 2 ? right_ : left_;
        const std::vector<float>& from = n % 2 ? dryL : dryR;
        for (int64_t i = shift; i < frames_; ++i)
            to[static_cast<size_t>(i)] += from[static_cast<size_t>(i - shift)] * gain;
    }
}

float Buffer::peak() const {
    float p = 0.0f;
    for (int64_t i = 0; i < frames_; ++i)
        p = std::max({p, std::fabs(left_[static_cast<size_t>(i)]), std::fabs(right_[static_cast<size_t>(i)])});
    return p;
}

void Buffer::normalise(float target) {
    const float p = peak();
    if (p <= 0.0f) return;
    const float scale = target / p;
    for (auto& s : left_) s *= scale;
    for (auto& s : right_) s *= scale;
}

engine::AudioClipPtr Buffer::toClip(const std::string& name) const {
    std::vector<float> data(static_cast<size_t>(frames_) * 2);
    for (int64_t i = 0; i < frames_; ++i) {
        data[static_cast<size_t>(2 * i)] = left_[static_cast<size_t>(i)];
        data[static_cast<size_t>(2 * i + 1)] = right_[static_cast<size_t>(i)];
    }
    auto clip = engine::AudioClip::create(name, 2, kRate, std::move(data));
    if (!clip) throw std::runtime_error("clip '" + name + "': " + clip.error());
    return clip.value();
}

}  // namespace app::synth

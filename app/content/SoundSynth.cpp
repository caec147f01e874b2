#include "app/content/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace app::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxPartialHz = 15000.0;

// The fractional part of `x` in [0, 1): std::floor is a library call on a baseline x86-64 build, and
// the synthesiser asks for it on every sample. Phases stay far below 2^53.
inline double fraction(double x) {
    double whole = static_cast<double>(static_cast<int64_t>(x));
    if (whole > x) whole -= 1.0;
    const double f = x - whole;
    return f < 1.0 ? f : 0.0;  // a tiny negative x rounds up to 1
}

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
        const double pos = fraction(cycles) * kSize;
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

// exp(-t / tau) at t = offset + n / kRate for n = 0, 1, 2, ...: one multiply per sample instead of an exp.
// In double the product drifts by about one part in 10^11 over a minute of samples.
class Decay {
public:
    Decay() = default;
    explicit Decay(double tau, double offset = 0.0)
        : value_(std::exp(-offset / tau)), factor_(std::exp(-1.0 / (tau * kRate))) {}
    double next() {
        const double v = value_;
        value_ *= factor_;
        return v;
    }

private:
    double value_ = 0.0, factor_ = 0.0;
};

// sin and cos of 2 pi `cycles` from a table of the nearest of 4096 points and a short series for the
// remainder (under 2 pi / 8192 rad): within a few units in the last place of std::sin, at a fraction
// of the cost.
class SinCos {
public:
    static constexpr int kSize = 4096;
    SinCos() {
        for (int i = 0; i <= kSize; ++i) {
            sin_[i] = std::sin(2.0 * kPi * i / kSize);
            cos_[i] = std::cos(2.0 * kPi * i / kSize);
        }
    }
    void operator()(double cycles, double& s, double& c) const {
        const double pos = fraction(cycles) * kSize;
        const auto i = static_cast<int>(pos + 0.5);  // 0 .. kSize
        const double b = (pos - i) * (2.0 * kPi / kSize);
        const double b2 = b * b;
        const double sb = b * (1.0 - b2 * (1.0 / 6.0 - b2 * (1.0 / 120.0)));
        const double cb = 1.0 - b2 * (0.5 - b2 * (1.0 / 24.0 - b2 * (1.0 / 720.0)));
        s = sin_[i] * cb + cos_[i] * sb;
        c = cos_[i] * cb - sin_[i] * sb;
    }

private:
    std::array<double, kSize + 1> sin_{}, cos_{};
};

const SinCos& sinCos() {
    static const SinCos table;
    return table;
}

// A wave's harmonics as the harmonic sum needs them: the amplitudes of harmonics 1, 1 + stride,
// 1 + 2 stride, ... (stride 2 when every even harmonic is silent, as in square and triangle waves), the
// silent ones at the top left out.
struct Harmonics {
    std::vector<double> amp;
    int stride = 1;
};

Harmonics harmonicsOf(const std::vector<double>& amp) {
    size_t count = amp.size();
    while (count > 1 && amp[count - 1] == 0.0) --count;
    bool oddOnly = count > 1;
    for (size_t k = 2; k <= count; k += 2) oddOnly = oddOnly && amp[k - 1] == 0.0;
    Harmonics h;
    h.stride = oddOnly ? 2 : 1;
    for (size_t k = 1; k <= count; k += static_cast<size_t>(h.stride)) h.amp.push_back(amp[k - 1]);
    return h;
}

// For each of `n` (at most kLanes) samples, the sum over k of amp[k - 1] * sin(k x) from the
// fundamental's sin x and cos x, by the recurrence sin((k + s) x) = 2 cos(s x) sin(k x) - sin((k - s) x):
// no table read per harmonic. The samples of a block run side by side, so that the recurrences, each a
// chain of dependent steps, overlap.
constexpr size_t kLanes = 16;

void harmonicSums(const double* sin1, const double* cos1, size_t n, const Harmonics& h, double* out) {
    if (h.amp.size() == 1) {  // a sine: the fundamental alone
        for (size_t j = 0; j < n; ++j) out[j] = h.amp[0] * sin1[j];
        return;
    }
    double previous[kLanes] = {}, current[kLanes] = {}, twoC[kLanes] = {}, sum[kLanes] = {};
    for (size_t j = 0; j < n; ++j) {
        const double c = cos1[j];
        current[j] = sin1[j];
        if (h.stride == 2) {
            twoC[j] = 2.0 * (2.0 * c * c - 1.0);  // 2 cos(2x)
            previous[j] = -sin1[j];               // sin(-x)
        } else {
            twoC[j] = 2.0 * c;
        }
    }
    for (const double a : h.amp) {
        for (size_t j = 0; j < kLanes; ++j) {
            sum[j] += a * current[j];
            const double next = twoC[j] * current[j] - previous[j];
            previous[j] = current[j];
            current[j] = next;
        }
    }
    for (size_t j = 0; j < n; ++j) out[j] = sum[j];
}

// The same sums for `n` phases given in turns.
void harmonicSums(const double* phase, size_t n, const Harmonics& h, double* out) {
    double sin1[kLanes] = {}, cos1[kLanes] = {};
    for (size_t j = 0; j < n; ++j) sinCos()(phase[j], sin1[j], cos1[j]);
    harmonicSums(sin1, cos1, n, h, out);
}

// sin and cos of 2 pi f (i + 1) for the samples i of a block of kLanes, block after block, for a
// fixed f in turns per sample: each lane turned by one fixed rotation per block, in place of a phase
// sum and a table read per sample. The rotation's rounding drifts by about one part in 10^12 over a
// minute of blocks.
class LaneRotation {
public:
    explicit LaneRotation(double turnsPerSample) {
        for (size_t j = 0; j < kLanes; ++j) {
            const double angle = 2.0 * kPi * turnsPerSample * static_cast<double>(j + 1);
            sin_[j] = std::sin(angle);
            cos_[j] = std::cos(angle);
        }
        const double step = 2.0 * kPi * turnsPerSample * static_cast<double>(kLanes);
        stepSin_ = std::sin(step);
        stepCos_ = std::cos(step);
    }
    const double* sin() const { return sin_; }
    const double* cos() const { return cos_; }
    void advance() {
        for (size_t j = 0; j < kLanes; ++j) {
            const double s = sin_[j] * stepCos_ + cos_[j] * stepSin_;
            cos_[j] = cos_[j] * stepCos_ - sin_[j] * stepSin_;
            sin_[j] = s;
        }
    }

private:
    double sin_[kLanes], cos_[kLanes];
    double stepSin_ = 0.0, stepCos_ = 1.0;
};

// exp(-t / tau) * sin(2 pi hz t) at t = n / kRate for n = 0, 1, 2, ...: a complex number turned and
// shrunk by one fixed factor per sample.
class DampedRotation {
public:
    DampedRotation(double hz, double tau) {
        const double shrink = std::exp(-1.0 / (tau * kRate));
        const double w = 2.0 * kPi * hz / kRate;
        stepRe_ = shrink * std::cos(w);
        stepIm_ = shrink * std::sin(w);
    }
    double next() {
        const double v = im_;
        const double re = re_ * stepRe_ - im_ * stepIm_;
        im_ = re_ * stepIm_ + im_ * stepRe_;
        re_ = re;
        return v;
    }
private:
    double stepRe_ = 0.0, stepIm_ = 0.0;
    double re_ = 1.0, im_ = 0.0;
};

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
    Decay drop(0.035), level(decay);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = endHz + (startHz - endHz) * drop.next();
        phase += hz / kRate;
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.3 : 0.0;
        out[i] = static_cast<float>((sine()(phase) + click) * level.next());
    }
    return out;
}

Mono snare(Noise& noise, double toneHz, double decay) {
    Mono out(framesFor(decay * 5));
    Decay rattle(decay), body(0.05);
    float previous = 0.0f;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float n = noise.next();
        const float bright = n - previous * 0.6f;
        previous = n;
        phase += toneHz / kRate;
        out[i] = static_cast<float>(0.7 * bright * rattle.next() + 0.5 * sine()(phase) * body.next());
    }
    return out;
}

Mono clap(Noise& noise) {
    Mono out(framesFor(0.3));
    BandPass filter;
    filter.tune(1400.0, 1.2);
    // Three short bursts, then a longer tail from the third on; each starts on its first sample.
    struct Burst {
        double at, tau, gain;
    };
    constexpr Burst kBursts[] = {{0.0, 0.006, 1.0}, {0.011, 0.006, 1.0}, {0.022, 0.006, 1.0}, {0.022, 0.07, 0.6}};
    std::array<Decay, 4> envs;
    std::array<bool, 4> started{};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = 0.0;
        for (size_t b = 0; b < envs.size(); ++b) {
            if (t < kBursts[b].at) continue;
            if (!started[b]) {
                envs[b] = Decay(kBursts[b].tau, (t - kBursts[b].at));
                started[b] = true;
            }
            env = std::max(env, kBursts[b].gain * envs[b].next());
        }
        out[i] = static_cast<float>(filter.process(noise.next()) * env * 3.0);
    }
    return out;
}

Mono hat(Noise& noise, double decay) {
    Mono out(framesFor(decay * 6));
    Decay level(decay);
    float x1 = 0.0f, x2 = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float n = noise.next();
        const float high = n - 2.0f * x1 + x2;  // a second difference: only the top of the spectrum stays
        x2 = x1;
        x1 = n;
        out[i] = static_cast<float>(0.35 * high * level.next());
    }
    return out;
}

Mono tone(double hz, double seconds, Wave wave, const Envelope& env, int harmonics, double vibratoHz,
          double vibratoDepth) {
    Mono out(framesFor(seconds + env.release));
    const int count = std::max(1, std::min(harmonics, static_cast<int>(kMaxPartialHz / hz)));
    std::vector<double> amp(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) amp[static_cast<size_t>(k - 1)] = partial(wave, k);
    const Harmonics partials = harmonicsOf(amp);
    double sums[kLanes];
    if (vibratoHz <= 0.0) {
        // A steady pitch: the fundamental's phase grows by the same step every sample.
        LaneRotation fundamental(hz / kRate);
        for (size_t from = 0; from < out.size(); from += kLanes) {
            const size_t n = std::min(kLanes, out.size() - from);
            harmonicSums(fundamental.sin(), fundamental.cos(), n, partials, sums);
            fundamental.advance();
            for (size_t j = 0; j < n; ++j) {
                const double t = static_cast<double>(from + j) / kRate;
                out[from + j] = static_cast<float>(sums[j] * envelopeAt(env, t, seconds));
            }
        }
        return out;
    }
    double phase = 0.0;
    double phases[kLanes];
    for (size_t from = 0; from < out.size(); from += kLanes) {
        const size_t n = std::min(kLanes, out.size() - from);
        for (size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(from + j) / kRate;
            const double vib = 1.0 + vibratoDepth * sine()(vibratoHz * t);
            phase += hz * vib / kRate;
            phases[j] = phase;
        }
        harmonicSums(phases, n, partials, sums);
        for (size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(from + j) / kRate;
            out[from + j] = static_cast<float>(sums[j] * envelopeAt(env, t, seconds));
        }
    }
    return out;
}

Mono struck(double hz, const std::vector<double>& ratios, const std::vector<double>& gains, double decay,
            double length) {
    Mono out(framesFor(length));
    const size_t attackEnd = std::min(out.size(), static_cast<size_t>(0.002 * kRate) + 1);
    for (size_t p = 0; p < ratios.size(); ++p) {
        const double f = hz * ratios[p];
        if (f > kMaxPartialHz) continue;
        const double g = p < gains.size() ? gains[p] : 0.0;
        const double d = decay / (1.0 + 0.6 * static_cast<double>(p));
        // The partial's exp(-t/d) * sin(2 pi f t) as one damped rotation: a complex multiply per sample.
        DampedRotation partial(f, d);
        for (size_t i = 0; i < attackEnd; ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] += static_cast<float>(g * std::min(1.0, t / 0.002) * partial.next());
        }
        for (size_t i = attackEnd; i < out.size(); ++i) out[i] += static_cast<float>(g * partial.next());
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
    const Harmonics harmonics = harmonicsOf(amp);
    double sums[kLanes];
    if (vibratoDepth == 0.0) {
        // No vibrato: a steady pitch, as in a tone.
        LaneRotation fundamental(hz / kRate);
        for (size_t from = 0; from < out.size(); from += kLanes) {
            const size_t n = std::min(kLanes, out.size() - from);
            harmonicSums(fundamental.sin(), fundamental.cos(), n, harmonics, sums);
            fundamental.advance();
            for (size_t j = 0; j < n; ++j) {
                const double t = static_cast<double>(from + j) / kRate;
                out[from + j] = static_cast<float>(sums[j] * envelopeAt(env, t, seconds));
            }
        }
        return out;
    }
    double phase = 0.0;
    double phases[kLanes];
    for (size_t from = 0; from < out.size(); from += kLanes) {
        const size_t n = std::min(kLanes, out.size() - from);
        for (size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(from + j) / kRate;
            // The vibrato sets in after a moment, as a singer's does.
            const double depth = vibratoDepth * std::min(1.0, t / 0.3);
            phase += hz * (1.0 + depth * sine()(5.5 * t)) / kRate;
            phases[j] = phase;
        }
        harmonicSums(phases, n, harmonics, sums);
        for (size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(from + j) / kRate;
            out[from + j] = static_cast<float>(sums[j] * envelopeAt(env, t, seconds));
        }
    }
    return out;
}

Mono sweep(Noise& noise, double seconds, double fromHz, double toHz, double q, const Envelope& env) {
    Mono out(framesFor(seconds + env.release));
    BandPass filter;
    const double level = std::sqrt(q);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 32 == 0) filter.tune(fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds)), q);
        out[i] = static_cast<float>(filter.process(noise.next()) * envelopeAt(env, t, seconds) * level);
    }
    return out;
}

Mono glide(double fromHz, double toHz, double seconds, double decay) {
    Mono out(framesFor(seconds));
    // The pitch fromHz * (toHz / fromHz)^(t / seconds), one factor per sample.
    const double factor = std::pow(toHz / fromHz, 1.0 / (seconds * kRate));
    double hz = fromHz;
    Decay level(decay);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += hz / kRate;
        hz *= factor;
        out[i] = static_cast<float>(sine()(phase) * level.next() * std::min(1.0, t / 0.002));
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

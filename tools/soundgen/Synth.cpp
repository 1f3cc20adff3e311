/*
 * Generates raw voices sample by sample and filters them in place. Pitched voices multiply an
 * oscillator by the shared envelope, while pluck recirculates a noise burst instead. Voices end in
 * a short fade, since an exponential decay never reaches zero by itself. Filters start from a
 * silent state on every call and overwrite the samples, so the order in which filters and mixes
 * are applied shapes the result.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundgen/Noise.h"

namespace soundgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
}  // namespace

// Note 69 is 440 Hz and 12 steps double it: 81 gives 880 Hz, 72 about 523 Hz. Fractional notes
// work too.
double Synth::midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Peaks at 1 when t equals attack and has dropped to about 0.37 one decay later. A zero attack
// skips the division and starts at full level; decay must be positive.
double Synth::envelope(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double Synth::wave(Wave w, double phase, double freq) {
    // Additive square and saw stay below 16 kHz so that no harmonic folds back.
    const int harmonics = std::max(1, std::min(24, static_cast<int>(16000.0 / freq)));
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            double s = 0;
            for (int k = 1, sign = 1; k <= harmonics; k += 2, sign = -sign) {
                s += sign * std::sin(k * phase) / (k * k);
            }
            // At a quarter period the terms add up to the sum of 1/k² over odd k, which tends to
            // π²/8, so this factor brings the peak to 1.
            return s * 8 / (kPi * kPi);
        }
        case Wave::Square: {
            double s = 0;
            for (int k = 1; k <= harmonics; k += 2) s += std::sin(k * phase) / k;
            // A cut-off series overshoots beside the jump, to about 1.18 with many harmonics; 0.8
            // brings that down to about 0.94. The saw uses the same factor.
            return s * 4 / kPi * 0.8;
        }
        case Wave::Saw: {
            double s = 0;
            for (int k = 1; k <= harmonics; ++k) s += std::sin(k * phase) / k;
            return s * 2 / kPi * 0.8;
        }
    }
    return 0;
}

SoundBuffer Synth::tone(double freq, double seconds, Wave w, double attack, double decay) {
    return glide(freq, freq, seconds, w, attack, decay);
}

SoundBuffer Synth::glide(double f0, double f1, double seconds, Wave w, double attack,
                         double decay) {
    SoundBuffer out(seconds);
    auto& s = out.samples();
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        // Equal times give equal pitch ratios, so 220 to 660 Hz passes 381 Hz halfway. Both
        // frequencies must be positive; equal ones give the steady pitch tone relies on.
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        s[i] = static_cast<float>(wave(w, phase, f) * envelope(t, attack, decay));
        // Phase is summed step by step because f changes; computing it as f times t would bend the
        // pitch wrongly. Wrapping at a full turn is inaudible, as harmonics are whole multiples of
        // the phase.
        phase = std::fmod(phase + kTwoPi * f / SoundBuffer::kRate, kTwoPi);
    }
    out.fadeEdges(0, 0.004);
    return out;
}

SoundBuffer Synth::bell(double freq, double seconds, double decay, double brightness,
                        double ratio) {
    SoundBuffer out(seconds);
    auto& s = out.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        const double env = envelope(t, 0.002, decay);
        // The modulation fades faster than the tone: bright strike, mellow ring.
        const double index = brightness * std::exp(-t / (decay * 0.4));
        const double mod = std::sin(kTwoPi * freq * ratio * t) * index;
        s[i] = static_cast<float>(std::sin(kTwoPi * freq * t + mod) * env);
    }
    out.fadeEdges(0, 0.004);
    return out;
}

SoundBuffer Synth::chime(double freq, double seconds, double decay) {
    static const double kPartials[][2] = {{1.0, 1.0}, {2.01, 0.45}, {3.03, 0.22}, {4.18, 0.12}};
    SoundBuffer out(seconds);
    auto& s = out.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        double v = 0;
        for (const auto& p : kPartials) {
            // Higher partials die sooner: the one at 4.18 fades in about a quarter of the
            // fundamental's time. The weights sum to 1.79, so the 0.55 below keeps the peak under
            // 1.
            v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * envelope(t, 0.002, decay / p[0]);
        }
        s[i] = static_cast<float>(v * 0.55);
    }
    out.fadeEdges(0, 0.004);
    return out;
}

SoundBuffer Synth::noise(double seconds, std::uint32_t seed, double attack, double decay) {
    SoundBuffer out(seconds);
    Noise n(seed);
    auto& s = out.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        s[i] = static_cast<float>(n.next() * envelope(t, attack, decay));
    }
    out.fadeEdges(0, 0.004);
    return out;
}

SoundBuffer Synth::pluck(double freq, double seconds, std::uint32_t seed, double damping) {
    SoundBuffer out(seconds);
    // The delay is a whole number of samples, so pitch is slightly rounded: 440 Hz gives 100
    // samples, which sounds at 441 Hz.
    const auto period =
        std::max<std::size_t>(2, static_cast<std::size_t>(SoundBuffer::kRate / freq));
    std::vector<double> ring(period);
    Noise n(seed);
    double mean = 0;
    for (double& v : ring) mean += (v = n.next());
    // A burst with no offset, or the string would ring on a constant.
    mean /= static_cast<double>(period);
    for (double& v : ring) v -= mean;
    auto& s = out.samples();
    double last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t k = i % period;
        const double v = ring[k];
        // Each pass replaces a value with the damped average of itself and the sample played just
        // before it. Averaging wears away high harmonics first, so the string mellows as it rings;
        // damping above 1 could make it grow.
        ring[k] = damping * 0.5 * (v + last);
        last = v;
        s[i] = static_cast<float>(v);
    }
    Filter::lowpass(out, std::min(8000.0, freq * 8));
    out.fadeEdges(0.001, 0.01);
    return out;
}

void Filter::lowpass(SoundBuffer& sound, double cutoff) {
    // One-pole coefficient: the share of the remaining distance covered per sample, about 0.145
    // for a cutoff of 1100 Hz.
    const double a = 1 - std::exp(-kTwoPi * cutoff / SoundBuffer::kRate);
    double y = 0;
    for (float& s : sound.samples()) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Filter::highpass(SoundBuffer& sound, double cutoff) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / SoundBuffer::kRate);
    double low = 0;
    for (float& s : sound.samples()) {
        low += a * (s - low);
        // What the running low-pass has not followed is the high part, so slow drift and offsets
        // are removed.
        s = static_cast<float>(s - low);
    }
}

void Filter::bandSweep(SoundBuffer& sound, double f0, double f1, double q) {
    // State-variable filter; its band output follows the moving centre.
    auto& s = sound.samples();
    double low = 0;
    double band = 0;
    const double n = static_cast<double>(std::max<std::size_t>(1, s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double f = f0 * std::pow(f1 / f0, static_cast<double>(i) / n);
        // Tuning is recomputed per sample as the centre moves, about 0.142 at 1000 Hz. The cap at
        // 16000 Hz holds it to about 1.82.
        const double k = 2 * std::sin(kPi * std::min(f, 16000.0) / SoundBuffer::kRate);
        const double high = s[i] - low - band / q;
        band += k * high;
        low += k * band;
        s[i] = static_cast<float>(band);
    }
}

}  // namespace soundgen

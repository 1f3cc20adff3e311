/*
 * Holds a sound as float samples at kRate and provides the operations for layering and finishing
 * it. Times are given in seconds and turned into sample counts here. Mixing only adds and never
 * limits, so sums can pass full scale until normalize or scale brings them down.
 */
#include "tools/soundgen/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

SoundBuffer::SoundBuffer(double seconds)
    : samples_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5), 0.0f) {}

// Grows the buffer with silence when other runs past its end; a negative start counts as 0.
void SoundBuffer::mix(const SoundBuffer& other, double at, double gain) {
    const auto start = static_cast<std::size_t>(std::max(0.0, at) * kRate + 0.5);
    if (samples_.size() < start + other.size()) samples_.resize(start + other.size(), 0.0f);
    for (std::size_t i = 0; i < other.size(); ++i) {
        samples_[start + i] += static_cast<float>(other.samples_[i] * gain);
    }
}

void SoundBuffer::scale(double gain) {
    for (float& s : samples_) s = static_cast<float>(s * gain);
}

double SoundBuffer::peak() const {
    double p = 0;
    for (float s : samples_) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

void SoundBuffer::normalize(double target) {
    const double p = peak();
    // An empty or silent buffer has peak 0 and is left alone, avoiding a division by zero.
    if (p > 0) scale(target / p);
}

void SoundBuffer::fadeEdges(double fadeIn, double fadeOut) {
    const std::size_t n = samples_.size();
    const auto in = std::min(n, static_cast<std::size_t>(fadeIn * kRate));
    const auto out = std::min(n, static_cast<std::size_t>(fadeOut * kRate));
    for (std::size_t i = 0; i < in; ++i) {
        // The ramp starts at exactly 0; a zero-length fade skips the loop, so in is never a zero
        // divisor.
        samples_[i] = static_cast<float>(samples_[i] * static_cast<double>(i) / in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples_[n - 1 - i] =
            static_cast<float>(samples_[n - 1 - i] * static_cast<double>(i) / out);
    }
}

void SoundBuffer::wrapTo(double seconds) {
    const auto length = static_cast<std::size_t>(seconds * kRate + 0.5);
    if (length == 0) return;
    if (samples_.size() < length) samples_.resize(length, 0.0f);
    // Folds the tail onto the start before the resize drops it; the modulo handles tails longer
    // than the loop.
    for (std::size_t i = length; i < samples_.size(); ++i) samples_[i % length] += samples_[i];
    samples_.resize(length);
}

}  // namespace soundgen

#pragma once

#include <cstdint>

namespace soundgen {

// White noise from a fixed generator, so every build writes the same bytes.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}

    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() + 1.0) / 2.0; }

  private:
    std::uint32_t state_;
};

}  // namespace soundgen

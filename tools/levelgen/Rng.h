#pragma once

#include <cstdint>

#include "engine/Random.h"

namespace levelgen {

// The generator's random numbers: engine::Random's fixed algorithm (SplitMix64,
// multiply-shift ranges, closed reals), so that the same seed makes the same
// levels on every machine and standard library. `at` reads a keyed stream by
// position, for choices that must not depend on what was drawn before.
class Rng {
  public:
    explicit Rng(uint64_t seed) : source_(seed) {}

    static uint64_t mix(uint64_t z) { return engine::Random::mix(z); }
    // The k-th draw of stream `stream` under `seed`.
    static uint64_t at(uint64_t seed, uint64_t stream, uint64_t k) {
        return mix(mix(seed ^ (stream * 0xd1b54a32d192ed03ULL)) + k);
    }

    uint64_t next() { return source_.next(); }
    // Integer in [a, b).
    int range(int a, int b) { return source_.range(a, b); }
    // Real in [a, b].
    double range(double a, double b) { return source_.range(a, b); }
    // Real in [0, 1), so that chance(0) never and chance(1) always holds.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

  private:
    engine::Random::Source source_;
};

}  // namespace levelgen

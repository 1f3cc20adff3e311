#pragma once

#include <cstdint>

namespace levelgen {

// Deterministic random numbers on every platform (the standard distributions are
// not): splitmix64 as a sequential generator and as a keyed hash, so that a
// deal's random draws can be read by position whatever order play takes.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    static uint64_t mix(uint64_t z) {
        z += 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The k-th draw of stream `stream` under `seed`.
    static uint64_t at(uint64_t seed, uint64_t stream, uint64_t k) {
        return mix(mix(seed ^ (stream * 0xd1b54a32d192ed03ULL)) + k);
    }
    // Integer in [a, b), b > a.
    static int rangeAt(uint64_t seed, uint64_t stream, uint64_t k, int a, int b) {
        return a + static_cast<int>(at(seed, stream, k) % static_cast<uint64_t>(b - a));
    }

    uint64_t next() {
        state_ += 0x9e3779b97f4a7c15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int range(int a, int b) { return a + static_cast<int>(next() % static_cast<uint64_t>(b - a)); }
    // Real in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * unit(); }
    bool chance(double p) { return unit() < p; }

  private:
    uint64_t state_;
};

}  // namespace levelgen

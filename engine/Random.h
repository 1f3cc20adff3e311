#pragma once
#include <cstdint>

namespace engine {

// The engine's one random source, and the algorithm behind every random
// number of the game and its tools, the same on every platform and standard
// library (the standard distributions are not, so a seed would deal other
// cards elsewhere):
//  - generator: SplitMix64 (Steele, Lea and Flood, 2014): the state steps by
//    0x9e3779b97f4a7c15 and each output is mix(state);
//  - integer in [a, b): a + the high 64 bits of the 128-bit product x * (b - a)
//    for one 64-bit output x (multiply-shift; the bias is below 2^-40 for any
//    range under 2^24);
//  - real in [a, b]: a + (b - a) * u, u = (x >> 11) / (2^53 - 1), so both ends
//    can come up.
class Random {
  public:
    // SplitMix64's output function.
    static constexpr uint64_t mix(uint64_t z) {
        z += 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The high 64 bits of x * n, written out so that no compiler extension
    // decides it.
    static constexpr uint64_t mulHigh(uint64_t x, uint64_t n) {
        const uint64_t xl = x & 0xffffffffULL, xh = x >> 32;
        const uint64_t nl = n & 0xffffffffULL, nh = n >> 32;
        const uint64_t ll = xl * nl, lh = xl * nh, hl = xh * nl, hh = xh * nh;
        const uint64_t mid = (ll >> 32) + (lh & 0xffffffffULL) + (hl & 0xffffffffULL);
        return hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    }
    // One output mapped onto [a, b); a when the range is empty.
    static constexpr int intIn(uint64_t x, int a, int b) {
        if (b <= a) return a;
        const uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(a + static_cast<int64_t>(mulHigh(x, n)));
    }
    // One output mapped onto [a, b].
    static constexpr double realIn(uint64_t x, double a, double b) {
        return a + (b - a) * (static_cast<double>(x >> 11) / 9007199254740991.0);
    }

    // A generator of its own, for code that must not disturb the shared one.
    class Source {
      public:
        explicit constexpr Source(uint64_t seed) : state_(seed) {}
        constexpr uint64_t next() {
            const uint64_t out = mix(state_);
            state_ += 0x9e3779b97f4a7c15ULL;
            return out;
        }
        constexpr int range(int a, int b) { return intIn(next(), a, b); }
        constexpr double range(double a, double b) { return realIn(next(), a, b); }

      private:
        uint64_t state_;
    };

    // The shared source.
    static int range(int a, int b);
    static float range(float a, float b);
    static double value01();
    static uint64_t next64();
    static void seed(uint64_t s);
    static void reset() { seed(0x5eed); }
};

}  // namespace engine

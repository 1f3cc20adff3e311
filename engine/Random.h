#pragma once
#include <cstdint>

namespace engine {

// The engine's one random source. Uniform draws: integers from [a, b),
// reals from [a, b].
class Random {
  public:
    static int range(int a, int b);
    static float range(float a, float b);
    static double value01();
    static void seed(uint64_t s);
    static void reset() { seed(0x5eed); }
};

}  // namespace engine

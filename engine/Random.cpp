#include "engine/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(0x5eed);
    return g;
}
}  // namespace

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen());
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Closed range: scale a draw from [0, 1] inclusive.
    double u = static_cast<double>(gen()()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(a + (b - a) * u);
}

double Random::value01() {
    return static_cast<double>(gen()()) / static_cast<double>(std::mt19937_64::max());
}

void Random::seed(uint64_t s) {
    gen().seed(s);
}

}  // namespace engine

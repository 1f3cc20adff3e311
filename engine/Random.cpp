/*
 * Holds the shared generator, seeded with 0x5eed on first use. Each draw moves its state one step,
 * so the order of calls decides the numbers.
 */
#include "engine/Random.h"

namespace engine {
namespace {
Random::Source& shared() {
    static Random::Source s(0x5eed);
    return s;
}
}  // namespace

int Random::range(int a, int b) {
    return intIn(shared().next(), a, b);
}

float Random::range(float a, float b) {
    // An empty range takes no number here, while the int version still draws one.
    if (b <= a) return a;
    return static_cast<float>(realIn(shared().next(), a, b));
}

double Random::value01() {
    return realIn(shared().next(), 0, 1);
}

uint64_t Random::next64() {
    return shared().next();
}

void Random::seed(uint64_t s) {
    shared() = Source(s);
}

}  // namespace engine

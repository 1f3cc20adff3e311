/*
 * Computes easing curves, which reshape linear progress between 0 and 1, and looks curves up by
 * name. The evaluator handles both ends itself, so the formulas only see values strictly between
 * them. A new curve needs its enum value, a case in the switch and a row in the name table.
 */
#include "engine/Ease.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
// Four arcs of one parabola. Since 7.5625 is 2.75 squared, the first reaches 1 at t = 1 / 2.75.
// Each later arc is centred in its interval and lifted so both its ends touch 1: the second dips
// to 0.75 at 1.5 / 2.75.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float applyEase(Ease e, float t) {
    // Clamping also makes the ends exact: InExpo's formula would give about 0.001 at 0, and
    // OutExpo's about 0.999 at 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = 1.70158f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The in-out curves join two mirrored halves at 0.5: here 0.25 gives 0.125 and 0.75
            // gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InBack:
            // Dips below 0 before rising, to about -0.1 near t = 0.42; s sets the depth.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack:
            return 1 + (s + 1) * std::pow(t - 1, 3.f) + s * std::pow(t - 1, 2.f);
        case Ease::InOutBack: {
            const float c2 = s * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        }
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::OutElastic:
            // A decaying sine around 1: it first reaches 1 at t = 0.075, overshoots, and at 0.5 is
            // still 1 + 0.03125 * 0.5, about 1.016.
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
    }
    return t;
}

Ease easeFromName(const char* name) {
    static const struct {
        const char* n;
        Ease e;
    } table[] = {
        {"Linear", Ease::Linear},         {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart}, {"InBack", Ease::InBack},
        {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
        {"OutBounce", Ease::OutBounce},   {"OutElastic", Ease::OutElastic},
        {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
    };
    // Names must match exactly, case included; a null name takes the fallback.
    for (auto& row : table)
        if (name && std::strcmp(row.n, name) == 0) return row.e;
    return Ease::OutQuad;
}

}  // namespace engine

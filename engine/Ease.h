#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
    InExpo,
    OutExpo,
};

// Maps progress t in [0, 1] to eased progress (overshooting eases leave [0, 1]).
float applyEase(Ease e, float t);
// By name ("Linear", "OutQuad"...); OutQuad when unknown.
Ease easeFromName(const char* name);

}  // namespace engine

#include "engine/sdl/FixedStep.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FixedStep::advance(double elapsed, int maxSteps) {
    if (!(elapsed > 0)) return 0;
    // A display refreshing at the step's rate reports frame times that
    // wander around it; snap them so that every frame runs exactly one step
    // instead of alternating zero and two.
    double frames = std::round(elapsed / step_);
    if (frames >= 1 && std::fabs(elapsed - frames * step_) < 0.0002) elapsed = frames * step_;
    acc_ += elapsed;
    int n = static_cast<int>(std::floor(acc_ / step_ + 1e-9));
    if (n > maxSteps) {
        acc_ = 0;
        return maxSteps;
    }
    acc_ = std::max(0.0, acc_ - n * step_);
    return n;
}

}  // namespace engine

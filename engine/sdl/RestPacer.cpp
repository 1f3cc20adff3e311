#include "engine/sdl/RestPacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int RestPacer::batch(double untilCall, double step, double idleLoop) const {
    int want = 1;
    if (quiet())
        want = kQuietBatch;
    else if (idleLoop >= kSlowLoop)
        want = kSlowLoopBatch;
    else if (idleLoop > 0)
        want = kIdleLoopBatch;
    if (want == 1 || !(step > 0)) return 1;
    // The step that crosses the call's time runs it: wake for that one.
    const double due = std::ceil(untilCall / step - 1e-9);
    if (!(due < want)) return want;
    return std::max(1, static_cast<int>(due));
}

}  // namespace engine

/*
 * Checks how many steps the pacer lets a loop take before its next wake. Each row replays a
 * history of drawn frames and input into a fresh RestPacer, then asks once for a batch, given the
 * time until the next call and the length of an idle loop. The rows cover the limits against each
 * other: a quiet run allows a long batch, input or a change ends it, and a near call shortens it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdl/RestPacer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Infinity stands for no call pending: however many steps a batch holds, they never reach it, so
// only the history and the idle loop decide.
constexpr double kNoCall = std::numeric_limits<double>::infinity();
using engine::RestPacer;

// What happened before the batch is asked: 'c' a changed frame drawn, 'u' an
// unchanged one, 'w' input (or a frame to draw again).
struct PaceCase {
    const char* name;
    std::string history;
    double untilCall;
    int batch;
    // Zero means no idle loop is running, so the rows about frames and calls can leave it out.
    double idleLoop = 0;
};
// GoogleTest finds this by argument lookup and prints the row's name on a failure, not the raw
// bytes of the struct.
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.name;
}

class RestPacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(RestPacerTest, StepsBatched) {
    const PaceCase& c = GetParam();
    RestPacer p;
    for (char h : c.history) {
        if (h == 'w')
            p.woke();
        else
            p.drawn(h == 'c');
    }
    EXPECT_EQ(p.batch(c.untilCall, kFrame, c.idleLoop), c.batch);
}

// Exactly the shortest run that counts as quiet; the row with one 'u' fewer pins the other side of
// that threshold.
const std::string kQuietRun(RestPacer::kQuietAfter, 'u');

INSTANTIATE_TEST_SUITE_P(
    Sdl, RestPacerTest,
    ::testing::Values(
        PaceCase{"freshLoopRunsEveryStep", "", kNoCall, 1},
        PaceCase{"changingFramesRunEveryStep", kQuietRun + "c", kNoCall, 1},
        PaceCase{"aShortUnchangedRunStaysAtEveryStep", std::string(RestPacer::kQuietAfter - 1, 'u'),
                 kNoCall, 1},
        PaceCase{"unchangedRunBatches", kQuietRun, kNoCall, RestPacer::kQuietBatch},
        PaceCase{"unchangedAfterChangeBatches", "cc" + kQuietRun, kNoCall, RestPacer::kQuietBatch},
        PaceCase{"inputRunsEveryStep", kQuietRun + "w", kNoCall, 1},
        PaceCase{"inputThenUnchangedAgainBatches", kQuietRun + "w" + kQuietRun, kNoCall,
                 RestPacer::kQuietBatch},
        // the step that crosses a call's time is the one that wakes
        PaceCase{"callInOneStep", kQuietRun, kFrame * 0.5, 1},
        PaceCase{"callOnTheSecondStep", kQuietRun, kFrame * 1.5, 2},
        PaceCase{"callExactlyTwoStepsAway", kQuietRun, kFrame * 2, 2},
        PaceCase{"callOverdue", kQuietRun, -1.0, 1},
        PaceCase{"callFarAway", kQuietRun, 10.0, RestPacer::kQuietBatch},
        PaceCase{"idleLoopRunsAtHalfRate", "cc", kNoCall, RestPacer::kIdleLoopBatch, 0.5},
        PaceCase{"secondLongLoopStaysAtHalfRate", "cc", kNoCall, RestPacer::kIdleLoopBatch, 1.0},
        PaceCase{"slowLoopFromItsThreshold", "cc", kNoCall, RestPacer::kSlowLoopBatch,
                 RestPacer::kSlowLoop},
        PaceCase{"slowIdleLoopRunsAtAThird", "cc", kNoCall, RestPacer::kSlowLoopBatch, 1.6},
        PaceCase{"idleLoopShowingNothingRests", kQuietRun, kNoCall, RestPacer::kQuietBatch, 0.5},
        PaceCase{"idleLoopAfterInputStillHalfRate", kQuietRun + "w", kNoCall,
                 RestPacer::kIdleLoopBatch, 0.5},
        PaceCase{"idleLoopCallNextStep", "c", kFrame * 0.9, 1, 1.6},
        PaceCase{"slowLoopCallOnTheSecondStep", "c", kFrame * 1.2, 2, 1.6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

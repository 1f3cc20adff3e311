#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/sdl/FixedStep.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct StepCase {
    const char* name;
    std::vector<double> elapsed;
    std::vector<int> steps;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, StepsPerLoop) {
    const StepCase& c = GetParam();
    engine::FixedStep clock(kFrame, 5);
    std::vector<int> got;
    for (double e : c.elapsed) got.push_back(clock.advance(e));
    EXPECT_EQ(got, c.steps) << c.name;
}

// Steps let pile up on purpose (a resting loop's batch) run in full under a
// higher cap; a stall beyond it is still dropped.
TEST(FixedStepCap, HigherCapRunsThePiledUpSteps) {
    engine::FixedStep clock(kFrame, 5);
    EXPECT_EQ(clock.advance(7 * kFrame, 7), 7);
    EXPECT_EQ(clock.advance(kFrame), 1);
    EXPECT_EQ(clock.advance(9 * kFrame, 7), 7);
    EXPECT_EQ(clock.pending(), 0.0);
    EXPECT_EQ(clock.advance(7 * kFrame), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, FixedStepTest,
    ::testing::Values(
        StepCase{"oneFrame", {kFrame, kFrame, kFrame}, {1, 1, 1}},
        StepCase{"halfFramesCarry", {kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2}, {0, 1, 0, 1}},
        // vsync jitter around 60 Hz still runs one step per loop
        StepCase{"jitterIsSnapped", {0.01675, 0.01660, 0.01672, 0.01662}, {1, 1, 1, 1}},
        StepCase{"stallIsCappedAndDropped", {2.0, kFrame, kFrame}, {5, 1, 1}},
        StepCase{"shortCatchUpRunsInFull", {3 * kFrame, kFrame}, {3, 1}},
        StepCase{"nothingForNoTime", {0, -1, kFrame}, {0, 0, 1}},
        StepCase{"fastDisplay", {kFrame / 2.4, kFrame / 2.4, kFrame / 2.4}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// The ways the tripeaks binary runs under the driver: no drawing at all,
// drawing into memory, or in a real window on the display.
enum class RunMode { Headless, Offscreen, Window };

const char* modeName(RunMode mode);
inline void PrintTo(RunMode mode, std::ostream* os) {
    *os << modeName(mode);
}
// The binary driven in that mode, followed by `extra` options.
std::vector<std::string> driverCommand(RunMode mode, const std::vector<std::string>& extra);
// Whether the mode can run here (a window needs a display, e.g. Xvfb).
bool canRun(RunMode mode);

// Scripts that run both ways: without a window and in the real one.
inline auto bothModes() {
    return ::testing::Values(RunMode::Headless, RunMode::Window);
}
struct ModeName {
    std::string operator()(const ::testing::TestParamInfo<RunMode>& info) const {
        return modeName(info.param);
    }
};

// At the top of a test body: skips a mode this machine cannot run.
#define SKIP_UNLESS_RUNNABLE(mode) \
    if (!canRun(mode)) GTEST_SKIP() << modeName(mode) << " needs a display"

/*
 * Gives each run mode its test label, its command line and a check that it can run on this
 * machine.
 */
#include "RunMode.h"

#include <cstdlib>

const char* modeName(RunMode mode) {
    switch (mode) {
        case RunMode::Headless:
            return "Headless";
        case RunMode::Offscreen:
            return "Offscreen";
        case RunMode::Window:
            return "Window";
    }
    return "?";
}

std::vector<std::string> driverCommand(RunMode mode, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {TRIPEAKS_BINARY, "--drive"};
    // Window has no flag of its own: it is what the binary gets when neither is passed.
    if (mode == RunMode::Headless) args.push_back("--headless");
    if (mode == RunMode::Offscreen) args.push_back("--offscreen");
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

bool canRun(RunMode mode) {
    if (mode != RunMode::Window) return true;
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        // A variable that is set but empty counts as no display.
        return s && *s;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

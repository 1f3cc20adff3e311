#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "RunMode.h"

// One run of a screen script in one mode: it starts the driven binary (once,
// or again on the same profile) and takes named screenshots along the way.
class ScreenRun {
  public:
    ScreenRun(RunMode mode, std::string shotDir) : mode_(mode), dir_(std::move(shotDir)) {}
    RunMode mode() const { return mode_; }
    // The binary in this run's mode with `extra` options.
    std::unique_ptr<DriverProcess> start(const std::vector<std::string>& extra) const;
    // A screenshot named `name` of what the game shows now.
    void shot(DriverProcess& game, const std::string& name);
    const std::vector<std::string>& shots() const { return shots_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name + ".png"; }

  private:
    RunMode mode_;
    std::string dir_;
    std::vector<std::string> shots_;
};

// How far one screenshot of the window is from the offscreen one.
struct ScreenDiff {
    std::string name;
    double differing = 1;  // share of pixels off by more than the tolerance; 1 if unreadable
};

// Runs `script` drawing into memory and then in the real window, and compares
// the screenshots taken under the same names. Every screen of the game gets
// this treatment: what the window shows must be what the tests look at.
std::vector<ScreenDiff> compareScreens(const std::string& dir,
                                       const std::function<void(ScreenRun&)>& script);

// Share of pixels of two PNGs of one size whose colour differs by more than
// `tolerance` (0-255) in any channel; 1 when either cannot be read or the
// sizes differ.
double differingShare(const std::string& a, const std::string& b, int tolerance = 40);

// How much of a shot a window may differ from its offscreen twin by: edge
// smoothing only.
inline constexpr double kMaxDiffering = 0.01;

// Fails the test unless both runs took the same shots and each pair differs
// in at most `maxShare` of its pixels.
void expectSameScreens(const std::vector<ScreenDiff>& diffs, double maxShare = kMaxDiffering);

#pragma once

namespace engine {

// Turns real elapsed time into a whole number of fixed game steps. Time left
// over carries to the next call; after a stall at most maxSteps run and the
// rest is dropped, so the game slows down instead of freezing to catch up.
class FixedStep {
  public:
    explicit FixedStep(double step = 1.0 / 60.0, int maxSteps = 5)
        : step_(step), maxSteps_(maxSteps) {}

    // Adds elapsed seconds; returns how many steps to run now.
    int advance(double elapsed) { return advance(elapsed, maxSteps_); }
    // The same with another cap (steps let pile up on purpose run in full).
    int advance(double elapsed, int maxSteps);
    double pending() const { return acc_; }
    double step() const { return step_; }

  private:
    double step_;
    int maxSteps_;
    double acc_ = 0;
};

}  // namespace engine

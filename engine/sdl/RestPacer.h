#pragma once

namespace engine {

// How many fixed steps the window loop lets pile up before running them.
// While frames change, every step runs as it falls due and draws. Once a run
// of frames has shown nothing new although something still runs (a tween on
// a hidden node or under an opaque popup, a value that stays the same), the
// loop sleeps through a few steps and then runs them together, drawing only
// the last: game time passes exactly as before, and listing a frame nobody
// sees costs a fraction. A changed frame or input goes back to every step
// at once; a delayed call is never run later than it would be.
class RestPacer {
  public:
    // Frames in a row unchanged before steps are batched (a sixth of a second).
    static constexpr int kQuietAfter = 10;
    // Steps run together while quiet: 20 frames a second are still listed, so
    // an animation that starts to show does so within 50 ms.
    static constexpr int kQuietBatch = 3;

    // A step was drawn; whether its frame differed from the one on screen.
    void drawn(bool changed) { unchanged_ = changed ? 0 : unchanged_ + 1; }
    // Input came: back to every step.
    void woke() { unchanged_ = 0; }
    bool quiet() const { return unchanged_ >= kQuietAfter; }
    // Steps run together while only idle loops move (a bobbing arrow): 30
    // frames a second; for loops of 1.2 s or more (a slow pulse, a fade) 20.
    static constexpr int kIdleLoopBatch = 2;
    static constexpr int kSlowLoopBatch = 3;
    static constexpr double kSlowLoop = 1.2;

    // Steps to wait for before the next run, given the game seconds until
    // the next delayed call, the step's length and the pass of the shortest
    // idle loop when only such loops move (0 otherwise): at least 1.
    int batch(double untilCall, double step, double idleLoop = 0) const;

  private:
    int unchanged_ = 0;
};

}  // namespace engine

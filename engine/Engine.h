#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"

namespace engine {

class AudioDevice;
class Node;
class Renderer;

// The one game loop. A frame: input, behaviour updates, tweens, due delayed
// calls, deferred destroys (and a queued scene change), then drawing.
class Engine {
  public:
    static Engine& instance();
    // Back to a clean process state: no scene, no tweens, no calls, time 0.
    static void reset();

    static constexpr double kStep = 1.0 / 60.0;

    // One frame; draw false skips the drawing (a catch-up step whose frame
    // nobody would see).
    void step(double dt, bool draw = true);
    // Fixed 1/60 s frames for `seconds` of game time (the clock moves along);
    // afterFrame runs after each (the real window presents the frame there).
    void advance(double seconds, const std::function<void()>& afterFrame = nullptr);

    // Work that must not hold up the first frame (a new player's first
    // save): runs once the first frame is shown, at once after that.
    void afterFirstFrame(std::function<void()> fn);
    // The first frame is on screen, or no screen waits for one (headless):
    // runs the work waiting for it. The step after the first drawn one does
    // this by itself; in the window that step comes after the frame is shown.
    void firstFrameShown();

    double time() const { return time_; }
    uint64_t frame() const { return frame_; }

    // The screen in pixels and the canvas it shows: 1280 units high, as wide
    // as the screen's shape allows.
    void setScreen(int w, int h);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    Vec2 canvasSize() const;

    Node* scene() const { return scenes_.current(); }
    // Objects that outlive scene changes (overlays of the platform adapters);
    // drawn and hit-tested above the scene.
    Node* overlay() const { return overlay_.get(); }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }

    void queueDestroy(Node* n);
    void flushDestroys();

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void setAudio(AudioDevice* a) { audio_ = a; }
    AudioDevice* audio() const { return audio_; }

    // Nothing would change in the next frame: no tween, no animating
    // behaviour, no queued input or scene change, no call due within a frame
    // (and a millisecond: the window loop rests in whole milliseconds, and a
    // smaller rest than that could round away and stop time).
    bool isIdle() const;
    static constexpr double kRestSlack = 0.001;
    // When only endless idle loops move (looping tweens, a skeleton's looping
    // clip; no input, no other animation, no scene change), the shortest
    // one's pass in seconds: such a loop stays smooth at a lower rate. 0 when
    // something else moves, infinity when nothing does.
    double idleLoopPeriod() const;
    // Seconds until the next delayed call (infinity when none).
    double secondsToNextCall() const { return scheduler_.nextDue() - time_; }
    // Lets game time pass without frames while idle (the window loop waits).
    void skipIdleTime(double seconds);
    // The window loop slept `slept` seconds while idle: that time passes, up
    // to one step before the next call -- all the way there when less than
    // kRestSlack would be left, so that the next step is the one that runs it.
    void restFor(double slept);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

  private:
    Engine();
    ~Engine();
    void updateBehaviours(Node& n, float dt);

    double time_ = 0;
    uint64_t frame_ = 0;
    int screenW_ = 720, screenH_ = 1280;
    SceneManager scenes_;
    std::unique_ptr<Node> overlay_;
    Scheduler scheduler_;
    Input input_;
    std::vector<Weak<Node>> destroyQueue_;
    Renderer* renderer_ = nullptr;
    AudioDevice* audio_ = nullptr;
    bool quit_ = false;
    bool drewFrame_ = false;
    bool firstShown_ = false;
    std::vector<std::function<void()>> afterFirstFrame_;
};

}  // namespace engine

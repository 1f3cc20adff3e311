#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/Ease.h"
#include "engine/Weak.h"

namespace engine {

class Node;

// Durations are floats and frame times doubles: times this close count as equal,
// so a 0.1 s tween ends on the sixth frame, not the seventh.
constexpr double kTimeEps = 1e-5;

enum class LoopType { Restart, Yoyo };

// One animation on a timeline. Time is absolute from the tween's start
// (delay included), so a frame's leftover time is never lost: a sequence
// hands it to its next step and zero-length steps finish in the same frame.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;

    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& setDelay(float s) {
        delay_ = s;
        return *this;
    }
    Tween& setLoops(int n, LoopType t = LoopType::Restart) {
        loops_ = n;
        loopType_ = t;
        return *this;
    }
    Tween& setId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    Tween& onStart(std::function<void()> fn) {
        onStart_ = std::move(fn);
        return *this;
    }
    Tween& onUpdate(std::function<void()> fn) {
        onUpdate_ = std::move(fn);
        return *this;
    }
    Tween& setTarget(Node* n);

    const std::string& id() const { return id_; }
    Node* target() const { return target_.get(); }
    bool hasTarget() const { return hasTarget_; }
    bool targetGone() const { return hasTarget_ && target_.expired(); }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    // Delay plus every loop; infinite for endless loops.
    double fullDuration() const;
    bool isActive() const { return !killed_; }
    bool isComplete() const { return completed_; }
    bool isNested() const { return nested_; }

    // Stops the tween; with complete, first jumps to its end (and runs onComplete).
    void kill(bool complete = false);
    // Places the tween at time t from its start.
    void gotoTime(double t);
    double elapsed() const { return elapsed_; }

  protected:
    explicit Tween(float duration) : duration_(duration) {}
    // Read the start values (first time the tween's time begins).
    virtual void captureStart() {}
    // Show the state at linear progress p of one loop (p in [0, 1]).
    virtual void applyProgress(float p) = 0;
    // A loop restarts: nested steps go back to their start.
    virtual void rewind() {}
    float eased(float p) const { return applyEase(ease_, p); }

    float duration_;
    Ease ease_ = Ease::OutQuad;

  private:
    friend class TweenManager;
    friend class Sequence;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::string id_;
    std::function<void()> onComplete_, onStart_, onUpdate_;
    Weak<Node> target_;
    bool hasTarget_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool nested_ = false;
    int curLoop_ = 0;
    double elapsed_ = 0;
    uint64_t bornFrame_ = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween driven by two functions: one reading the start, one showing a state.
class FnTween : public Tween {
  public:
    FnTween(float duration, std::function<void()> capture, std::function<void(float)> apply)
        : Tween(duration), capture_(std::move(capture)), apply_(std::move(apply)) {}

  protected:
    void captureStart() override {
        if (capture_) capture_();
    }
    void applyProgress(float p) override {
        if (!targetGone() && apply_) apply_(p);
    }

  private:
    std::function<void()> capture_;
    std::function<void(float)> apply_;

  public:
    void setFunctions(std::function<void()> capture, std::function<void(float)> apply) {
        capture_ = std::move(capture);
        apply_ = std::move(apply);
    }
    // Some tweens (shake, punch, jump) need the raw progress, not the eased one.
    bool rawProgress = false;
    float easedOf(float p) const { return rawProgress ? p : eased(p); }
};

}  // namespace engine

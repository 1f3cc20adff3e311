#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"

namespace engine {

class Node;

// Runs every live top-level tween once a frame. Tweens created during a frame
// start moving in the next one, so a 0.5 s tween ends 0.5 s after it was made.
class TweenManager {
  public:
    static TweenManager& instance();

    void add(const TweenPtr& t);
    // Frames are numbered by the engine; tweens made in frame f first move in f + 1.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    void update(double dt);
    // Kills the tweens whose target is `target` (and, with deep, its subtree).
    int killTarget(const Node* target, bool complete = false, bool deep = false);
    int killId(const std::string& id, bool complete = false);
    bool isTweening(const Node* target) const;
    size_t activeCount() const;
    // The shortest pass of the running tweens when every one loops without
    // end (an idle pulse, a bobbing arrow): none is on its way to an end a
    // player waits for. 0 when one is not endless; infinity when none runs.
    double endlessLoopPeriod() const;
    void clear();
    uint64_t frame() const { return frame_; }

  private:
    std::vector<TweenPtr> tweens_;
    uint64_t frame_ = 0;
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/Tween.h"

namespace engine {

// Steps on one timeline: append places a step after the previous ones, join
// runs it with the last appended step, insert places it at a time.
class Sequence : public Tween {
  public:
    Sequence() : Tween(0) { ease_ = Ease::Linear; }

    Sequence& append(TweenPtr t);
    Sequence& join(TweenPtr t);
    Sequence& insert(float at, TweenPtr t);
    Sequence& prepend(TweenPtr t);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float at, std::function<void()> fn);

  protected:
    void applyProgress(float p) override;
    void rewind() override;

  private:
    struct Step {
        float at;
        TweenPtr tween;
    };
    void place(float at, TweenPtr t);
    std::vector<Step> steps_;
    float lastAppendAt_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine

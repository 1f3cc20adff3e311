/*
 * Plays child tweens on a shared timeline. The building calls record each step with its start time
 * and stretch duration_ to the latest end; applyProgress then converts progress to seconds and
 * hands each step its own local time, and rewind readies the steps for another pass. Building has
 * to be finished before the sequence starts, as place and prepend assert.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// A zero-length step that runs a function once per pass.
class CallbackStep : public Tween {
  public:
    explicit CallbackStep(std::function<void()> fn) : Tween(0), fn_(std::move(fn)) {}

  protected:
    // Reached again on later updates of the sequence, so the flag keeps the function to one call
    // until rewind clears it.
    void applyProgress(float) override {
        if (!fired_) {
            fired_ = true;
            if (fn_) fn_();
        }
    }
    void rewind() override { fired_ = false; }

  public:
    void reset() { fired_ = false; }

  private:
    std::function<void()> fn_;
    bool fired_ = false;
};

class IntervalStep : public Tween {
  public:
    explicit IntervalStep(float d) : Tween(d) {}

  protected:
    void applyProgress(float) override {}
};
}  // namespace

void Sequence::place(float at, TweenPtr t) {
    assert(!started_ &&
           "a step placed into a sequence that has started: build the whole sequence in "
           "the frame it is made, or start a new sequence for the later steps");
    if (!t) return;
    t->nested_ = true;
    steps_.push_back({at, t});
    float end = at + static_cast<float>(t->fullDuration());
    if (end > duration_) duration_ = end;
}

Sequence& Sequence::append(TweenPtr t) {
    // Taken before place extends the duration, so join lines up with this step: after appends of 2
    // s and 1 s, a joined step starts at 2. appendCallback leaves this mark alone.
    lastAppendAt_ = duration_;
    place(duration_, std::move(t));
    return *this;
}

Sequence& Sequence::join(TweenPtr t) {
    place(lastAppendAt_, std::move(t));
    return *this;
}

Sequence& Sequence::insert(float at, TweenPtr t) {
    place(at, std::move(t));
    return *this;
}

Sequence& Sequence::prepend(TweenPtr t) {
    assert(!started_ &&
           "a step prepended to a sequence that has started: build the whole sequence in "
           "the frame it is made");
    float d = t ? static_cast<float>(t->fullDuration()) : 0;
    for (auto& s : steps_) s.at += d;
    duration_ += d;
    lastAppendAt_ += d;
    if (t) {
        t->nested_ = true;
        steps_.insert(steps_.begin(), {0, t});
    }
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    return append(std::make_shared<IntervalStep>(seconds));
}

Sequence& Sequence::prependInterval(float seconds) {
    return prepend(std::make_shared<IntervalStep>(seconds));
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    place(duration_, std::make_shared<CallbackStep>(std::move(fn)));
    return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    place(at, std::make_shared<CallbackStep>(std::move(fn)));
    return *this;
}

void Sequence::applyProgress(float p) {
    const double L = static_cast<double>(p) * duration_;
    // Steps run in the order they were added; each is placed at its own time.
    // By index, holding the step: a callback may add steps.
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!isActive()) return;
        const float at = steps_[i].at;
        TweenPtr t = steps_[i].tween;
        // In a 3 s sequence p 0.8 is 2.4 s, so a step placed at 2 goes to 0.4. Steps not yet
        // reached stay untouched.
        if (L + kTimeEps >= at) t->gotoTime(L - at);
    }
}

void Sequence::rewind() {
    // Back to the start values, latest steps first, so the first step's start wins.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        auto& t = *it->tween;
        // started_ stays set, so the captured start values are reused and onStart does not run
        // again.
        if (t.started_) {
            t.curLoop_ = 0;
            t.completed_ = false;
            t.applyProgress(0);
            // Comes after applyProgress: a callback step whose flag was cleared first would fire
            // during the rewind.
            t.rewind();
        }
        t.elapsed_ = 0;
    }
}

}  // namespace engine

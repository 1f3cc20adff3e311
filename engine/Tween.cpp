/*
 * Computes a tween's state from absolute time. gotoTime waits out the delay, captures the start
 * once, splits the remaining time into loop and position, closes the loops passed over and shows
 * the result; kill with complete reuses it to jump to the end. Callbacks may kill the tween, hence
 * the repeated killed_ checks.
 */
#include "engine/Tween.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

Tween& Tween::setTarget(Node* n) {
    target_ = n ? n->weak() : Weak<Node>();
    hasTarget_ = n != nullptr;
    return *this;
}

double Tween::fullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + static_cast<double>(duration_) * std::max(loops_, 1);
}

void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && !completed_ && loops_ >= 0) gotoTime(fullDuration());
    // Set last, since gotoTime ignores a killed tween.
    killed_ = true;
}

void Tween::gotoTime(double t) {
    if (killed_) return;
    elapsed_ = t;
    if (t < delay_ - kTimeEps) return;
    if (!started_) {
        started_ = true;
        captureStart();
        if (onStart_) onStart_();
        if (killed_) return;
    }
    const double tt = t - delay_;
    const int loops = std::max(loops_, 1);
    bool done = false;
    int loop = 0;
    double local = 0;
    if (duration_ <= 0) {
        done = loops_ >= 0;
        loop = 0;
        local = 0;
    } else if (loops_ >= 0 && tt >= static_cast<double>(duration_) * loops - kTimeEps) {
        done = true;
        loop = loops - 1;
        local = duration_;
    } else {
        // Duration 2 at time 5 gives loop 2, local 1. The tolerance can round up to the next loop,
        // leaving local just below zero.
        loop = static_cast<int>(std::floor((tt + kTimeEps) / duration_));
        local = tt - static_cast<double>(loop) * duration_;
        if (local < 0) local = 0;
    }
    // Finish every loop boundary crossed since the last call.
    while (curLoop_ < loop) {
        bool back = loopType_ == LoopType::Yoyo && (curLoop_ % 2 == 1);
        // A long frame still shows the end of each loop it passes, so callbacks in nested steps
        // are not skipped.
        applyProgress(back ? 0.f : 1.f);
        if (killed_) return;
        ++curLoop_;
        if (loopType_ == LoopType::Restart) rewind();
    }
    float p = duration_ <= 0 ? 1.f : static_cast<float>(local / duration_);
    if (loopType_ == LoopType::Yoyo && (loop % 2 == 1)) p = 1.f - p;
    applyProgress(p);
    if (onUpdate_) onUpdate_();
    if (done && !completed_ && !killed_) {
        // Set before the callback, so a kill(true) from inside it does not jump to the end again.
        completed_ = true;
        if (onComplete_) {
            auto fn = onComplete_;  // the callback may drop this tween
            fn();
        }
    }
}

}  // namespace engine

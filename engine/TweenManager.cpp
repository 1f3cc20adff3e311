/*
 * Keeps the list of running tweens, moves them on by the frame's time and drops those that are
 * over. The frame number must be set before update runs, because a tween is held back while its
 * birth frame equals the current one. The kill methods leave entries in the list, and the sweep at
 * the end of update takes out what is no longer active. Tweens nested in a sequence are passed
 * over by updates, kills and counts alike.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"

namespace engine {

TweenManager& TweenManager::instance() {
    static TweenManager m;
    return m;
}

void TweenManager::add(const TweenPtr& t) {
    t->bornFrame_ = frame_;
    tweens_.push_back(t);
}

void TweenManager::update(double dt) {
    // Tweens made during this frame wait for the next one; they are appended
    // behind `n`, so an index loop leaves them alone without copying the list.
    const size_t n = tweens_.size();
    // Stepping a tween can run code that empties the list, so the current size is checked as well
    // as `n`.
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        // This copy keeps the tween alive even if the step clears the list.
        TweenPtr t = tweens_[i];
        if (!t->isActive() || t->nested_) continue;
        if (t->bornFrame_ == frame_) continue;
        if (t->targetGone()) {
            t->kill(false);
            continue;
        }
        t->gotoTime(t->elapsed_ + dt);
        if (t->completed_) t->killed_ = true;
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return !t->isActive() || t->nested_; }),
                  tweens_.end());
}

int TweenManager::killTarget(const Node* target, bool complete, bool deep) {
    int n = 0;
    // Iterates over a copy, so the loop stays valid if a kill leads to tweens being added or
    // cleared.
    auto live = tweens_;
    for (auto& t : live) {
        if (!t->isActive() || t->nested_) continue;
        Node* tg = t->target();
        // A tween without a target never matches, not even when `target` is null.
        if (!tg) continue;
        if (tg == target || (deep && tg->isDescendantOf(target))) {
            t->kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::killId(const std::string& id, bool complete) {
    int n = 0;
    auto live = tweens_;
    for (auto& t : live) {
        if (t->isActive() && !t->nested_ && t->id() == id) {
            t->kill(complete);
            ++n;
        }
    }
    return n;
}

bool TweenManager::isTweening(const Node* target) const {
    for (auto& t : tweens_)
        if (t->isActive() && !t->nested_ && t->target() == target) return true;
    return false;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (t->isActive() && !t->nested_) ++n;
    return n;
}

double TweenManager::endlessLoopPeriod() const {
    double period = std::numeric_limits<double>::infinity();
    for (auto& t : tweens_) {
        if (!t->isActive() || t->nested_) continue;
        // One tween with a finite loop count settles the answer, whatever the others do.
        if (t->loops() >= 0) return 0;
        period = std::min(period, static_cast<double>(t->duration()));
    }
    return period;
}

void TweenManager::clear() {
    tweens_.clear();
    frame_ = 0;
}

}  // namespace engine

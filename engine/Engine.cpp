/*
 * Runs the frame loop and decides when frames can be skipped. Each step advances time first, then
 * passes control through input, behaviours, tweens and delayed calls, and only then deletes nodes
 * and lets the scene manager act, so earlier stages work on a stable tree. Idle checks look at the
 * same sources of change without altering them. While idle, time can pass without frames, but it
 * stops short of the next delayed call.
 */
#include "engine/Engine.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UrlOpener.h"

namespace engine {

Engine::Engine() : overlay_(std::make_unique<Node>("Overlay")) {}

// The scene goes first: its destroy hooks may still reach the scheduler.
Engine::~Engine() {
    scenes_.clear();
    overlay_.reset();
}

Engine& Engine::instance() {
    static Engine e;
    return e;
}

// Rebuilds the parts in place, since the singleton itself lives on. Screen size, renderer and
// audio device are kept.
void Engine::reset() {
    Engine& e = instance();
    e.scenes_.clear();
    e.scenes_.onSceneLoaded = nullptr;
    e.overlay_ = std::make_unique<Node>("Overlay");
    e.scheduler_.clear();
    e.input_ = Input{};
    e.destroyQueue_.clear();
    TweenManager::instance().clear();
    MainThread::reset();
    e.time_ = 0;
    e.frame_ = 0;
    e.quit_ = false;
    e.drewFrame_ = false;
    e.firstShown_ = false;
    e.afterFirstFrame_.clear();
    UrlOpener::reset();
}

void Engine::setScreen(int w, int h) {
    screenW_ = w > 0 ? w : 720;
    screenH_ = h > 0 ? h : 1280;
}

Vec2 Engine::canvasSize() const {
    // The height is fixed and the width follows the aspect ratio: a 1080 x 2400 screen gives 1280
    // * 1080 / 2400 = 576 units.
    return {1280.f * static_cast<float>(screenW_) / static_cast<float>(screenH_), 1280.f};
}

void Engine::updateBehaviours(Node& n, float dt) {
    if (!n.activeSelf() || n.destroyPending()) return;
    // Index loops: an update may add components or children.
    for (size_t i = 0; i < n.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(n.components()[i].get());
        if (!b || !b->enabled() || !b->awoken_) continue;
        if (!b->started_) {
            // Set before start() runs, so a nested pass over this node can't start it twice.
            b->started_ = true;
            b->start();
        }
        // start() or an earlier component may have hidden or destroyed the node; its remaining
        // components and children are then skipped.
        if (n.destroyPending() || !n.activeSelf()) return;
        b->update(dt);
    }
    // A child's update may delete this node, and the watch tells so before n is touched again.
    auto watch = n.lifeWatch();
    for (size_t i = 0; i < n.childCount(); ++i) {
        if (watch.expired()) return;
        updateBehaviours(*n.child(i), dt);
    }
}

void Engine::afterFirstFrame(std::function<void()> fn) {
    if (firstShown_)
        fn();
    else
        afterFirstFrame_.push_back(std::move(fn));
}

void Engine::firstFrameShown() {
    // Set before the callbacks run, so work they register themselves runs at once and isn't left
    // in the list.
    firstShown_ = true;
    auto due = std::move(afterFirstFrame_);
    afterFirstFrame_.clear();
    for (auto& fn : due) fn();
}

void Engine::step(double dt, bool draw) {
    if (drewFrame_ && !firstShown_) firstFrameShown();
    ++frame_;
    // Time moves before anything runs, so a delayed call due at the end of this step fires within
    // it.
    time_ += dt;
    Clock::advance(dt);
    TweenManager::instance().beginFrame(frame_);
    input_.process();
    MainThread::drain();
    const float fdt = static_cast<float>(dt);
    if (Node* s = scenes_.current()) updateBehaviours(*s, fdt);
    updateBehaviours(*overlay_, fdt);
    TweenManager::instance().update(dt);
    scheduler_.runDue(time_);
    flushDestroys();
    scenes_.tick(fdt);
    if (renderer_ && draw) renderer_->render(*this);
    if (draw) drewFrame_ = true;
}

namespace {
// Something changes in the next frame: a behaviour animates on its own, or one
// that has just been created (a new scene, a popup) has yet to start.
bool animating(const Node& n) {
    // An inactive node hides its whole subtree, which updateBehaviours skips in the same way.
    if (!n.activeSelf() || n.destroyPending()) return false;
    for (auto& c : n.components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get());
            b && b->enabled() && (b->wantsFrames() || b->awaitingStart()))
            return true;
    for (auto& c : n.children())
        if (animating(*c)) return true;
    return false;
}

// The shortest idle loop's pass under n: 0 when a behaviour animates in
// another way (or has yet to start), infinity when none animates.
double loopPeriod(const Node& n) {
    double period = std::numeric_limits<double>::infinity();
    if (!n.activeSelf() || n.destroyPending()) return period;
    for (auto& c : n.components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && b->enabled()) {
            if (b->awaitingStart()) return 0;
            if (b->wantsFrames()) period = std::min(period, b->idleLoopPeriod());
        }
    for (auto& c : n.children()) {
        // Nothing can be shorter than 0, so the remaining children needn't be searched.
        if (!(period > 0)) return 0;
        period = std::min(period, loopPeriod(*c));
    }
    return period;
}
}  // namespace

bool Engine::isIdle() const {
    if (scenes_.busy() || input_.busy() || !destroyQueue_.empty()) return false;
    if (MainThread::pending() || !afterFirstFrame_.empty()) return false;
    if (TweenManager::instance().activeCount() > 0) return false;
    // A call due within about 17.7 ms (one step plus the slack) keeps the loop running.
    if (secondsToNextCall() <= kStep + kRestSlack) return false;
    if (Node* s = scenes_.current(); s && animating(*s)) return false;
    return !animating(*overlay_);
}

double Engine::idleLoopPeriod() const {
    if (scenes_.busy() || input_.busy() || !destroyQueue_.empty()) return 0;
    if (MainThread::pending() || !afterFirstFrame_.empty()) return 0;
    double period = TweenManager::instance().endlessLoopPeriod();
    // A period of 0 means full-rate motion and settles the answer, so the trees are searched only
    // above that.
    if (Node* s = scenes_.current(); s && period > 0) period = std::min(period, loopPeriod(*s));
    return period > 0 ? std::min(period, loopPeriod(*overlay_)) : 0;
}

void Engine::skipIdleTime(double seconds) {
    if (seconds <= 0) return;
    // Both times move together, as in step(), but no updates, tweens or calls run.
    time_ += seconds;
    Clock::advance(seconds);
}

void Engine::restFor(double slept) {
    // With a call 0.1 s away, at most 0.0833 s may be skipped. Sleeping 0.083 s would leave 0.0003
    // s, under the slack, so the whole 0.0833 s passes and the next step reaches the call. With no
    // call pending the limit is infinite and only the sleep counts.
    const double untilCall = std::max(0.0, secondsToNextCall() - kStep);
    double skip = std::min(std::max(0.0, slept), untilCall);
    if (untilCall - skip < kRestSlack) skip = untilCall;
    skipIdleTime(skip);
}

void Engine::advance(double seconds, const std::function<void()>& afterFrame) {
    // Whole frames; a remainder under a frame's length is dropped.
    auto n = static_cast<long>(std::floor(seconds * 60.0 + 1e-6));
    for (long i = 0; i < n && !quit_; ++i) {
        step(kStep);
        if (afterFrame) afterFrame();
    }
}

void Engine::queueDestroy(Node* n) {
    // Held weakly, so a node queued twice, or deleted along with its parent, reads as null when
    // its turn comes.
    destroyQueue_.push_back(n->weak());
}

void Engine::flushDestroys() {
    // A destroy hook may destroy more nodes; loop until the queue is empty.
    while (!destroyQueue_.empty()) {
        // The batch is moved out first because hooks may push to the queue during the loop, which
        // would invalidate its iterators.
        auto q = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : q) {
            Node* n = w.get();
            if (!n) continue;
            n->destroyNow();
            if (n->parent()) n->detach();  // the returned owner deletes it here
        }
    }
}

}  // namespace engine

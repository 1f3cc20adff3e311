#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {

// Base of every screen and popup class. The engine calls awake once when the
// behaviour is attached (after its template is built), start before its
// first update, update once a frame while its node is active, and onDestroy
// when the node goes. Delayed and repeating calls die with the behaviour.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    virtual void awake() {}
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    virtual void onDestroy() {}
    // True while update() animates something on its own (a glide, a
    // countdown shown every frame): the window loop keeps drawing frames.
    virtual bool wantsFrames() const { return false; }
    // Seconds of one pass while what it animates is an endless idle loop (a
    // pulse), 0 otherwise: the window loop steps such loops at a lower rate.
    virtual double idleLoopPeriod() const { return 0; }
    // Awake but its start has not run yet: the next frame must run for it.
    bool awaitingStart() const { return awoken_ && !started_; }

    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, float delay, float rate,
                         std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();  // all of this behaviour's calls
    bool isInvoking(const std::string& name) const;

  private:
    friend class Node;
    friend class Engine;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace engine

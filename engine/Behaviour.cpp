/*
 * Hands delayed calls to the engine's scheduler under the behaviour and a name, due at the current
 * engine time plus the delay.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::invoke(const std::string& name, float delay, std::function<void()> fn) {
    auto& e = Engine::instance();
    e.scheduler().add(lifeWatch(), this, name, e.time() + delay, 0, std::move(fn));
}

void Behaviour::invokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> fn) {
    auto& e = Engine::instance();
    // A rate of 0 is what invoke passes for a single call, so zero or less becomes 1e-3 here and
    // the call still repeats.
    e.scheduler().add(lifeWatch(), this, name, e.time() + delay, rate > 0 ? rate : 1e-3,
                      std::move(fn));
}

void Behaviour::cancelInvoke(const std::string& name) {
    Engine::instance().scheduler().cancel(this, name);
}

void Behaviour::cancelInvoke() {
    Engine::instance().scheduler().cancelAll(this);
}

bool Behaviour::isInvoking(const std::string& name) const {
    return Engine::instance().scheduler().has(this, name);
}

}  // namespace engine

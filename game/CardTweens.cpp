/*
 * Turns a node about one axis by running a plain 0 to 1 value tween and mapping its progress onto
 * the angle. The start callback and the step callback share the starting angle through a small
 * heap cell, and turnBy and turnTo differ only in the function that works out the end angle from
 * it.
 */
#include "game/CardTweens.h"

#include <memory>

#include "engine/Node.h"
#include "engine/Tweens.h"

namespace {

float& axisOf(engine::Node* p, int axis) {
    return axis == 0 ? p->rotation.x : axis == 1 ? p->rotation.y : p->rotation.z;
}

// from: the angle when the tween starts; target(from) gives where it ends.
template <class Target>
engine::TweenPtr axisTween(engine::Node* n, int axis, float duration, Target target) {
    auto from = std::make_shared<float>(0);
    auto w = n->weak();
    auto t = engine::tw::value(
        0, 1, duration,
        [w, from, axis, target](float k) {
            // Halfway through a turnBy of 90 that started at 30, this gives 30 + (120 - 30) * 0.5
            // = 75.
            if (engine::Node* p = w.get()) axisOf(p, axis) = *from + (target(*from) - *from) * k;
        },
        n);
    t->onStart([w, from, axis] {
        if (engine::Node* p = w.get()) *from = axisOf(p, axis);
    });
    return t;
}

}  // namespace

engine::TweenPtr CardTweens::turnBy(engine::Node* n, int axis, float by, float duration) {
    return axisTween(n, axis, duration, [by](float from) { return from + by; });
}

engine::TweenPtr CardTweens::turnTo(engine::Node* n, int axis, float to, float duration) {
    return axisTween(n, axis, duration, [to](float) { return to; });
}

/*
 * Stores a button's settings and click handler; click() runs a copy of the handler, so the
 * callable outlives the button.
 */
#include "engine/Button.h"

#include "engine/JsonUtil.h"

namespace engine {

void Button::configure(const json& d) {
    interactable = jbool(d, "interactable", interactable);
    pressScale = jfloat(d, "pressScale", pressScale);
}

void Button::describe(json& out) const {
    out["interactable"] = interactable;
}

void Button::addOnClick(std::function<void()> fn) {
    if (!onClick_) {
        onClick_ = std::move(fn);
        return;
    }
    auto prev = std::move(onClick_);
    // Chains instead of replacing, so handlers run in the order they were added.
    onClick_ = [prev, fn] {
        prev();
        fn();
    };
}

void Button::click() {
    if (!interactable || !onClick_) return;
    auto fn = onClick_;  // the handler may destroy this button
    fn();
}

}  // namespace engine

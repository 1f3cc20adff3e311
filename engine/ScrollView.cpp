/*
 * Scrolls by shifting the content child's position, while the viewport stays put. Dragging and the
 * normalized position share limits, which derives the allowed offsets from how much longer the
 * content is than the view. The child is looked up by name on each call, and without it nothing
 * moves.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/JsonUtil.h"
#include "engine/Node.h"

namespace engine {

void ScrollView::configure(const json& d) {
    contentName = jstr(d, "content", contentName);
    horizontal = jbool(d, "horizontal", horizontal);
    vertical = jbool(d, "vertical", vertical);
    clamp = jbool(d, "clamp", clamp);
    mask = jbool(d, "mask", mask);
}

void ScrollView::describe(json& out) const {
    out["scroll"] = normalizedPosition();
}

Node* ScrollView::content() const {
    return node() ? node()->find(contentName) : nullptr;
}

namespace {
// Range of content offsets that keep the content covering the viewport.
void limits(const Node& view, const Node& c, bool vertical, float& lo, float& hi) {
    // A 400-high view over 1000-high content gives 0 to 600; the same lengths sideways give -600
    // to 0. Content that fits gets an empty range, which pins it at 0 when clamping.
    float viewLen = vertical ? view.size.y : view.size.x;
    float len = vertical ? c.size.y : c.size.x;
    float extra = std::max(0.f, len - viewLen);
    if (vertical) {
        lo = 0;
        hi = extra;  // content moves up to show what lies below
    } else {
        lo = -extra;
        hi = 0;
    }
}
}  // namespace

void ScrollView::dragBy(Vec2 delta) {
    Node* c = content();
    if (!c || !enabled()) return;
    if (vertical) {
        c->position.y += delta.y;
        if (clamp) {
            float lo, hi;
            limits(*node(), *c, true, lo, hi);
            c->position.y = std::clamp(c->position.y, lo, hi);
        }
    }
    if (horizontal) {
        c->position.x += delta.x;
        if (clamp) {
            float lo, hi;
            limits(*node(), *c, false, lo, hi);
            c->position.x = std::clamp(c->position.x, lo, hi);
        }
    }
    // Runs after each accepted drag, even one that the limits cancelled out.
    if (onValueChanged) onValueChanged();
}

float ScrollView::normalizedPosition() const {
    Node* c = content();
    if (!c) return 0;
    float lo, hi;
    limits(*node(), *c, vertical, lo, hi);
    // Content that fits leaves no range to divide by.
    if (hi - lo < 1e-3f) return 0;
    float v = vertical ? c->position.y : c->position.x;
    float p = (v - lo) / (hi - lo);
    // Sideways, the left end is hi, so the fraction is flipped: x at -150 in -600 to 0 gives 0.75,
    // reported as 0.25.
    return vertical ? p : 1.f - p;
}

void ScrollView::setNormalizedPosition(float p) {
    Node* c = content();
    if (!c) return;
    float lo, hi;
    limits(*node(), *c, vertical, lo, hi);
    p = std::clamp(p, 0.f, 1.f);
    if (vertical)
        c->position.y = lo + (hi - lo) * p;
    else
        c->position.x = hi - (hi - lo) * p;
    if (onValueChanged) onValueChanged();
}

}  // namespace engine

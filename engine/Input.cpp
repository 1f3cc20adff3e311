/*
 * Queues pointer events and turns them into taps, drags and changes of focus. process() hands each
 * event to handle(), which keeps the state of one press between Down and Up: the node hit, the
 * drag target and the last position. Hit testing walks the node tree, and drags and taps then
 * climb from the hit node to a parent that takes them. Nodes are held through Weak and tested for
 * null at use, as they may go away between events.
 */
#include "engine/Input.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace engine {
namespace {

// Returns the first enabled component that also implements DragHandler, which is a separate
// interface and so needs the dynamic_cast.
DragHandler* dragHandlerOf(const Node& n) {
    for (auto& c : n.components())
        if (auto* d = dynamic_cast<DragHandler*>(c.get()); d && c->enabled()) return d;
    return nullptr;
}

// A button counts even when it is not interactable, so it covers what lies beneath; handle() then
// swallows the tap.
bool catchesInput(const Node& n) {
    if (n.get<Button>() || n.get<ScrollView>() || n.get<InputField>() || dragHandlerOf(n))
        return true;
    auto* img = n.get<Image>();
    return img && img->raycastTarget;
}

// Depth first in drawing order: the last hit found is the topmost.
void hitWalk(const Node& n, Vec2 p, const Node*& best) {
    // An inactive or dying node hides its whole subtree.
    if (!n.activeSelf() || n.destroyPending()) return;
    // Children are tested even when p lies outside their parent.
    if (catchesInput(n) && n.containsWorldPoint(p)) best = &n;
    for (auto& c : n.children()) hitWalk(*c, p, best);
}

// Climbs from the hit node, so a drag that starts on a button inside a scroll view still moves the
// view.
Node* dragTargetFrom(Node* n) {
    for (; n; n = n->parent())
        if (n->get<ScrollView>() || dragHandlerOf(*n)) return n;
    return nullptr;
}

}  // namespace

void Input::pointerDown(Vec2 p) {
    queue_.push_back({Kind::Down, p});
}
void Input::pointerMove(Vec2 p) {
    queue_.push_back({Kind::Move, p});
}
void Input::pointerUp(Vec2 p) {
    queue_.push_back({Kind::Up, p});
}

void Input::process() {
    while (!queue_.empty()) {
        Event e = queue_.front();
        // Taken off before handling, so events queued by a callback join the same loop.
        queue_.pop_front();
        handle(e);
    }
}

Node* Input::dragTargetAt(Vec2 p) const {
    return dragTargetFrom(hitTest(p));
}

Node* Input::hitTest(Vec2 p) const {
    auto& eng = Engine::instance();
    const Node* best = nullptr;
    // The overlay is walked second, so its hits win over the scene's.
    if (Node* s = eng.scene()) hitWalk(*s, p, best);
    hitWalk(*eng.overlay(), p, best);
    return const_cast<Node*>(best);
}

void Input::handle(const Event& e) {
    switch (e.kind) {
        case Kind::Down: {
            Node* hit = hitTest(e.p);
            pressed_ = hit ? hit->weak() : Weak<Node>();
            dragTarget_ = {};
            pressAt_ = lastAt_ = e.p;
            down_ = true;
            dragging_ = false;
            break;
        }
        case Kind::Move: {
            if (!down_) break;
            Vec2 d = e.p - lastAt_;
            if (!dragging_) {
                Vec2 total = e.p - pressAt_;
                // Compares squares to save a root: the limit is 144, so a move of (9, 8) with 145
                // starts a drag and (8, 8) with 128 does not.
                if (total.x * total.x + total.y * total.y < kDragThreshold * kDragThreshold) break;
                Node* t = dragTargetFrom(pressed_.get());
                // With nothing to drag, the press can still end as a tap, however far it moved.
                if (!t) break;
                dragging_ = true;
                dragTarget_ = t->weak();
                if (auto* h = dragHandlerOf(*t)) h->onBeginDrag(e.p);
                // The first step covers the whole way from the press, so the content does not lag
                // by the threshold.
                d = e.p - pressAt_;
            }
            lastAt_ = e.p;
            if (Node* t = dragTarget_.get()) {
                auto* h = dragHandlerOf(*t);
                auto* sv = t->get<ScrollView>();
                // A handler beside a scroll view still gets the begin and end calls when the view
                // takes the movement.
                if (sv && !(h && h->takesDrag()))
                    sv->dragBy(d);
                else if (h)
                    h->onDrag(d, e.p);
            }
            break;
        }
        case Kind::Up: {
            if (!down_) break;
            down_ = false;
            // A finished drag leaves before the tap code, so it neither clicks nor changes the
            // focus.
            if (dragging_) {
                if (Node* t = dragTarget_.get())
                    if (auto* h = dragHandlerOf(*t)) h->onEndDrag(e.p);
                dragging_ = false;
                break;
            }
            Node* pressed = pressed_.get();
            Node* hit = hitTest(e.p);
            // One field has the focus at a time; a tap anywhere else ends it.
            if (Node* f = focused_.get(); f && f != hit) {
                focused_ = {};
                if (auto* field = f->get<InputField>(); field && field->focused) field->endEdit();
            }
            // A tap needs press and release on the same node.
            if (!pressed || hit != pressed) break;
            // The tap goes to the nearest button at or above the hit node;
            // a blocker or a disabled button swallows it.
            for (Node* n = hit; n; n = n->parent()) {
                if (auto* b = n->get<Button>()) {
                    if (b->interactable && b->enabled()) b->click();
                    break;
                }
                if (auto* f = n->get<InputField>()) {
                    f->focused = true;
                    focused_ = n->weak();
                    break;
                }
                if (n->get<ScrollView>()) break;
                auto* img = n->get<Image>();
                // A blocking image stops the tap only when it is the hit node itself; one further
                // up lets the climb go on to a button above it.
                if (n == hit && img && img->raycastTarget) break;
            }
            break;
        }
    }
}

}  // namespace engine

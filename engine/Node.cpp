/*
 * Implements the scene tree: ownership and order of children, lookup by name, transforms chained
 * from parent to child, and the waking and ending of nodes. A parent owns its children and each
 * child points back with a raw pointer, so moves here go through detach and addChild to keep both
 * ends in step. Behaviours wake when added, or through awakeAll if a template is being built.
 * destroy only queues a node, while destroyNow runs the hooks and ends its life.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // A node dropped without destroy() (a scene torn down, a test) still ends its life.
    if (!destroyed_) destroyNow();
}

Node* Node::addChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    // A child found among this node's ancestors would close a loop of owners, and the walks up
    // through parent_ would never end.
    assert(raw != this && !isDescendantOf(raw) &&
           "a node made its own ancestor: detach it from this subtree's root first, or give "
           "it another parent");
    raw->parent_ = this;
    // The default -1 and any index at or past the end append, which makes the node the topmost
    // sibling.
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    return raw;
}

Node* Node::createChild(const std::string& name, int index) {
    return addChild(std::make_unique<Node>(name), index);
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise delete this node in
            // the middle of its own method.
            std::unique_ptr<Node> self = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Node::setParent(Node* newParent, bool keepWorldPosition) {
    assert(newParent != this && !(newParent && newParent->isDescendantOf(this)) &&
           "a node made its own ancestor: a node cannot move under itself or its own subtree");
    // Repeats the assert's conditions because asserts may be compiled out; the call is then
    // ignored and the tree stays as it was.
    if (!newParent || newParent == parent_ || newParent->isDescendantOf(this) || newParent == this)
        return;
    // Must be read before detach, while the old ancestors still take part in the result.
    Vec3 wp = worldPosition();
    auto self = detach();
    // A node without a parent has no owner here to take it from, so it is left alone.
    if (!self) return;
    newParent->addChild(std::move(self));
    if (keepWorldPosition) setWorldPosition(wp);
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    Node* p = parent_;
    auto self = detach();
    // Clamped after detach, when the list is one shorter: among three siblings, an index of 2 or
    // more puts the node last.
    index = std::clamp(index, 0, static_cast<int>(p->children_.size()));
    p->addChild(std::move(self), index);
}

void Node::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}

Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b/" finds the same node as "a/b".
        if (part.empty()) continue;
        const Node* next = nullptr;
        // The first child of that name is final. If two share a name and only the second holds the
        // rest of the path, the result is null.
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::findDeep(std::string_view name) const {
    // Direct children are tested before any subtree, so a direct child wins over a deeper node of
    // the same name below an earlier sibling.
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    for (auto& c : children_)
        if (Node* n = c->findDeep(name)) return n;
    return nullptr;
}

Node* Node::need(std::string_view path) const {
    Node* n = find(path);
    if (!n) Log::once("missing node \"" + std::string(path) + "\" below " + fullPath());
    return n;
}

Node* Node::needDeep(std::string_view name) const {
    Node* n = findDeep(name);
    if (!n) Log::once("missing node \"" + std::string(name) + "\" anywhere below " + fullPath());
    return n;
}

void Node::reportMissingComponent(const char* type) const {
    Log::once("missing " + std::string(type) + " on " + fullPath());
}

std::string Node::fullPath() const {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    const std::string p = path();
    return p.empty() ? top->name_ : top->name_ + "/" + p;
}

std::string Node::path() const {
    // The root gives an empty path, which keeps its name out and tells its children to add no
    // slash.
    if (!parent_) return "";
    std::string up = parent_->path();
    return up.empty() ? name_ : up + "/" + name_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::isDescendantOf(const Node* other) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

Affine Node::localMatrix() const {
    // Tilts about x and y show as a squash by the cosine.
    const float d2r = 3.14159265358979f / 180.f;
    // A y rotation of 60 degrees halves the width; between 90 and 180 the cosine is negative and
    // mirrors the node.
    float sx = scale.x * std::cos(rotation.y * d2r);
    float sy = scale.y * std::cos(rotation.x * d2r);
    return Affine::trs({position.x, position.y}, rotation.z, {sx, sy});
}

Affine Node::worldMatrix() const {
    Affine m = localMatrix();
    // Each ancestor goes on the left, so a point passes from this node outward to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Node::worldPosition() const {
    // position is in the parent's space, so the node's own rotation and scale play no part. z is
    // passed through without any transform.
    Affine pm = parent_ ? parent_->worldMatrix() : Affine{};
    Vec2 p = pm.apply({position.x, position.y});
    return {p.x, p.y, position.z};
}

void Node::setWorldPosition(Vec3 p) {
    Affine pm = parent_ ? parent_->worldMatrix() : Affine{};
    Vec2 l = pm.inverse().apply({p.x, p.y});
    position = {l.x, l.y, p.z};
}

float Node::worldAlpha() const {
    float a = 1;
    for (const Node* n = this; n; n = n->parent_) a *= n->color.a;
    return a;
}

bool Node::containsWorldPoint(Vec2 p) const {
    if (size.x <= 0 || size.y <= 0) return false;
    Affine m = worldMatrix();
    // A node squashed to nothing (scale 0 while it pops in) covers no point.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
    Vec2 l = m.inverse().apply(p);
    // The pivot is the local origin: a size of 100 by 40 with pivot (0.5, 0.5) spans (-50, -20) to
    // (50, 20), edges included.
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    return l.x >= x0 && l.x <= x0 + size.x && l.y >= y0 && l.y <= y0 + size.y;
}

Component* Node::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    if (!Templates::building())
        if (auto* b = dynamic_cast<Behaviour*>(raw)) {
            // Marked before the call, so an awakeAll reached from inside awake() does not wake it
            // a second time.
            b->awoken_ = true;
            b->awake();
        }
    return raw;
}

// The loops use indexes and read the size on each pass because awake may append to these vectors,
// which can invalidate iterators. Whatever is appended gets visited too.
void Node::awakeAll() {
    // Components first, then children; a behaviour's awake may add more.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && !b->awoken_) {
            b->awoken_ = true;
            b->awake();
        }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->awakeAll();
}

void Node::destroy() {
    // Repeated calls are dropped, so destroy queues a node only once.
    if (destroyPending_ || destroyed_) return;
    destroyPending_ = true;
    Engine::instance().queueDestroy(this);
}

// Children end before their parent, and a node's onDestroy hooks run before its components and its
// own life_ end. Behaviours that never woke get no onDestroy. Nothing is freed here: the vectors
// keep their objects until the Node is deleted, and its destructor then sees destroyed_ and does
// not repeat the work.
void Node::destroyNow() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& c : children_) c->destroyNow();
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->onDestroy();
    for (auto& c : components_) c->endLife();
    life_.end();
}

}  // namespace engine

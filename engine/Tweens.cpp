/*
 * Builds tweens from a pair of functions: one reads the start value when the tween begins, the
 * other writes the value for a given progress. Each factory registers its tween with the
 * TweenManager at once and fills in the functions before returning, which works because the
 * manager moves nothing until a later frame. The functions share the start value through a
 * shared_ptr and reach their object through a weak handle, so they do nothing once it is gone.
 * Sequences are registered the same way, and the kill functions pass straight on to the manager.
 */
#include "engine/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/TweenManager.h"

namespace engine::tw {
namespace {

constexpr float kPi = 3.14159265358979f;

// `n` may be null, as for a value or sequence without an owner; such a tween cannot be found by
// target.
std::shared_ptr<FnTween> make(Node* n, float duration, std::function<void()> capture,
                              std::function<void(float)> apply) {
    auto t = std::make_shared<FnTween>(duration, std::move(capture), std::move(apply));
    t->setTarget(n);
    TweenManager::instance().add(t);
    return t;
}

// One property of `obj` (the node or a component on it), from its value when
// the tween starts to `to`: every move, scale, rotation, fade, colour and
// fill tween.
template <class T, class Obj, class Get, class Set>
TweenPtr property(Node* n, Weak<Obj> obj, T to, float duration, Get get, Set set) {
    // Shared by both functions below: the first fills it, the second reads it on every step.
    auto from = std::make_shared<T>();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    // The apply function holds a plain pointer to its own tween. A shared_ptr there would make the
    // tween own itself and never be freed.
    FnTween* raw = t.get();
    t->setFunctions(
        [obj, from, get] {
            if (auto* o = obj.get()) *from = get(*o);
        },
        [obj, from, to, set, raw](float p) {
            // The ease bends progress before the blend: from 2 to 10 with an eased value of 0.25
            // writes 4.
            if (auto* o = obj.get()) set(*o, lerp(*from, to, raw->easedOf(p)));
        });
    return t;
}

template <class T, class Get, class Set>
TweenPtr nodeProperty(Node* n, T to, float duration, Get get, Set set) {
    return property(n, n->weak(), to, duration, get, set);
}

}  // namespace

// Start and target are both world positions and each step sets the world position, so a parent
// moving meanwhile does not shift the path.
TweenPtr move(Node* n, Vec3 worldTarget, float duration) {
    return nodeProperty(
        n, worldTarget, duration, [](Node& p) { return p.worldPosition(); },
        [](Node& p, Vec3 v) { p.setWorldPosition(v); });
}

TweenPtr localMove(Node* n, Vec3 target, float duration) {
    return nodeProperty(
        n, target, duration, [](Node& p) { return p.position; },
        [](Node& p, Vec3 v) { p.position = v; });
}

// Writes x alone, so it can run beside localMoveY on the same node; localMove writes all three
// axes and would overwrite both.
TweenPtr localMoveX(Node* n, float x, float duration) {
    return nodeProperty(
        n, x, duration, [](Node& p) { return p.position.x; },
        [](Node& p, float v) { p.position.x = v; });
}

TweenPtr localMoveY(Node* n, float y, float duration) {
    return nodeProperty(
        n, y, duration, [](Node& p) { return p.position.y; },
        [](Node& p, float v) { p.position.y = v; });
}

TweenPtr localJump(Node* n, Vec3 target, float height, int jumps, float duration) {
    auto from = std::make_shared<Vec3>();
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    // Zero or negative counts still give one hop.
    jumps = std::max(jumps, 1);
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->position;
        },
        [w, from, target, height, jumps, raw](float p) {
            Node* node = w.get();
            if (!node) return;
            // The ease shapes travel along the line only; the hops below are timed by `p` itself.
            float e = raw->easedOf(p);
            Vec3 v = lerp(*from, target, e);
            // Each hop rises and falls as a parabola over its share of time.
            float hop = p * static_cast<float>(jumps);
            // The fraction is the place within the current hop. With 2 jumps, p = 0.25 gives hop
            // 0.5 and f = 0.5, so the lift is height * 4 * 0.5 * 0.5, the full height; at p = 0.5
            // f is 0 and the node is back on the line.
            float f = hop - std::floor(hop);
            // Progress past 1 would otherwise begin another hop; the node has to finish on the
            // line.
            if (p >= 1.f) f = 0;
            v.y += height * 4.f * f * (1.f - f);
            node->position = v;
        });
    return t;
}

TweenPtr scale(Node* n, Vec3 target, float duration) {
    return nodeProperty(
        n, target, duration, [](Node& p) { return p.scale; }, [](Node& p, Vec3 v) { p.scale = v; });
}

TweenPtr scale(Node* n, float uniform, float duration) {
    return scale(n, Vec3{uniform, uniform, uniform}, duration);
}

TweenPtr scaleX(Node* n, float x, float duration) {
    return nodeProperty(
        n, x, duration, [](Node& p) { return p.scale.x; }, [](Node& p, float v) { p.scale.x = v; });
}

TweenPtr rotate(Node* n, Vec3 eulerTarget, float duration) {
    return nodeProperty(
        n, eulerTarget, duration, [](Node& p) { return p.rotation; },
        [](Node& p, Vec3 v) { p.rotation = v; });
}

TweenPtr fade(Node* n, float alpha, float duration) {
    return nodeProperty(
        n, alpha, duration, [](Node& p) { return p.color.a; },
        [](Node& p, float v) { p.color.a = v; });
}

// Writes the whole colour, alpha included, so a fade running on the same node competes with it for
// alpha.
TweenPtr color(Node* n, Color target, float duration) {
    return nodeProperty(
        n, target, duration, [](Node& p) { return p.color; },
        [](Node& p, Color v) { p.color = v; });
}

// The node is the tween's target, so killing by node finds it, while the weak handle follows the
// image itself.
TweenPtr fillAmount(Image* img, float target, float duration) {
    return property(
        img->node(), img->weakAs<Image>(), target, duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
}

// Offsets are drawn when the tween is made, but the base position is read when it starts, so moves
// made in between are respected. Each step writes base plus offset rather than adding to the
// current position, so nothing accumulates.
TweenPtr shakePosition(Node* n, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
    auto base = std::make_shared<Vec3>();
    auto w = n->weak();
    // The shake's path is drawn once: vibrato points per second.
    int points = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    auto offsets = std::make_shared<std::vector<Vec3>>();
    float angle = Random::range(0.f, 360.f);
    for (int i = 0; i < points; ++i) {
        // With fadeOut and 5 points the strength factors run 1, 0.8, 0.6, 0.4, 0.2.
        float k = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(points) : 1.f;
        // Half a turn plus a random deviation of up to `randomness` degrees either way throws each
        // point roughly opposite the last one.
        angle += 180.f + Random::range(-randomness, randomness);
        float r = angle * kPi / 180.f;
        offsets->push_back({std::cos(r) * strength * k, std::sin(r) * strength * k, 0});
    }
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    t->setFunctions(
        [w, base] {
            if (auto* p = w.get()) *base = p->position;
        },
        [w, base, offsets](float p) {
            Node* node = w.get();
            if (!node) return;
            // The last offset is not zero even with fadeOut, so the base is written back
            // explicitly.
            if (p >= 1.f) {
                node->position = *base;
                return;
            }
            // Walks from point to point, starting at no offset. With 5 points, p = 0.5 gives f =
            // 2.5 and i = 2, halfway between offsets 1 and 2.
            float f = p * static_cast<float>(offsets->size());
            size_t i = static_cast<size_t>(f);
            Vec3 a = i == 0 ? Vec3{} : (*offsets)[i - 1];
            // Rounding can bring `f` up to the number of points, so the index is held to the last
            // one.
            Vec3 b = (*offsets)[std::min(i, offsets->size() - 1)];
            node->position = *base + lerp(a, b, f - static_cast<float>(i));
        });
    t->rawProgress = true;
    t->setEase(Ease::Linear);
    return t;
}

namespace {
// Damped oscillation used by the punches: 0 at the start and at the end.
float punchCurve(float p, int vibrato, float elasticity) {
    // Also covers eased values outside 0 to 1, where pow could be given a negative base and yield
    // NaN.
    if (p <= 0 || p >= 1) return 0;
    // Elasticity 1 gives exponent 1 and a slow, linear decay; 0 gives exponent 3. At p = 0.5 the
    // swing is scaled by 0.5 or by 0.125.
    float decay = std::pow(1.f - p, 1.f + (1.f - std::clamp(elasticity, 0.f, 1.f)) * 2.f);
    // `vibrato` counts half swings, each to the other side of the start value. With vibrato 10 and
    // elasticity 1, p = 0.05 is the first peak: sin(pi / 2) * 0.95 = 0.95 of the amount.
    return std::sin(p * kPi * static_cast<float>(std::max(vibrato, 1))) * decay;
}

// Each step sets base plus a share of `amount`, so a curve value of 0 puts back exactly what was
// read at the start.
template <class Get, class Set>
TweenPtr punch(Node* n, Vec3 amount, float duration, int vibrato, float elasticity, Get get,
               Set set) {
    auto base = std::make_shared<Vec3>();
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, base, get] {
            if (auto* p = w.get()) *base = get(p);
        },
        [w, base, amount, vibrato, elasticity, set, raw](float p) {
            Node* node = w.get();
            if (!node) return;
            float k = punchCurve(raw->easedOf(p), vibrato, elasticity);
            set(node, *base + amount * k);
        });
    return t;
}
}  // namespace

TweenPtr punchScale(Node* n, Vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(
        n, amount, duration, vibrato, elasticity, [](Node* p) { return p->scale; },
        [](Node* p, Vec3 v) { p->scale = v; });
}

TweenPtr punchRotation(Node* n, Vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(
        n, amount, duration, vibrato, elasticity, [](Node* p) { return p->rotation; },
        [](Node* p, Vec3 v) { p->rotation = v; });
}

// Both ends are fixed here, so there is nothing to capture at the start. `set` must be callable,
// and it is called without a check on the owner: the manager stops the tween when its target is
// gone.
TweenPtr value(float from, float to, float duration, std::function<void(float)> set, Node* owner) {
    std::shared_ptr<FnTween> t = make(owner, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(nullptr,
                    [from, to, set, raw](float p) { set(lerp(from, to, raw->easedOf(p))); });
    return t;
}

SequencePtr sequence(Node* owner) {
    auto s = std::make_shared<Sequence>();
    s->setTarget(owner);
    TweenManager::instance().add(s);
    return s;
}

// The interval has to be appended first; the callback then runs when it has passed.
SequencePtr delayedCall(float delay, std::function<void()> fn, Node* owner) {
    auto s = sequence(owner);
    s->appendInterval(delay).appendCallback(std::move(fn));
    return s;
}

// Matches tweens on this very node; killDeep also takes those on its descendants.
int kill(const Node* target, bool complete) {
    return TweenManager::instance().killTarget(target, complete, false);
}
int killDeep(const Node* target, bool complete) {
    return TweenManager::instance().killTarget(target, complete, true);
}
int killById(const std::string& id, bool complete) {
    return TweenManager::instance().killId(id, complete);
}

}  // namespace engine::tw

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

std::shared_ptr<FnTween> make(Node* n, float duration, std::function<void()> capture,
                              std::function<void(float)> apply) {
    auto t = std::make_shared<FnTween>(duration, std::move(capture), std::move(apply));
    t->setTarget(n);
    TweenManager::instance().add(t);
    return t;
}

// A Vec3 property tween: from is read when the tween starts.
template <class Get, class Set>
TweenPtr vec3Tween(Node* n, Vec3 to, float duration, Get get, Set set) {
    auto from = std::make_shared<Vec3>();
    auto w = n->weak();
    std::shared_ptr<FnTween> t;
    t = make(
        n, duration,
        [w, from, get] {
            if (auto* p = w.get()) *from = get(p);
        },
        nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, from, get] {
            if (auto* p = w.get()) *from = get(p);
        },
        [w, from, to, set, raw](float p) {
            if (auto* node = w.get()) set(node, lerp(*from, to, raw->easedOf(p)));
        });
    t->setTarget(n);
    return t;
}

}  // namespace

TweenPtr move(Node* n, Vec3 worldTarget, float duration) {
    return vec3Tween(
        n, worldTarget, duration, [](Node* p) { return p->worldPosition(); },
        [](Node* p, Vec3 v) { p->setWorldPosition(v); });
}

TweenPtr localMove(Node* n, Vec3 target, float duration) {
    return vec3Tween(
        n, target, duration, [](Node* p) { return p->position; },
        [](Node* p, Vec3 v) { p->position = v; });
}

TweenPtr localMoveX(Node* n, float x, float duration) {
    auto from = std::make_shared<float>(0);
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->position.x;
        },
        [w, from, x, raw](float p) {
            if (auto* node = w.get()) node->position.x = lerp(*from, x, raw->easedOf(p));
        });
    t->setTarget(n);
    return t;
}

TweenPtr localMoveY(Node* n, float y, float duration) {
    auto from = std::make_shared<float>(0);
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->position.y;
        },
        [w, from, y, raw](float p) {
            if (auto* node = w.get()) node->position.y = lerp(*from, y, raw->easedOf(p));
        });
    t->setTarget(n);
    return t;
}

TweenPtr localJump(Node* n, Vec3 target, float height, int jumps, float duration) {
    auto from = std::make_shared<Vec3>();
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    jumps = std::max(jumps, 1);
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->position;
        },
        [w, from, target, height, jumps, raw](float p) {
            Node* node = w.get();
            if (!node) return;
            float e = raw->easedOf(p);
            Vec3 v = lerp(*from, target, e);
            // Each hop rises and falls as a parabola over its share of time.
            float hop = p * static_cast<float>(jumps);
            float f = hop - std::floor(hop);
            if (p >= 1.f) f = 0;
            v.y += height * 4.f * f * (1.f - f);
            node->position = v;
        });
    t->setTarget(n);
    return t;
}

TweenPtr scale(Node* n, Vec3 target, float duration) {
    return vec3Tween(
        n, target, duration, [](Node* p) { return p->scale; },
        [](Node* p, Vec3 v) { p->scale = v; });
}

TweenPtr scale(Node* n, float uniform, float duration) {
    return scale(n, Vec3{uniform, uniform, uniform}, duration);
}

TweenPtr scaleX(Node* n, float x, float duration) {
    auto from = std::make_shared<float>(0);
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->scale.x;
        },
        [w, from, x, raw](float p) {
            if (auto* node = w.get()) node->scale.x = lerp(*from, x, raw->easedOf(p));
        });
    t->setTarget(n);
    return t;
}

TweenPtr rotate(Node* n, Vec3 eulerTarget, float duration) {
    return vec3Tween(
        n, eulerTarget, duration, [](Node* p) { return p->rotation; },
        [](Node* p, Vec3 v) { p->rotation = v; });
}

TweenPtr fade(Node* n, float alpha, float duration) {
    auto from = std::make_shared<float>(0);
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->color.a;
        },
        [w, from, alpha, raw](float p) {
            if (auto* node = w.get()) node->color.a = lerp(*from, alpha, raw->easedOf(p));
        });
    t->setTarget(n);
    return t;
}

TweenPtr color(Node* n, Color target, float duration) {
    auto from = std::make_shared<Color>();
    auto w = n->weak();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [w, from] {
            if (auto* p = w.get()) *from = p->color;
        },
        [w, from, target, raw](float p) {
            if (auto* node = w.get()) node->color = lerp(*from, target, raw->easedOf(p));
        });
    t->setTarget(n);
    return t;
}

TweenPtr fillAmount(Image* img, float target, float duration) {
    Node* n = img->node();
    auto from = std::make_shared<float>(0);
    auto wi = img->weakAs<Image>();
    std::shared_ptr<FnTween> t = make(n, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(
        [wi, from] {
            if (auto* i = wi.get()) *from = i->fillAmount;
        },
        [wi, from, target, raw](float p) {
            if (auto* i = wi.get()) i->fillAmount = lerp(*from, target, raw->easedOf(p));
        });
    t->setTarget(n);
    return t;
}

TweenPtr shakePosition(Node* n, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
    auto base = std::make_shared<Vec3>();
    auto w = n->weak();
    // The shake's path is drawn once: vibrato points per second.
    int points = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    auto offsets = std::make_shared<std::vector<Vec3>>();
    float angle = Random::range(0.f, 360.f);
    for (int i = 0; i < points; ++i) {
        float k = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(points) : 1.f;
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
            if (p >= 1.f) {
                node->position = *base;
                return;
            }
            float f = p * static_cast<float>(offsets->size());
            size_t i = static_cast<size_t>(f);
            Vec3 a = i == 0 ? Vec3{} : (*offsets)[i - 1];
            Vec3 b = (*offsets)[std::min(i, offsets->size() - 1)];
            node->position = *base + lerp(a, b, f - static_cast<float>(i));
        });
    t->rawProgress = true;
    t->setEase(Ease::Linear);
    t->setTarget(n);
    return t;
}

namespace {
// Damped oscillation used by the punches: 0 at the start and at the end.
float punchCurve(float p, int vibrato, float elasticity) {
    if (p <= 0 || p >= 1) return 0;
    float decay = std::pow(1.f - p, 1.f + (1.f - std::clamp(elasticity, 0.f, 1.f)) * 2.f);
    return std::sin(p * kPi * static_cast<float>(std::max(vibrato, 1))) * decay;
}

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
    t->setTarget(n);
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

TweenPtr value(float from, float to, float duration, std::function<void(float)> set, Node* owner) {
    std::shared_ptr<FnTween> t = make(owner, duration, nullptr, nullptr);
    FnTween* raw = t.get();
    t->setFunctions(nullptr,
                    [from, to, set, raw](float p) { set(lerp(from, to, raw->easedOf(p))); });
    t->setTarget(owner);
    return t;
}

SequencePtr sequence(Node* owner) {
    auto s = std::make_shared<Sequence>();
    s->setTarget(owner);
    TweenManager::instance().add(s);
    return s;
}

SequencePtr delayedCall(float delay, std::function<void()> fn, Node* owner) {
    auto s = sequence(owner);
    s->appendInterval(delay).appendCallback(std::move(fn));
    return s;
}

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

#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace engine {

class Node;
class Image;

// Tween factories. Each new tween or sequence is registered with the
// TweenManager and starts in the next frame; appending it to a sequence
// hands it over to that sequence.
namespace tw {

TweenPtr move(Node* n, Vec3 worldTarget, float duration);
TweenPtr localMove(Node* n, Vec3 target, float duration);
TweenPtr localMoveX(Node* n, float x, float duration);
TweenPtr localMoveY(Node* n, float y, float duration);
// Moves to target while hopping `jumps` times `height` units above the line.
TweenPtr localJump(Node* n, Vec3 target, float height, int jumps, float duration);
TweenPtr scale(Node* n, Vec3 target, float duration);
TweenPtr scale(Node* n, float uniform, float duration);
TweenPtr scaleX(Node* n, float x, float duration);
TweenPtr rotate(Node* n, Vec3 eulerTarget, float duration);
TweenPtr fade(Node* n, float alpha, float duration);
TweenPtr color(Node* n, Color target, float duration);
TweenPtr fillAmount(Image* img, float target, float duration);
// Random-direction shake around the start position; ends exactly there.
TweenPtr shakePosition(Node* n, float duration, float strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
// Springs out by punch and settles back on the start value.
TweenPtr punchScale(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr punchRotation(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// A plain value from a to b, reported through set; owner (optional) bounds its life.
TweenPtr value(float from, float to, float duration, std::function<void(float)> set,
               Node* owner = nullptr);
SequencePtr sequence(Node* owner = nullptr);
// A call after a delay, bound to owner's life (a one-step sequence).
SequencePtr delayedCall(float delay, std::function<void()> fn, Node* owner = nullptr);

int kill(const Node* target, bool complete = false);
int killDeep(const Node* target, bool complete = false);
int killById(const std::string& id, bool complete = false);

}  // namespace tw
}  // namespace engine

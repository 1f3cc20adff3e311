#pragma once
#include "engine/Tween.h"

namespace engine {
class Node;
}

// Tweens of one rotation axis (0 x, 1 y, 2 z), read from the node when the
// tween starts, so that a spin inside a sequence turns from where the card is
// by then. The engine's rotate tween moves all three axes together.
class CardTweens {
  public:
    static engine::TweenPtr turnBy(engine::Node* n, int axis, float by, float duration);
    static engine::TweenPtr turnTo(engine::Node* n, int axis, float to, float duration);
};

#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {
class Node;
}

// Places a named effect ("Particals/glow1", "Prefabs/iceCard"): the template
// of that name when there is one, otherwise a short burst of its picture.
// A burst removes itself once it has faded; templates are removed by their
// caller or by their own AutoDestroy.
class GameEffects {
  public:
    static engine::Node* place(const std::string& path, engine::Node* parent, engine::Vec3 at,
                               float scale);
};

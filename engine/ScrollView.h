#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A viewport (this node's rectangle) over a content child that drags move.
class ScrollView : public Component {
  public:
    COMPONENT_TYPE(ScrollView);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;

    std::string contentName = "content";
    bool horizontal = false;
    bool vertical = true;
    bool clamp = true;
    // The content is drawn only inside this node's rectangle.
    bool mask = false;

    Node* content() const;
    // Moves the content by a drag delta (design units), clamped to its bounds;
    // a disabled view does not move.
    void dragBy(Vec2 delta);
    // 0 at the top (or left) to 1 at the bottom (or right).
    float normalizedPosition() const;
    void setNormalizedPosition(float p);
    std::function<void()> onValueChanged;
};

}  // namespace engine

#pragma once
#include <functional>

#include "engine/Component.h"

namespace engine {

// A tap target: the topmost active interactable button under a tap gets it.
class Button : public Component {
  public:
    COMPONENT_TYPE(Button);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;

    bool interactable = true;
    // Press feedback: the node scales by this while held (1: none).
    float pressScale = 0.95f;
    void setOnClick(std::function<void()> fn) { onClick_ = std::move(fn); }
    bool hasOnClick() const { return static_cast<bool>(onClick_); }
    void addOnClick(std::function<void()> fn);
    void click();

  private:
    std::function<void()> onClick_;
};

}  // namespace engine

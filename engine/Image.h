#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };

// A picture drawn in the node's rectangle, tinted by the node's colour.
class Image : public Component {
  public:
    COMPONENT_TYPE(Image);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;

    const std::string& picture() const { return picture_; }
    // Sets the picture by resource path ("" draws a plain rectangle of the colour).
    void setPicture(const std::string& path);
    // Resizes the node to the picture's own size.
    void setNativeSize();

    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = false;  // catches taps (an input blocker)
    bool visible = true;         // drawn at all (a blank catcher sets false)
    bool shadow = false;         // a soft drop shadow under the picture

  private:
    std::string picture_;
};

}  // namespace engine

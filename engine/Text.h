#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
  public:
    COMPONENT_TYPE(Text);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;

    std::string text;
    int fontSize = 32;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    Color textColor{1, 1, 1, 1};
    Color outline{0, 0, 0, 0};  // alpha 0: no outline
    // One line always: a label wider than its node is drawn smaller (down to
    // two fifths of its size) instead of wrapping (player names, club names).
    bool shrink = false;
};

}  // namespace engine

#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {

// A one-line text entry; its label is a child Text named "Text".
class InputField : public Component {
  public:
    COMPONENT_TYPE(InputField);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;

    const std::string& text() const { return text_; }
    // A whole entry, as the driver types it: edit, then end the edit.
    void type(const std::string& t);
    // The text while the player types (cut to characterLimit characters);
    // onValueChanged only.
    void edit(const std::string& t);
    // The player is done (Return, or a tap elsewhere): unfocus, onEndEdit.
    void endEdit();
    void setTextWithoutNotify(const std::string& t);
    int characterLimit = 0;  // 0: none
    bool password = false;   // shown as dots
    std::string placeholder;
    bool focused = false;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

  private:
    void refreshLabel();
    std::string text_;
};

}  // namespace engine

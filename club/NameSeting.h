#pragma once
#include <functional>

#include "platform/Popup.h"

namespace engine {
class InputField;
}

// The profile dialog "teamPrfab/name_seting": the player's name and one of
// three avatars. OK saves both and lets the main scene show them (and carry
// them into the club member record); Cancel keeps them as they were.
class NameSeting : public Popup {
  public:
    COMPONENT_TYPE(NameSeting);
    NameSeting();
    void awake() override;

    static constexpr const char* kTemplate = "teamPrfab/name_seting";
    static constexpr int kAvatars = 3;

    engine::InputField* nameInput = nullptr;
    int icon = 0;
    // The main scene's redraw of name and avatar (RefreshName).
    std::function<void()> onNameChanged;

    void LeftIconSelect();
    void RightIconSelect();
    void OkClick();
    void CancelClick();

  private:
    void showIcon();
};

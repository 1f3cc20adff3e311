#pragma once
#include <functional>

#include "platform/Popup.h"

// The club icon picker "teamPrfab/icon_select": a tap on an icon hands its
// number to the form and closes the picker.
class IconSelect : public Popup {
  public:
    COMPONENT_TYPE(IconSelect);
    IconSelect();
    void awake() override;

    static constexpr const char* kTemplate = "teamPrfab/icon_select";
    static constexpr int kIcons = 6;  // touxiang1 .. touxiang6

    void SetCallBack(std::function<void(int)> cb) { callback = std::move(cb); }
    void OnIconClick(int index);
    void OnCloseClick();

    std::function<void(int)> callback;
};

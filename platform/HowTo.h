#pragma once
#include "platform/Popup.h"

// The sticker album's help page ("Prefabs/howto"): how packs fill the pages,
// what complete pages pay and what spare stickers turn into.
class HowTo : public Popup {
  public:
    COMPONENT_TYPE(HowTo);
    static constexpr const char* kTemplate = "Prefabs/howto";

    HowTo();
    void awake() override;
    void closeClick();
};

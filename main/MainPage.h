#pragma once
#include "engine/Behaviour.h"

// Fits the main page to the screen: a wider screen widens its "mainUi"; on a
// narrower one, whose pager the main scene shrinks, its "bg" grows back to
// cover the screen.
class MainPage : public engine::Behaviour {
  public:
    COMPONENT_TYPE(MainPage);
    void awake() override;
};

#pragma once
#include <nlohmann/json.hpp>

class MainScene;

// The automation driver's "main" part of "state": the page shown, the map's
// section and tip, the start button, the star chest counter, the streak
// button and the popups open over the main scene.
class MainDriver {
  public:
    static void registerCommands();
    static nlohmann::json mainState(MainScene& m);
};

#pragma once
#include <nlohmann/json.hpp>

class GameControl;

// The tutorial's part of the driver's "state": the step counter, the guide
// switch, the dim layer, the overlay on screen and the free booster uses.
class GradeDriver {
  public:
    static nlohmann::json tutorialState(GameControl& gc);
    static void registerCommands();
};

#pragma once
#include <nlohmann/json.hpp>

class GameControl;

// The automation driver's level commands: "tapCard" (a board card by key) and
// "tapStock" (the top stock card), and the "level" part of "state".
class LevelDriver {
  public:
    static void registerCommands();
    static nlohmann::json levelState(GameControl& gc);
};

#pragma once
#include <nlohmann/json.hpp>

class GameControl;

// The driver's view of the end-of-level screens, the give-up prompts and the
// settings panel of a level: the "screens" part of the state answer.
class EndScreenDriver {
  public:
    static nlohmann::json screensState(GameControl& gc);
    static void registerCommands();
};

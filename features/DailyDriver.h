#pragma once
#include <nlohmann/json.hpp>

// The driver's look at the golden garden and the daily missions: "garden"
// and "missions" in its state.
class DailyDriver {
  public:
    static nlohmann::json gardenState();
    static nlohmann::json missionState();
    static void registerCommands();
};

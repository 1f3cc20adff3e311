#pragma once
#include <nlohmann/json.hpp>

// The automation driver's "club" part of "state": the cloud identity, the
// player's club, the tab shown, the browser's rows, the chat entries with
// their counts, the members in their order and the ask countdown.
class ClubDriver {
  public:
    static void registerCommands();
    static nlohmann::json clubState();
};

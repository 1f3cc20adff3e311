#pragma once
#include <cstdint>

#include "features/RewardKind.h"

class GameData;

// Adds rewards to the player's record. Each popup credits only the kinds it
// shows (the chest slots hold coins, lives and wild cards; the welcome gift
// coins and lives), so it passes the last kind it takes.
class RewardCredit {
  public:
    // Adds the entry to its field when its kind is Coin..lastKind; false for
    // any other kind. Does not save.
    static bool credit(GameData& gd, const RewardEntry& e, int lastKind = RewardKind::Add5);
};

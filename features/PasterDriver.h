#pragma once
#include <nlohmann/json.hpp>

// The album's part of the driver's "state": the season's day and lock, the
// counts of every sticker, the paid page chests and prize, recycling's bar,
// and the sticker pack on screen.
class PasterDriver {
  public:
    static nlohmann::json albumState();
    static void registerCommands();
};

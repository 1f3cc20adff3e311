#pragma once

#include <map>
#include <string>

#include "game/rules/LevelMapData.h"

namespace levelgen {

// The level-map files: hard levels from the difficulty curve, a map reward about
// every third to fifth level and the section chest on each section's last level.
class LevelMapGen {
  public:
    static constexpr int kChest = 10;
    // Coins a coin reward pays (what `num` records for it).
    static constexpr int kCoinReward = 200;

    // File name (no folder, no extension) to contents.
    static std::map<std::string, rules::LvDataList> build();
};

}  // namespace levelgen

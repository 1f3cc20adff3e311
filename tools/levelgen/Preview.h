#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/rules/MapData.h"

namespace levelgen {

// Draws layouts as the screen would frame them (board area, stock fan, discard
// pile), several side by side, for designers reviewing a level without the game.
class Preview {
  public:
    static bool writeSheet(const std::vector<std::pair<int, rules::MapData>>& levels,
                           const std::string& path);
};

}  // namespace levelgen

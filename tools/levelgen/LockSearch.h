#pragma once

#include <string>
#include <vector>

#include "game/rules/MapData.h"

namespace levelgen {

// Searches every order of play of a layout, ranks aside, for a position the
// play can reach from which the board can never be cleared: an ice card no
// hammer will break, a hammer that waits for ever. Only the cards that decide
// when ice and hammers turn up take part (ice, hammers and every card lying on
// them, however indirectly); the others can always be cleared later.
class LockSearch {
  public:
    struct Result {
        bool locked = false;
        // The budget ran out before every position was seen.
        bool exhausted = false;
        int positions = 0;
        // The cards played, by index, to reach the locked position.
        std::vector<int> line;
        // What is stuck there.
        std::string stuck;
    };

    static Result run(const rules::MapData& map, int level, int budget);
};

}  // namespace levelgen

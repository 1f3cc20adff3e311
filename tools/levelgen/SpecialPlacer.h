#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/rules/MapData.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Rng.h"

namespace levelgen {

// Puts a level's special cards on its board. Ice lies face up from the start on
// cards it blocks; every hammer lies hidden, never under ice or under another
// hammer, and no two hammers wait under one card, so each hammer turns up on its
// own and breaks one layer: hammers equal the layers of ice. +2 and coin cards
// lie hidden so that they act during play.
class SpecialPlacer {
  public:
    // False when the board has no room for some group (the caller drops it).
    static bool place(std::vector<rules::CardData>& cards,
                      const std::vector<std::pair<SpecialGroup, int>>& specials,
                      const std::optional<Anchor>& anchor, Rng& rng);
};

}  // namespace levelgen

#pragma once

#include <optional>
#include <string>

#include "game/rules/MapData.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/Shape.h"

namespace levelgen {

// What the in-level tutorial scripts need of their levels, made and checked.
class TutorialLevels {
  public:
    // Level 1's small pyramid: the first playable card at (-56, -111), the next
    // at (41, -111).
    static Shape firstLevelShape();
    // Presets the cards and stock a tutorial level's script relies on. Returns
    // false if no presets satisfying the script were found. Other levels: true.
    static bool applyPresets(int level, rules::MapData& map, Rng& rng);
    // Where the level's tutorial window wants a face-up card of a kind.
    static std::optional<Anchor> anchor(int level);
    // The tutorial fixes where the board lies (level 1's shape, an anchor):
    // it need not be centred.
    static bool placesBoard(int level) { return level == 1 || anchor(level).has_value(); }
    // Whether the stock size of this level is fixed by its presets.
    static bool fixedStock(int level) { return level == 1 || level == 2; }
    // Empty when the layout fits its tutorial script, else the fault.
    static std::string check(int level, const rules::MapData& map);
};

}  // namespace levelgen

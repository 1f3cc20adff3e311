#pragma once

#include <string>
#include <vector>

#include "game/rules/MapData.h"
#include "tools/levelgen/Evaluator.h"
#include "tools/levelgen/LevelPlan.h"

namespace levelgen {

struct GeneratedLevel {
    int level = 0;
    rules::MapData map;
    LevelStats stats;  // at the chosen stock size, over the tuning deals
    std::string design;
    std::string variant;
    std::string error;  // empty when the level was made
    // The stock met the target within kTolerance inside the stock bounds.
    bool onTarget = false;
    double miss = 1;  // distance of the win rate from the target
};

// Makes the layouts: the planned shape, its special cards, the tutorial presets
// and the stock size whose win rate comes closest to the level's target.
class Generator {
  public:
    static constexpr int kTuneDeals = 240;
    static constexpr double kTolerance = 0.05;
    // Stock sizes a board of this many cards may have.
    static int minStock(int cards);
    static int maxStock(int cards);

    static GeneratedLevel generate(const LevelPlan& plan, int candidate);
    // Every planned level, on `threads` threads; the result does not depend on
    // the thread count. Each level takes its first candidate on target whose
    // design differs from the level before's.
    static std::vector<GeneratedLevel> generateAll(const std::vector<LevelPlan>& plans,
                                                   int threads);
    // The same for plans[first..last] (0-based) alone, as if the level before
    // `first` had no design. A level's choice depends on the level before only
    // when that one fell back from its first design, so a few levels of run-up
    // reproduce generateAll's result for the last.
    static std::vector<GeneratedLevel> generateRange(const std::vector<LevelPlan>& plans,
                                                     size_t first, size_t last, int threads);
    // Moves the preset of the stock's top card when the stock size changes.
    static void resizeStock(rules::MapData& map, int size);
};

}  // namespace levelgen

#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "tools/levelgen/Shape.h"
#include "tools/levelgen/SpecialSchedule.h"

namespace levelgen {

// Where a tutorial wants a card of a given kind group, face up at the start.
struct Anchor {
    double x = 0;
    double y = 0;
    SpecialGroup group = SpecialGroup::Plus;
};

// Everything decided about a level before its stock is tuned.
struct LevelPlan {
    int level = 0;
    bool hard = false;
    double target = 0;
    // Board shapes in order of preference, each of a different design; the
    // generator takes the first whose stock can meet the target.
    std::vector<Shape> candidates;
    std::optional<Anchor> anchor;
    // Special groups and how many cards of each (for ice: ice cards).
    std::vector<std::pair<SpecialGroup, int>> specials;
};

// Plans every level in order: board size, designs (the first never one of the
// last few levels' first choices), variants and specials.
class Planner {
  public:
    static std::vector<LevelPlan> planAll();
    // The board size a level aims at.
    static int cardTarget(int level);
    static constexpr int kCandidates = 8;
};

}  // namespace levelgen

#pragma once

#include <vector>

#include "game/rules/MapData.h"

namespace levelgen {

// Covering relations of a layout: which cards lie on which, directly and
// through other cards.
class BoardGraph {
  public:
    explicit BoardGraph(const std::vector<rules::CardData>& cards);

    int size() const { return static_cast<int>(above_.size()); }
    bool uncovered(int i) const { return above_[i].empty(); }
    // Cards lying directly on card i.
    const std::vector<int>& above(int i) const { return above_[i]; }
    // Cards card i lies on directly.
    const std::vector<int>& below(int i) const { return below_[i]; }
    // Every card that must leave before card i is free, however indirectly.
    const std::vector<bool>& blockers(int i) const { return blockers_[i]; }
    int depth(int i) const { return depth_[i]; }

  private:
    std::vector<std::vector<int>> above_;
    std::vector<std::vector<int>> below_;
    std::vector<std::vector<bool>> blockers_;
    std::vector<int> depth_;
};

}  // namespace levelgen

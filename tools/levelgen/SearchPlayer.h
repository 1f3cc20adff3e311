#pragma once

#include <cstdint>
#include <unordered_set>

#include "tools/levelgen/Sim.h"

namespace levelgen {

// A player who knows the whole deal and searches every line of play (depth
// first, best-looking moves first, repeated positions cut) within a budget of
// positions: a deal it wins can be won; one whose search runs out may be
// winnable still.
class SearchPlayer {
  public:
    enum class Outcome { Won, Lost, OutOfBudget };

    explicit SearchPlayer(int budget) : budget_(budget) {}

    // Plays from the dealt, opened position `sim`.
    Outcome solve(const Sim& sim, bool booster);
    int visited() const { return visited_; }

    // Every line of play wins (for the fixed tutorial deals): false if any line
    // gets stuck or the budget runs out.
    bool allLinesWin(const Sim& sim);

  private:
    bool search(const Sim& sim, bool booster);
    bool everyLine(const Sim& sim);

    int budget_;
    int visited_ = 0;
    bool exhausted_ = false;
    std::unordered_set<uint64_t> seen_;
};

}  // namespace levelgen

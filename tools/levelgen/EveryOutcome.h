#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "tools/levelgen/Sim.h"

namespace levelgen {

// Every line a player following the tutorial can take on a fully preset
// level (the tutorial refuses draws while a card fits), against every random
// outcome the game may pick on the way: where a combo's card goes into the
// stock and what a blank stock card turns out to be. Each line must clear the
// board before the stock runs out, so that the out-of-cards lesson, which
// dims the board, never comes while a card could still be played.
class EveryOutcome {
  public:
    explicit EveryOutcome(int budget) : budget_(budget) {}

    // Empty when every line wins that way from the opened position; else
    // what the first failing line ran into.
    std::string check(const Sim& opened);
    int visited() const { return visited_; }

  private:
    std::string line(const Sim& sim);
    std::string afterPlay(const Sim& before, const Sim& after);

    int budget_;
    int visited_ = 0;
    std::unordered_set<uint64_t> won_;
};

}  // namespace levelgen

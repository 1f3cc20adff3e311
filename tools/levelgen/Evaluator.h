#pragma once

#include <array>
#include <cstdint>

#include "game/rules/MapData.h"
#include "tools/levelgen/CompiledLevel.h"

namespace levelgen {

// Win rates of a layout over seeded deals.
struct LevelStats {
    int deals = 0;
    int wins = 0;                // greedy player, no boosters
    int winsBooster = 0;         // greedy player, one five-more-cards booster
    std::array<int, 4> stars{};  // among the wins without boosters
    int plainWins = 0;           // plain player (PlainPlayer), no boosters
    // The plain player's helping draws, and those after which nothing fitted.
    int helpingDraws = 0;
    int deadHelpingDraws = 0;
    int searchDeals = 0;
    int searchWins = 0;     // the deal-knowing search or the greedy player, no boosters
    int searchUnknown = 0;  // searches that ran out of budget

    double winRate() const { return deals ? static_cast<double>(wins) / deals : 0; }
    double boosterRate() const { return deals ? static_cast<double>(winsBooster) / deals : 0; }
    double plainRate() const { return deals ? static_cast<double>(plainWins) / deals : 0; }
    double deadHelpShare() const {
        return helpingDraws ? static_cast<double>(deadHelpingDraws) / helpingDraws : 0;
    }
    double searchRate() const {
        return searchDeals ? static_cast<double>(searchWins) / searchDeals : 0;
    }
};

class Evaluator {
  public:
    // Seed of deal k of a level, the same for every run.
    static uint64_t dealSeed(int level, int k);

    // The greedy and the plain player on the first `deals` deals.
    static LevelStats playDeals(const CompiledLevel& level, int deals);
    // Adds the search player's rate over the first `deals` deals; a deal the
    // greedy player wins counts as won, so the search never reads below it.
    static void search(const CompiledLevel& level, int deals, int budget, LevelStats& stats);
};

}  // namespace levelgen

/*
 * Measures how often simulated players win a level over a fixed, numbered series of deals.
 * playDeals runs the greedy and the plain player and returns fresh stats, while search adds a
 * solver's results to stats the caller passes in. Both take their seeds from dealSeed, so deal k
 * is the same in each and the rates can be compared.
 */
#include "tools/levelgen/Evaluator.h"

#include "tools/levelgen/Deal.h"
#include "tools/levelgen/GreedyPlayer.h"
#include "tools/levelgen/PlainPlayer.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SearchPlayer.h"
#include "tools/levelgen/Sim.h"

namespace levelgen {

// For k from 0 to 2^24 - 1 the shifted level and k share no bits, so different pairs enter the mix
// as different values.
uint64_t Evaluator::dealSeed(int level, int k) {
    return Rng::mix(0x7a1e5eedULL ^ (static_cast<uint64_t>(level) << 24) ^
                    static_cast<uint64_t>(k));
}

LevelStats Evaluator::playDeals(const CompiledLevel& level, int deals) {
    LevelStats s;
    for (int k = 0; k < deals; ++k) {
        const Deal deal = Deal::make(level, dealSeed(level.level, k));
        Sim sim(level, deal);
        const auto r = GreedyPlayer::playOut(sim, true);
        ++s.deals;
        if (r.won) {
            ++s.wins;
            ++s.stars[r.stars];
        }
        // A win that never needed the booster counts here too, so winsBooster is at least wins.
        if (r.wonBooster) ++s.winsBooster;
        Sim plain(level, deal);
        s.plainWins += PlainPlayer::playOut(plain);
        s.helpingDraws += plain.helpingDraws();
        s.deadHelpingDraws += plain.deadHelpingDraws();
    }
    return s;
}

void Evaluator::search(const CompiledLevel& level, int deals, int budget, LevelStats& stats) {
    SearchPlayer player(budget);
    for (int k = 0; k < deals; ++k) {
        const Deal deal = Deal::make(level, dealSeed(level.level, k));
        Sim greedy(level, deal);
        const bool greedyWon = GreedyPlayer::playOut(greedy, false).won;
        Sim sim(level, deal);
        // GreedyPlayer::playOut opens its deal itself; the solver is handed a position already
        // opened.
        sim.opening();
        const auto outcome = greedyWon ? SearchPlayer::Outcome::Won : player.solve(sim, false);
        ++stats.searchDeals;
        if (outcome == SearchPlayer::Outcome::Won) ++stats.searchWins;
        // An unfinished search still counts in searchDeals, so searchRate treats it as not won.
        if (outcome == SearchPlayer::Outcome::OutOfBudget) ++stats.searchUnknown;
    }
}

}  // namespace levelgen

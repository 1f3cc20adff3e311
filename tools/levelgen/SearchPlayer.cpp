/*
 * Plays a deal out by depth-first search over copies of the Sim, asking either whether some line
 * wins or whether all do. Both entry points first reset the count, the flag and the seen
 * positions, which the recursion then shares. Passing the budget sets the flag, and the whole
 * search unwinds.
 */
#include "tools/levelgen/SearchPlayer.h"

#include <algorithm>

#include "game/rules/CardKinds.h"
#include "tools/levelgen/GreedyPlayer.h"

namespace levelgen {

SearchPlayer::Outcome SearchPlayer::solve(const Sim& sim, bool booster) {
    visited_ = 0;
    exhausted_ = false;
    seen_.clear();
    if (search(sim, booster)) return Outcome::Won;
    return exhausted_ ? Outcome::OutOfBudget : Outcome::Lost;
}

bool SearchPlayer::search(const Sim& sim, bool booster) {
    if (sim.won()) return true;
    // Won positions return before being counted; with a budget of 40, the 41st unwon position
    // entered, repeats included, stops the search.
    if (++visited_ > budget_) {
        exhausted_ = true;
        return false;
    }
    if (!seen_.insert(sim.hash()).second) return false;
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    std::array<std::pair<int, int>, kMaxBoardCards> ordered;
    for (int k = 0; k < n; ++k) ordered[k] = {GreedyPlayer::moveScore(sim, moves[k]), moves[k]};
    // Equal scores fall back to the higher move number, so the order is fixed.
    std::sort(ordered.begin(), ordered.begin() + n, [](auto a, auto b) { return a > b; });
    for (int k = 0; k < n && !exhausted_; ++k) {
        Sim child = sim;
        child.play(ordered[k].second);
        if (search(child, booster)) return true;
    }
    if (exhausted_) return false;
    if (sim.canDraw()) {
        Sim child = sim;
        child.drawByTap();
        return search(child, booster);
    }
    // Reached only when no draw is left and every card move has failed.
    if (booster && sim.canUseBooster() && sim.current().specialType != rules::Wild) {
        Sim child = sim;
        child.useBooster();
        return search(child, booster);
    }
    return false;
}

bool SearchPlayer::allLinesWin(const Sim& sim) {
    visited_ = 0;
    exhausted_ = false;
    seen_.clear();
    return everyLine(sim) && !exhausted_;
}

bool SearchPlayer::everyLine(const Sim& sim) {
    if (sim.won()) return true;
    if (++visited_ > budget_) {
        exhausted_ = true;
        return false;
    }
    if (!seen_.insert(sim.hash()).second) return true;  // already shown to win
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    bool any = false;
    for (int k = 0; k < n; ++k) {
        any = true;
        Sim child = sim;
        child.play(moves[k]);
        if (!everyLine(child)) return false;
    }
    if (sim.canDraw()) {
        any = true;
        Sim child = sim;
        child.drawByTap();
        if (!everyLine(child)) return false;
    }
    // With neither a move nor a draw the line is stuck, which fails the whole check.
    return any;
}

}  // namespace levelgen

/*
 * Walks a preset level depth first through its plays and random outcomes, stopping at the first
 * line that fails. line branches on each fitting card, or draws when none fits, and hands each
 * play to afterPlay, which tries the places a card added to the stock may take and goes back into
 * line. An empty string means success all the way up. The visit count and the set of won positions
 * last for one check.
 */
#include "tools/levelgen/EveryOutcome.h"

#include <algorithm>

#include "game/rules/CardKinds.h"

namespace levelgen {

namespace {

bool blank(const rules::CardFace& f) {
    return f.point == 0 && f.specialType == rules::Normal;
}

// Where the card that a play brought into the stock lies, or -1.
int insertedAt(const Sim& before, const Sim& after) {
    if (after.stockLeft() <= before.stockLeft()) return -1;
    for (int i = 0; i < before.stockLeft(); ++i)
        if (!(before.stockCard(i) == after.stockCard(i))) return i;
    // The older cards all kept their places, so the new one is on top.
    return before.stockLeft();
}

}  // namespace

std::string EveryOutcome::check(const Sim& opened) {
    visited_ = 0;
    won_.clear();
    return line(opened);
}

std::string EveryOutcome::afterPlay(const Sim& before, const Sim& after) {
    const int at = insertedAt(before, after);
    if (at < 0) return line(after);
    // The game picks any place below the top card (the bottom of an empty stock).
    const int places = std::max(1, before.stockLeft());
    // With 5 cards before the play, places 0 to 4 are tried; with none, only place 0.
    for (int to = 0; to < places; ++to) {
        Sim moved = after;
        moved.moveStockCard(at, to);
        if (std::string f = line(moved); !f.empty()) return f;
    }
    return "";
}

std::string EveryOutcome::line(const Sim& sim) {
    // Tested before the empty stock, so clearing the board with the last stock card is a win.
    if (sim.won()) return "";
    if (++visited_ > budget_) return "too many lines to follow";
    if (sim.stockLeft() == 0)
        return "the stock runs out with " + std::to_string(sim.remaining()) + " cards left";
    if (won_.count(sim.hash())) return "";
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    for (int k = 0; k < n; ++k) {
        Sim child = sim;
        child.play(moves[k]);
        if (std::string f = afterPlay(sim, child); !f.empty()) return f;
    }
    if (n == 0) {
        if (!sim.canDraw()) return "stuck with the stock left";
        // A blank top card is tried as each rank from 1 to 13; a known one is drawn once as it is.
        const bool unknown = blank(sim.stockCard(sim.stockLeft() - 1));
        for (int rank = unknown ? 1 : 0; rank <= (unknown ? 13 : 0); ++rank) {
            Sim child = sim;
            if (unknown) child.setTopStock({rank, rules::Diamond, rules::Normal});
            child.drawByTap();
            if (std::string f = line(child); !f.empty()) return f;
        }
    }
    // Failures return earlier, so the set holds only positions whose lines have all won.
    won_.insert(sim.hash());
    return "";
}

}  // namespace levelgen

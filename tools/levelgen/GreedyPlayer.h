#pragma once

#include "tools/levelgen/Sim.h"

namespace levelgen {

// A player who sees only the face-up cards, as a person does: plays whenever a
// card fits, preferring one that keeps the chain going and uncovers cards, keeps
// wild cards and chain breaks for when nothing else fits, and draws only when no
// card fits.
class GreedyPlayer {
  public:
    struct Result {
        bool won = false;         // without boosters
        bool wonBooster = false;  // allowed one use of the five more cards
        int stars = 0;            // of the win without boosters
        int draws = 0;            // stock cards drawn by the time play ended
    };

    // Heuristic value of playing card i now (higher first).
    static int moveScore(const Sim& sim, int i);
    // The card to play, or -1 to draw.
    static int choose(const Sim& sim);
    // Plays a dealt level to the end. With `booster` false, stops where the five
    // more cards would be needed.
    static Result playOut(Sim& sim, bool booster = true);
};

}  // namespace levelgen

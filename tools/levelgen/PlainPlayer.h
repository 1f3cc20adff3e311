#pragma once

#include <cstdint>

#include "tools/levelgen/Sim.h"

namespace levelgen {

// The plainest sensible player: plays the legal card that uncovers the most
// cards, ties at random, else draws; never uses a booster. A floor for what a
// person who does not plan ahead wins.
class PlainPlayer {
  public:
    // The card to play (ties broken by `tieSeed` and the move number), or -1
    // to draw.
    static int choose(const Sim& sim, uint64_t tieSeed, int moveNumber);
    // Plays a fresh deal to its end; true if it was won.
    static bool playOut(Sim& sim);
    // How many cards playing card i would uncover.
    static int uncovers(const Sim& sim, int i);
};

}  // namespace levelgen

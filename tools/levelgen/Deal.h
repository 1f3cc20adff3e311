#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/CardFace.h"
#include "tools/levelgen/CompiledLevel.h"

namespace levelgen {

// One seeded deal of a level: the board's dealt faces and the order in which the
// deck gives its codes afterwards. Drawing a random index and removing it, as the
// game deals, gives the codes in a uniformly random order, so the deck is that
// order read front to back. Other random draws of a play are read by position
// from `seed` (see Sim).
struct Deal {
    uint64_t seed = 0;
    std::vector<rules::CardFace> board;
    std::vector<int8_t> deck;
    int initialHitType = 0;

    static Deal make(const CompiledLevel& level, uint64_t seed);
};

// Random streams of a deal.
enum DealStream : uint64_t {
    kStreamDeck = 1,
    kStreamSpecialRank = 2,
    kStreamHitType = 3,
    kStreamRightSuit = 4,
    kStreamInsert = 5,
};

}  // namespace levelgen

#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/CardFace.h"
#include "game/rules/DealRandom.h"
#include "tools/levelgen/CompiledLevel.h"

namespace levelgen {

// One seeded deal of a level, exactly as the game scene deals it from the same
// seed (rules::DealRandom): the board's faces, and the codes the deck gives
// afterwards in order, worked out once since each deck draw depends only on
// how many came before. The other draws of a play (combo kinds, helping suits,
// stock places) are read from `random` as play goes (see Sim).
struct Deal {
    rules::DealRandom random;
    std::vector<rules::CardFace> board;
    std::vector<int8_t> deck;
    int initialHitType = 0;

    uint64_t seed() const { return random.seed(); }
    static Deal make(const CompiledLevel& level, uint64_t seed);
};

}  // namespace levelgen

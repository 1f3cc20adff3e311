#include "tools/levelgen/Deal.h"

#include "game/rules/StockCode.h"
#include "tools/levelgen/Rng.h"

namespace levelgen {

namespace {

// Enough refills for any play the solver allows (a stock of at most 96 cards).
constexpr int kDeckRounds = 4;

void shuffleInto(std::vector<int8_t>& out, std::vector<int8_t> codes, Rng& rng) {
    for (int i = static_cast<int>(codes.size()) - 1; i > 0; --i) {
        const int j = rng.range(0, i + 1);
        std::swap(codes[i], codes[j]);
    }
    out.insert(out.end(), codes.begin(), codes.end());
}

}  // namespace

Deal Deal::make(const CompiledLevel& level, uint64_t seed) {
    Deal d;
    d.seed = seed;
    Rng rng(Rng::at(seed, kStreamDeck, 0));
    std::vector<bool> taken(52, false);
    for (int code : level.takenCodes) taken[code] = true;
    std::vector<int8_t> first;
    for (int code = 0; code < 52; ++code)
        if (!taken[code]) first.push_back(static_cast<int8_t>(code));
    shuffleInto(d.deck, first, rng);
    std::vector<int8_t> full(52);
    for (int code = 0; code < 52; ++code) full[code] = static_cast<int8_t>(code);
    for (int r = 1; r < kDeckRounds; ++r) shuffleInto(d.deck, full, rng);

    // Board cards left blank take the first codes, in index order.
    size_t next = 0;
    d.board.resize(level.cardCount);
    for (int i = 0; i < level.cardCount; ++i) {
        rules::CardFace f = level.layoutFace[i];
        if (f.specialType > 0 && f.point == 0)
            f.point = Rng::rangeAt(seed, kStreamSpecialRank, i, 1, 14);
        else if (f.specialType == 0 && !level.fixedFace[i])
            f = rules::StockCode::deckFace(d.deck[next++]);
        d.board[i] = f;
    }
    d.deck.erase(d.deck.begin(), d.deck.begin() + static_cast<long>(next));
    d.initialHitType = level.level == 2 ? 2 : Rng::rangeAt(seed, kStreamHitType, 0, 0, 3);
    return d;
}

}  // namespace levelgen

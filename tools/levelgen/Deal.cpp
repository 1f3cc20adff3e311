#include "tools/levelgen/Deal.h"

#include <algorithm>

#include "game/rules/LevelRules.h"
#include "game/rules/StockCode.h"
#include "tools/levelgen/Limits.h"

namespace levelgen {

namespace {

// Deck codes worked out ahead: enough for any play the solver allows (a board
// of 64 and a stock of 96 cards with its insertions).
constexpr int kDeckDraws = 6 * 52;

}  // namespace

Deal Deal::make(const CompiledLevel& level, uint64_t seed) {
    Deal d;
    d.random = rules::DealRandom(seed);
    // The layout's fixed normal cards leave the deck before anything is dealt.
    std::vector<int> deck;
    rules::DealRandom::refill(deck);
    for (int code : level.takenCodes) std::erase(deck, code);
    for (int k = 0; k < kDeckDraws; ++k)
        d.deck.push_back(static_cast<int8_t>(d.random.takeFromDeck(deck)));

    // Board cards left blank take the first codes, in index order.
    size_t next = 0;
    d.board.resize(level.cardCount);
    for (int i = 0; i < level.cardCount; ++i) {
        rules::CardFace f = level.layoutFace[i];
        if (f.specialType > 0 && f.point == 0)
            f.point = d.random.at(rules::DealRandom::SpecialRank, static_cast<uint64_t>(i), 1, 14);
        else if (f.specialType == 0 && !level.fixedFace[i])
            f = rules::StockCode::deckFace(d.deck[next++]);
        d.board[i] = f;
    }
    d.deck.erase(d.deck.begin(), d.deck.begin() + static_cast<long>(next));
    // Level 2's tutorial sets the coin combo; other levels draw the first kind.
    d.initialHitType = level.level == 2 ? rules::LevelRules::ComboCoins
                                        : d.random.next(rules::DealRandom::HitType, 0,
                                                        rules::LevelRules::kComboKinds);
    return d;
}

}  // namespace levelgen

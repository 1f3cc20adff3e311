/*
 * Pins down which board card may be played on the card showing on the pile, pair by pair. Two
 * small builders make card faces, which go to checkPickCard with the pile card first and the board
 * card second. A hand-written table covers kind pairs where rules meet or disagree, one sweep
 * crosses the refused kinds with ranks and suits, and another compares plusMatches with rank sets
 * worked out by hand. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "game/rules/CardKinds.h"
#include "game/rules/PickRule.h"

using rules::CardFace;
using rules::checkPickCard;

namespace {

// Ranks run from 1 (ace) to 13 (king). The table treats suits 1 and 3 as red and 2 and 4 as black;
// between two normal cards the suit plays no part.
CardFace normal(int point, int color) {
    return {point, color, rules::Normal};
}
// Special board cards carry suit 1 (Black and Black_Wild take suit 2).
CardFace special(int kind, int point = 5) {
    // The suit is part of what is tested: a Plus or a Cane gets suit 1 here and so can pass as
    // red, as when a Cane 7 fits on a Red 8 but not on a Black 8.
    const int color =
        kind == rules::Black || kind == rules::Black_Wild ? rules::Club : rules::Diamond;
    // The default rank 5 serves rows where the rank is not meant to decide. It still reaches
    // checkPickCard, so pass a rank wherever the rank rule can apply.
    return {point, color, kind};
}

// A row reads as card played on current, and swapping the two can change the answer: a Black_Wild
// on Plus + 1 is accepted, while Plus + 1 on a Black_Wild is refused.
struct Case {
    const char* why;
    CardFace current;
    CardFace card;
    bool expected;
};

// Some rows satisfy one rule and fail another, which fixes the order of the rules. A hammer on a
// Wild is false, so the refusal must win over the Wild; Plus + 3 on a Wild is true although the
// Wild's rank 5 is not in that Plus's set.
TEST(PickRule, DecidesEveryKindPairByTheFirstRuleThatApplies) {
    // A Black_Wild played on a Plus goes by the Plus's kind: Plus + 1 takes it and Plus + 5 does
    // not, though both carry suit 1. A Red_Wild goes by the suit, so Plus + 1 takes it too.
    const Case cases[] = {
        // Rank rule with the King-Ace wrap.
        {"one up", normal(7, 1), normal(8, 2), true},
        {"one down", normal(7, 1), normal(6, 4), true},
        {"same rank", normal(7, 1), normal(7, 2), false},
        {"two apart", normal(7, 1), normal(9, 3), false},
        {"ace on king", normal(13, 1), normal(1, 2), true},
        {"king on ace", normal(1, 3), normal(13, 4), true},
        {"queen on ace", normal(1, 3), normal(12, 4), false},
        // Ice and hammers are never played, not even on a wild.
        {"ice on wild", special(rules::Wild), special(rules::Ice, 6), false},
        {"double ice", normal(5, 1), special(rules::Ice_Double, 6), false},
        {"hammer on wild", special(rules::Wild), special(rules::Hammer), false},
        {"hammer on give", special(rules::Give), special(rules::Hammer), false},
        // Wild and +2 on either side accept anything else.
        {"wild board card", normal(2, 4), special(rules::Wild), true},
        {"on a wild", special(rules::Wild), normal(11, 2), true},
        {"on a +2", special(rules::Give), normal(11, 2), true},
        {"colour card on a wild", special(rules::Wild), special(rules::Black, 3), true},
        {"plus on a wild", special(rules::Wild), special(rules::Plus + 3), true},
        // Coloured wild board cards: their colour, colour cards and Plus by colour.
        {"red wild on red", normal(9, 3), special(rules::Red_Wild), true},
        {"red wild on black", normal(9, 2), special(rules::Red_Wild), false},
        {"red wild on red card", special(rules::Red, 9), special(rules::Red_Wild), true},
        {"red wild on black card", special(rules::Black, 9), special(rules::Red_Wild), false},
        {"red wild on red plus", special(rules::Plus + 4), special(rules::Red_Wild), true},
        // A Plus on the pile carries suit 1, so it counts as red whatever its kind.
        {"red wild on black plus", special(rules::Plus + 1), special(rules::Red_Wild), true},
        {"black wild on black", normal(4, 4), special(rules::Black_Wild), true},
        {"black wild on red", normal(4, 1), special(rules::Black_Wild), false},
        {"black wild on black card", special(rules::Black, 4), special(rules::Black_Wild), true},
        {"black wild on black plus", special(rules::Plus + 1), special(rules::Black_Wild), true},
        {"black wild on red plus", special(rules::Plus + 5), special(rules::Black_Wild), false},
        {"black wild on red wild", special(rules::Red_Wild), special(rules::Black_Wild), false},
        {"red wild on red wild", special(rules::Red_Wild), special(rules::Red_Wild), true},
        // On a coloured wild: cards of its colour.
        {"red on red wild", special(rules::Red_Wild), normal(2, 1), true},
        {"black on red wild", special(rules::Red_Wild), normal(2, 2), false},
        {"red card on red wild", special(rules::Red_Wild), special(rules::Red, 2), true},
        {"black on black wild", special(rules::Black_Wild), normal(12, 4), true},
        {"red on black wild", special(rules::Black_Wild), normal(12, 3), false},
        {"black card on black wild", special(rules::Black_Wild), special(rules::Black, 12), true},
        {"plus on black wild", special(rules::Black_Wild), special(rules::Plus + 1), false},
        {"plus on red wild", special(rules::Red_Wild), special(rules::Plus + 1), true},
        {"chained card on black wild", special(rules::Black_Wild), special(rules::Cane), false},
        // Plus board cards: their four ranks, or any Plus on the pile.
        {"A/K plus on 2", normal(2, 2), special(rules::Plus + 1), true},
        {"A/K plus on queen", normal(12, 2), special(rules::Plus + 4), true},
        {"A/K plus on 3", normal(3, 2), special(rules::Plus + 1), false},
        {"Q/K plus on jack", normal(11, 1), special(rules::Plus + 2), true},
        {"Q/K plus on 2", normal(2, 1), special(rules::Plus + 5), false},
        {"J/Q plus on 10", normal(10, 1), special(rules::Plus + 3), true},
        {"J/Q plus on 9", normal(9, 1), special(rules::Plus + 6), false},
        {"J/Q plus on ace", normal(1, 1), special(rules::Plus + 6), false},
        {"plus on plus", special(rules::Plus + 1), special(rules::Plus + 6), true},
        {"unknown plus code on plus", special(rules::Plus + 1), special(rules::Plus + 9), true},
        {"unknown plus code", normal(1, 1), special(rules::Plus + 9), false},
        // On a Plus: the board card's rank in the Plus's set.
        {"king on A/K plus", special(rules::Plus + 4), normal(13, 2), true},
        {"5 on A/K plus", special(rules::Plus + 4), normal(5, 2), false},
        {"10 on J/Q plus", special(rules::Plus + 3), normal(10, 3), true},
        {"black card on red plus", special(rules::Plus + 5), special(rules::Black, 11), true},
        {"on an unknown plus code", special(rules::Plus + 9), normal(1, 1), false},
        // Colour cards: rank rule and same colour.
        {"black card on red", normal(6, 3), special(rules::Black, 7), false},
        {"black card on black", normal(6, 4), special(rules::Black, 7), true},
        {"red card on black", normal(6, 2), special(rules::Red, 5), false},
        {"red card on red", normal(6, 1), special(rules::Red, 5), true},
        {"red on black card", special(rules::Black, 8), normal(9, 3), false},
        {"black on black card", special(rules::Black, 8), normal(9, 2), true},
        {"black on red card", special(rules::Red, 8), normal(7, 4), false},
        {"chained card (suit 1) on red card", special(rules::Red, 8), special(rules::Cane, 7),
         true},
        {"chained card (suit 1) on black card", special(rules::Black, 8), special(rules::Cane, 7),
         false},
        {"arrow card by rank", normal(12, 2), special(rules::Rank_Up, 13), true},
        {"colour card wrap", special(rules::Red, 13), special(rules::Red, 1), true},
    };
    // EXPECT lets the loop run on after a failure, so one run names each wrong row.
    for (const auto& c : cases) EXPECT_EQ(checkPickCard(c.current, c.card), c.expected) << c.why;
}

// Tries 9 kinds, 13 ranks, 4 suits and 3 refused kinds, 1404 pairs in all. The faces are built
// directly to include pairs that special() cannot make, such as Red with suit 2.
TEST(PickRule, IceAndHammersAreRefusedOnEveryCurrentCard) {
    // Wild and Give matter most here, because they accept other cards whatever their rank.
    const int kinds[] = {rules::Normal,     rules::Wild,     rules::Give,
                         rules::Red,        rules::Black,    rules::Red_Wild,
                         rules::Black_Wild, rules::Plus + 1, rules::Plus + 6};
    // The refused card ranks one above the current card, with the king wrapping: 7 gives 8, and 13
    // gives 13 % 13 + 1 = 1. The rank rule would accept such a pair, so the refusal has to come
    // from the kind.
    for (int kind : kinds)
        for (int point = 1; point <= 13; ++point)
            for (int color = 1; color <= 4; ++color)
                for (int refused : {rules::Ice, rules::Hammer, rules::Ice_Double})
                    EXPECT_FALSE(
                        checkPickCard({point, color, kind}, special(refused, point % 13 + 1)))
                        << kind << " " << point << " " << refused;
}

TEST(PickRule, PlusSetsAreTheNeighboursOfTheirTwoRanks) {
    // Each row holds two ranks and their neighbours on the ring where king meets ace. For ace and
    // king, 1 adds 13 and 2, and 13 adds 12 and 1, giving {1, 2, 12, 13}; queen and king reach 11
    // and 1, jack and queen reach 10 and 13.
    const int sets[3][4] = {{1, 2, 12, 13}, {1, 11, 12, 13}, {10, 11, 12, 13}};
    for (int k = 1; k <= 6; ++k)
        for (int rank = 1; rank <= 13; ++rank) {
            // Codes three apart share a set: k = 2 and k = 5 both give index 1, the queen and king
            // row.
            const int* set = sets[(k - 1) % 3];
            const bool in = rank == set[0] || rank == set[1] || rank == set[2] || rank == set[3];
            EXPECT_EQ(rules::plusMatches(rules::Plus + k, rank), in) << k << " " << rank;
        }
    // A Wild is no Plus code, so it has no set, and even rank 1, which is in two of the three
    // sets, does not match.
    EXPECT_FALSE(rules::plusMatches(rules::Wild, 1));
}

}  // namespace

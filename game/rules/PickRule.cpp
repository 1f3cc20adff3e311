/*
 * Decides whether a board card may be played on the current card. checkPickCard goes from special
 * kinds to plain ranks, and calls plusMatches when just one of the two is a two-rank card.
 */
#include "game/rules/PickRule.h"

#include <cstdlib>

#include "game/rules/CardKinds.h"

namespace rules {

// For A and K the neighbours are 2 and K, then Q and A, hence 1, 2, 12 and 13.
bool plusMatches(int plusKind, int rank) {
    switch (plusKind) {
        case Plus + 1:  // A and K
        case Plus + 4:
            return rank == 1 || rank == 2 || rank == 12 || rank == 13;
        case Plus + 2:  // Q and K
        case Plus + 5:
            return rank == 1 || rank == 11 || rank == 12 || rank == 13;
        case Plus + 3:  // J and Q
        case Plus + 6:
            return rank >= 10 && rank <= 13;
        default:
            return false;
    }
}

bool checkPickCard(const CardFace& current, const CardFace& card) {
    const int b = card.specialType;
    const int d = current.specialType;
    // The first rule that applies decides; the order matters.
    if (b == Ice || b == Hammer || b == Ice_Double) return false;
    if (d == Wild || d == Give || b == Wild || b == Give) return true;
    if (b == Red_Wild) return isRed(current.color) || d == Red || (d >= Plus + 4 && d <= Plus + 6);
    if (b == Black_Wild)
        return isBlack(current.color) || d == Black || (d >= Plus + 1 && d <= Plus + 3);
    if (d == Red_Wild) return isRed(card.color) || b == Red;
    if (d == Black_Wild) return isBlack(card.color) || b == Black;
    if (isPlus(b)) {
        if (isPlus(d)) return true;
        // A plus kind beyond kPlusLast pairs only with another plus card, never with a rank.
        if (b > kPlusLast) return false;
        return plusMatches(b, current.point);
    }
    if (isPlus(d)) {
        if (d > kPlusLast) return false;
        return plusMatches(d, card.point);
    }
    if ((b == Black && isRed(current.color)) || (b == Red && isBlack(current.color)) ||
        (d == Black && isRed(card.color)) || (d == Red && isBlack(card.color)))
        return false;
    // Among ranks 1 to 13 a difference of 12 occurs only between Ace and King, so ranks wrap
    // round. Equal ranks give 0 and do not match.
    const int diff = std::abs(card.point - current.point);
    return diff == 1 || diff == 12;
}

}  // namespace rules

#pragma once

namespace rules {

// What the pick rule sees of a card: rank 1..13, suit 1..4 (CardColor) and kind
// (CardSpecial code).
struct CardFace {
    int point = 0;
    int color = 1;
    int specialType = 0;

    bool operator==(const CardFace&) const = default;
};

}  // namespace rules

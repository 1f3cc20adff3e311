#pragma once

#include <vector>

#include "game/rules/MapData.h"

namespace levelgen {

// Where a board lies in the free area between the top bar and the stock: its
// box, how far it sits off the screen's centre line and the share of the free
// height it uses.
struct BoardPlacement {
    // The free height: from the top bar's lower edge to the stock's upper edge.
    static constexpr double kTopBarBottom = 520;
    static constexpr double kStockTop = -407;
    static constexpr double kCentreTolerance = 40;
    // Boards use at least this share of it, or spread their rows as far as
    // covering lets them: cards lying on one another at least kSpreadRows
    // apart (half of them or more).
    static constexpr double kMinFill = 0.6;
    static constexpr double kSpreadRows = 90;
    // Cards turned this far or further read upside down.
    static constexpr double kMaxTurn = 90;

    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    static BoardPlacement of(const std::vector<rules::CardData>& cards);
    // The median height between a card and a card lying on it.
    static double rowSpread(const std::vector<rules::CardData>& cards);
    double offCentre() const { return (left + right) / 2; }
    double heightFill() const { return (top - bottom) / (kTopBarBottom - kStockTop); }
    // A card's turn in (-180, 180].
    static double turn(double rotate);
};

}  // namespace levelgen

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/rules/MapData.h"
#include "tools/levelgen/Shape.h"

namespace levelgen {

// Turns a shape into board cards: index order is drawing order (layer, then top
// to bottom, then left to right) and the covering lists follow from the
// geometry: card j lies on card i when j > i and they overlap.
class LayoutBuilder {
  public:
    // nullopt (with the reason) when a card leaves the board, two cards overlap
    // by an ambiguous sliver, or the shape is too large.
    static std::optional<std::vector<rules::CardData>> build(const Shape& shape,
                                                             std::string* why = nullptr);
    // The covering lists the geometry gives for cards in this order.
    static std::vector<std::vector<int>> coverLists(const std::vector<rules::CardData>& cards);
    // Numbers the cards again so that the helping draw, which deals a card next
    // in rank to the first face-up card in index order, follows a card that
    // card can take: kinds a neighbour rank may not fit (see helpsDraw) come as
    // late as the covering lets them. Cards lying on others still come after.
    static void orderForHelpingDraws(std::vector<rules::CardData>& cards);
    // A neighbour rank can always be played on a card of this kind, or the
    // helping draw passes it by (plain ice) or never sees it (+2, coin).
    static bool helpsDraw(int kind);
};

}  // namespace levelgen

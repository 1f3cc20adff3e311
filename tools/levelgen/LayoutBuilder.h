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
};

}  // namespace levelgen

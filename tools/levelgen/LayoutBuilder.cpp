#include "tools/levelgen/LayoutBuilder.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/CardGeometry.h"
#include "tools/levelgen/Limits.h"

namespace levelgen {

namespace {

CardGeometry::Pose pose(const rules::CardData& c) {
    return {c.position.x, c.position.y, c.rotate};
}

float round2(double v) {
    return static_cast<float>(std::round(v * 100.0) / 100.0);
}

}  // namespace

std::vector<std::vector<int>> LayoutBuilder::coverLists(const std::vector<rules::CardData>& cards) {
    std::vector<std::vector<int>> out(cards.size());
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j)
            if (CardGeometry::overlapArea(pose(cards[i]), pose(cards[j])) >
                CardGeometry::kCoverArea)
                out[i].push_back(static_cast<int>(j));
    return out;
}

std::optional<std::vector<rules::CardData>> LayoutBuilder::build(const Shape& shape,
                                                                 std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::vector<rules::CardData>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (shape.slots.empty() || static_cast<int>(shape.slots.size()) > kMaxBoardCards)
        return fail("card count out of range");
    std::vector<Slot> slots = shape.slots;
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (std::fabs(a.y - b.y) > 0.01) return a.y > b.y;
        return a.x < b.x;
    });
    std::vector<rules::CardData> cards;
    for (size_t i = 0; i < slots.size(); ++i) {
        rules::CardData c;
        c.key = static_cast<int>(i);
        c.position.x = round2(slots[i].x);
        c.position.y = round2(slots[i].y);
        c.rotate = round2(slots[i].rotate);
        if (!CardGeometry::onBoard(pose(c)))
            return fail("card " + std::to_string(i) + " leaves the board");
        cards.push_back(c);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        for (size_t j = i + 1; j < cards.size(); ++j) {
            const double a = CardGeometry::overlapArea(pose(cards[i]), pose(cards[j]));
            // Turned cards may touch at a corner; otherwise two cards either lie
            // clearly on one another or not at all.
            const bool turned = slots[i].rotate != 0 || slots[j].rotate != 0;
            const bool sliver =
                turned ? a > CardGeometry::kCornerArea && a < CardGeometry::kTurnedClearArea
                       : a > 1e-3 && a < CardGeometry::kClearArea;
            if (sliver)
                return fail("cards " + std::to_string(i) + " and " + std::to_string(j) +
                            " barely overlap");
            if (a > CardGeometry::kCoverArea && slots[i].layer == slots[j].layer &&
                slots[i].rotate == 0 && slots[j].rotate == 0)
                return fail("cards " + std::to_string(i) + " and " + std::to_string(j) +
                            " of one layer overlap");
        }
    }
    const auto covers = coverLists(cards);
    for (size_t i = 0; i < cards.size(); ++i) cards[i].preCardList = covers[i];
    return cards;
}

}  // namespace levelgen

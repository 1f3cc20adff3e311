/*
 * Converts a shape's slots into numbered board cards and works out from their geometry which cards
 * lie on which. build sorts and checks the slots, then fills each preCardList from coverLists,
 * where of two overlapping cards the higher index is on top. orderForHelpingDraws renumbers the
 * cards once their special kinds are known and keeps that rule, so a card still comes after those
 * it lies on.
 */
#include "tools/levelgen/LayoutBuilder.h"

#include <algorithm>
#include <cmath>

#include "game/rules/CardKinds.h"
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
    // out[i] names the cards lying on card i, in rising order, not those beneath it.
    std::vector<std::vector<int>> out(cards.size());
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j)
            if (CardGeometry::overlapArea(pose(cards[i]), pose(cards[j])) >
                CardGeometry::kCoverArea)
                out[i].push_back(static_cast<int>(j));
    return out;
}

bool LayoutBuilder::helpsDraw(int kind) {
    switch (kind) {
        case rules::Normal:
        case rules::Wild:
        case rules::Give:
        case rules::Coin:
        case rules::Cane:
        case rules::Cane_Alias:
        case rules::Ice:
            return true;
        default:
            // Double ice and hammers never fit; colour cards and coloured wilds
            // want a suit, two-rank cards their own ranks, and arrow cards move
            // off the rank after the draw.
            return false;
    }
}

// Repeatedly takes the lowest-numbered card with nothing unnumbered beneath it, first among the
// kinds helpsDraw accepts, then among all. Say card 2 lies on card 0 and only card 0 fails
// helpsDraw: card 1 goes first, then card 0 because card 2 still waits for it, then card 2. The
// old order 0, 1, 2 becomes 1, 0, 2.
void LayoutBuilder::orderForHelpingDraws(std::vector<rules::CardData>& cards) {
    const int n = static_cast<int>(cards.size());
    // Cards each card lies on must be numbered first.
    std::vector<int> waiting(n, 0);
    // waiting[j] is the number of cards under j that have no new number yet; j is ready at zero.
    for (const auto& c : cards)
        for (int j : c.preCardList)
            if (j >= 0 && j < n) ++waiting[j];
    std::vector<int> order;
    std::vector<bool> placed(n, false);
    while (static_cast<int>(order.size()) < n) {
        int pick = -1;
        for (int i = 0; i < n && pick < 0; ++i)
            if (!placed[i] && waiting[i] == 0 && helpsDraw(cards[i].specialType)) pick = i;
        for (int i = 0; i < n && pick < 0; ++i)
            if (!placed[i] && waiting[i] == 0) pick = i;
        if (pick < 0) return;  // covering with a cycle: leave the numbering alone
        placed[pick] = true;
        order.push_back(pick);
        for (int j : cards[pick].preCardList)
            if (j >= 0 && j < n) --waiting[j];
    }
    // `order` leads from new index to old, newIndex from old to new. The covering lists name cards
    // by index, so they must be translated along with the keys.
    std::vector<int> newIndex(n);
    for (int k = 0; k < n; ++k) newIndex[order[k]] = k;
    std::vector<rules::CardData> out(n);
    for (int k = 0; k < n; ++k) {
        rules::CardData c = cards[order[k]];
        c.key = k;
        for (int& j : c.preCardList) j = newIndex[j];
        // Translated indices may be out of order, and the lists are kept rising as coverLists
        // makes them.
        std::sort(c.preCardList.begin(), c.preCardList.end());
        out[k] = std::move(c);
    }
    cards = std::move(out);
}

std::optional<std::vector<rules::CardData>> LayoutBuilder::build(const Shape& shape,
                                                                 std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::vector<rules::CardData>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // The players collect their moves in arrays of kMaxBoardCards entries, so a larger board must
    // not get through.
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
        // Rounded before anything is measured, so the board and overlap tests see the same
        // positions that go into the map.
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
            // Only areas strictly between the two limits are refused. For unturned cards an
            // overlap of up to 0.001 passes as edges that merely touch, and one of kClearArea or
            // more as a real cover.
            const bool sliver =
                turned ? a > CardGeometry::kCornerArea && a < CardGeometry::kTurnedClearArea
                       : a > 1e-3 && a < CardGeometry::kClearArea;
            if (sliver)
                return fail("cards " + std::to_string(i) + " and " + std::to_string(j) +
                            " barely overlap");
            // Turned cards are exempt: they may overlap within a layer, and the one with the
            // higher index then lies on top.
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

/*
 * Converts a layout from the map file into the form the solver plays. Board faces are settled
 * first, which also records the deck codes they use up; then covering becomes counters and reverse
 * lists, and the stock presets are placed by position. Deal later removes the taken codes from the
 * deck and fills the faces left open here.
 */
#include "tools/levelgen/CompiledLevel.h"

#include <algorithm>

#include "game/rules/CardKinds.h"
#include "game/rules/StockCode.h"

namespace levelgen {

CompiledLevel CompiledLevel::compile(const rules::MapData& map, int level) {
    CompiledLevel c;
    c.level = level;
    c.cardCount = static_cast<int>(map.gameCardList.size());
    c.drawCardSize = std::max(0, map.drawCardSize);
    c.layoutFace.resize(c.cardCount);
    c.fixedFace.assign(c.cardCount, false);
    c.aboveCount.assign(c.cardCount, 0);
    c.below.assign(c.cardCount, {});
    std::vector<bool> inDeck(52, true);
    for (int i = 0; i < c.cardCount; ++i) {
        const rules::CardData& d = map.gameCardList[i];
        rules::CardFace f;
        int kind = d.specialType == rules::Cane_Alias ? rules::Cane : d.specialType;
        if (kind > 0) {
            // Special cards always carry suit 1; the two coloured wilds and Black
            // take their own suit.
            f = {d.point, rules::Diamond, kind};
            if (kind == rules::Black || kind == rules::Black_Wild) f.color = rules::Club;
            // A special card with rank 0 stays unfixed, and Deal draws its rank.
            c.fixedFace[i] = d.point != 0;
            if (kind == rules::Cane) c.hasCane = true;
        } else if (d.point >= 1 && d.point <= 13 && d.color >= 1 && d.color <= 4) {
            const int code = rules::StockCode::deckCode(d.color, d.point);
            // Each deck code can be taken once. If two cards both ask for suit 2, rank 7, the
            // first is fixed and the second is dealt.
            if (inDeck[code]) {
                inDeck[code] = false;
                c.takenCodes.push_back(code);
                f = {d.point, d.color, rules::Normal};
                c.fixedFace[i] = true;
            }
        }
        c.layoutFace[i] = f;
    }
    for (int i = 0; i < c.cardCount; ++i) {
        for (int j : map.gameCardList[i].preCardList) {
            // Skipped entries must not raise aboveCount, as no card in below would match them.
            // Card 2 listing 5 and 6 gets a count of 2 and appears in below[5] and below[6].
            if (j <= 0 || j >= c.cardCount) continue;
            c.aboveCount[i]++;
            c.below[j].push_back(i);
        }
    }
    c.stockPreset.assign(c.drawCardSize, std::nullopt);
    for (const auto& [index, face] : rules::StockCode::presets(map.drawCardList, c.drawCardSize))
        c.stockPreset[index] = face;
    return c;
}

}  // namespace levelgen

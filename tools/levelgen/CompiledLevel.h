#pragma once

#include <optional>
#include <vector>

#include "game/rules/CardFace.h"
#include "game/rules/MapData.h"

namespace levelgen {

// A layout in the form the solver plays it: covering as counters and lists of
// the cards each card lies on, the preset stock by position, and the rules that
// depend on the level number.
struct CompiledLevel {
    int level = 0;
    int cardCount = 0;
    int drawCardSize = 0;
    // Per board card, as the layout gives it (62 already read as 6). A rank of 0
    // is dealt; a normal card whose suit and rank an earlier card took is dealt too.
    std::vector<rules::CardFace> layoutFace;
    std::vector<bool> fixedFace;
    std::vector<int> aboveCount;
    // below[j]: the cards that card j lies on (j appears in their preCardList).
    std::vector<std::vector<int>> below;
    // Stock presets by position (0 = bottom); nullopt = blank.
    std::vector<std::optional<rules::CardFace>> stockPreset;
    // Deck codes taken out by the layout's fixed normal cards.
    std::vector<int> takenCodes;
    bool hasCane = false;
    // For the checks that search play orders: every face-up card that may be
    // tapped fits, whatever its rank.
    bool ranksIgnored = false;

    // Level-dependent rules.
    bool comboMeter() const { return level != 1; }
    bool keepsHistory() const { return level >= 3; }
    // On levels 1 and 2 the tutorial refuses a draw while a card can be played.
    bool mustPlayWhenAble() const { return level == 1 || level == 2; }

    // Builds the solver's view; a covering entry out of range or pointing
    // downwards is left out (the checker reports those).
    static CompiledLevel compile(const rules::MapData& map, int level);
};

}  // namespace levelgen

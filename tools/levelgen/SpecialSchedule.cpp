/*
 * Holds the fixed table of special groups and answers lookups by group, kind code or level with a
 * linear scan of it.
 */
#include "tools/levelgen/SpecialSchedule.h"

#include "game/rules/CardKinds.h"

namespace levelgen {

// First levels rise and lie at least 5 apart, so the solo runs of 4 never overlap: plus has 10 to
// 13, give 15 to 18.
const std::vector<SpecialGroupInfo>& SpecialSchedule::groups() {
    static const std::vector<SpecialGroupInfo> all = {
        {SpecialGroup::Plus, "plus", 10, {401, 402, 403, 404, 405, 406}},
        {SpecialGroup::Give, "give", 15, {rules::Give}},
        {SpecialGroup::Ice, "ice", 30, {rules::Ice, rules::Hammer}},
        {SpecialGroup::Wild, "wild", 50, {rules::Wild}},
        {SpecialGroup::Colour, "colour", 70, {rules::Red, rules::Black}},
        {SpecialGroup::ColourWild, "colour-wild", 90, {rules::Red_Wild, rules::Black_Wild}},
        {SpecialGroup::Coin, "coin", 110, {rules::Coin}},
        {SpecialGroup::Cane, "chain", 130, {rules::Cane}},
        {SpecialGroup::Arrows, "arrows", 160, {rules::Rank_Up, rules::Rank_Down}},
        {SpecialGroup::IceDouble, "double-ice", 200, {rules::Ice_Double}},
    };
    return all;
}

const SpecialGroupInfo& SpecialSchedule::info(SpecialGroup g) {
    for (const auto& i : groups())
        if (i.group == g) return i;
    return groups().front();
}

bool SpecialSchedule::groupOf(int kind, SpecialGroup& out) {
    // The alias is folded into Cane, the code the table lists. `out` stays untouched when nothing
    // matches.
    if (kind == rules::Cane_Alias) kind = rules::Cane;
    for (const auto& i : groups())
        for (int k : i.kinds)
            if (k == kind) {
                out = i.group;
                return true;
            }
    return false;
}

bool SpecialSchedule::soloGroup(int level, SpecialGroup& out) {
    // The end is exclusive: level 13 is still plus alone, level 14 belongs to no run.
    for (const auto& i : groups())
        if (level >= i.firstLevel && level < i.firstLevel + kSoloLevels) {
            out = i.group;
            return true;
        }
    return false;
}

}  // namespace levelgen

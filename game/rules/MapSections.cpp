/*
 * Holds the section table and looks levels up in it; the index that sectionFor gives serves both
 * all() and resourcePath().
 */
#include "game/rules/MapSections.h"

namespace rules {

const std::array<MapSection, MapSections::kCount>& MapSections::all() {
    // Sections 14 and 15 share one file.
    static const std::array<MapSection, kCount> table = {{
        {1, 20, "lv_da_1_20"},
        {20, 50, "lv_da_21_50"},
        {50, 80, "lv_da_51_80"},
        {80, 110, "lv_da_81_110"},
        {110, 140, "lv_da_111_140"},
        {140, 170, "lv_da_141_170"},
        {170, 200, "lv_da_171_200"},
        {200, 250, "lv_da_201_250"},
        {250, 300, "lv_da_251_300"},
        {300, 350, "lv_da_301_350"},
        {350, 400, "lv_da_351_400"},
        {400, 500, "lv_da_401_500"},
        {500, 600, "lv_da_501_600"},
        {600, 800, "lv_da_601_800"},
        {800, 1000, "lv_da_801_1000"},
        {1000, 1200, "lv_da_801_1000"},
        {1200, 1300, "lv_da_1201_1300"},
    }};
    return table;
}

std::string MapSections::resourcePath(int section) {
    // at() throws std::out_of_range for an index outside the table.
    return std::string("data/") + all().at(section).file;
}

// `minIndex` settles a shared level: level 20 gives section 0 from minIndex 0, but section 1 from
// minIndex 1. Only section ends are compared, not firsts.
std::optional<int> MapSections::sectionFor(int level, int minIndex) {
    for (int i = 0; i < kCount; ++i)
        if (i >= minIndex && level <= all()[i].end) return i;
    return std::nullopt;
}

}  // namespace rules

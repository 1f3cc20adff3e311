#include "tools/levelgen/Difficulty.h"

#include <algorithm>
#include <cmath>

#include "game/rules/MapSections.h"
#include "tools/levelgen/Rng.h"

namespace levelgen {

bool Difficulty::isSectionEdge(int level) {
    for (const auto& s : rules::MapSections::all())
        if (level == s.first || level == s.end) return true;
    return false;
}

bool Difficulty::isTutorial(int level) {
    switch (level) {
        case 1:
        case 2:
        case 5:
        case 10:
        case 15:
        case 30:
        case 50:
        case 70:
        case 90:
            return true;
        default:
            return false;
    }
}

bool Difficulty::isHard(int level) {
    // Sections 14 and 15 read one level-map file, so levels 1001 to 1199 repeat
    // the flags of the levels 200 before them.
    if (level > 1000 && level < 1200) return isHard(level - 200);
    if (level < kFirstHardLevel || isSectionEdge(level) || isTutorial(level)) return false;
    const int block = (level - kFirstHardLevel) / kHardBlock;
    const int offset = (level - kFirstHardLevel) % kHardBlock;
    // One place in the second half of each block, never the block's first levels
    // so that two hard levels are at least five apart.
    int pick = 4 + static_cast<int>(Rng::at(0x4a2d, 0, block) % 4);
    const int first = kFirstHardLevel + block * kHardBlock;
    while (pick < kHardBlock && (isSectionEdge(first + pick) || isTutorial(first + pick))) ++pick;
    if (pick >= kHardBlock) pick = 3;
    return offset == pick;
}

double Difficulty::baseRate(int level) {
    if (level <= 1) return 1.0;
    if (level <= 9) return 0.88;
    const double x = std::log(1.0 + (level - 10) / 50.0) / std::log(1.0 + 1290 / 50.0);
    return 0.82 - 0.40 * x;
}

double Difficulty::targetRate(int level) {
    double t = baseRate(level);
    if (level <= 9) return t;
    if (isHard(level)) return std::max(0.30, t - 0.18);
    // Breathers: after a hard level, at a section's chest and every tenth level.
    if (isHard(level - 1) || isSectionEdge(level))
        t += 0.07;
    else if (level % 10 == 5)
        t += 0.04;
    return std::min(t, 0.95);
}

}  // namespace levelgen

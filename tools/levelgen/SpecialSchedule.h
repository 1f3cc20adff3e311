#pragma once

#include <string>
#include <vector>

namespace levelgen {

// Special kinds come in groups taught together (ice with hammers, the two
// colour cards, ...). Each group first appears on its lesson level and stays
// alone on the levels right after it before it is mixed with others.
enum class SpecialGroup {
    Plus,
    Give,
    Ice,
    Wild,
    Colour,
    ColourWild,
    Coin,
    Cane,
    Arrows,
    IceDouble,
};

struct SpecialGroupInfo {
    SpecialGroup group;
    const char* name;
    int firstLevel;
    // Kind codes of the group.
    std::vector<int> kinds;
};

class SpecialSchedule {
  public:
    // Levels from the first one on that show the group alone.
    static constexpr int kSoloLevels = 4;

    static const std::vector<SpecialGroupInfo>& groups();
    static const SpecialGroupInfo& info(SpecialGroup g);
    // The group a kind code belongs to; Hammer counts with Ice (it also serves
    // double ice). False for normal cards and unknown codes.
    static bool groupOf(int kind, SpecialGroup& out);
    static bool unlocked(SpecialGroup g, int level) { return level >= info(g).firstLevel; }
    // The group a level must show alone, if it lies in a group's solo run.
    static bool soloGroup(int level, SpecialGroup& out);
};

}  // namespace levelgen

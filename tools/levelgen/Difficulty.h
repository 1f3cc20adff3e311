#pragma once

namespace levelgen {

// The difficulty curve: the share of deals a player should win without boosters,
// level by level, and which levels are hard.
class Difficulty {
  public:
    static constexpr int kFirstHardLevel = 20;
    // Hard levels come one in every block of this many levels.
    static constexpr int kHardBlock = 8;
    // The lowest rate any level may have.
    static constexpr double kFloor = 0.20;
    // The largest share of helping draws after which no card fits.
    static constexpr double kMaxDeadHelp = 0.20;

    static bool isHard(int level);
    // The smooth falling curve before hard levels and breathers.
    static double baseRate(int level);
    static double targetRate(int level);
    // The last level of a map section (its chest) or a section's first level.
    static bool isSectionEdge(int level);
    static bool isTutorial(int level);
};

}  // namespace levelgen

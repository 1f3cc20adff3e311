#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/rules/LevelMapData.h"
#include "game/rules/MapData.h"

namespace levelgen {

// Validates the shipped level files. Every fault names its file.
class Checker {
  public:
    struct Fault {
        std::string file;
        std::string message;
    };
    struct Options {
        std::string assetsDir;
        // Also play every level and require the floor win rate.
        bool solver = true;
        int threads = 2;
    };

    static std::vector<Fault> run(const Options& options);

    // The faults of one layout on its own (geometry, covering, kinds, stock,
    // schedule of specials, ice against hammers and lock-ups, placement on the
    // screen, tutorial script).
    static std::vector<std::string> checkLayout(int level, const rules::MapData& map);
    // Only what the game and the solver need to play it: keys, kinds, ranks,
    // stock entries, cards on the board and covering that follows the geometry.
    static std::vector<std::string> checkStructure(int level, const rules::MapData& map);
    // The faults of the level-map files against the section table.
    static std::vector<Fault> checkLevelMaps(
        const std::vector<std::pair<std::string, std::optional<rules::LvDataList>>>& files);
    // A position-only fingerprint of a board, equal for the same shape.
    static std::string shapeKey(const rules::MapData& map);

    static std::string layoutPath(const std::string& assetsDir, int level);
    static std::string levelMapPath(const std::string& assetsDir, const std::string& name);
};

}  // namespace levelgen

#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/rules/LevelMapData.h"
#include "game/rules/MapData.h"
#include "tools/levelgen/Generator.h"

namespace levelgen {

// The generated files on disk: the text the generator writes for each of them,
// and reading the shipped ones back.
class LevelFiles {
  public:
    static std::string defaultAssetsDir();
    // Levels a designer has tuned by hand (tools/levelgen/handtuned.txt): the
    // generator leaves their files alone.
    static std::set<int> handTuned();

    // File path relative to the assets folder -> contents, for the given levels
    // (all when empty) and, with `levelMaps`, the level-map files.
    static std::map<std::string, std::string> render(const std::vector<GeneratedLevel>& levels,
                                                     bool levelMaps);
    // Writes files whose text changed; returns how many were written.
    static int write(const std::string& assetsDir, const std::map<std::string, std::string>& files);

    static std::optional<std::string> read(const std::string& path);
    static std::optional<rules::MapData> readLayout(const std::string& assetsDir, int level);
};

}  // namespace levelgen

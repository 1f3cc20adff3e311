/*
 * Turns generated levels into file text and carries that text to and from disk. Rendering gives a
 * map of relative paths to contents; writing compares each entry with the file already there and
 * replaces those that differ. Both directions share one whole-file read, and the class keeps no
 * state between calls.
 */
#include "tools/levelgen/LevelFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/levelgen/Checker.h"
#include "tools/levelgen/LevelMapGen.h"

namespace levelgen {

std::string LevelFiles::defaultAssetsDir() {
    return std::string(LEVELGEN_SOURCE_DIR) + "/assets";
}

std::set<int> LevelFiles::handTuned() {
    std::set<int> out;
    const auto text = read(std::string(LEVELGEN_SOURCE_DIR) + "/tools/levelgen/handtuned.txt");
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // Text after '#' is dropped before the numbers are read, so "12 15 # arrows" gives 12 and
        // 15. Extraction ends at the first word on a line that is not a number.
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        int level;
        while (words >> level) out.insert(level);
    }
    return out;
}

std::map<std::string, std::string> LevelFiles::render(const std::vector<GeneratedLevel>& levels,
                                                      bool levelMaps) {
    std::map<std::string, std::string> out;
    for (const auto& g : levels)
        out["Maps/map" + std::to_string(g.level) + ".json"] = g.map.toJsonText();
    if (levelMaps)
        for (const auto& [name, data] : LevelMapGen::build())
            out["data/" + name + ".json"] = data.toJsonText();
    return out;
}

int LevelFiles::write(const std::string& assetsDir,
                      const std::map<std::string, std::string>& files) {
    int written = 0;
    for (const auto& [rel, text] : files) {
        const std::string path = assetsDir + "/" + rel;
        const auto old = read(path);
        // A missing file reads as nullopt and is written, even when its new text is empty.
        if (old && *old == text) continue;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The text goes to a neighbouring file first, and the inner block closes the stream before
        // the rename puts it in place. On -1, files replaced earlier in the call stay replaced.
        const std::string tmp = path + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out) return -1;
        }
        std::filesystem::rename(tmp, path);
        ++written;
    }
    return written;
}

std::optional<std::string> LevelFiles::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<rules::MapData> LevelFiles::readLayout(const std::string& assetsDir, int level) {
    const auto text = read(Checker::layoutPath(assetsDir, level));
    if (!text) return std::nullopt;
    return rules::MapData::fromJsonText(*text);
}

}  // namespace levelgen

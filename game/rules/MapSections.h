#pragma once

#include <array>
#include <optional>
#include <string>

namespace rules {

// The fixed table of the level map's 17 sections. Neighbouring sections share
// one level: a section's last level is the next one's first.
struct MapSection {
    int first = 0;
    int end = 0;
    const char* file = "";

    int startLv() const { return first - 1; }
    int levelCount() const { return end - first + 1; }
};

class MapSections {
  public:
    static constexpr int kCount = 17;
    static const std::array<MapSection, kCount>& all();
    // The resource path of a section's file: "data/" + name.
    static std::string resourcePath(int section);
    // The first section at or after `minIndex` whose range reaches `level`
    // (1-based), as the map picks it; nullopt past the end of every section.
    static std::optional<int> sectionFor(int level, int minIndex);
};

}  // namespace rules

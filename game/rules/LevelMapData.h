#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// One level of a level-map file ("data/" + section file name).
struct LvData {
    int lv = 1;
    // 1 marks a hard level; anything else is normal.
    int difficulty = 0;
    // Map reward kind: 1 coins, 2 five cards, 3 undo, 4 wild, 5 life, 10 section
    // chest; 0 none.
    int rewardType = 0;
    int num = 0;

    bool operator==(const LvData&) const = default;
};

struct LvDataList {
    // One entry per level of a section, and no section holds more levels than
    // the game has.
    static constexpr int kMaxEntries = 1300;
    static constexpr size_t kMaxTextBytes = 256 * 1024;

    // Entry i belongs to the section's first level + i.
    std::vector<LvData> list;

    // Malformed text, a repeated key, a mistyped key or more entries than
    // levels gives nullopt and a message; never throws.
    static std::optional<LvDataList> fromJsonText(std::string_view text,
                                                  std::string* error = nullptr);
    // One entry per line.
    std::string toJsonText() const;
};

}  // namespace rules

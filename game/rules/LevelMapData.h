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
    // Entry i belongs to the section's first level + i.
    std::vector<LvData> list;

    // Malformed text or a mistyped key gives nullopt and a message; never throws.
    static std::optional<LvDataList> fromJsonText(std::string_view text,
                                                  std::string* error = nullptr);
    // One entry per line.
    std::string toJsonText() const;
};

}  // namespace rules

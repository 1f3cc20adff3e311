#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// A level layout file ("Maps/map" + level). Keys are the field names; an absent
// key leaves its field at 0 or empty.
struct Position {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct CardData {
    int key = 0;
    int point = 0;
    int specialType = 0;
    int color = 0;
    int direction = 0;
    int group = 0;
    float rotate = 0;
    Position position;
    // Indices of the cards lying on this one; zeros are skipped by the game.
    std::vector<int> preCardList;
};

struct MapData {
    int level = 0;
    std::vector<int> stars;
    int drawCardSize = 0;
    std::vector<std::string> drawCardList;
    std::vector<CardData> gameCardList;

    // Parses a layout. Malformed text or a key of the wrong type gives nullopt
    // and, when `error` is given, a message naming the fault. Never throws.
    static std::optional<MapData> fromJsonText(std::string_view text, std::string* error = nullptr);
    // The text written to the files: every key, one board card per line.
    std::string toJsonText() const;
};

}  // namespace rules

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
    // What one screen holds. The board area takes about this many overlapping
    // cards, and a fan of 195 units cannot show more stock cards apart; layouts
    // past either are refused rather than built until memory runs out.
    static constexpr int kMaxBoardCards = 64;
    static constexpr int kMaxStockCards = 96;
    // Card centres lie on the 720 x 1280 design screen, whose centre is the
    // board's origin; a card beyond it could never be tapped.
    static constexpr float kMaxX = 360;
    static constexpr float kMaxY = 640;
    // A full board takes some 12 KB of text.
    static constexpr size_t kMaxTextBytes = 256 * 1024;

    int level = 0;
    std::vector<int> stars;
    int drawCardSize = 0;
    std::vector<std::string> drawCardList;
    std::vector<CardData> gameCardList;

    // Parses a layout. Malformed text, a repeated key, a key of the wrong type,
    // a value out of range or more cards than a screen holds gives nullopt and,
    // when `error` is given, a message naming the fault. Never throws.
    static std::optional<MapData> fromJsonText(std::string_view text, std::string* error = nullptr);
    // Why the layout cannot be played, or empty: no board card, a key that is
    // not the card's index, a covering card that does not exist, or cards lying
    // on one another in a circle (they would stay face down for ever).
    std::string unplayable() const;
    // The text written to the files: every key, one board card per line.
    std::string toJsonText() const;
};

}  // namespace rules

#pragma once
#include <cstdint>

// The kinds of daily mission: Task.id and the mission table's `id` (its
// position + 1). What advances each, and by how much, is in the comments.
enum class MissionKind : int32_t {
    // A normal board card of the suit played (CardColor 1..4): 1.
    DiamondCards = 1,
    ClubCards = 2,
    HeartCards = 3,
    SpadeCards = 4,
    WildBooster = 5,    // the wild-card booster used: 1
    NeverDrawn = 6,     // in the table, never in the pool
    WinStars = 7,       // a level won: its stars, at least 1
    WinLevel = 8,       // a level won: 1
    WinThreeStars = 9,  // a level won with three stars: 1
    LevelCoins = 10,    // a level ended, won or lost: its result screen's coins
    ComboReward = 11,   // the combo bar filled and paid its reward: 1
    UndoBooster = 12,   // the undo booster used: 1
    Add5Booster = 13,   // the five-more-cards booster used: 1
};

// The suit missions follow the card colours' order.
constexpr MissionKind suitMission(int cardColor) {
    return static_cast<MissionKind>(cardColor);
}

#pragma once

#include "game/rules/MapData.h"

namespace levelgen {

// Sizes the solver's fixed arrays hold: what the game loads at most.
constexpr int kMaxBoardCards = rules::MapData::kMaxBoardCards;
constexpr int kMaxStockCards = rules::MapData::kMaxStockCards;
constexpr int kMaxHistory = 160;

constexpr int kLevelCount = 1300;

}  // namespace levelgen

#pragma once

namespace levelgen {

// Sizes the solver's fixed arrays hold.
constexpr int kMaxBoardCards = 64;
constexpr int kMaxStockCards = 96;
constexpr int kMaxHistory = 160;

constexpr int kLevelCount = 1300;

}  // namespace levelgen

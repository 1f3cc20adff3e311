#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Counters of the records (coins, lives, boosters, levels, wins) grow without
// wrapping: at the int limit they stay there instead of turning negative.
class Credit {
  public:
    static int32_t sum(int32_t value, int64_t amount) {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        // Past these no int value + amount stays in range; within, no overflow.
        amount = std::clamp<int64_t>(amount, lo - hi, hi - lo);
        return static_cast<int32_t>(std::clamp<int64_t>(value + amount, lo, hi));
    }
    static void add(int32_t& field, int64_t amount) { field = sum(field, amount); }
};

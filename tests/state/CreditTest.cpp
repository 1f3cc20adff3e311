/*
 * Checks that sum() and the in-place add() agree and stop at the 32-bit limits instead of
 * wrapping.
 */
#include <gtest/gtest.h>

#include <limits>

#include "state/Credit.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Credit, SumsHoldAtTheEndsOfTheIntRange) {
    struct Case {
        int32_t value;
        int64_t amount;
        int32_t sum;
    };
    // The last case fits without clamping: -2147483648 + 4294967295 is exactly 2147483647, so a
    // limit applied to the amount before adding would fail it.
    for (const Case c : {Case{5, -7, -2}, Case{kMax - 10, 1000, kMax}, Case{kMax, 1, kMax},
                         Case{kMin, -5, kMin}, Case{0, std::numeric_limits<int64_t>::max(), kMax},
                         Case{0, std::numeric_limits<int64_t>::min(), kMin},
                         Case{kMax, std::numeric_limits<int64_t>::min(), kMin},
                         Case{kMin, int64_t{kMax} * 2 + 1, kMax}}) {
        EXPECT_EQ(Credit::sum(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
        int32_t field = c.value;
        Credit::add(field, c.amount);
        EXPECT_EQ(field, c.sum);
    }
}

}  // namespace

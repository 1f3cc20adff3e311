/*
 * Checks the price functions against a table of levels, with a row on each side of every step
 * where a missed or shifted boundary would show.
 */
#include <gtest/gtest.h>

#include "state/GameConfig.h"

namespace {

struct Prices {
    // In these rows each Rise is half its price, rounded down: 2147483647 gives 1073741823. Clear
    // is cost less 100 until both reach the int limit.
    int lv, cost, clear, wild, undo, undoRise, add5, add5Rise;
};

// Both sides of every step, then the per-hundred formula.
const Prices kPrices[] = {
    {9, 1000, 900, 500, 100, 50, 150, 75},
    {10, 1000, 900, 1000, 100, 50, 250, 125},
    {19, 1000, 900, 1000, 100, 50, 250, 125},
    {20, 1500, 1400, 1500, 200, 100, 500, 250},
    {29, 1500, 1400, 1500, 200, 100, 500, 250},
    {30, 1500, 1400, 2500, 200, 100, 900, 450},
    {39, 1500, 1400, 2500, 200, 100, 900, 450},
    {40, 1500, 1400, 4000, 200, 100, 1500, 750},
    {49, 1500, 1400, 4000, 200, 100, 1500, 750},
    {50, 1500, 1400, 4000, 200, 100, 2000, 1000},
    {59, 1500, 1400, 4000, 200, 100, 2000, 1000},
    {60, 2000, 1900, 5500, 300, 150, 3000, 1500},
    {89, 2000, 1900, 5500, 300, 150, 3000, 1500},
    {90, 2250, 2150, 6750, 500, 250, 4000, 2000},
    {149, 2250, 2150, 6750, 500, 250, 4000, 2000},
    {150, 2500, 2400, 7500, 600, 300, 4500, 2250},
    {229, 2500, 2400, 7500, 600, 300, 4500, 2250},
    {230, 2750, 2650, 8250, 700, 350, 5000, 2500},
    {309, 2750, 2650, 8250, 700, 350, 5000, 2500},
    {310, 2850, 2750, 8400, 770, 385, 5200, 2600},
    {999, 4050, 3950, 11700, 1010, 505, 7600, 3800},
    {1300, 4850, 4750, 13900, 1170, 585, 9200, 4600},
    // Past any real level the prices stop at the int limit instead of wrapping.
    {2147483647, 2147483647, 2147483647, 2147483647, 858994090, 429497045, 2147483647, 1073741823},
};

// From level 310 on, prices grow with the whole hundreds in the level. Cost gains 200 for each:
// 310 has 3 and costs 2850, 999 has 9, so 2850 + 6 * 200 = 4050.
TEST(GameConfig, PricesAtEveryStep) {
    for (const auto& p : kPrices) {
        // Names the level in a failure, since the checks themselves show only prices.
        SCOPED_TRACE("lv " + std::to_string(p.lv));
        EXPECT_EQ(GameConfig::getCostByLv(p.lv), p.cost);
        EXPECT_EQ(GameConfig::getClearByLv(p.lv), p.clear);
        EXPECT_EQ(GameConfig::getWildByLv(p.lv), p.wild);
        EXPECT_EQ(GameConfig::getUndoByLv(p.lv), p.undo);
        EXPECT_EQ(GameConfig::getUndoRiseByLv(p.lv), p.undoRise);
        EXPECT_EQ(GameConfig::getAdd5ByLv(p.lv), p.add5);
        EXPECT_EQ(GameConfig::getAdd5RiseByLv(p.lv), p.add5Rise);
    }
}

}  // namespace

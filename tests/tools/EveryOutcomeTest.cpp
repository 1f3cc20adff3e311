// The tutorial levels' check: every line a player following the tutorial can
// take, against every random outcome, wins before the stock runs out.
#include <gtest/gtest.h>

#include "game/rules/MapData.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/EveryOutcome.h"
#include "tools/levelgen/SearchPlayer.h"
#include "tools/levelgen/Sim.h"

namespace {

using levelgen::CompiledLevel;
using levelgen::Deal;
using levelgen::EveryOutcome;
using levelgen::Sim;

rules::CardData card(int key, int point, int color, float x, std::vector<int> on = {}) {
    rules::CardData c;
    c.key = key;
    c.point = point;
    c.color = color;
    c.position = {x, 0, 0};
    c.preCardList = std::move(on);
    return c;
}

std::string check(const rules::MapData& map, int level) {
    const CompiledLevel c = CompiledLevel::compile(map, level);
    const Deal deal = Deal::make(c, 1);
    Sim sim(c, deal);
    sim.opening();
    return EveryOutcome(100000).check(sim);
}

// Level 1 as it shipped before: the last stock card is the one that fits, so
// the stock runs out with a card still to play and the out-of-cards lesson
// dims it.
TEST(EveryOutcome, ALevelThatNeedsItsLastStockCardFails) {
    rules::MapData map;
    map.gameCardList = {card(0, 1, 2, -7.5f, {1, 2}),
                        card(1, 13, 1, -56, {3, 4}),
                        card(2, 4, 2, 41, {4, 5}),
                        card(3, 6, 2, -104.5f, {6, 7}),
                        card(4, 8, 3, -7.5f, {7, 8}),
                        card(5, 7, 1, 89.5f, {8, 9}),
                        card(6, 10, 2, -153),
                        card(7, 6, 1, -56),
                        card(8, 7, 3, 41),
                        card(9, 12, 4, 138)};
    map.drawCardSize = 6;
    map.drawCardList = {"5#18", "4#22", "3#24", "2#46", "1#5", "0#25"};
    const std::string fault = check(map, 1);
    EXPECT_NE(fault.find("the stock runs out"), std::string::npos) << fault;
    // Each line does win once the last card is drawn: only the stock's end
    // tells it apart.
    const CompiledLevel c = CompiledLevel::compile(map, 1);
    const Deal deal = Deal::make(c, 1);
    Sim sim(c, deal);
    sim.opening();
    EXPECT_TRUE(levelgen::SearchPlayer(200000).allLinesWin(sim));
}

TEST(EveryOutcome, ABlankStockCardCountsAsEveryRank) {
    // A 7 on the board; the first card drawn (a 2) misses it, the blank below
    // it may or may not fit, and the 4 under that never does.
    rules::MapData map;
    map.gameCardList = {card(0, 7, 3, 0)};
    map.drawCardSize = 3;
    map.drawCardList = {"2#15", "0#4"};
    const std::string fault = check(map, 2);
    EXPECT_NE(fault.find("the stock runs out"), std::string::npos) << fault;

    // With a 6 there instead, every line wins with a card to spare.
    map.drawCardList = {"2#15", "1#6", "0#4"};
    EXPECT_EQ(check(map, 2), "");
}

}  // namespace

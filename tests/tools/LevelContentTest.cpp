// The level tools' content rules on small boards: the search for locked play
// orders, where a board may lie on the screen, the numbering the helping draw
// follows and the plain player.
#include <gtest/gtest.h>

#include "game/rules/CardKinds.h"
#include "tools/levelgen/BoardPlacement.h"
#include "tools/levelgen/Checker.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LockSearch.h"
#include "tools/levelgen/PlainPlayer.h"
#include "tools/levelgen/Sim.h"

namespace {

using levelgen::Checker;
using levelgen::LockSearch;

// Cards by kind, place and the cards lying on each.
struct Placed {
    int kind;
    double x, y;
    std::vector<int> covers;
};

rules::MapData board(int level, const std::vector<Placed>& placed, int stock = 10) {
    rules::MapData map;
    map.level = level;
    map.drawCardSize = stock;
    for (size_t i = 0; i < placed.size(); ++i) {
        rules::CardData c;
        c.key = static_cast<int>(i);
        c.specialType = placed[i].kind;
        c.position = {static_cast<float>(placed[i].x), static_cast<float>(placed[i].y), 0};
        c.preCardList = placed[i].covers;
        map.gameCardList.push_back(c);
    }
    return map;
}

// Ice A (card 1) lies under card 4; ice B (card 2) lies on hammer 0; hammer 3
// lies under card 5. Playing 5 first breaks B, which frees hammer 0 for A.
// Playing 4 first turns A up before any hammer; hammer 3 then breaks A, the
// first ice by index, and B stays for ever on the only hammer left.
const std::vector<Placed> kOrderLock = {
    {rules::Hammer, 200, 60, {2}},   {rules::Ice, -200, 100, {4}},   {rules::Ice, 200, 100, {}},
    {rules::Hammer, 0, 100, {5}},    {rules::Normal, -200, 60, {}},  {rules::Normal, 0, 60, {}},
    {rules::Normal, -200, -200, {}}, {rules::Normal, 200, -200, {}},
};

TEST(LockSearch, FindsTheOrderOfPlayThatLocksTheBoard) {
    const auto r = LockSearch::run(board(300, kOrderLock), 300, 10000);
    EXPECT_TRUE(r.locked);
    EXPECT_FALSE(r.exhausted);
    EXPECT_EQ(r.line, (std::vector<int>{4, 5, 1})) << "card 4 before card 5, then the broken ice";
    EXPECT_NE(r.stuck.find("ice 2 unbroken"), std::string::npos) << r.stuck;
    EXPECT_NE(r.stuck.find("hammers 0 left"), std::string::npos) << r.stuck;
}

TEST(LockSearch, ABoardEveryOrderClearsPassesAndAHammerWaitingForIceIsNoLock) {
    // The 522 case: playing card 4 frees hammer 3, whose leaving frees the +2
    // card 2 and through it hammer 1 while the double ice is under the blow.
    const std::vector<Placed> race = {{rules::Ice_Double, 0, 300, {}},
                                      {rules::Hammer, -200, 100, {2}},
                                      {rules::Give, -200, 60, {3}},
                                      {rules::Hammer, -200, 20, {4}},
                                      {rules::Normal, -200, -20, {}}};
    const auto r = LockSearch::run(board(300, race), 300, 10000);
    EXPECT_FALSE(r.locked) << r.stuck;
    EXPECT_FALSE(r.exhausted);
    EXPECT_GT(r.positions, 1);
    // No ice, nothing to search.
    EXPECT_EQ(LockSearch::run(board(300, {{rules::Normal, 0, 0, {}}}), 300, 10).positions, 0);
}

TEST(LockSearch, TheCheckNamesALockedLayout) {
    std::string all;
    for (const auto& f : Checker::checkLayout(300, board(300, kOrderLock))) all += f + "\n";
    EXPECT_NE(all.find("playing cards 4, 5, 1 in this order locks the board"), std::string::npos)
        << all;
}

// A six-row pyramid, its rows `pitch` apart, built as the generator builds.
rules::MapData pyramid(double pitch, double dx = 0) {
    levelgen::Shape shape;
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k <= row; ++k)
            shape.slots.push_back({dx + (k - row / 2.0) * 97, 68 + (2.5 - row) * pitch, 0, row});
    rules::MapData map;
    map.level = 300;
    map.drawCardSize = 20;
    map.gameCardList = *levelgen::LayoutBuilder::build(shape);
    return map;
}

std::string faultsOf(const rules::MapData& map) {
    std::string all;
    for (const auto& f : Checker::checkLayout(map.level, map)) all += f + "\n";
    return all;
}

TEST(BoardPlacement, TheCheckWantsBoardsCentredSpreadUprightAndClearOfTheSettingsButton) {
    EXPECT_EQ(faultsOf(pyramid(100)), "");
    EXPECT_NE(faultsOf(pyramid(100, 60)).find("60 units off the screen's centre line"),
              std::string::npos);
    const std::string squeezed = faultsOf(pyramid(64));
    EXPECT_NE(squeezed.find("% of the free height with its rows 64 apart"), std::string::npos)
        << squeezed;
    auto turned = pyramid(100);
    turned.gameCardList[3].rotate = 180;  // the same place, upside down
    EXPECT_NE(faultsOf(turned).find("card 3 is turned 180 degrees"), std::string::npos);
    turned.gameCardList[3].rotate = -360;
    EXPECT_EQ(faultsOf(turned), "") << "a full turn back is upright";
    auto gear = pyramid(100);
    gear.gameCardList.push_back(gear.gameCardList.back());
    auto& last = gear.gameCardList.back();
    last.key = static_cast<int>(gear.gameCardList.size()) - 1;
    last.position = {300, 440, 0};
    last.preCardList.clear();
    EXPECT_NE(faultsOf(gear).find("covers the settings button"), std::string::npos)
        << faultsOf(gear);
}

TEST(BoardPlacement, FillAndTurnAreMeasuredOnTheCardsEdges) {
    const auto map = pyramid(100);
    const auto p = levelgen::BoardPlacement::of(map.gameCardList);
    EXPECT_NEAR(p.heightFill(), (5 * 100 + 126) / 927.0, 1e-3);
    EXPECT_NEAR(p.offCentre(), 0, 1e-3);
    EXPECT_NEAR(levelgen::BoardPlacement::rowSpread(map.gameCardList), 100, 1e-3);
    EXPECT_DOUBLE_EQ(levelgen::BoardPlacement::turn(270), -90);
    EXPECT_DOUBLE_EQ(levelgen::BoardPlacement::turn(-180), 180);
}

TEST(LayoutBuilder, CardsTheHelpingDrawCannotFollowComeLastAndCoveringHolds) {
    // Uncovered: a hammer (0), a two-rank card (1) and a normal card (2); the
    // plus card lies on the normal card 3, so 3 must keep coming before it.
    auto map = board(300,
                     {{rules::Hammer, -300, 200, {}},
                      {rules::Plus + 2, 0, 200, {}},
                      {rules::Normal, 250, 200, {}},
                      {rules::Normal, 0, 240, {1}},
                      {rules::Ice_Double, -150, -100, {}}},
                     5);
    levelgen::LayoutBuilder::orderForHelpingDraws(map.gameCardList);
    std::vector<int> kinds;
    for (const auto& c : map.gameCardList) kinds.push_back(c.specialType);
    EXPECT_EQ(kinds, (std::vector<int>{rules::Normal, rules::Normal, rules::Hammer, rules::Plus + 2,
                                       rules::Ice_Double}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(map.gameCardList[i].key, i);
    // The normal card at (0, 240) still lies under the plus card.
    EXPECT_FLOAT_EQ(map.gameCardList[1].position.y, 240);
    EXPECT_EQ(map.gameCardList[1].preCardList, std::vector<int>{3});
    // A board of normal cards keeps its numbering.
    auto plain = pyramid(100);
    const auto before = plain.gameCardList;
    levelgen::LayoutBuilder::orderForHelpingDraws(plain.gameCardList);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(plain.gameCardList[i].preCardList, before[i].preCardList);
}

TEST(PlainPlayer, PlaysTheFittingCardThatUncoversMost) {
    // Cards 0 and 1 lie under 3, card 2 under 4; 3 and 4 are both a 6 on a 5.
    auto map = board(300,
                     {{rules::Normal, -100, 0, {3}},
                      {rules::Normal, 0, 0, {3}},
                      {rules::Normal, 200, 0, {4}},
                      {rules::Normal, -50, 40, {}},
                      {rules::Normal, 200, 40, {}}},
                     2);
    map.gameCardList[3].point = 6;
    map.gameCardList[3].color = rules::Club;
    map.gameCardList[4].point = 6;
    map.gameCardList[4].color = rules::Heart;
    map.drawCardList = {"1#5"};  // a 5 of diamonds on top
    const auto level = levelgen::CompiledLevel::compile(map, 300);
    const auto deal = levelgen::Deal::make(level, 1);
    levelgen::Sim sim(level, deal);
    sim.opening();
    EXPECT_EQ(levelgen::PlainPlayer::uncovers(sim, 3), 2);
    EXPECT_EQ(levelgen::PlainPlayer::uncovers(sim, 4), 1);
    for (int move = 0; move < 20; ++move) EXPECT_EQ(levelgen::PlainPlayer::choose(sim, 7, move), 3);
}

}  // namespace

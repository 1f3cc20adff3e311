#include <gtest/gtest.h>

#include "game/rules/CardKinds.h"
#include "game/rules/LevelRules.h"
#include "game/rules/StockCode.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/GreedyPlayer.h"
#include "tools/levelgen/Sim.h"

using levelgen::CompiledLevel;
using levelgen::Deal;
using levelgen::Sim;

namespace {

// A board described by kind, rank, suit and the cards lying on each card.
struct Card {
    int kind;
    int point;
    int color;
    std::vector<int> covers;
};

rules::MapData board(const std::vector<Card>& cards, int stock, std::vector<std::string> presets) {
    rules::MapData map;
    for (size_t i = 0; i < cards.size(); ++i) {
        rules::CardData c;
        c.key = static_cast<int>(i);
        c.specialType = cards[i].kind;
        c.point = cards[i].point;
        c.color = cards[i].color;
        c.preCardList = cards[i].covers;
        map.gameCardList.push_back(c);
    }
    map.drawCardSize = stock;
    map.drawCardList = std::move(presets);
    return map;
}

std::string preset(int index, int rank, int suit) {
    return rules::StockCode::format({index, rules::StockCode::deckCode(suit, rank) + 1});
}

struct Game {
    CompiledLevel level;
    Deal deal;
    Sim sim;
    Game(const rules::MapData& map, int levelNumber, uint64_t seed = 1)
        : level(CompiledLevel::compile(map, levelNumber)),
          deal(Deal::make(level, seed)),
          sim(level, deal) {}
};

TEST(SolverSim, FirstDrawAndTheDrawAfterSixMissesFitAFaceUpCard) {
    // Stock bottom to top: blank, five 9s, blank (drawn first).
    std::vector<std::string> presets;
    for (int i = 1; i <= 5; ++i) presets.push_back(preset(i, 9, 1 + i % 4));
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Game g(board({{rules::Normal, 5, 2, {}}}, 7, presets), 100, seed);
        g.sim.opening();
        EXPECT_EQ(g.sim.current().point, 6);
        for (int i = 0; i < 5; ++i) g.sim.drawByTap();
        EXPECT_EQ(g.sim.current().point, 9);
        g.sim.drawByTap();
        EXPECT_EQ(g.sim.current().point, 6) << "seed " << seed;
    }
}

TEST(SolverSim, GiveCardLeavesByItselfAndAddsTwoStockCards) {
    // Card 1 (+2) lies on card 0 and is face up at once.
    Game g(board({{rules::Normal, 5, 2, {1}}, {rules::Give, 0, 0, {}}}, 3, {}), 100);
    g.sim.opening();
    EXPECT_TRUE(g.sim.isRemoved(1));
    EXPECT_TRUE(g.sim.isFaceUp(0));
    EXPECT_EQ(g.sim.stockLeft(), 3 - 1 + 2);
}

TEST(SolverSim, HiddenHammerBreaksTheIceWhenItTurnsUp) {
    // Card 0 hammer under card 1; card 2 ice, face up from the start.
    const auto map =
        board({{rules::Hammer, 0, 0, {1}}, {rules::Normal, 6, 2, {}}, {rules::Ice, 9, 0, {}}}, 2,
              {preset(1, 5, 1)});
    Game g(map, 100);
    g.sim.opening();
    EXPECT_FALSE(g.sim.canPlay(2));
    ASSERT_TRUE(g.sim.canPlay(1));
    g.sim.play(1);
    EXPECT_TRUE(g.sim.isRemoved(0));
    EXPECT_EQ(g.sim.face(2).specialType, rules::Normal);
    EXPECT_FALSE(g.sim.won());
}

TEST(SolverSim, HammersWaitingForIceStrikeOneAfterAnotherOnADoubleIce) {
    // Two hammers face up from the start wait; the double ice under card 3
    // turns up, the first hammer strikes, and the second once that blow landed.
    const auto map = board({{rules::Ice_Double, 4, 0, {3}},
                            {rules::Hammer, 0, 0, {}},
                            {rules::Hammer, 0, 0, {}},
                            {rules::Normal, 6, 2, {}}},
                           2, {preset(1, 5, 1)});
    Game g(map, 100);
    g.sim.opening();
    EXPECT_FALSE(g.sim.isRemoved(1));
    g.sim.play(3);
    EXPECT_TRUE(g.sim.isRemoved(1));
    EXPECT_TRUE(g.sim.isRemoved(2));
    EXPECT_EQ(g.sim.face(0).specialType, rules::Normal);
}

TEST(SolverSim, AHammerTurningUpWhileTheOnlyIceIsStruckActsOnceTheBlowLands) {
    // Playing card 4 uncovers hammer 3, which strikes the double ice; leaving,
    // it uncovers the +2 card 2, which goes by itself and uncovers hammer 1
    // while the ice is still under the blow. Hammer 1 must not wait for ever.
    const auto map = board({{rules::Ice_Double, 4, 0, {}},
                            {rules::Hammer, 0, 0, {2}},
                            {rules::Give, 0, 0, {3}},
                            {rules::Hammer, 0, 0, {4}},
                            {rules::Normal, 6, 2, {}}},
                           2, {preset(1, 5, 1)});
    Game g(map, 100);
    g.sim.opening();
    ASSERT_TRUE(g.sim.canPlay(4));
    g.sim.play(4);
    EXPECT_TRUE(g.sim.isRemoved(2));
    EXPECT_TRUE(g.sim.isRemoved(1)) << "the second hammer waited for ever";
    EXPECT_EQ(g.sim.face(0).specialType, rules::Normal);
    EXPECT_EQ(g.sim.remaining(), 1);
}

TEST(SolverSim, ArrowCardsMoveAfterEveryDrawWithWrap) {
    const auto map = board({{rules::Rank_Up, 12, 0, {}}, {rules::Rank_Down, 1, 0, {}}}, 3,
                           {preset(0, 5, 2), preset(1, 5, 3), preset(2, 5, 4)});
    Game g(map, 100);
    g.sim.opening();  // the opening draw does not move them
    EXPECT_EQ(g.sim.face(0).point, 12);
    g.sim.drawByTap();
    EXPECT_EQ(g.sim.face(0).point, 13);
    EXPECT_EQ(g.sim.face(1).point, 13);
    g.sim.drawByTap();
    EXPECT_EQ(g.sim.face(0).point, 1);
    EXPECT_EQ(g.sim.face(1).point, 12);
}

TEST(SolverSim, BreakingAChainUsesUpTheCurrentCardAndStepsThePileBack) {
    const auto map = board({{rules::Cane, 7, 0, {}}}, 2, {preset(0, 8, 4), preset(1, 12, 3)});
    Game g(map, 100);
    g.sim.opening();
    g.sim.drawByTap();
    ASSERT_EQ(g.sim.current().point, 8);
    ASSERT_TRUE(g.sim.canPlay(0));
    g.sim.play(0);
    EXPECT_EQ(g.sim.current().point, 12);
    EXPECT_FALSE(g.sim.isRemoved(0));
    EXPECT_EQ(g.sim.face(0).specialType, rules::Normal);
    // It is a normal 7 now, which does not fit the queen.
    EXPECT_FALSE(g.sim.canPlay(0));
}

TEST(SolverSim, FullComboMeterAddsItsRewardCardToTheStock) {
    // Five cards in a chain from the first stock card: meter kind 1 needs 5.
    std::vector<Card> cards;
    for (int r = 6; r <= 10; ++r) cards.push_back({rules::Normal, r, 1 + r % 4, {}});
    cards.push_back({rules::Normal, 2, 1, {}});
    const auto map = board(cards, 3, {preset(2, 5, 2)});
    CompiledLevel level = CompiledLevel::compile(map, 100);
    Deal deal = Deal::make(level, 3);
    deal.initialHitType = 1;
    Sim sim(level, deal);
    sim.opening();
    for (int i = 0; i < 4; ++i) sim.play(i);
    EXPECT_EQ(sim.stockLeft(), 2);
    sim.play(4);
    EXPECT_EQ(sim.stockLeft(), 3);
    EXPECT_EQ(sim.hitNums(), 0);
}

TEST(SolverSim, WildOnThePileBlocksTheStockAndLevelTwoRefusesDrawsWhileACardFits) {
    const auto map = board({{rules::Normal, 6, 1, {}}}, 3, {preset(2, 5, 2)});
    Game two(map, 2);
    two.sim.opening();
    EXPECT_FALSE(two.sim.canDraw());
    Game later(map, 3);
    later.sim.opening();
    EXPECT_TRUE(later.sim.canDraw());

    const auto wild = board({{rules::Ice, 6, 1, {}}}, 3, {"2#100"});
    Game w(wild, 100);
    w.sim.opening();
    EXPECT_FALSE(w.sim.canDraw());
}

TEST(SolverSim, GreedyPlayerWinsAChainAndScoresItsStars) {
    std::vector<Card> cards;
    for (int r = 6; r <= 12; ++r) cards.push_back({rules::Normal, r, 2, {}});
    Game g(board(cards, 4, {preset(3, 5, 1)}), 12);
    // The coin combo: no reward card joins the stock.
    g.deal.initialHitType = rules::LevelRules::ComboCoins;
    Sim sim(g.level, g.deal);
    const auto r = levelgen::GreedyPlayer::playOut(sim);
    EXPECT_TRUE(r.won);
    // 1 + 2 + ... + 7 = 28 for the chain, 10 for the win, 30 for 3 cards left.
    EXPECT_EQ(sim.score(), 28);
    EXPECT_EQ(r.stars, 1);
}

}  // namespace

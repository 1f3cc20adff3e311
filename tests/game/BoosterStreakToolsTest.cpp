// The win streak's head start: extra stock cards and face-up board cards
// taken away at the end of the opening, by the streak's win count.
#include "BoosterSceneFixture.h"
#include "engine/Skeleton.h"
#include "game/rules/CardKinds.h"

namespace {

// What one win count should bring: cards added to the stock, board cards taken away, and the
// banner clip played meanwhile.
struct Streak {
    int winCount;
    int stockAdded;
    int removed;
    const char* clip;
};

void PrintTo(const Streak& s, std::ostream* os) {
    *os << "winCount " << s.winCount;
}

class BoosterStreakToolsTest : public BoosterSceneTest {
  protected:
    // An ice card first, then four normal face-up cards and a covered one.
    void board(int level) {
        // The tests rely on this order. Key 1 lies face down under key 2, and keys 2 to 5 are the
        // ones the tools may take, lowest key first.
        layout(level, 6,
               {{3, 1, rules::Ice, -300, 200, {}},
                {9, 1, 0, 0, 150, {2}},
                {5, 3, 0, -70, 80, {}},
                {6, 4, 0, 70, 80, {}},
                {7, 1, 0, -250, -150, {}},
                {8, 2, 0, 250, -150, {}}},
               {"5#17"});
    }
    // Opens the level and runs the opening up to the moment the tools begin.
    GameControl& openAt(int level, int winCount) {
        // Set before the level opens, so the opening already finds this streak.
        TimeManger::GetTimeInfo().winCount = winCount;
        board(level);
        GameControl& gc = open(level);
        // The first loop waits until openingDone is scheduled, the second until it has run. Each
        // gives up after 600 frames, so an opening that stalls fails the checks instead of hanging
        // the test.
        for (int i = 0; i < 600 && !gc.isInvoking("openingDone"); ++i) frames(1);
        for (int i = 0; i < 600 && gc.isInvoking("openingDone"); ++i) frames(1);
        return gc;
    }
    static engine::Node* banner(GameControl& gc) { return gc.gameNode->find("bringToolBg"); }
};

class StreakCountTest : public BoosterStreakToolsTest,
                        public ::testing::WithParamInterface<Streak> {};

TEST_P(StreakCountTest, TheHeadStartGrowsWithTheStreak) {
    const Streak& s = GetParam();
    GameControl& gc = openAt(40, s.winCount);
    engine::Node* b = banner(gc);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get<engine::Skeleton>()->current(), s.clip);
    EXPECT_TRUE(gc.panel->activeSelf()) << "no input while the tools come";
    EXPECT_TRUE(contains(sounds(), "bring_start_en"));
    // Taken before the tools add anything, as the base for stockAdded.
    const size_t stock = gc.drawCards.size();
    advance(4.0);
    EXPECT_EQ(gc.drawCards.size(), stock + static_cast<size_t>(s.stockAdded));
    EXPECT_NE(gc.gameCards[0], nullptr) << "an ice card is never taken";
    // Taking key 2 uncovers key 1, yet with two removals the second one is key 3, not the card
    // just uncovered.
    EXPECT_NE(gc.gameCards[1], nullptr) << "nor a face-down one";
    EXPECT_EQ(gc.gameCards[2] == nullptr, s.removed >= 1);
    EXPECT_EQ(gc.gameCards[3] == nullptr, s.removed >= 2);
    EXPECT_NE(gc.gameCards[4], nullptr);
    EXPECT_EQ(banner(gc), nullptr);
    EXPECT_FALSE(gc.panel->activeSelf());
    // Nothing may be left in flight: a leftover jump flag or addCarding count would mean the stock
    // never settled.
    for (Card* c : gc.drawCards) EXPECT_FALSE(c->m_jumping);
    EXPECT_EQ(gc.addCarding, 0);
    EXPECT_TRUE(gc.drawCards.back()->canClick);
    // The fan keeps its right end and grows to the left. Six cards at spacing 15 put the front
    // card 75 units left of kStockRightX.
    const float t = GameControl::fanSpacing(static_cast<int>(gc.drawCards.size()));
    EXPECT_NEAR(gc.drawCards.front()->node()->position.x,
                GameControl::kStockRightX - t * static_cast<float>(gc.drawCards.size() - 1), 1e-3);
}

// The values sit on both sides of each step: 2 and 3, 5 and 6, 6 and 7. The 12 shows that nothing
// more is added after 7.
INSTANTIATE_TEST_SUITE_P(WinCounts, StreakCountTest,
                         ::testing::Values(Streak{1, 1, 0, "no.1"}, Streak{2, 1, 0, "no.1"},
                                           Streak{3, 1, 1, "no.2"}, Streak{5, 1, 1, "no.2"},
                                           Streak{6, 2, 1, "no.3"}, Streak{7, 2, 2, "no.4"},
                                           Streak{12, 2, 2, "no.4"}),
                         [](const auto& info) {
                             return "winCount" + std::to_string(info.param.winCount);
                         });

TEST_F(BoosterStreakToolsTest, NoToolsWithoutACountingStreakOrOnLevel31AndBelow) {
    // Six wins would bring tools on level 40, so the last pair fails on its level alone.
    for (auto [level, wins] : {std::pair{40, 0}, std::pair{40, -1}, std::pair{31, 6}}) {
        GameControl& gc = openAt(level, wins);
        const size_t stock = gc.drawCards.size();
        EXPECT_EQ(banner(gc), nullptr) << level << " " << wins;
        EXPECT_FALSE(gc.panel->activeSelf());
        // As long as the wait in the counting test, so tools that came late would show up here.
        advance(4.0);
        EXPECT_EQ(gc.drawCards.size(), stock);
        EXPECT_NE(gc.gameCards[2], nullptr);
    }
}

TEST_F(BoosterStreakToolsTest, ToolsThatClearTheBoardWinTheLevel) {
    TimeManger::GetTimeInfo().winCount = 7;
    // Two free normal cards are exactly what seven wins take away, which leaves the board empty
    // without a single move.
    layout(45, 3, {{5, 3, 0, -70, 80, {}}, {6, 4, 0, 70, 80, {}}}, {"2#17"});
    GameControl& gc = open(45);
    advance(6.0);
    EXPECT_TRUE(std::all_of(gc.gameCards.begin(), gc.gameCards.end(),
                            [](Card* c) { return c == nullptr; }));
    EXPECT_TRUE(gc.logo->activeSelf()) << "the win banner";
    EXPECT_TRUE(gc.panel->activeSelf()) << "the input stays with the win";
}

TEST_F(BoosterStreakToolsTest, AStreakCardOnAnEmptyStockBecomesTheStock) {
    TimeManger::GetTimeInfo().winCount = 6;
    // The opening draws the only stock card. Six wins then add two cards and take key 1, while the
    // covered key 0 stays and keeps the level from being won.
    layout(46, 1, {{5, 3, 0, -70, 80, {1}}, {9, 4, 0, 70, 80, {}}}, {"0#17"});
    GameControl& gc = open(46);
    advance(5.0);
    ASSERT_EQ(gc.drawCards.size(), 2u);
    EXPECT_FALSE(gc.add5Btn->activeSelf()) << "the stock is not out any more";
    EXPECT_TRUE(gc.drawCards.back()->canClick);
    tapStock(gc);
    EXPECT_EQ(gc.drawCards.size(), 1u);
}

}  // namespace

// The match arrows: what closing them does to the guide switch and the
// undo and wild flags, level by level.
#include "TutorialFixture.h"

namespace {

struct HideCase {
    int level;
    bool freeUndo;  // the player record's flag before
    bool wildFlag;  // the level's free wild before
    bool guideAfter;
    bool wildAfter;
};

class HideArrowsTest : public TutorialTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideArrowsTest, ClosingTheArrowsSetsTheFlagsByLevel) {
    const HideCase& c = GetParam();
    GameControl& gc = play(c.level);
    gc.gameGrade->hideGrade();
    DataManager::GetGameData().freeUndo = c.freeUndo;
    gc.freeWild = c.wildFlag;
    gc.GuideSwitch = true;
    gc.addJianTou(10, 20, 0);
    gc.gamePanel->setActive(true);
    gc.gamePanel->color = {0, 0, 0, 0.2f};
    ASSERT_EQ(gc.jiantouList.size(), 1u);
    auto arrow = gc.jiantouList[0]->weak();
    EXPECT_FLOAT_EQ(arrow->position.y, 150) << "130 above the card";

    gc.hideGreadeTip();
    frames(1);
    EXPECT_FALSE(arrow) << "arrows go";
    EXPECT_TRUE(gc.jiantouList.empty());
    EXPECT_TRUE(gc.jiantouAnis.empty());
    EXPECT_FLOAT_EQ(gc.gamePanel->color.a, 0);
    EXPECT_EQ(gc.GuideSwitch, c.guideAfter);
    EXPECT_EQ(gc.freeWild, c.wildAfter);
    EXPECT_EQ(DataManager::GetGameData().freeUndo, c.freeUndo || c.level >= 3)
        << "from level 3 on, the undo lesson counts as given";
}

INSTANTIATE_TEST_SUITE_P(Levels, HideArrowsTest,
                         ::testing::Values(HideCase{2, false, false, true, false},
                                           HideCase{4, false, false, false, false},
                                           HideCase{4, true, false, true, false},
                                           HideCase{5, true, true, false, false},
                                           HideCase{8, true, false, true, false},
                                           HideCase{11, true, false, false, false}),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level) +
                                    (info.param.freeUndo ? "" : "UndoDue") +
                                    (info.param.wildFlag ? "Wild" : "");
                         });

TEST_F(TutorialTest, ATapOnACardThatDoesNotFitPointsAtTheMatchesOrElseAtTheStock) {
    GameControl& gc = play(1);
    // Step 1-1 lights a fitting card; a refused tap on it is impossible, so
    // turn the current card into one nothing fits.
    gc.gameGrade->hideGrade();
    gc.curCard->initCard(4, 2, 0);  // a 2 of spades: no face-up card is a 1 or a 3
    ASSERT_EQ(gc.GetCanPickCard(), nullptr);
    Card* refused = gc.gameCards[6];
    tap(refused);
    EXPECT_NE(gc.gameCards[6], nullptr);
    ASSERT_EQ(gc.jiantouList.size(), 1u) << "one arrow, over the stock";
    Card* top = gc.drawCards.back();
    EXPECT_FLOAT_EQ(gc.jiantouList[0]->position.x, top->node()->position.x);
    EXPECT_FLOAT_EQ(gc.jiantouList[0]->position.y, top->node()->position.y + 130);
    EXPECT_TRUE(isLast(top->node()));
    EXPECT_EQ(hitAt(top->node()), top->node());
    EXPECT_EQ(hitAt(gc.gameCards[8]->node()), gc.gamePanel);
    gc.hideGreadeTip();
    gc.gameGrade->hideGrade();

    gc.curCard->initCard(4, 9, 0);  // a 9: the 10 of clubs fits
    tap(gc.gameCards[9]);           // the queen does not
    ASSERT_EQ(gc.jiantouList.size(), 1u);
    EXPECT_FLOAT_EQ(gc.jiantouList[0]->position.y, gc.gameCards[6]->node()->position.y + 130);
    EXPECT_EQ(hitAt(gc.gameCards[6]->node()), gc.gameCards[6]->node());
}

}  // namespace

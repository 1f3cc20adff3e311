// What the wild card and the five-more-cards boosters do once paid for.
#include "BoosterSceneFixture.h"
#include "engine/Image.h"
#include "game/rules/CardKinds.h"

namespace {

using BoosterUseTest = BoosterSceneTest;

TEST_F(BoosterUseTest, TheWildCardFliesOntoThePileAndBecomesTheCurrentCard) {
    peaks(26, 12);
    // Two wilds are owned, so the use costs no coins and one is left for the button to come back
    // with.
    DataManager::GetGameData().tool_wild = 2;
    watchMission(5);
    GameControl& gc = play(26);
    Card* four = gc.curCard;
    ASSERT_TRUE(gc.wildBtn->activeSelf());
    // Reading the sounds also empties the record, so the later check sees only what the tap
    // caused.
    sounds();

    tapButton(gc.wildBtn);
    Card* wild = gc.curCard;
    ASSERT_NE(wild, four);
    EXPECT_EQ(wild->m_specialType, rules::Wild);
    EXPECT_EQ(wild->m_group, rules::Draw);
    EXPECT_TRUE(wild->faceUp());
    EXPECT_TRUE(contains(sounds(), "buy_wild"));
    EXPECT_TRUE(gc.panel->activeSelf()) << "no input while it flies";
    EXPECT_FALSE(gc.wildBtn->activeSelf());
    EXPECT_EQ(missionCount(5), 1);
    // Twelve cards were laid out and the opening drew one. The wild is a card of its own and does
    // not come off the stock.
    EXPECT_EQ(gc.drawCards.size(), 11u) << "the stock is not touched";
    advance(0.5);
    EXPECT_TRUE(four->node()->activeSelf()) << "hidden only when the wild lands";
    advance(0.5);
    EXPECT_FALSE(four->node()->activeSelf());
    EXPECT_NEAR(wild->node()->position.x, gc.curPosX, 1e-3);
    EXPECT_NEAR(wild->node()->position.y, gc.curPosY, 1e-3);
    EXPECT_FALSE(gc.panel->activeSelf());
    EXPECT_TRUE(gc.wildBtn->activeSelf());
    EXPECT_TRUE(contains(sounds(), "show5card"));

    // Any face-up card plays on it.
    EXPECT_TRUE(gc.checkPickCard(gc.gameCards[3]));
    // Neither the 7 nor the 8 would follow the 4 that lay here before, so it is the wild that lets
    // them play.
    EXPECT_TRUE(gc.checkPickCard(gc.gameCards[4]));
}

TEST_F(BoosterUseTest, AWildOnAWildPlaysNoPickAndCostsNothing) {
    peaks(26);
    DataManager::GetGameData().tool_wild = 2;
    GameControl& gc = play(26);
    tapButton(gc.wildBtn);
    // Long enough for the wild to land and the button to come to rest, so home is its true resting
    // place.
    advance(1.3);
    Card* wild = gc.curCard;
    const engine::Vec3 home = gc.wildBtn->position;
    sounds();
    tapButton(gc.wildBtn);
    EXPECT_EQ(sounds(), std::vector<std::string>{"nopick"});
    EXPECT_EQ(gc.curCard, wild);
    // The first wild used one of the two; the refused one must not use the other.
    EXPECT_EQ(DataManager::GetGameData().tool_wild, 1);
    frames(3);
    EXPECT_NE(gc.wildBtn->position, home) << "the button shakes";
    advance(0.5);
    EXPECT_EQ(gc.wildBtn->position, home);
}

TEST_F(BoosterUseTest, AWildTapWhileACardFliesIsIgnored) {
    peaks(26);
    DataManager::GetGameData().tool_wild = 2;
    GameControl& gc = play(26);
    Card* five = gc.gameCards[1];
    tap(five);
    ASSERT_GT(gc.clickNum, 0);
    sounds();
    // Calling the handler directly tests its own check on flying cards, whatever state the button
    // is in.
    gc.onWildClick();
    // The five became the current card at the tap, before it landed.
    EXPECT_EQ(gc.curCard, five);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(DataManager::GetGameData().tool_wild, 2);
}

TEST_F(BoosterUseTest, FiveMoreCardsFillTheEmptyStockAndTheTopOneTakesTapsWhenLanded) {
    // The opening draws one of the two cards and the tap below draws the other, which leaves the
    // stock empty and brings up the button.
    peaks(26, 2);
    DataManager::GetGameData().tool_add5 = 1;
    watchMission(13);
    GameControl& gc = play(26);
    tapStock(gc);
    advance(0.8);
    ASSERT_TRUE(gc.drawCards.empty());
    ASSERT_TRUE(gc.add5Btn->activeSelf());
    sounds();

    tapButton(gc.add5Btn);
    EXPECT_FALSE(gc.add5Btn->activeSelf());
    EXPECT_EQ(missionCount(13), 1);
    ASSERT_EQ(gc.drawCards.size(), 5u);
    for (Card* c : gc.drawCards) {
        EXPECT_EQ(c->m_group, rules::Draw);
        EXPECT_FALSE(c->faceUp());
        EXPECT_FALSE(c->canClick);
    }
    // All five cards are in drawCards at once, but their nodes appear one by one.
    EXPECT_FALSE(gc.drawCards[1]->node()->activeSelf()) << "each shows at its own time";
    advance(0.45);
    EXPECT_EQ(count(sounds(), "add_card"), 5);
    advance(0.6);
    for (int i = 0; i < 5; ++i) {
        Card* c = gc.drawCards[i];
        // Card 4 ends at -165 + 60 = -105, the right end the stock fan has in the deal tests.
        EXPECT_NEAR(c->node()->position.x, -165 + 15 * i, 1e-3) << i;
        EXPECT_NEAR(c->node()->position.y, gc.curPosY, 1e-3);
        // Only the top card may take taps; the four under it wait their turn.
        EXPECT_EQ(c->canClick, i == 4) << i;
    }
    Card* top = gc.drawCards.back();
    tapStock(gc);
    EXPECT_EQ(gc.curCard, top);
    EXPECT_GT(top->m_point, 0);
}

}  // namespace

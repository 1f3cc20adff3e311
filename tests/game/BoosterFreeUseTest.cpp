// The booster lessons' free use: once per player, without paying, and the
// button reads its price again afterwards. The lessons' own steps are the
// tutorial's; here the lesson is taken as started (its flag set, the button
// raised above the dim layer and reading FREE).
#include "BoosterSceneFixture.h"
#include "game/rules/CardKinds.h"

namespace {

class BoosterFreeUseTest : public BoosterSceneTest {
  protected:
    // What a lesson leaves when it starts.
    static void startLesson(GameControl& gc, engine::Node* button, bool& flag) {
        // The flag is the level's own member, such as gc.freeUndo, which marks a lesson in
        // progress. The member of the same name in GameData records that the free use is spent.
        flag = true;
        button->find("freeBg")->setActive(true);
        button->find("coinBg")->setActive(false);
        button->setParent(gc.gameNode, true);
    }
    // The button must be back under bottomBg at its old place on screen. The position has to be
    // taken before startLesson, which changes the button's parent.
    static void expectPriceShownAgain(GameControl& gc, engine::Node* button, engine::Vec3 world) {
        EXPECT_FALSE(childShown(button, "freeBg"));
        EXPECT_TRUE(childShown(button, "coinBg"));
        EXPECT_EQ(button->parent(), gc.node()->find("bottomBg"));
        EXPECT_NEAR(button->worldPosition().x, world.x, 1e-3);
        EXPECT_NEAR(button->worldPosition().y, world.y, 1e-3);
    }
    static bool shopOpen(GameControl& gc) { return gc.node()->find("shop") != nullptr; }
};

TEST_F(BoosterFreeUseTest, TheFreeUndoCostsNothingPointsAtTheMissedCardAndComesOnce) {
    peaks(26);
    GameControl& gc = play(26);  // no coins, no undo held
    // The undo needs a draw to take back.
    tapStock(gc);
    advance(0.5);
    DataManager::GetGameData().freeUndo = false;
    const engine::Vec3 world = gc.undoBtn->worldPosition();
    startLesson(gc, gc.undoBtn, gc.freeUndo);
    const size_t stock = gc.drawCards.size();

    gc.onUndoClick();
    EXPECT_EQ(gc.drawCards.size(), stock + 1) << "the draw is undone";
    EXPECT_FALSE(shopOpen(gc));
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(gc.freeUndo);
    expectPriceShownAgain(gc, gc.undoBtn, world);
    EXPECT_FALSE(DataManager::GetGameData().freeUndo) << "set once the hint is closed";
    advance(0.5);
    EXPECT_TRUE(gc.GuideSwitch);
    EXPECT_FALSE(gc.jiantouList.empty()) << "arrows over the card that was missed";

    // Playing it closes the hint; the next undo is paid for.
    tap(gc.gameCards[1]);
    advance(0.8);
    // For the undo this is recorded only when the hint closes; the five cards and the wild record
    // it on the click itself.
    EXPECT_TRUE(DataManager::GetGameData().freeUndo);
    ASSERT_TRUE(gc.undoBtn->activeSelf());
    tapButton(gc.undoBtn);
    EXPECT_TRUE(shopOpen(gc));
    // The current card is the one just played; an undo that slipped through would have taken it
    // back.
    EXPECT_EQ(gc.curCard->m_point, 5) << "nothing undone without paying";
}

TEST_F(BoosterFreeUseTest, TheFreeFiveCardsCostNothingAndComeOnce) {
    // One card for the opening and one for the tap below: the five-card button comes up on an
    // empty stock.
    peaks(26, 2);
    GameControl& gc = play(26);
    tapStock(gc);
    advance(0.8);
    ASSERT_TRUE(gc.add5Btn->activeSelf());
    GameData& gd = DataManager::GetGameData();
    gd.freeAdd5 = false;
    const engine::Vec3 world = gc.add5Btn->worldPosition();
    startLesson(gc, gc.add5Btn, gc.freeAdd5);

    gc.onAdd5CardClick();
    // The stock was empty, so exactly the five new cards are there.
    EXPECT_EQ(gc.drawCards.size(), 5u);
    EXPECT_FALSE(shopOpen(gc));
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(gc.freeAdd5);
    EXPECT_TRUE(gd.freeAdd5);
    expectPriceShownAgain(gc, gc.add5Btn, world);

    advance(1.2);
    // Draws the five cards out again so that the button returns for a second, paid use.
    for (int i = 0; i < 5; ++i) {
        tapStock(gc);
        advance(0.5);
    }
    advance(0.5);
    ASSERT_TRUE(gc.add5Btn->activeSelf());
    tapButton(gc.add5Btn);
    EXPECT_TRUE(shopOpen(gc));
    // The second press opened the shop and dealt nothing.
    EXPECT_TRUE(gc.drawCards.empty());
}

TEST_F(BoosterFreeUseTest, TheFreeWildCostsNothingGuidesToAMatchAndComesOnce) {
    peaks(5);
    GameControl& gc = play(5);
    GameData& gd = DataManager::GetGameData();
    gd.freeWild = false;
    const engine::Vec3 world = gc.wildBtn->worldPosition();
    startLesson(gc, gc.wildBtn, gc.freeWild);

    gc.onWildClick();
    EXPECT_TRUE(gc.isWildCard());
    EXPECT_FALSE(shopOpen(gc));
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(gd.freeWild);
    expectPriceShownAgain(gc, gc.wildBtn, world);
    advance(1.0);
    EXPECT_TRUE(gc.GuideSwitch);
    EXPECT_FALSE(gc.jiantouList.empty()) << "arrows over what the wild takes";

    // Any open card goes on a wild; playing one is what ends this lesson, so gc.freeWild is
    // checked after it.
    tap(gc.gameCards[3]);
    advance(0.8);
    EXPECT_FALSE(gc.freeWild) << "played on: the lesson is over";
    tapButton(gc.wildBtn);
    EXPECT_TRUE(shopOpen(gc));
    // The player has no coins, so the second press must not place a wild.
    EXPECT_FALSE(gc.isWildCard());
}

}  // namespace

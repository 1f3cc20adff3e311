// The undo booster and its history: undoing draws and plays, what an undo
// gives back and what it keeps, and the rules that cut the history.
#include "BoosterSceneFixture.h"
#include "engine/Image.h"
#include "game/rules/CardKinds.h"

namespace {

using UndoTest = BoosterSceneTest;

// History bookkeeping for one draw: undoCards starts with the opening card and gains the drawn
// one, so it holds 2 entries. The undo removes the last and makes the first current again. With 1
// entry left there is nothing earlier to return to, so the button hides although 800 coins remain.
TEST_F(UndoTest, UndoingADrawPutsTheSameCardBackOnTheStockFaceDown) {
    peaks(26);
    GameControl& gc = play(26);
    DataManager::GetGameData().coin = 1000;
    gc.RefreshCoin();
    Card* four = gc.curCard;
    tapStock(gc);
    advance(0.5);
    Card* drawn = gc.curCard;
    // Rank and suit are noted while the card is face up. The undo turns it face down, and the
    // second draw must show these same values.
    const int rank = drawn->m_point, suit = drawn->m_color;
    ASSERT_EQ(gc.undoCards.size(), 2u);
    ASSERT_TRUE(gc.undoBtn->activeSelf());
    EXPECT_FALSE(four->node()->activeSelf()) << "covered by the drawn card";
    // Taken before the undo, because the undo appends the drawn card to drawCards and back() then
    // names that card instead.
    Card* nextDown = gc.drawCards.back();
    // Reading the sound list also empties it, so the check after the tap sees just what the undo
    // played.
    sounds();

    tapButton(gc.undoBtn);
    EXPECT_TRUE(contains(sounds(), "undo"));
    EXPECT_EQ(gc.drawCards.back(), drawn);
    EXPECT_FALSE(drawn->faceUp());
    EXPECT_FALSE(drawn->canClick) << "not while it flies back";
    EXPECT_FALSE(nextDown->canClick);
    EXPECT_FALSE(takesTaps(gc.undoBtn));
    EXPECT_EQ(gc.curCard, four);
    EXPECT_TRUE(four->node()->activeSelf());
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_FALSE(gc.undoBtn->activeSelf()) << "nothing left to undo";
    EXPECT_EQ(coins(), 1000 - 200) << "level 26 undo price";
    advance(0.7);
    EXPECT_TRUE(drawn->canClick);
    EXPECT_NEAR(drawn->node()->position.x, GameControl::kStockRightX, 1e-3);
    EXPECT_NEAR(drawn->node()->position.y, gc.curPosY, 1e-3);
    // The stock's cards are numbered from 0 in drawCards order, so the returned card must take the
    // last index to lie on top of the pile.
    EXPECT_EQ(drawn->node()->siblingIndex(), static_cast<int>(gc.drawCards.size()) - 1);

    tapStock(gc);
    EXPECT_EQ(gc.curCard, drawn);
    EXPECT_EQ(drawn->m_point, rank) << "the same card comes again";
    EXPECT_EQ(drawn->m_color, suit);
}

// Two plays are undone one after the other, each paid with one stored undo, so tool_back goes 5,
// 4, 3. The undo reverses the board, the history and the combo marks, while coins, score and the
// matchNums chain keep their values from after both plays.
TEST_F(UndoTest, UndoingAPlayCoversAgainTurnsFaceDownAndKeepsCoinsAndScore) {
    peaks(26);
    DataManager::GetGameData().tool_back = 5;
    GameControl& gc = play(26);
    gc.setHitType(0);  // six marks: no combo reward in the way
    Card* four = gc.curCard;
    Card* nine = gc.gameCards[0];
    Card* five = gc.gameCards[1];
    Card* six = gc.gameCards[2];
    const engine::Vec3 home = six->node()->position;
    tap(five);
    tap(six);
    advance(0.8);
    ASSERT_TRUE(nine->faceUp());
    ASSERT_TRUE(nine->canClick);
    // Read after both plays have settled. A value that the undo took back would differ from these,
    // even if it returned to what it was after the first play.
    const int matched = gc.totalMatchNum, score = gc.scoreNum, chain = gc.matchNums;
    ASSERT_EQ(gc.hitNums, 2);
    ASSERT_EQ(gc.hitDotList.size(), 2u);

    tapButton(gc.undoBtn);
    EXPECT_EQ(gc.gameCards[2], six);
    EXPECT_EQ(gc.curCard, five);
    EXPECT_TRUE(five->node()->activeSelf());
    EXPECT_EQ(nine->aboveCardLists.size(), 1u) << "the 6 covers the 9 again";
    EXPECT_FALSE(nine->faceUp());
    EXPECT_FALSE(nine->canClick);
    EXPECT_EQ(gc.hitNums, 1);
    EXPECT_EQ(gc.hitDotList.size(), 1u);
    EXPECT_EQ(gc.totalMatchNum, matched) << "coins stay earned";
    EXPECT_EQ(gc.scoreNum, score);
    EXPECT_EQ(gc.matchNums, chain);
    EXPECT_EQ(DataManager::GetGameData().tool_back, 4);
    EXPECT_EQ(saved().tool_back, 4) << "saved when used";
    advance(0.7);
    EXPECT_NEAR(six->node()->position.x, home.x, 1e-3);
    EXPECT_NEAR(six->node()->position.y, home.y, 1e-3);
    EXPECT_NEAR(six->node()->rotation.z, 0, 1e-3);
    EXPECT_NEAR(six->node()->rotation.x, 0, 1e-3);
    EXPECT_TRUE(six->canClick);
    EXPECT_TRUE(takesTaps(gc.undoBtn));

    // Back to the first card: the history's first entry cannot be undone.
    tapButton(gc.undoBtn);
    advance(0.7);
    EXPECT_EQ(gc.curCard, four);
    EXPECT_EQ(nine->aboveCardLists.size(), 2u);
    EXPECT_FALSE(gc.undoBtn->activeSelf());
    // The button is hidden now, so the handler is called directly. It has to refuse by itself: the
    // 4 stays current and tool_back stays at 3.
    gc.onUndoClick();
    EXPECT_EQ(gc.curCard, four);
    EXPECT_EQ(DataManager::GetGameData().tool_back, 3);
    // The 5 plays again and the level goes on.
    tap(five);
    EXPECT_EQ(gc.curCard, five);
}

// The queen moves up one rank per play and per draw, wrapping after the king: 12, 13, 1, then 2
// after the draw. Undoing the draw gives 1 and undoing the 6 gives 13. The marks follow the same
// path back: 2, erased to 0, restored to 2, then 1.
TEST_F(UndoTest, AnUndoneDrawRestoresTheCombosMarksAndArrowCardsGoBack) {
    layout(27, 8,
           {{9, 1, 0, 0, 150, {1}},
            {5, 3, 0, -70, 80, {}},
            {12, 1, rules::Rank_Up, 250, -150, {}},
            {6, 4, 0, -250, -150, {}}},
           {"7#17"});
    DataManager::GetGameData().tool_back = 5;
    GameControl& gc = play(27);
    gc.setHitType(0);
    Card* queen = gc.gameCards[2];
    ASSERT_EQ(queen->m_point, 12);
    tap(gc.gameCards[1]);  // 5 on the 4
    tap(gc.gameCards[3]);  // 6 on the 5
    advance(0.8);
    ASSERT_EQ(gc.hitNums, 2);
    EXPECT_EQ(queen->m_point, 1) << "two moves: Q, K, A";
    tapStock(gc);
    advance(0.5);
    EXPECT_EQ(gc.hitNums, 0) << "a draw erases the marks";
    // Two marks were erased, and offIndex reads 2 until the undo sets it to 0 along with bringing
    // the marks back.
    EXPECT_EQ(gc.offIndex, 2);
    EXPECT_EQ(queen->m_point, 2);

    tapButton(gc.undoBtn);
    EXPECT_EQ(queen->m_point, 1) << "moved back before anything else";
    EXPECT_EQ(gc.hitNums, 2);
    EXPECT_EQ(gc.hitDotList.size(), 2u);
    EXPECT_EQ(gc.offIndex, 0);
    advance(0.7);
    tapButton(gc.undoBtn);
    EXPECT_EQ(queen->m_point, 13);
    EXPECT_EQ(gc.hitNums, 1);
}

TEST_F(UndoTest, UndoIsRefusedWhileACardFliesAndOnLevelsOneAndTwo) {
    peaks(26);
    DataManager::GetGameData().tool_back = 5;
    GameControl& gc = play(26);
    Card* five = gc.gameCards[1];
    tap(five);
    // Guards the test itself: no time has passed since the tap, so a card must still be in flight
    // when the undo is tried.
    ASSERT_GT(gc.clickNum, 0);
    sounds();
    gc.onUndoClick();
    EXPECT_EQ(gc.curCard, five);
    EXPECT_EQ(gc.undoCards.size(), 2u);
    EXPECT_FALSE(contains(sounds(), "undo"));
    EXPECT_EQ(DataManager::GetGameData().tool_back, 5) << "nothing paid";

    GameControl& two = play(2);
    two.gameCards[0]->clickEvent();  // the 5 on the 4
    advance(0.8);
    ASSERT_EQ(two.gameCards[0], nullptr);
    // On level 2 the play is not even recorded. The refusal must therefore cope with an empty
    // history, not just with one that is down to its first entry.
    EXPECT_TRUE(two.undoCards.empty());
    EXPECT_FALSE(two.undoBtn->activeSelf());
    sounds();
    two.onUndoClick();
    EXPECT_FALSE(contains(sounds(), "undo"));
    EXPECT_EQ(DataManager::GetGameData().tool_back, 5);
}

// The history grows to 3 entries (opening card, 5, drawn card), and the wild replaces them all
// with itself. The next play makes it 2, which is enough for the button to return; undoing that
// play leaves the wild alone again.
TEST_F(UndoTest, AWildBoosterRestartsTheHistoryAndUndoComesBackAfterTwoMoves) {
    peaks(26, 12);
    GameControl& gc = play(26);
    GameData& gd = DataManager::GetGameData();
    gd.tool_back = 5;
    gd.tool_wild = 1;
    gc.RefreshCoin();
    tap(gc.gameCards[1]);
    advance(0.8);
    tapStock(gc);
    advance(0.5);
    ASSERT_EQ(gc.undoCards.size(), 3u);
    ASSERT_TRUE(gc.undoBtn->activeSelf());

    tapButton(gc.wildBtn);
    Card* wild = gc.curCard;
    ASSERT_EQ(wild->m_specialType, rules::Wild);
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_EQ(gc.undoCards[0], wild);
    EXPECT_FALSE(gc.undoBtn->activeSelf());
    advance(1.0);
    tap(gc.gameCards[3]);  // any card plays on the wild
    advance(0.8);
    ASSERT_EQ(gc.undoCards.size(), 2u);
    EXPECT_TRUE(gc.undoBtn->activeSelf()) << "the move after the wild can be undone";
    tapButton(gc.undoBtn);
    advance(0.7);
    EXPECT_EQ(gc.curCard, wild) << "the wild is as far back as undo goes";
    EXPECT_FALSE(gc.undoBtn->activeSelf());
    EXPECT_NE(gc.gameCards[3], nullptr);
}

TEST_F(UndoTest, AnAutomaticRemovalCutsTheHistoryBackToTheCurrentCard) {
    // A coin card under the 5: playing the 5 turns it up and it pays itself.
    layout(28, 8, {{0, 0, rules::Coin, 0, 150, {1}}, {5, 3, 0, -70, 80, {}}, {6, 4, 0, 70, 80, {}}},
           {"7#17"});
    GameControl& gc = play(28);
    tap(gc.gameCards[1]);
    // At 0.1 s the coin card is still on the board and the play of the 5 can be undone. By 1.2 s
    // it has removed itself, and the history drops from 2 entries to 1, which hides the button.
    advance(0.1);
    ASSERT_EQ(gc.undoCards.size(), 2u);
    EXPECT_TRUE(gc.undoBtn->activeSelf());
    advance(1.1);
    ASSERT_EQ(gc.gameCards[0], nullptr) << "the coin card went by itself";
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_EQ(gc.undoCards[0], gc.curCard);
    EXPECT_FALSE(gc.undoBtn->activeSelf());
}

TEST_F(UndoTest, ATwoRankCardGoesBackToItsBoardScale) {
    layout(29, 8, {{0, 0, rules::Plus + 4, 0, 100, {}}, {9, 2, 0, 250, -150, {}}}, {"7#1"});
    DataManager::GetGameData().tool_back = 5;
    GameControl& gc = play(29);  // a red A+K on the ace of diamonds
    Card* plus = gc.gameCards[0];
    // Makes sure the tap below really plays the card; a refused tap would leave it at its board
    // scale and the later checks would prove nothing.
    ASSERT_TRUE(gc.checkPickCard(plus));
    tap(plus);
    advance(0.8);
    // The image has full scale as the current card and kPlusScale on the board, so the undo must
    // restore the scale as well as the position.
    EXPECT_NEAR(plus->m_image->node()->scale.x, 1, 1e-3);
    tapButton(gc.undoBtn);
    advance(0.7);
    EXPECT_NEAR(plus->m_image->node()->scale.x, Card::kPlusScale.x, 1e-3);
    EXPECT_NEAR(plus->m_image->node()->scale.y, Card::kPlusScale.y, 1e-3);
}

}  // namespace

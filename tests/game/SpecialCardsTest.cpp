// Special cards on the board: +2, coin, chained, ice and hammer, arrows.
#include "BoosterSceneFixture.h"
#include "GameSceneFixture.h"
#include "engine/Image.h"
#include "engine/Skeleton.h"
#include "game/GameGrade.h"
#include "game/rules/CardKinds.h"

namespace {

using SpecialCardsTest = GameSceneTest;
using LaidOutSpecialCardsTest = BoosterSceneTest;

// Looks at direct children only. A node whose destruction is pending is still in the list, so it
// is skipped and a coin that has just landed is not counted.
int countNamed(const engine::Node* parent, const std::string& name) {
    int n = 0;
    for (auto& c : parent->children())
        if (c->name() == name && !c->destroyPending()) ++n;
    return n;
}

TEST_F(SpecialCardsTest, APlusTwoCardUncoveredWithAnEmptyStockBecomesTheStock) {
    GameControl& gc = play(50);
    gc.gameGrade->hideGrade();  // level 50 opens with a tutorial step, tapped away
    ASSERT_TRUE(gc.drawCards.empty());
    ASSERT_TRUE(gc.add5Btn->activeSelf()) << "offered when the stock ran out";
    // A weak handle, because the card is destroyed during the test and a plain pointer could not
    // tell that it is gone.
    auto give = gc.gameCards[0]->weakAs<Card>();
    tap(gc.gameCards[1]);
    const double t0 = now();
    // The covered card turns up 0.2 s after the tap, so 0.25 s is just past the moment it plays
    // itself.
    runTo(t0 + 0.25);
    EXPECT_EQ(gc.gameCards[0], nullptr) << "it plays itself once uncovered";
    EXPECT_FALSE(gc.add5Btn->activeSelf());
    EXPECT_TRUE(gc.panel->activeSelf());
    ASSERT_EQ(gc.drawCards.size(), 2u);
    // The back of drawCards is the top of the stock, and only the top card may be clicked.
    EXPECT_TRUE(gc.drawCards[1]->canClick) << "the first one made ends on top";
    EXPECT_FALSE(gc.drawCards[0]->canClick);
    EXPECT_EQ(gc.drawCards[0]->m_point, 0) << "blank until drawn";
    EXPECT_EQ(gc.hitNums, 1) << "a +2 card is not a hit";
    EXPECT_EQ(gc.totalMatchNum, 1);
    // The starting card and the one played by the tap; the +2 card adds no entry of its own.
    EXPECT_EQ(gc.undoCards.size(), 2u);
    // It grows and fades for 0.4 s, then goes and cuts the undo history.
    runTo(t0 + 0.2 + 0.4 + 0.03);
    EXPECT_FALSE(give);
    // The cut leaves just the current card, and with nothing before it to return to the undo
    // button hides.
    EXPECT_EQ(gc.undoCards.size(), 1u);
    EXPECT_FALSE(gc.undoBtn->activeSelf());
    auto s = sounds();
    EXPECT_TRUE(contains(s, "card_flip_1"));
    EXPECT_TRUE(contains(s, "card_flip_2"));
    // The second card starts 0.4 s after the +2 turned up and lands 0.6 s later.
    runTo(t0 + 0.2 + 1.0 - 0.02);
    // Input stays blocked until the second card lands: 0.2 s to turn up, 0.4 s until it starts and
    // 0.6 s of flight make 1.2 s after the tap. The checks stand 0.02 s before and after that.
    EXPECT_TRUE(gc.panel->activeSelf());
    runTo(t0 + 0.2 + 1.0 + 0.02);
    EXPECT_FALSE(gc.panel->activeSelf());
    advance(0.25);
    // Once settled, stock cards lie 15 apart with the top one furthest right: -120, then -105.
    EXPECT_NEAR(gc.drawCards[0]->node()->position.x, -120, 1e-3);
    EXPECT_NEAR(gc.drawCards[1]->node()->position.x, -105, 1e-3);
    EXPECT_NEAR(gc.drawCards[1]->node()->position.y, -470, 1e-3);
    tapStock(gc);
    EXPECT_EQ(gc.drawCards.size(), 1u);
    // The point was 0 while the card lay in the stock, so at least 1 shows that drawing gave it a
    // rank.
    EXPECT_GE(gc.curCard->m_point, 1);
}

TEST_F(SpecialCardsTest, APlusTwoCardThatEmptiesTheBoardLeavesTheInputToTheWin) {
    GameControl& gc = play(59);
    tap(gc.gameCards[1]);
    const double t0 = now();
    runTo(t0 + 0.25);
    ASSERT_EQ(gc.gameCards[0], nullptr) << "the +2 plays itself and the board is empty";
    // Its two cards land 1.0 s after it turned up; the win goes on holding the input.
    runTo(t0 + 0.2 + 1.0 + 0.1);
    // The +2 and the win each hold the input block. After 1.3 s the +2 has let go of its hold and
    // the win's is the one left, so the panel must stay up.
    EXPECT_EQ(gc.blocker.holds(), 1);
    EXPECT_TRUE(gc.panel->activeSelf()) << "the +2's end must not unblock the win";
    while (gc.panel->activeSelf() && now() < t0 + 10) frames(1);
    // The loop above runs until the panel goes, with a limit of 10 s so that a block never
    // released fails here and does not hang the run.
    EXPECT_EQ(DataManager::GetGameData().curlevel, 60)
        << "free again only when the win screen opens";
}

TEST_F(SpecialCardsTest, ACoinCardPaysFortyCoinsAndNoScoreAndCutsTheUndoHistory) {
    GameControl& gc = play(51);
    tap(gc.gameCards[1]);
    ASSERT_EQ(gc.undoCards.size(), 2u);
    EXPECT_TRUE(gc.undoBtn->activeSelf());
    sounds();
    advance(0.25);
    EXPECT_EQ(gc.gameCards[0], nullptr);
    // The hit pays 1 and the coin card 40, while the score below counts the hit alone.
    EXPECT_EQ(gc.totalMatchNum, 1 + 40);
    EXPECT_EQ(gc.scoreNum, 1);
    EXPECT_TRUE(contains(sounds(), "tielian"));
    EXPECT_EQ(countNamed(gc.gameNode, "coin"), 20 + 1) << "its shower and the hit's one coin";
    // This makes 0.65 s since the tap, past the 0.2 s to turn up and the 0.4 s fade after which
    // the history is cut.
    advance(0.4);
    EXPECT_EQ(gc.undoCards.size(), 1u);
    EXPECT_FALSE(gc.undoBtn->activeSelf());
    advance(1.5);
    EXPECT_EQ(countNamed(gc.gameNode, "coin"), 0) << "coins go when they land";
}

TEST_F(SpecialCardsTest, BreakingAChainThrowsTheCurrentCardAndBringsBackTheOneBefore) {
    GameControl& gc = play(52);
    Card* two = gc.curCard;
    ASSERT_EQ(two->m_point, 2);
    tapStock(gc);
    advance(0.5);
    Card* eight = gc.curCard;
    ASSERT_EQ(eight->m_point, 8);
    // The history holds the 2 and then the 8, so there is an earlier card to bring back when the 8
    // is thrown.
    ASSERT_EQ(gc.undoCards.size(), 2u);
    EXPECT_FALSE(two->node()->activeSelf());
    Card* chained = gc.gameCards[0];
    ASSERT_TRUE(chained->m_tieLian->activeSelf());
    // Kept for comparison, since breaking a chain must count neither as a hit nor as a miss.
    const int miss = gc.missNum;
    sounds();
    tap(chained);
    EXPECT_TRUE(contains(sounds(), "throw"));
    EXPECT_EQ(gc.gameCards[0], chained) << "the chained card stays on the board";
    // The card's kind changes at the tap, long before the chain is seen to break, but it takes
    // clicks only at the end of the animation.
    EXPECT_EQ(chained->m_specialType, rules::Normal);
    EXPECT_EQ(gc.curCard, two);
    EXPECT_TRUE(two->node()->activeSelf());
    // The thrown 8 leaves the history at once, so undo can't bring back a card that is about to be
    // destroyed.
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_EQ(gc.undoCards[0], two);
    EXPECT_TRUE(eight->m_jumping);
    EXPECT_EQ(gc.hitNums, 0);
    EXPECT_EQ(gc.matchNums, 0);
    EXPECT_EQ(gc.missNum, miss);
    auto eightW = eight->weakAs<Card>();
    // The throw comes first and the chain breaks when the card reaches it. At 1.1 s the break is
    // playing; at 1.5 s the 8 is destroyed and the chain hidden.
    advance(1.1);
    EXPECT_TRUE(contains(sounds(), "tielian"));
    EXPECT_EQ(chained->m_tieLian->get<engine::Skeleton>()->current(), "break");
    advance(0.4);
    EXPECT_FALSE(eightW) << "the thrown card is used up";
    EXPECT_FALSE(chained->m_tieLian->activeSelf());
    EXPECT_TRUE(chained->canClick);
}

TEST_F(SpecialCardsTest, BreakingAChainWithOneCardInTheHistoryDrawsTheNextStockCard) {
    GameControl& gc = play(54);
    Card* eight = gc.curCard;
    ASSERT_EQ(gc.undoCards.size(), 1u);
    tap(gc.gameCards[0]);
    ASSERT_NE(gc.curCard, eight);
    EXPECT_EQ(gc.curCard->m_point, 5);
    EXPECT_EQ(gc.drawCards.size(), 1u);
    // The drawn 5 replaces the thrown 8 as the single entry, so the history still ends with the
    // current card.
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_EQ(gc.undoCards[0], gc.curCard);
    auto eightW = eight->weakAs<Card>();
    advance(0.5);
    ASSERT_TRUE(eightW);
    EXPECT_TRUE(eight->node()->activeSelf()) << "still flying at the chain";
    advance(1.0);
    EXPECT_FALSE(eightW);
}

TEST_F(SpecialCardsTest, BreakingAChainWithNothingToTakeItsPlaceKeepsTheThrownCard) {
    GameControl& gc = play(53);  // the chain's kind is written 62
    Card* eight = gc.curCard;
    ASSERT_TRUE(gc.drawCards.empty());
    ASSERT_EQ(gc.undoCards.size(), 1u);
    Card* chained = gc.gameCards[0];
    EXPECT_EQ(chained->m_specialType, rules::Cane);
    tap(chained);
    // With one card in the history and an empty stock there is no replacement, so the 8 stays
    // current even while it is thrown.
    EXPECT_EQ(gc.curCard, eight);
    EXPECT_EQ(chained->m_specialType, rules::Normal);
    auto eightW = eight->weakAs<Card>();
    advance(1.6);
    ASSERT_TRUE(eightW) << "kept as the current card";
    EXPECT_EQ(gc.curCard, eight);
    EXPECT_TRUE(eight->node()->activeSelf());
    EXPECT_FALSE(eight->m_jumping);
    // The 8 has flown to the chain and must be back at the current card's place, no longer marked
    // as jumping, or play could not go on from it.
    EXPECT_NEAR(eight->node()->position.x, gc.curPosX, 1e-3);
    EXPECT_NEAR(eight->node()->position.y, gc.curPosY, 1e-3);
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_EQ(gc.undoCards[0], eight);
    // The level goes on: the freed 7 plays on the 8.
    tap(chained);
    EXPECT_EQ(gc.gameCards[0], nullptr);
    EXPECT_EQ(gc.curCard, chained);
}

TEST_F(SpecialCardsTest, DoubleIceTakesTwoHammersOneLayerEach) {
    GameControl& gc = play(55);
    Card* ice = gc.gameCards[0];
    ASSERT_TRUE(ice->faceUp());
    ASSERT_TRUE(ice->m_ice->activeSelf());
    EXPECT_EQ(ice->m_ice->get<engine::Image>()->picture(), "card/gongneng_ice2");
    // An iced card can't be picked whatever its rank; the same card passes this check once both
    // layers are off.
    EXPECT_FALSE(gc.checkPickCard(ice));
    tap(gc.gameCards[3]);
    sounds();
    advance(0.25);
    EXPECT_EQ(gc.gameCards[1], nullptr) << "the hammer left the board as it turned up";
    EXPECT_TRUE(gc.panel->activeSelf());
    // The mark stays on the ice while a blow is on its way to it.
    EXPECT_TRUE(ice->m_jumping);
    EXPECT_TRUE(contains(sounds(), "hammer"));
    EXPECT_EQ(gc.undoCards.size(), 1u) << "a hammer cuts the undo history";
    EXPECT_NE(gc.node()->find("chuizi"), nullptr);
    // This makes 1.85 s since the tap. The hammer turned up at 0.2 s and its blow takes 1.6 s, so
    // it landed at 1.8 s and the input is free again.
    advance(1.6);
    EXPECT_FALSE(gc.panel->activeSelf());
    EXPECT_TRUE(contains(sounds(), "icebreak"));
    // One blow takes one layer: the double ice becomes plain ice with the other picture, and still
    // can't be played.
    EXPECT_EQ(ice->m_specialType, rules::Ice);
    EXPECT_FALSE(ice->m_jumping);
    EXPECT_EQ(ice->m_ice->get<engine::Image>()->picture(), "card/gongneng_ice1");
    EXPECT_FALSE(gc.checkPickCard(ice));
    advance(0.7);
    EXPECT_EQ(gc.node()->find("chuizi"), nullptr) << "the hammer goes after the blow";
    tap(gc.gameCards[4]);
    // The second hammer runs on the same times, 0.2 s to turn up and 1.6 s to strike, so 1.95 s is
    // past its blow.
    advance(0.25 + 1.7);
    EXPECT_EQ(ice->m_specialType, rules::Normal);
    EXPECT_FALSE(ice->m_ice->activeSelf());
    EXPECT_TRUE(gc.checkPickCard(ice)) << "a plain 7 on the 6";
    tap(ice);
    EXPECT_EQ(gc.gameCards[0], nullptr);
}

TEST_F(SpecialCardsTest, AHammerWithNoIceWaitsUntilAnIceCardTurnsUp) {
    GameControl& gc = play(58);
    Card* hammer = gc.gameCards[0];
    ASSERT_TRUE(hammer->faceUp());
    // The result is the hammer's index in gameCards, so 0 means the first card here and not a
    // failure.
    EXPECT_EQ(gc.findHumerCard(), 0);
    EXPECT_FALSE(gc.findIceCard());
    tap(hammer);
    EXPECT_EQ(sounds(), std::vector<std::string>{"nopick"}) << "a hammer is not played by a tap";
    EXPECT_EQ(gc.gameCards[0], hammer);
    // Playing this card uncovers the ice, and that sets off the hammer that was already lying face
    // up.
    tap(gc.gameCards[2]);
    advance(0.25);
    EXPECT_EQ(gc.gameCards[0], nullptr);
    advance(1.7);
    EXPECT_EQ(gc.gameCards[1]->m_specialType, rules::Normal);
}

TEST_F(SpecialCardsTest, AHammerTurningUpWhileTheOnlyIceIsStruckActsOnceTheBlowLands) {
    // Playing the 5 uncovers hammer 3, which strikes the double ice; leaving,
    // it uncovers the +2 card, which goes by itself and uncovers hammer 1 while
    // the ice is still under the blow.
    GameControl& gc = play(9101);
    Card* ice = gc.gameCards[0];
    Card* waiting = gc.gameCards[1];
    tap(gc.gameCards[4]);
    const double t0 = now();
    // Hammer 3 turned up at 0.2 s and its blow lands at 1.8 s. In between the +2 has gone and
    // uncovered hammer 1, whose only possible target is still jumping.
    runTo(t0 + 1.0);
    EXPECT_EQ(gc.gameCards[3], nullptr);
    ASSERT_EQ(gc.gameCards[1], waiting);
    EXPECT_TRUE(waiting->faceUp());
    EXPECT_TRUE(ice->m_jumping) << "the first blow is still on its way";
    // At 1.85 s the first blow has taken one layer and the waiting hammer has left at once. The
    // ice is jumping again, now for the second blow.
    runTo(t0 + 0.2 + 1.6 + 0.05);
    EXPECT_EQ(ice->m_specialType, rules::Ice);
    EXPECT_EQ(gc.gameCards[1], nullptr) << "the waiting hammer acts once the ice is free";
    EXPECT_TRUE(ice->m_jumping);
    // Two blows of 1.6 s, one after the other, end 3.4 s after the tap, when the last layer goes
    // and the input is freed.
    runTo(t0 + 0.2 + 3.2 + 0.05);
    EXPECT_EQ(ice->m_specialType, rules::Normal);
    EXPECT_FALSE(ice->m_ice->activeSelf());
    EXPECT_FALSE(gc.panel->activeSelf());
}

TEST_F(SpecialCardsTest, ArrowCardsMoveOneRankAfterEveryMoveAndWrap) {
    GameControl& gc = play(56);
    Card* up = gc.gameCards[0];    // a King going up
    Card* down = gc.gameCards[1];  // an Ace going down
    Card* hidden = gc.gameCards[2];
    EXPECT_TRUE(up->jiantou1->activeSelf());
    EXPECT_TRUE(up->jiantouBg->activeSelf());
    EXPECT_EQ(up->jiantou1->get<engine::Image>()->picture(), "card/sha_hongxia");
    // The falling card uses the same arrow picture turned upside down.
    EXPECT_FLOAT_EQ(down->jiantou1->rotation.z, 180);
    EXPECT_FALSE(hidden->jiantou1->activeSelf());
    tap(gc.gameCards[3]);
    // Ranks wrap between 1 and 13: the King going up becomes an Ace, and the Ace going down
    // becomes a King.
    EXPECT_EQ(up->m_point, 1);
    EXPECT_EQ(up->m_image->picture(), "card/fang_1");
    EXPECT_EQ(down->m_point, 13);
    EXPECT_EQ(down->m_image->picture(), "card/fang_13");
    EXPECT_EQ(hidden->m_point, 12) << "a face-down card keeps its rank";
    advance(0.7);
    ASSERT_TRUE(hidden->faceUp());
    // Drawing from the stock counts as a move as well, so the ranks shift again, now including the
    // card that has turned up.
    tapStock(gc);
    EXPECT_EQ(up->m_point, 2);
    EXPECT_EQ(down->m_point, 12);
    EXPECT_EQ(hidden->m_point, 13) << "a Queen going up becomes a King";
    // Takes back one step on each face-up arrow card: 13 to 12, 2 to 1 and, across the wrap, 12 to
    // 13.
    gc.backUpOrDown();
    EXPECT_EQ(hidden->m_point, 12);
    EXPECT_EQ(up->m_point, 1);
    EXPECT_EQ(down->m_point, 13);
    // The arrows scroll: up on a rising card, down on a falling one, wrapping at 150.
    for (int f = 0; f < 400; ++f) {
        const float u = up->jiantou1->position.y;
        const float d = down->jiantou1->position.y;
        frames(1);
        const float u2 = up->jiantou1->position.y;
        const float d2 = down->jiantou1->position.y;
        // An arrow moves 1.5 a frame or, once that would pass 150, jumps to the other end. The
        // range of 300 takes about 200 frames, so 400 frames include a wrap for both arrows.
        ASSERT_TRUE(u2 == u + 1.5f || (u + 1.5f > 150 && u2 == -150)) << u << " -> " << u2;
        ASSERT_TRUE(d2 == d - 1.5f || (d - 1.5f < -150 && d2 == 150)) << d << " -> " << d2;
    }
}

// A two-rank card's face is painted smaller and scaled up to a card's size; its
// back is a plain card back and must not be scaled with it.
TEST_F(LaidOutSpecialCardsTest, ATwoRankCardIsTheSizeOfTheOthersFaceDownAndFaceUp) {
    // A two-rank card and a plain one, both under a 7.
    layout(
        29, 8,
        {{0, 0, rules::Plus + 4, 0, 100, {2}}, {5, 1, 0, -200, 100, {2}}, {7, 2, 0, -100, 0, {}}});
    // Level 29 is played from the layout set just above, so that call has to come first.
    GameControl& gc = play(29);
    Card* plus = gc.gameCards[0];
    Card* plain = gc.gameCards[1];
    ASSERT_FALSE(plus->faceUp());
    ASSERT_FALSE(plain->faceUp());
    // The size on screen is the image's size times its scale; neither alone is enough, as the
    // two-rank face is smaller and scaled up.
    auto drawn = [](const Card* c) {
        const engine::Node* img = c->m_image->node();
        return engine::Vec2{img->size.x * img->scale.x, img->size.y * img->scale.y};
    };
    const engine::Vec2 card = drawn(plain);
    EXPECT_NEAR(drawn(plus).x, card.x, 1) << "face down";
    EXPECT_NEAR(drawn(plus).y, card.y, 1) << "face down";
    plus->flipCard();
    plain->flipCard();
    advance(0.5);
    ASSERT_TRUE(plus->faceUp());
    // The digit in the picture's name is the kind's distance from Plus, so Plus + 4 shows
    // card/plus_4.
    EXPECT_EQ(plus->m_image->picture(),
              "card/plus_" + std::to_string(plus->m_specialType - rules::Plus));
    EXPECT_NEAR(drawn(plus).x, drawn(plain).x, 2) << "face up";
    EXPECT_NEAR(drawn(plus).y, drawn(plain).y, 2) << "face up";
}

}  // namespace

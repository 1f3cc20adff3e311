// The video box: offered once per level above 10 on the draw that leaves
// five stock cards; a video watched to its end brings three more cards.
#include "BoosterSceneFixture.h"
#include "game/AdBox.h"
#include "game/GameGrade.h"
#include "game/rules/CardKinds.h"

namespace {

class AdBoxTest : public BoosterSceneTest {
  protected:
    // Draws until the stock holds `left` cards.
    static void drawDownTo(GameControl& gc, size_t left) {
        // Each tap must draw a card or this never ends. The half second lets one draw finish
        // before the next tap.
        while (gc.drawCards.size() > left) {
            tapStock(gc);
            advance(0.5);
        }
    }
    // Level 11 (or `level`) with nine stock cards: eight after the opening.
    GameControl& openWithBox(int level = 11) {
        peaks(level, 9);
        GameControl& gc = play(level);
        // Level 10's own lesson is not part of these tests.
        gc.GuideSwitch = false;
        gc.gameGrade->hideGrade();
        // Drops the events of opening the level, so the tests count from zero.
        EventSink::reset();
        return gc;
    }
};

struct Offer {
    int level;
    bool offered;
};

class AdBoxLevelTest : public AdBoxTest, public ::testing::WithParamInterface<Offer> {};

TEST_P(AdBoxLevelTest, TheBoxComesOnTheDrawThatLeavesFiveCardsAboveLevelTen) {
    GameControl& gc = openWithBox(GetParam().level);
    // Stops one card early, so that the next tap is the draw that leaves five.
    drawDownTo(gc, 6);
    EXPECT_FALSE(gc.adbox->activeSelf());
    EXPECT_EQ(gc.alreadyShowAd, 0);
    // Reading the sounds also empties the record; the result is thrown away so that the next read
    // tells only of the tap below.
    sounds();
    tapStock(gc);
    EXPECT_EQ(gc.adbox->activeSelf(), GetParam().offered);
    EXPECT_EQ(gc.alreadyShowAd, GetParam().offered ? 1 : 0);
    EXPECT_EQ(contains(sounds(), "adbox"), GetParam().offered);
    advance(1.3);  // the box flies over the stock
    // Playing the stock out shows that the counter moves no further, and at level 10 never moves
    // at all.
    drawDownTo(gc, 0);
    EXPECT_EQ(gc.alreadyShowAd, GetParam().offered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AdBoxLevelTest,
                         ::testing::Values(Offer{10, false}, Offer{11, true}, Offer{300, true}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // and they must differ from each other.
                             return "level" + std::to_string(info.param.level);
                         });

TEST_F(AdBoxTest, TheBoxPopsInThenSettlesBesideTheStockAndOnlyThenTakesTaps) {
    GameControl& gc = openWithBox();
    // Held undos pay for the undo further down, so the shop stays out of it.
    DataManager::GetGameData().tool_back = 5;
    gc.RefreshCoin();
    drawDownTo(gc, 6);
    engine::Node* box = gc.adbox;
    tapStock(gc);
    EXPECT_FALSE(takesTaps(box));
    float biggest = 0;
    // The overshoot to 1.08 is brief. Stepping frame by frame finds the peak, where one long
    // advance would show only the settled 0.88.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        biggest = std::max(biggest, box->scale.x);
    }
    EXPECT_NEAR(biggest, 1.08f, 0.01f);
    EXPECT_NEAR(box->scale.x, 0.88f, 1e-3);
    // The scale has settled but the box has yet to reach its place, and a tap on the way must do
    // nothing.
    EXPECT_FALSE(takesTaps(box));
    advance(0.8);
    EXPECT_NEAR(box->position.x, -305, 1e-3);
    EXPECT_NEAR(box->position.y, -474, 1e-3);
    EXPECT_TRUE(takesTaps(box));

    // Once per level: undoing that draw and drawing again brings no second box.
    tapButton(gc.undoBtn);
    advance(0.7);
    // The undo puts the stock back to six, so the next tap passes through five again; only
    // alreadyShowAd, now 1, keeps the box away.
    ASSERT_EQ(gc.drawCards.size(), 6u);
    sounds();
    tapStock(gc);
    EXPECT_FALSE(contains(sounds(), "adbox"));
    EXPECT_EQ(gc.alreadyShowAd, 1);
}

TEST_F(AdBoxTest, AVideoClosedEarlyKeepsTheBoxAndAddsNothing) {
    GameControl& gc = openWithBox();
    startVideos();
    drawDownTo(gc, 5);
    advance(1.3);
    VideoNetwork::setMode(VideoNetwork::Mode::Close);
    tapButton(gc.adbox);
    EXPECT_EQ(eventCount("video_adbox_click"), 1);
    EXPECT_EQ(eventLevel("video_adbox_click"), 11);
    // Waits well past the video's end, so that a reward given late by mistake would show.
    advance(VideoNetwork::videoSeconds() + 1.5);
    ASSERT_NE(gc.adbox, nullptr);
    EXPECT_TRUE(takesTaps(gc.adbox)) << "it can be tapped again";
    EXPECT_EQ(gc.drawCards.size(), 5u);
    // It stays at 1, offered; the value 2 is for a box that has been used.
    EXPECT_EQ(gc.alreadyShowAd, 1);
    EXPECT_EQ(eventCount("video_adbox_success"), 0);
}

TEST_F(AdBoxTest, AWatchedVideoSlipsThreeCardsUnderTheStockAndTheBoxGoes) {
    GameControl& gc = openWithBox();
    startVideos();
    drawDownTo(gc, 5);
    advance(1.3);
    // The back of drawCards is the top of the stock, the card the player draws next.
    Card* top = gc.drawCards.back();
    tapButton(gc.adbox);
    advance(VideoNetwork::videoSeconds() + 0.05);
    EXPECT_EQ(eventCount("video_adbox_success"), 0) << "a tenth of a second after the reward";
    // Together 0.2 seconds after the video's end, so the delayed reward has now been given.
    advance(0.15);
    EXPECT_EQ(eventCount("video_adbox_success"), 1);
    EXPECT_EQ(eventLevel("video_adbox_success"), 11);
    EXPECT_TRUE(gc.panel->activeSelf());
    ASSERT_NE(gc.adbox, nullptr);
    EXPECT_FALSE(takesTaps(gc.adbox));
    advance(1.05);
    EXPECT_EQ(gc.adbox, nullptr) << "the box is used up";
    EXPECT_EQ(gc.alreadyShowAd, 2);
    // Five cards were left and three were added.
    ASSERT_EQ(gc.drawCards.size(), 8u);
    EXPECT_EQ(gc.drawCards.back(), top) << "the new cards lie under the stock";
    sounds();
    advance(1.5);
    const auto s = sounds();
    EXPECT_TRUE(contains(s, "card_flip_1"));
    EXPECT_TRUE(contains(s, "card_flip_3"));
    EXPECT_FALSE(gc.panel->activeSelf());
    // The last card, index 7, lies at kStockRightX and each earlier one a spacing further left, so
    // the fan must have been laid out again for eight cards.
    const float t = GameControl::fanSpacing(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(gc.drawCards[i]->node()->position.x,
                    GameControl::kStockRightX - t * 7 + t * static_cast<float>(i), 1e-3)
            << i;
}

TEST_F(AdBoxTest, ThreeCardsOnAnEmptyStockHideTheFiveCardsButtonAndTheTopTakesTaps) {
    // One card goes to the opening and the tap below draws the other, which leaves the stock
    // empty.
    peaks(12, 2);
    GameControl& gc = play(12);
    tapStock(gc);
    advance(0.8);
    ASSERT_TRUE(gc.add5Btn->activeSelf());
    // Called directly, without box or video, because the box comes while five cards are still
    // there.
    gc.Add3Card();
    EXPECT_FALSE(gc.add5Btn->activeSelf());
    ASSERT_EQ(gc.drawCards.size(), 3u);
    advance(1.3);
    EXPECT_TRUE(gc.drawCards.back()->canClick);
    EXPECT_FALSE(gc.drawCards.front()->canClick);
    tapStock(gc);
    EXPECT_EQ(gc.drawCards.size(), 2u);
}

}  // namespace

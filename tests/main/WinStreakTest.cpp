/*
 * Tests the win streak popup together with the streak button on the main page. A streak opens
 * either after a win, which starts its time window at once, or on entering the main scene, which
 * leaves the window unstarted. Both ways save the record, refresh the button and show the popup.
 * After a win the popup first draws the state before that win and then animates the last step;
 * opened from the button it shows the final state straight away.
 */
#include <string>

#include "MainFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "main/StreakTimer.h"
#include "main/WinStreak.h"

namespace {

using engine::Node;

class WinStreakTest : public MainPiecesTest {
  protected:
    // Level 40 is high enough for the streak button to show, so whether it is hidden depends on
    // the streak alone. The button is opened here because the popup code has to refresh it.
    void SetUp() override {
        MainPiecesTest::SetUp();
        DataManager::GetGameData().curlevel = 40;
        button = open<StreakTimer>("Prefabs/streakBtn");
    }
    // Changes only the record; a button already on screen keeps its old look until something calls
    // show().
    static void setWins(int wins, int64_t startedAgo) {
        TimeInfo& ti = TimeManger::GetTimeInfo();
        ti.winCount = wins;
        ti.winStreakTime = startedAgo < 0 ? -1 : now() - startedAgo;
    }
    // A closed popup can still be in the tree while its removal is pending, so it counts as gone
    // here.
    WinStreak* popup() const {
        Node* n = root->find("winstreak");
        return n && !n->destroyPending() ? n->get<WinStreak>() : nullptr;
    }
    static std::string picture(Node* n) { return n ? n->get<engine::Image>()->picture() : ""; }
    static float bar(WinStreak* w) { return w->barImage->fillAmount; }
    static float columnY(WinStreak* w) { return w->node()->find("bg/window/column")->position.y; }
    static int dotsShown(WinStreak* w) {
        int n = 0;
        for (Node* d : w->dots) n += d->activeSelf();
        return n;
    }
    std::string buttonText() const { return button->timeTxt->text; }
    bool buttonShown() const { return button->node()->activeSelf(); }

    StreakTimer* button = nullptr;
    int played = 0;
};

TEST_F(WinStreakTest, WinOfLevel32OpensAStreakWithAnEmptyBar) {
    ASSERT_NE(button, nullptr);
    setWins(-1, -1);
    EXPECT_FALSE(buttonShown());
    // With no streak running, the win at level 32 opens one but is not counted itself: the saved
    // count is 0 and the window starts now.
    ASSERT_TRUE(WinStreak::showAfterWin(32, [this] { ++played; }));
    const TimeInfo saved = savedTimeInfo();
    EXPECT_EQ(saved.winCount, 0);
    EXPECT_EQ(saved.winStreakTime, now());
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(buttonText(), "03d 00h");
    advance(1.0);
    EXPECT_EQ(buttonText(), "02d 23h");
    WinStreak* w = popup();
    ASSERT_NE(w, nullptr);
    // Long enough for a step animation, to prove that zero wins light no dot and leave the bar
    // empty.
    advance(2.0);
    EXPECT_EQ(bar(w), 0.f);
    EXPECT_EQ(dotsShown(w), 0);
    EXPECT_EQ(played, 0);
    tap(w->node(), "bg/goBtn");
    tapAgain("winstreak/bg/goBtn");
    EXPECT_EQ(played, 1) << "the map's animation goes on once";
}

TEST_F(WinStreakTest, NoPopupUpToLevel32OrOnceEveryStepIsReached) {
    setWins(-1, -1);
    // Level 31 is too low and must leave the count at -1. Eight wins, tried next, are past the
    // last of the seven steps, so there is nothing left to show.
    EXPECT_FALSE(WinStreak::showAfterWin(31, [this] { ++played; }));
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, -1);
    setWins(8, 100);
    EXPECT_FALSE(WinStreak::showAfterWin(50, [this] { ++played; }));
    EXPECT_EQ(popup(), nullptr);
}

struct StepCase {
    int wins;
    int dots;             // dots shown once the last win has animated
    float column;         // where the reward column rests
    int litMark;          // the mark whose face is lit last, -1 none
    const char* lastDot;  // the last dot's picture
};

// Adds the table of steps to the fixture above, which already opens the button and reads the
// popup.
class WinStreakSteps : public WinStreakTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(WinStreakSteps, TheLastWinLightsItsStep) {
    const StepCase c = GetParam();
    setWins(c.wins, 100);
    ASSERT_TRUE(WinStreak::showAfterWin(40, [this] { ++played; }));
    WinStreak* w = popup();
    ASSERT_NE(w, nullptr);
    advance(0.05);
    EXPECT_EQ(dotsShown(w), c.dots - 1) << "drawn as before the win";
    // The bar has seven equal parts. With 3 wins it starts at 2/7 and ends at 3/7.
    EXPECT_FLOAT_EQ(bar(w), (c.wins - 1) / 7.f);
    advance(2.2);
    EXPECT_EQ(dotsShown(w), c.dots);
    EXPECT_FLOAT_EQ(bar(w), c.wins / 7.f);
    EXPECT_FLOAT_EQ(columnY(w), c.column);
    // Dots are numbered from 0, so the last of 3 dots shown is dots[2].
    EXPECT_EQ(picture(w->dots[static_cast<size_t>(c.dots - 1)]), c.lastDot);
    if (c.litMark >= 0) {
        EXPECT_EQ(picture(w->rewards[static_cast<size_t>(c.litMark)]),
                  "ui/streak_mark_" + std::to_string(c.litMark));
    }
    // Marks not reached keep their grey face.
    for (int k = c.litMark + 1; k < 4; ++k)
        EXPECT_EQ(picture(w->rewards[static_cast<size_t>(k)]),
                  "ui/streak_mark_off_" + std::to_string(k));
}

// Marks sit at 1, 3, 6 and 7 wins, and those dots take the mark's picture while the others take
// the plain dot. The column rests at -160 times the last mark reached: 5 wins are past mark 1 but
// short of mark 2, so it stays at -160, and 7 wins give mark 3 and -480.
INSTANTIATE_TEST_SUITE_P(Steps, WinStreakSteps,
                         ::testing::Values(StepCase{1, 1, 0, 0, "ui/streak_mark_0"},
                                           StepCase{2, 2, 0, 0, "ui/streak_dot"},
                                           StepCase{3, 3, -160, 1, "ui/streak_mark_1"},
                                           StepCase{5, 5, -160, 1, "ui/streak_dot"},
                                           StepCase{6, 6, -320, 2, "ui/streak_mark_2"},
                                           StepCase{7, 7, -480, 3, "ui/streak_mark_3"}));

TEST_F(WinStreakTest, TheStreakButtonShowsTheStepsWithoutAnimation) {
    setWins(4, 100);
    button->show();
    ASSERT_TRUE(buttonShown());
    tap(root, "Canvas/streakBtn");
    WinStreak* w = popup();
    ASSERT_NE(w, nullptr);
    // All four dots are there almost at once, where the popup after a win would still show three.
    advance(0.05);
    EXPECT_EQ(dotsShown(w), 4);
    EXPECT_FLOAT_EQ(bar(w), 4 / 7.f);
    EXPECT_FLOAT_EQ(columnY(w), -160);
    advance(2.0);
    EXPECT_EQ(dotsShown(w), 4) << "nothing animates";
    tap(w->node(), "bg/closeBtn");
    advance(0.1);
    EXPECT_EQ(popup(), nullptr);
}

// The window in this name is the three day time limit: the start time stays -1 and the button
// shows a word instead of a countdown, yet the popup does open.
TEST_F(WinStreakTest, EnteringAt32OrLaterOpensAStreakWithoutAWindow) {
    setWins(-1, -1);
    EXPECT_FALSE(WinStreak::openOnEnter(31));
    ASSERT_TRUE(WinStreak::openOnEnter(32));
    const TimeInfo saved = savedTimeInfo();
    EXPECT_EQ(saved.winCount, 0);
    EXPECT_EQ(saved.winStreakTime, -1);
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(buttonText(), "Streak");
    EXPECT_FALSE(button->counting());
    ASSERT_NE(popup(), nullptr);
    // A running streak is not opened again.
    EXPECT_FALSE(WinStreak::openOnEnter(40));
}

}  // namespace

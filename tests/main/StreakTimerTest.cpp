/*
 * Checks the streak button: when it shows, what its countdown reads, and how a streak ends. A test
 * writes the level, win count and start time, then makes the prefab, which reads them at once. The
 * window lasts three days from the start time; when it runs out, count and start are both saved as
 * -1. The time left comes from the clock at each tick, so moving the clock acts on the streak as
 * well.
 */
#include <string>

#include "MainFixture.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "main/StreakTimer.h"

namespace {

class StreakTimerTest : public MainPiecesTest {
  protected:
    // The main page's streak button, made as the main scene makes it, with a
    // streak of `wins` that started `ago` seconds before now (-1: no start).
    StreakTimer* button(int level, int wins, int64_t ago) {
        // Level and streak are set before the prefab is made, because the button decides while
        // being made whether it shows.
        DataManager::GetGameData().curlevel = level;
        TimeInfo& ti = TimeManger::GetTimeInfo();
        ti.winCount = wins;
        ti.winStreakTime = ago < 0 ? -1 : now() - ago;
        engine::Node* n = engine::Templates::instantiate(std::string("Prefabs/streakBtn"), canvas);
        EXPECT_NE(n, nullptr);
        return n ? n->get<StreakTimer>() : nullptr;
    }
    static std::string text(StreakTimer* t) { return t->timeTxt ? t->timeTxt->text : "<none>"; }
    static bool shown(StreakTimer* t) { return t->node()->activeSelf(); }
};

// Above 86400 seconds the form is days and hours, above 3600 hours and minutes, else minutes and
// seconds. The limits themselves take the smaller form, so 86400 reads 24h 00m and 3600 reads 60m
// 00s. For 259199, two days leave 86399 seconds, which is 23 full hours. Negative time reads as
// zero.
TEST(StreakTimerText, FormsByTimeLeft) {
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {
        {259200, "03d 00h"}, {259199, "02d 23h"}, {86401, "01d 00h"}, {86400, "24h 00m"},
        {3601, "01h 00m"},   {3600, "60m 00s"},   {125, "02m 05s"},   {59, "00m 59s"},
        {0, "00m 00s"},      {-7, "00m 00s"},
    };
    for (const auto& c : cases) EXPECT_EQ(StreakTimer::formatTime(c.left), c.text) << c.left;
}

TEST_F(StreakTimerTest, FreshStreakCountsDownFromThreeDays) {
    StreakTimer* t = button(33, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(shown(t));
    EXPECT_EQ(text(t), "03d 00h");
    advance(1.0);
    EXPECT_EQ(text(t), "02d 23h");
    EXPECT_EQ(t->totalTime, StreakTimer::COUNT_TIME - 1);
}

TEST_F(StreakTimerTest, WindowEndingOnScreenEndsTheStreakOnDisk) {
    // Leaves two seconds of the window, so the first tick still shows the button and the second
    // ends the streak.
    StreakTimer* t = button(40, 5, StreakTimer::COUNT_TIME - 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(text(t), "00m 02s");
    advance(1.0);
    EXPECT_TRUE(shown(t));
    advance(1.05);
    EXPECT_FALSE(shown(t));
    EXPECT_FALSE(t->counting());
    const TimeInfo saved = savedTimeInfo();
    EXPECT_EQ(saved.winCount, -1);
    EXPECT_EQ(saved.winStreakTime, -1);
}

TEST_F(StreakTimerTest, WindowThatRanOutWhileAwayEndsTheStreak) {
    // The window closed an hour before the button was made, so the streak has to end without
    // waiting for a tick.
    StreakTimer* t = button(40, 3, StreakTimer::COUNT_TIME + 3600);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(shown(t));
    EXPECT_EQ(savedTimeInfo().winCount, -1);
    EXPECT_EQ(savedTimeInfo().winStreakTime, -1);
}

TEST_F(StreakTimerTest, StartInTheFutureDropsOnlyTheWindow) {
    StreakTimer* t = button(40, 4, 0);
    ASSERT_NE(t, nullptr);
    // The button is made with a valid start first; show() then has to read the changed record
    // again. A start in the future clears the start time but keeps the four wins.
    TimeManger::GetTimeInfo().winStreakTime = now() + 100;  // the clock went back
    t->show();
    EXPECT_FALSE(shown(t));
    EXPECT_EQ(savedTimeInfo().winStreakTime, -1);
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, 4);
}

TEST_F(StreakTimerTest, ClockMovedForwardEndsTheStreakAtTheNextTick) {
    StreakTimer* t = button(40, 2, 0);
    ASSERT_NE(t, nullptr);
    // Puts the clock a full window after the start. A counter that only went down by one a second
    // would still show almost three days here.
    engine::Clock::set(engine::LocalDateTime::fromTimestamp(now() + StreakTimer::COUNT_TIME));
    advance(1.0);
    EXPECT_FALSE(shown(t));
    EXPECT_EQ(savedTimeInfo().winCount, -1);
}

// Level 32 is the first that shows the button, and a win count of -1 means there is no streak.
TEST_F(StreakTimerTest, HiddenWithoutAStreakOrBelowLevel32) {
    EXPECT_FALSE(shown(button(40, -1, -1)));
    EXPECT_FALSE(shown(button(31, 2, 0)));
    EXPECT_TRUE(shown(button(32, 2, 0)));
}

TEST_F(StreakTimerTest, StreakOpenedOnEnteringShowsWithoutCountdown) {
    // Zero wins is an open streak, and a start of -1 means its window has not begun, so a fixed
    // word stands in place of the time.
    StreakTimer* t = button(40, 0, -1);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(shown(t));
    EXPECT_EQ(text(t), "Streak");
    EXPECT_FALSE(t->counting());
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, 0);
}

TEST_F(StreakTimerTest, CountdownWakesTheLoopOnceASecond) {
    StreakTimer* t = button(40, 1, 100);
    ASSERT_NE(t, nullptr);
    advance(0.5);
    auto& e = engine::Engine::instance();
    // Between ticks the loop has nothing to do. Half a second after the last tick the next is half
    // a second away, and right after a tick it is a full second away.
    EXPECT_TRUE(e.isIdle());
    EXPECT_NEAR(e.secondsToNextCall(), 0.5, 0.02);
    advance(0.5);
    EXPECT_NEAR(e.secondsToNextCall(), 1.0, 0.02);
}

}  // namespace

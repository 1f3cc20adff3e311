/*
 * Checks the sticker season, first its day arithmetic and countdown texts by themselves, then what
 * a season does to the album page, the save and the missions. The scene tests set the level, place
 * the season's start relative to the fixture's clock and then open the page, because opening is
 * what judges the stored date. When the clock is moved under an open page, an advance has to
 * follow before the page reacts. Results are read from live state, from the page's texts and from
 * the saved copy.
 */
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "features/PasterSeason.h"
#include "features/TaskManager.h"
#include "tests/features/AlbumFixture.h"

namespace {

using engine::LocalDateTime;

TEST(PasterSeasonRule, DaysCountCalendarDatesNotHours) {
    auto at = [](const char* iso) { return *LocalDateTime::parseIso(iso); };
    EXPECT_EQ(PasterSeason::daysSince(at("2026-12-23T00:00:00"), at("2026-12-23T23:59:59")), 0);
    EXPECT_EQ(PasterSeason::daysSince(at("2026-12-23T00:00:00"), at("2026-12-24T00:00:01")), 1);
    // Eleven days to 31 December and nineteen more make 30, across the year's end.
    EXPECT_EQ(PasterSeason::daysSince(at("2026-12-20T00:00:00"), at("2027-01-19T08:00:00")), 30);
    // The gap is 36 hours, or 1.5 days; truncating the hours would give -1, while the dates 23 and
    // 21 are two apart.
    EXPECT_EQ(PasterSeason::daysSince(at("2026-12-23T00:00:00"), at("2026-12-21T12:00:00")), -2);
    EXPECT_EQ(PasterSeason::secondsLeftToday(at("2026-12-23T10:00:00")), 14 * 3600);
    EXPECT_EQ(PasterSeason::secondsLeftToday(at("2026-12-23T23:59:59")), 1);
}

TEST(PasterSeasonRule, Countdowns) {
    // The open days are numbered 0 to 27, so day 0 has 27 whole days after it plus what is left of
    // today. Smaller units are cut off, not rounded: day 26 with 3599 seconds left reads "01d
    // 00h". On day 27 exactly 3600 seconds still use the hour form, and 3599 switch to minutes and
    // seconds.
    struct Case {
        int day, secondsLeft;
        const char* open;
    } cases[] = {
        {0, 14 * 3600, "27d 14h"}, {26, 3599, "01d 00h"}, {27, 5 * 3600 + 23 * 60 + 7, "05h 23m"},
        {27, 3600, "01h 00m"},     {27, 3599, "59m 59s"}, {27, 65, "01m 05s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasterSeason::openCountdown(c.day, c.secondsLeft), c.open) << c.day;
    // Days 28 and 29 are the rest days: from day 28 one whole day follows today's two hours, from
    // day 29 none does.
    EXPECT_EQ(PasterSeason::restCountdown(28, 7200), "01d 02h");
    EXPECT_EQ(PasterSeason::restCountdown(29, 7200), "02h 00m");
}

class PasterSeasonTest : public AlbumTest {
  protected:
    void startSeasonOn(const char* iso) {
        TimeManger::GetTimeInfo().pasterStartDate = *LocalDateTime::parseIso(iso);
        TimeManger::SetTimeInfo();
    }
    engine::Node* pageNode(const char* path) {
        return root->find(std::string("pasterPage/") + path);
    }
    // Gives "?" for a missing node or text, so a wrong path fails the comparison instead of
    // crashing the test.
    std::string pageText(const char* path) {
        engine::Node* n = pageNode(path);
        auto* t = n ? n->get<engine::Text>() : nullptr;
        return t ? t->text : "?";
    }
};

TEST_F(PasterSeasonTest, ANewPlayerReachingLevel13GetsASeasonFromThatDay) {
    atLevel(13, false);
    openPage();
    EXPECT_EQ(TimeManger::GetTimeInfo().pasterStartDate.toIso(), "2026-12-23T00:00:00");
    EXPECT_EQ(savedTimeInfo().pasterStartDate.toIso(), "2026-12-23T00:00:00");
    EXPECT_FALSE(savedTimeInfo().lockPaster);
    EXPECT_EQ(savedAlbum().total(), 0);
    EXPECT_EQ(pageText("resetTest"), "Season ends in 27d 14h");
    EXPECT_FALSE(pageNode("lock2")->activeSelf());
}

TEST_F(PasterSeasonTest, BelowLevel13TheAlbumIsShutAndNoSeasonStarts) {
    atLevel(12, false);
    openPage();
    EXPECT_TRUE(pageNode("lock")->activeSelf());
    EXPECT_FALSE(PasterSeason::started());
    // Time passing on the shut page must not start a season either.
    advance(3);
    EXPECT_FALSE(PasterSeason::started());
}

TEST_F(PasterSeasonTest, Day28SuspendsTheAlbumAndTheMissions) {
    atLevel(20);
    startSeasonOn("2026-11-25T00:00:00");  // 2026-12-23 is day 28
    own(1, 0, 2);
    TaskManager::AddTaskList(1, false, 0, 10, 0);
    openPage();
    EXPECT_TRUE(pageNode("lock2")->activeSelf());
    // Day 29 in full and the 14 hours left of today.
    EXPECT_EQ(pageText("lock2/Text"), "New season in 01d 14h");
    EXPECT_TRUE(savedTimeInfo().lockPaster) << "saved when it changes";
    EXPECT_EQ(savedAlbum().at(1, 0).num, 2) << "the stickers stay until the new season";
    TaskManager::DOTask(MissionKind::DiamondCards, 1, 3);
    EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 0);
}

TEST_F(PasterSeasonTest, TheLastOpenDayCountsDownHoursThenMinutes) {
    atLevel(20);
    startSeasonOn("2026-11-26T00:00:00");  // day 27
    setClock("2026-12-23T22:30:00");
    openPage();
    EXPECT_EQ(pageText("resetTest"), "Season ends in 01h 30m");
    setClock("2026-12-23T23:58:30");
    advance(1);
    // At 23:58:30 there are 90 seconds to midnight, and the advance uses one of them.
    EXPECT_EQ(pageText("resetTest"), "Season ends in 01m 29s");
    EXPECT_FALSE(TimeManger::GetTimeInfo().lockPaster);
}

TEST_F(PasterSeasonTest, TheClockReachingDay28And30WhileThePageIsOpen) {
    atLevel(20);
    startSeasonOn("2026-11-26T00:00:00");  // day 27
    ownPage(2, 3);
    // Marked as paid before the rollover, to tell what a new season keeps from what it clears.
    TimeManger::GetTimeInfo().pasterReward[1] = true;
    TimeManger::GetTimeInfo().bigReward = true;
    TimeManger::SetTimeInfo();
    openPage();
    setClock("2026-12-24T00:00:05");  // day 28
    advance(1);
    EXPECT_TRUE(pageNode("lock2")->activeSelf());
    EXPECT_TRUE(TimeManger::GetTimeInfo().lockPaster);

    setClock("2026-12-26T09:00:00");  // day 30: a new season, counts back to zero
    advance(1);
    EXPECT_FALSE(pageNode("lock2")->activeSelf());
    const TimeInfo saved = savedTimeInfo();
    EXPECT_FALSE(saved.lockPaster);
    EXPECT_EQ(saved.pasterStartDate.toIso(), "2026-12-26T00:00:00");
    EXPECT_TRUE(saved.pasterReward[1]) << "a page chest is paid once per player";
    EXPECT_TRUE(saved.bigReward);
    EXPECT_EQ(savedAlbum().total(), 0);
    EXPECT_EQ(pageText("pasterJd_2/Text"), "0/12");
    EXPECT_EQ(pageText("resetTest"), "Season ends in 27d 14h");  // 14h 59m left
}

TEST_F(PasterSeasonTest, AwayForMonthsStartsOneNewSeasonOnReturn) {
    atLevel(40);
    startSeasonOn("2026-03-01T00:00:00");
    own(5, 5, 1);
    openPage();
    // The old start lies 297 days back. Stepping on in whole 30-day seasons would land on 26
    // November; the new season begins on the day of return instead.
    EXPECT_EQ(savedTimeInfo().pasterStartDate.toIso(), "2026-12-23T00:00:00");
    EXPECT_EQ(savedAlbum().total(), 0);
}

TEST_F(PasterSeasonTest, ClockSetBackUnlocksAndNeverWipesTheCollection) {
    atLevel(20);
    startSeasonOn("2026-11-25T00:00:00");  // day 28: suspended
    own(4, 4, 2);
    openPage();
    ASSERT_TRUE(TimeManger::GetTimeInfo().lockPaster);
    setClock("2026-12-20T10:00:00");  // back to day 25
    advance(1);
    EXPECT_FALSE(TimeManger::GetTimeInfo().lockPaster);
    EXPECT_FALSE(pageNode("lock2")->activeSelf());
    // Two whole days follow day 25, and the second just advanced turns 14 hours into 13h 59m 59s.
    EXPECT_EQ(pageText("resetTest"), "Season ends in 02d 13h");

    setClock("2026-11-01T10:00:00");  // before the season's start
    advance(1);
    // The day number would be -24 here. The season restarts from the current date, but unlike the
    // rollover at day 30 it leaves the stickers alone.
    EXPECT_EQ(savedTimeInfo().pasterStartDate.toIso(), "2026-11-01T00:00:00");
    EXPECT_EQ(savedAlbum().at(4, 4).num, 2) << "stickers kept";
    EXPECT_EQ(pageText("resetTest"), "Season ends in 27d 13h");
}

}  // namespace

// The win screen: amounts, credits saved before any animation, the level
// advance, the stars for the map, mission counts, the streak, the chest, the
// claim button and the double-coins video.
#include "EndScreenFixture.h"
#include "engine/Animator.h"
#include "engine/Skeleton.h"
#include "game/WinLayer.h"
#include "platform/Utils.h"
#include "state/GameConfig.h"

namespace {

class WinLayerTest : public EndScreenTest {
  protected:
    // A level played up to its win screen, with the coins and stars given.
    WinLayer* win(int level, int star, int matches) {
        GameControl& gc = play(level);
        gc_ = &gc;
        // The screen is made straight from the controller's template, which skips the banner. If
        // that fails, null is returned without calling setWinData, so callers check the result
        // before using it.
        WinLayer* w = screen<WinLayer>(gc, gc.winLayerTemplate);
        if (w) w->setWinData(star, matches);
        return w;
    }
    // Set by win() for tests that look at the top bar or tap by path. It stays null in tests that
    // call play() themselves and keep their own reference.
    GameControl* gc_ = nullptr;
};

// One win with its expected payout. The total is matches + shownStars * 50 + clear; for the first
// case that is 130 + 2 * 50 + 1400 = 1630. The star field is what the controller would hand over,
// shownStars what the screen must make of it.
struct Amounts {
    const char* name;
    int level;
    int star;
    int matches;
    bool champion;
    int shownStars;
    int clear;
    int total;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages. It has to stay in the namespace of Amounts, or the raw bytes are printed instead.
void PrintTo(const Amounts& a, std::ostream* os) {
    *os << a.name;
}

// WithParamInterface adds GetParam to a fixture that already derives from a test class, so the
// parameterized tests keep win() and its helpers.
class WinAmountsTest : public WinLayerTest, public ::testing::WithParamInterface<Amounts> {};

TEST_P(WinAmountsTest, PaysMatchStarAndClearCoinsAtOnceAndAdvancesTheLevel) {
    const Amounts& a = GetParam();
    // Set before win(), because setWinData decides at once which counter moves: championLevel from
    // 7 to 8 in champion mode, curlevel by one otherwise.
    ConstValue::isChamption = a.champion;
    GameData& gd = DataManager::GetGameData();
    gd.coin = 1000;
    gd.championLevel = 7;
    gd.stars = 4;
    WinLayer* w = win(a.level, a.star, a.matches);
    ASSERT_NE(w, nullptr);
    // The literal 1400 in the cases must agree with the table. If the table changes, this stops
    // the test before the amounts below fail in a less obvious way.
    ASSERT_EQ(a.clear, GameConfig::getClearByLv(a.level)) << "the table's clear bonus";

    EXPECT_EQ(text(w->TextMatch), Utils::FormatMoney(a.matches));
    EXPECT_EQ(text(w->TextStar), Utils::FormatMoney(a.shownStars * 50));
    EXPECT_EQ(text(w->TextClear), Utils::FormatMoney(a.clear));
    EXPECT_EQ(text(w->TextTotal), Utils::FormatMoney(a.total));
    EXPECT_EQ(w->total, a.total);
    expectRowsAddUp(*w);
    expectTotalInsideTheFrame(*w);
    EXPECT_EQ(ConstValue::starNum, a.shownStars) << "the stars the level map flies";
    EXPECT_EQ(w->animator->getInteger("starNum"), a.shownStars);

    // Credited and saved before a single frame of the screen has run.
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, 1000 + a.total);
    EXPECT_EQ(saved.curlevel, a.champion ? a.level : a.level + 1);
    EXPECT_EQ(saved.championLevel, a.champion ? 8 : 7);
    EXPECT_EQ(saved.stars, 4 + a.shownStars) << "the stars are kept with the win";
    EXPECT_EQ(gd.coin, saved.coin);
    EXPECT_EQ(text(gc_->coinText), Utils::FormatMoney(1000 + a.total)) << "the top bar follows";
}

// A win with zero stars is raised to one, both on the screen and in the pay: 30 + 50 + 1400 =
// 1480. The last argument turns the case name into the test name, so names may hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinAmountsTest,
    ::testing::Values(Amounts{"level20TwoStars", 20, 2, 130, false, 2, 1400, 1630},
                      Amounts{"zeroStarsShowOne", 20, 0, 30, false, 1, 1400, 1480},
                      Amounts{"threeStars", 40, 3, 77, false, 3, GameConfig::getClearByLv(40),
                              77 + 150 + GameConfig::getClearByLv(40)},
                      Amounts{"championMode", 40, 1, 10, true, 1, GameConfig::getClearByLv(40),
                              10 + 50 + GameConfig::getClearByLv(40)}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through the controller instead of win(), so it also covers how the star count is chosen.
// The low score is asserted first to show that the three stars, worth 3 * 50 = 150 coins, come
// from the level.
TEST_F(WinLayerTest, ALowLevelWinShowsThreeStarsWhateverTheScore) {
    GameControl& gc = play(5);
    ASSERT_LT(gc.scoreNum, 49);
    // The banner's end opens the screen: on levels up to 9 with three stars.
    gc.showLogo();
    advance(3.05);
    ASSERT_NE(gc.node()->find("WinLayer"), nullptr) << "the controller made the win screen";
    EXPECT_EQ(ConstValue::starNum, 3);
    EXPECT_EQ(DataManager::GetGameData().curlevel, 6);
    auto* w = gc.node()->find("WinLayer")->get<WinLayer>();
    EXPECT_EQ(text(w->TextStar), "150");
}

TEST_F(WinLayerTest, CountsStarsLevelsThreeStarWinsAndCoinsForTheMissions) {
    for (int kind : {7, 8, 9}) TaskManager::AddTaskList(kind, false, 0, 5000, 0);
    ASSERT_NE(win(20, 3, 100), nullptr);
    // A reference to the live list, not a copy. After the reset and the new tasks below, t[0] is
    // the task of kind 9 and t[1] the one of kind 10.
    const auto& t = TaskManager::curTaskLists;
    EXPECT_EQ(t[0].completeNum, 3) << "stars won";
    EXPECT_EQ(t[1].completeNum, 1) << "levels won";
    EXPECT_EQ(t[2].completeNum, 1) << "three-star wins";
    auto saved = TaskManager::LoadData();
    ASSERT_TRUE(saved.has_value()) << "the progress is saved with the win";
    EXPECT_EQ(*saved, t);

    TaskManager::reset();
    for (int kind : {9, 10}) TaskManager::AddTaskList(kind, false, 0, 5000, 0);
    WinLayer* w = win(20, 2, 100);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(t[0].completeNum, 0) << "two stars are no three-star win";
    // The whole payout counts, not just the match coins: 100 + 2 * 50 + 1400 = 1600.
    EXPECT_EQ(t[1].completeNum, w->total) << "coins from result screens";
}

// A winCount of -1 means that no streak is running, and a win must leave it so. From 0 up, a win
// on level 31 or later adds one, and earlier levels change nothing.
struct Streak {
    const char* name;
    int level;
    int winCount;
    int after;
};

void PrintTo(const Streak& s, std::ostream* os) {
    *os << s.name;
}

class WinStreakCountTest : public WinLayerTest, public ::testing::WithParamInterface<Streak> {};

TEST_P(WinStreakCountTest, ARunningStreakCountsWinsFromLevel31On) {
    const Streak& s = GetParam();
    TimeManger::GetTimeInfo().winCount = s.winCount;
    TimeManger::SetTimeInfo();
    ASSERT_NE(win(s.level, 2, 50), nullptr);
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, s.after);
    EXPECT_EQ(savedTimeInfo().winCount, s.after) << "saved with the win";
}

// Levels 30 and 31 sit on both sides of the boundary. The level 40 pair separates a streak that
// has just begun at 0 from none at all at -1.
INSTANTIATE_TEST_SUITE_P(Cases, WinStreakCountTest,
                         ::testing::Values(Streak{"level40Counts", 40, 0, 1},
                                           Streak{"level40NoStreak", 40, -1, -1},
                                           Streak{"level31Counts", 31, 2, 3},
                                           Streak{"level30LeavesIt", 30, 0, 0},
                                           Streak{"level20LeavesIt", 20, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level and the streak's count are one commit: a save that cannot be
// completed leaves both as they were, never the new level with the old count.
TEST_F(WinLayerTest, TheWinAndTheStreakCountAreSavedTogetherOrNotAtAll) {
    GameControl& gc = play(40);
    TimeManger::GetTimeInfo().winCount = 2;
    TimeManger::SetTimeInfo();
    DataManager::GetGameData().coin = 500;
    // Writes the starting state to disk before the hook is set, so the checks after the failed
    // save compare against known values: level 40, 500 coins, streak 2.
    DataManager::SetGameData();
    // The hook answers false at the "journal" step, which stops the save there. It is cleared
    // right after setWinData, since the saves further down have to succeed.
    engine::SaveFiles::setStepHook([](const char* s) { return std::string(s) != "journal"; });
    WinLayer* w = screen<WinLayer>(gc, gc.winLayerTemplate);
    ASSERT_NE(w, nullptr);
    w->setWinData(2, 50);
    engine::SaveFiles::setStepHook(nullptr);
    EXPECT_EQ(savedGameData().curlevel, 40);
    EXPECT_EQ(savedGameData().coin, 500);
    EXPECT_EQ(savedTimeInfo().winCount, 2);

    // The failed save did not undo the win in memory. Two ordinary saves are enough to bring level
    // 41 and streak 3 to disk, without setWinData running again.
    DataManager::SetGameData();  // the next saves bring the win in
    TimeManger::SetTimeInfo();
    EXPECT_EQ(savedGameData().curlevel, 41);
    EXPECT_EQ(savedTimeInfo().winCount, 3);
}

TEST_F(WinLayerTest, CountsAtTheIntLimitStayThereInsteadOfTurningNegative) {
    GameControl& gc = play(40);
    GameData& gd = DataManager::GetGameData();
    // 2147483647 is the largest 32-bit int. Adding even one coin or level would overflow, which is
    // undefined for signed values, so the additions have to stop at the limit before they are
    // saved.
    gd.coin = 2147483647;
    gd.curlevel = 2147483647;
    TimeManger::GetTimeInfo().winCount = 2147483647;
    ASSERT_NE(screen<WinLayer>(gc, gc.winLayerTemplate), nullptr);
    screen<WinLayer>(gc, gc.winLayerTemplate)->setWinData(3, 50);
    EXPECT_EQ(gd.coin, 2147483647);
    EXPECT_EQ(gd.curlevel, 2147483647);
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, 2147483647);
    EXPECT_EQ(savedGameData().coin, 2147483647);
    EXPECT_EQ(savedGameData().curlevel, 2147483647);
    EXPECT_EQ(savedTimeInfo().winCount, 2147483647);

    // Champion mode advances a different counter, so its limit needs a win of its own.
    ConstValue::isChamption = true;
    gd.championLevel = 2147483647;
    screen<WinLayer>(gc, gc.winLayerTemplate)->setWinData(1, 1);
    EXPECT_EQ(savedGameData().championLevel, 2147483647);
}

TEST_F(WinLayerTest, SoundsStarEffectsAndTheChestFollowTheirTimes) {
    GameControl& gc = play(20);
    sounds();
    // The start time is taken before the screen exists, so the times below count from its opening.
    // The checks stand 0.02 s on either side of a step: the sound at 1.0 s, the first star effect
    // at 1.5 s.
    const double t0 = now();
    WinLayer* w = screen<WinLayer>(gc, gc.winLayerTemplate);
    ASSERT_NE(w, nullptr);
    w->setWinData(2, 40);
    EXPECT_EQ(sounds(), std::vector<std::string>{"win2"});
    runTo(t0 + 0.98);
    EXPECT_FALSE(contains(sounds(), "Collect3Stars"));
    runTo(t0 + 1.02);
    EXPECT_TRUE(contains(sounds(), "Collect3Stars"));

    runTo(t0 + 1.48);
    // index counts the star effects already shown: 0 just before 1.5 s, 1 just after, 2 by 1.82 s.
    // With two stars it must not go on to 3 when the chest turns idle.
    EXPECT_EQ(w->index, 0);
    runTo(t0 + 1.52);
    EXPECT_EQ(w->index, 1);
    EXPECT_NE(w->node()->find("starLizi"), nullptr);
    runTo(t0 + 1.82);
    EXPECT_EQ(w->index, 2);
    EXPECT_NE(w->chest()->current(), "idle");
    runTo(t0 + 2.02);
    EXPECT_EQ(w->index, 2) << "two stars, two effects";
    EXPECT_EQ(w->chest()->current(), "idle");
    EXPECT_TRUE(w->chest()->looping());
    advance(1);
    EXPECT_TRUE(w->animatorStopped()) << "the entrance is over";
    EXPECT_TRUE(at(gc, "WinLayer/bg/stars/star2/on")->activeSelf());
    EXPECT_FALSE(at(gc, "WinLayer/bg/stars/star3/on")->activeSelf());
}

TEST_F(WinLayerTest, TheClaimButtonOpensTheChestOnceAndLeavesOnce) {
    WinLayer* w = win(20, 3, 60);
    ASSERT_NE(w, nullptr);
    // Read after win() has credited the level, so an unchanged value at the end shows that
    // claiming adds nothing more.
    const int coins = DataManager::GetGameData().coin;
    advance(2.5);
    sounds();
    const double t0 = now();
    tapAt(*gc_, "WinLayer/bg/claimBtn");
    // Called directly so that the second press arrives within the same moment as the first. The
    // single "winbox" sound and the single scene load show that isClick blocks it.
    w->continueClick();  // a second press while the chest opens
    EXPECT_TRUE(w->isClick);
    EXPECT_EQ(w->chest()->current(), "open");
    EXPECT_FALSE(w->chest()->looping());
    EXPECT_EQ(count(sounds(), "winbox"), 1);
    EXPECT_FALSE(w->animator->enabled()) << "the entrance stops";
    // The opened chest has its own schedule, counted from the tap: the particles appear at 0.8 s
    // and the cover starts at 2.2 s. The scene is loaded after that.
    runTo(t0 + 0.78);
    EXPECT_EQ(w->node()->find("winLizi"), nullptr);
    runTo(t0 + 0.82);
    EXPECT_NE(w->node()->find("winLizi"), nullptr);
    runTo(t0 + 2.18);
    EXPECT_FALSE(Utils::isLaoding);
    runTo(t0 + 2.22);
    EXPECT_TRUE(Utils::isLaoding) << "the cover fades in";
    advance(1);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_EQ(DataManager::GetGameData().coin, coins) << "nothing is credited on claim";
}

// The screen is made in the middle of a frame and drawn at its end: what pops
// in is hidden from that first frame on, not shown whole for a frame first.
TEST_F(WinLayerTest, NothingShowsWholeBeforeItPopsIn) {
    WinLayer* w = win(20, 3, 60);
    ASSERT_NE(w, nullptr);
    // No time is advanced after win(), so this is the state in which the first frame would be
    // drawn. A scale of 0 hides a part without making it inactive.
    for (const char* part : {"bg/panel", "bg/ribbon", "bg/box1", "bg/claimBtn", "bg/adBtn"})
        EXPECT_EQ(w->node()->find(part)->scale.x, 0.f) << part;
    // What the panel holds pops in with it, not drawn whole over a panel that
    // is still small (the stars above it have their own entrance).
    for (auto& part : w->node()->need("bg")->children()) {
        // The mask is left out because it fades in by alpha and is checked separately. Inactive
        // parts are not drawn, so their scale does not matter.
        if (part->name() == "mask" || part->name() == "stars" || !part->activeSelf()) continue;
        EXPECT_EQ(part->scale.x, 0.f) << part->name();
    }
    EXPECT_EQ(w->node()->find("bg/mask")->color.a, 0.f);
    advance(1.2);
    EXPECT_FLOAT_EQ(w->claimBtn->node()->scale.x, 1.f) << "popped in to its size";
    for (const char* row : {"bg/rowMatch", "bg/rowTotal", "bg/line"})
        EXPECT_FLOAT_EQ(w->node()->find(row)->scale.x, 1.f) << row;
    EXPECT_GT(w->node()->find("bg/mask")->color.a, 0.f);
}

// Claimed as soon as the button has popped in, long before the stars are
// stamped: the chest opens and stays open; the entrance's later steps do not
// put it back to idle, as if the tap had not been taken.
TEST_F(WinLayerTest, AnEarlyClaimOpensTheChestForGood) {
    WinLayer* w = win(20, 3, 60);
    ASSERT_NE(w, nullptr);
    advance(0.9);
    ASSERT_GT(w->claimBtn->node()->scale.x, 0.f) << "popped in";
    const double t0 = now();
    tapAt(*gc_, "WinLayer/bg/claimBtn");
    EXPECT_TRUE(w->isClick);
    EXPECT_TRUE(w->animatorStopped());
    // The tap comes at 0.9 s, so this runs to about 3.05 s after opening. An undisturbed entrance
    // would have set the chest to idle by 2.02 s, so a step that still ran would show here.
    runTo(t0 + 2.15);
    EXPECT_EQ(w->chest()->current(), "open");
    EXPECT_FALSE(w->chest()->looping());
    advance(1);
    EXPECT_EQ(mainSceneLoads(), 1);
}

TEST_F(WinLayerTest, TheVideoPaysThreeHundredOnceAndFliesSixCoinsIntoTheTotal) {
    WinLayer* w = win(20, 2, 130);  // 1630, level 21
    ASSERT_NE(w, nullptr);
    const int coins = DataManager::GetGameData().coin;
    advance(2.5);
    VideoNetwork::setMode(VideoNetwork::Mode::Complete);
    tapAt(*gc_, "WinLayer/bg/adBtn");
    // The reported level is 21, not 20, because the win has already moved the current level on
    // when the button is tapped.
    EXPECT_EQ(levelsOf("cloud", "video_win_click"), std::vector<int>{21});
    // Stops 0.05 s after the video's end, inside the 0.1 s before payment, so the completion is
    // logged while the coins are still unchanged.
    advance(VideoNetwork::videoSeconds() + 0.05);
    EXPECT_TRUE(engine::Log::contains("视频成功 onCompleteCallBack"));
    EXPECT_EQ(DataManager::GetGameData().coin, coins) << "paid 0.1 s after the video";
    advance(0.1);
    EXPECT_EQ(DataManager::GetGameData().coin, coins + 300);
    EXPECT_EQ(savedGameData().coin, coins + 300) << "saved before the coins fly";
    EXPECT_EQ(text(gc_->coinText), Utils::FormatMoney(coins + 300)) << "the top bar follows";
    EXPECT_EQ(levelsOf("cloud", "video_win_success"), std::vector<int>{21});
    EXPECT_TRUE(contains(sounds(), "flyCoin"));
    EXPECT_FALSE(w->adBtn->interactable);
    // Two amounts are kept apart: the saved coins jump by 300 at once, while the shown total
    // climbs from 1630 to 1930 as the coins land. The member total keeps the 1630 credited by the
    // win.
    EXPECT_EQ(w->shownTotal(), 1630);
    advance(0.75);
    EXPECT_GT(w->shownTotal(), 1630);
    EXPECT_LT(w->shownTotal(), 1930) << "the coins land one by one";
    advance(0.5);
    EXPECT_EQ(w->shownTotal(), 1930);
    EXPECT_EQ(text(w->TextTotal), "1,930");
    EXPECT_EQ(text(w->TextVideo), "300");
    expectRowsAddUp(*w);
    EXPECT_EQ(w->total, 1630) << "the credited total stays";
    EXPECT_EQ(w->node()->find("coin_vorn"), nullptr) << "every coin is gone";
    EXPECT_FLOAT_EQ(w->claimBtn->node()->position.x, 0) << "the claim button moved to the middle";
    EXPECT_FLOAT_EQ(w->adBtn->node()->scale.x, 0);

    // The video button is spent: no second payment.
    w->adsClick();
    advance(VideoNetwork::videoSeconds() + 1);
    EXPECT_EQ(DataManager::GetGameData().coin, coins + 300);
}

TEST_F(WinLayerTest, AVideoClosedEarlyPaysNothingAndTheButtonStays) {
    WinLayer* w = win(20, 2, 130);
    ASSERT_NE(w, nullptr);
    const int coins = DataManager::GetGameData().coin;
    advance(2.5);
    VideoNetwork::setMode(VideoNetwork::Mode::Close);
    tapAt(*gc_, "WinLayer/bg/adBtn");
    advance(VideoNetwork::videoSeconds() + 1);
    EXPECT_TRUE(engine::Log::contains("视频失败 onCloseCallBack"));
    EXPECT_EQ(DataManager::GetGameData().coin, coins);
    EXPECT_TRUE(w->adBtn->interactable);
    EXPECT_EQ(eventCount("video_win_success"), 0);

    VideoNetwork::setMode(VideoNetwork::Mode::Complete);
    // The half second after the video covers the 0.1 s before payment. An early close must not use
    // up the button, as a paid video does.
    tapAt(*gc_, "WinLayer/bg/adBtn");
    advance(VideoNetwork::videoSeconds() + 0.5);
    EXPECT_EQ(DataManager::GetGameData().coin, coins + 300) << "the next video still pays";
}

TEST_F(WinLayerTest, AVideoWatchedAfterTheClaimStillPaysBeforeTheSceneIsLeft) {
    WinLayer* w = win(20, 2, 130);
    ASSERT_NE(w, nullptr);
    const int coins = DataManager::GetGameData().coin;
    advance(2.5);
    // One second puts the payment at about 1.1 s, while the chest is open and before the cover
    // begins at 2.2 s. At 1.3 s the coins are in and no scene has been loaded yet; by 2.8 s the
    // scene has been left once.
    VideoNetwork::setVideoSeconds(1);
    w->adsClick();
    w->continueClick();  // the chest opens while the video plays
    advance(1.3);
    EXPECT_EQ(DataManager::GetGameData().coin, coins + 300);
    EXPECT_EQ(mainSceneLoads(), 0);
    advance(1.5);
    EXPECT_EQ(mainSceneLoads(), 1);
}

}  // namespace

// The lose screen after giving up: the coins earned so far, nothing else
// advanced, the claim button and the video.
#include "EndScreenFixture.h"
#include "engine/Skeleton.h"
#include "game/LoseLayer.h"

namespace {

// Opens the lose screen on a running level and checks what it pays, what it saves and how it is
// left. lose() plays the level in, creates the screen and hands it the stars and match coins, and
// by the time it returns the coins are already paid and saved. Starting balances therefore have to
// be set before lose() is called, and gc_ keeps the controller for later taps.
class LoseLayerTest : public EndScreenTest {
  protected:
    LoseLayer* lose(int level, int star, int matches) {
        GameControl& gc = play(level);
        gc_ = &gc;
        LoseLayer* l = screen<LoseLayer>(gc, "Prefabs/LoseLayer");
        if (l) l->setLoseData(star, matches);
        return l;
    }
    GameControl* gc_ = nullptr;
};

struct LoseCase {
    const char* name;
    int star;
    int matches;
    int total;
};

// gtest finds this by its name and prints the case name in its messages instead of the raw bytes.
void PrintTo(const LoseCase& c, std::ostream* os) {
    *os << c.name;
}

class LoseAmountsTest : public LoseLayerTest, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(LoseAmountsTest, PaysMatchAndStarCoinsWithNoClearBonusAndKeepsTheLevel) {
    const LoseCase& c = GetParam();
    // The tasks land at index 0 and 1 in this order: the first must stay at 0 after a loss, the
    // second must grow by the coins paid.
    for (int kind : {8, 10}) TaskManager::AddTaskList(kind, false, 0, 5000, 0);
    DataManager::GetGameData().coin = 500;
    TimeManger::GetTimeInfo().winCount = 4;
    // A value other than zero, so that a reset would show as well as an addition.
    ConstValue::starNum = 2;
    LoseLayer* l = lose(40, c.star, c.matches);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(text(l->TextMatch), Utils::FormatMoney(c.matches));
    // Each star pays 50: three stars give 150, and with 40 match coins the total is 190, taking
    // the balance from 500 to 690.
    EXPECT_EQ(text(l->TextStar), Utils::FormatMoney(c.star * 50));
    EXPECT_EQ(text(l->TextClear), "0");
    EXPECT_EQ(text(l->TextTotal), Utils::FormatMoney(c.total));
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, 500 + c.total) << "saved at once";
    EXPECT_EQ(text(gc_->coinText), Utils::FormatMoney(500 + c.total)) << "the top bar follows";
    EXPECT_EQ(saved.curlevel, 40) << "the level is not advanced";
    EXPECT_EQ(ConstValue::starNum, 2) << "no stars for the map";
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, 4) << "the streak is the prompt's matter";
    EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 0) << "no level won";
    EXPECT_EQ(TaskManager::curTaskLists[1].completeNum, c.total);
    // Read back from disk and compared with the lists in memory.
    auto tasks = TaskManager::LoadData();
    ASSERT_TRUE(tasks.has_value()) << "the progress is saved with the loss";
    EXPECT_EQ(*tasks, TaskManager::curTaskLists);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoseAmountsTest,
                         ::testing::Values(LoseCase{"threeStars40Coins", 3, 40, 190},
                                           LoseCase{"noStarsGiveNoStarCoins", 0, 25, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoseLayerTest, TheClaimButtonOpensTheChestOnceAndLeavesOnce) {
    LoseLayer* l = lose(40, 1, 12);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(sounds().empty()) << "the lose screen opens silently";
    EXPECT_EQ(l->chest()->current(), "idle");
    const double t0 = now();
    tapAt(*gc_, "LoseLayer/bg/claimBtn");
    // A second call right after the tap must do nothing more: one chest sound here and one load of
    // the main scene at the end.
    l->retry();
    EXPECT_EQ(count(sounds(), "chest_open"), 1);
    EXPECT_EQ(l->chest()->current(), "open");
    runTo(t0 + 0.82);
    EXPECT_NE(l->node()->find("winLizi"), nullptr);
    runTo(t0 + 2.18);
    // At 2.18 s the screen has not begun to leave; within the next second the main scene has
    // loaded.
    EXPECT_FALSE(Utils::isLaoding);
    advance(1);
    EXPECT_EQ(mainSceneLoads(), 1);
}

TEST_F(LoseLayerTest, TheVideoPaysTwoHundredInFiveCoinsOfForty) {
    LoseLayer* l = lose(40, 3, 40);
    ASSERT_NE(l, nullptr);
    // Taken after the loss was paid, so the 200 below is the video's share alone.
    const int coins = DataManager::GetGameData().coin;
    tapAt(*gc_, "LoseLayer/bg/adBtn");
    EXPECT_EQ(levelsOf("cloud", "video_lose_click"), std::vector<int>{40});
    advance(VideoNetwork::videoSeconds() + 0.15);
    EXPECT_EQ(DataManager::GetGameData().coin, coins + 200);
    EXPECT_EQ(savedGameData().coin, coins + 200);
    EXPECT_EQ(levelsOf("cloud", "video_lose_success"), std::vector<int>{40});
    std::vector<int> shown;
    // Records the shown total only when it changes, so the list holds the steps and not their
    // timing: 190, then five steps of 40 up to 390.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        if (shown.empty() || shown.back() != l->shownTotal()) shown.push_back(l->shownTotal());
    }
    EXPECT_EQ(shown, (std::vector<int>{190, 230, 270, 310, 350, 390}));
    expectRowsAddUp(*l);
    expectTotalInsideTheFrame(*l);
    // The field keeps the amount of the loss itself; only the shown total includes the video.
    EXPECT_EQ(l->total, 190);
    EXPECT_FALSE(l->adBtn->interactable);
}

}  // namespace

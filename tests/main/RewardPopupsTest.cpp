/*
 * Checks the popups that pay rewards: the plain reward, the section chest and the welcome gift.
 * Paying and showing are separate steps: the save already holds the new totals when the popup
 * appears, and the displays catch up later. Two recording HUDs stand in for the main scene and a
 * level, and a test picks one by registering it with RewardHud. Time moves only through advance,
 * so pairs of short steps around an expected moment pin down when a callback fires. The sums start
 * from 2000 coins and 1 life.
 */
#include <string>
#include <vector>

#include "MainFixture.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "features/BoxReward.h"
#include "features/MyReward.h"
#include "features/WelcomeBack.h"

namespace {

using engine::Node;

// The main scene as the reward popups see it: its coin counter, life display
// and top bar (a direct child of the scene, second in drawing order).
struct MainHud : RewardHud {
    // Each refresh is kept in order, so a test can check how often a display changed as well as
    // its last value.
    std::vector<int> coins, lives;
    Node* bar = nullptr;
    void RefreshCoin(int c) override { coins.push_back(c); }
    void RefreshLife(int l) override { lives.push_back(l); }
    Node* topBar() override { return bar; }
};
// A level: only its coin display.
struct LevelHud : RewardHud {
    std::vector<int> coins;
    void RefreshCoin(int c) override { coins.push_back(c); }
};

class RewardPopupsTest : public MainPiecesTest {
  protected:
    void SetUp() override {
        MainPiecesTest::SetUp();
        // Created before the bar so that the bar gets sibling index 1, the place it must return to
        // after a coin flight.
        canvas->createChild("mapLayer");
        hud.bar = canvas->createChild("topBg");
        hud.bar->position = {0, 580, 0};
        GameData& gd = DataManager::GetGameData();
        gd.coin = 2000;
        gd.life = 1;
    }

    // Paying happens inside SetReward, before any tap. The callback counts through the pointer, so
    // the caller's counter must outlive the popup.
    MyReward* reward(const RewardMap& map, int* received) {
        MyReward* r = open<MyReward>("Prefabs/reward");
        if (!r) return nullptr;
        r->SetReward(map);
        r->SetReceive([received] { ++*received; });
        return r;
    }
    // A null item or a num child without text gives a marker string, so the comparison fails
    // readably.
    static std::string num(Node* item) {
        auto* t = item ? item->find("num")->get<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    MainHud hud;
    LevelHud level;
};

TEST_F(RewardPopupsTest, RewardIsCreditedAndSavedBeforeItShows) {
    int received = 0;
    MyReward* r = reward({{RewardKind::Coin, 1000},
                          {RewardKind::Life, 3},
                          {RewardKind::Wild, 1},
                          {RewardKind::Undo, 2},
                          {RewardKind::Add5, 1},
                          {9, 50}},
                         &received);
    ASSERT_NE(r, nullptr);
    // Read before any claim: 2000 + 1000 coins and 1 + 3 lives are already on disk.
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, 3000);
    EXPECT_EQ(saved.life, 4);
    EXPECT_EQ(saved.tool_wild, 1);
    EXPECT_EQ(saved.tool_back, 2);
    EXPECT_EQ(saved.tool_add5, 1);
    ASSERT_EQ(r->rewardLists.size(), 6u);  // the unknown kind shows, pays nothing
    EXPECT_EQ(num(r->rewardLists[0]), "+1,000");
    EXPECT_EQ(num(r->rewardLists[1]), "+3");
    // Six and more stand on one spot.
    for (Node* item : r->rewardLists) EXPECT_EQ(item->position, (engine::Vec3{0, 60, 0}));
}

TEST_F(RewardPopupsTest, ItemsAreLaidOutByTheirCount) {
    int received = 0;
    MyReward* r = reward({{RewardKind::Coin, 10},
                          {RewardKind::Life, 1},
                          {RewardKind::Wild, 1},
                          {RewardKind::Undo, 1}},
                         &received);
    ASSERT_NE(r, nullptr);
    const std::vector<engine::Vec3> at = {
        {-100, 180, 0}, {100, 180, 0}, {-100, -80, 0}, {100, -80, 0}};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(r->rewardLists[i]->position, at[i]) << i;
    // The arguments are index and count: the last of three stands at the right of a single row,
    // the last of five in the lower row.
    EXPECT_EQ(MyReward::itemPlace(2, 3), (engine::Vec3{200, 60, 0}));
    EXPECT_EQ(MyReward::itemPlace(4, 5), (engine::Vec3{100, -80, 0}));
}

TEST_F(RewardPopupsTest, CoinsFlyToTheMainSceneCounterInTenSteps) {
    RewardHud::setMainScene(&hud);
    int received = 0;
    MyReward* r = reward({{RewardKind::Coin, 1000}}, &received);
    ASSERT_NE(r, nullptr);
    Node* popup = r->node();
    advance(0.6);  // the claim button has popped in
    tap(popup, "claimBtn");
    // Three attempts to claim must give one callback and one button sound.
    tapAgain("reward/claimBtn");
    r->close();  // and one in the same frame, past the hit test
    EXPECT_GT(hud.bar->siblingIndex(), popup->siblingIndex())
        << "the top bar comes in front of the popup";
    advance(2.2);
    EXPECT_EQ(received, 0) << "the bar is still sliding away";
    advance(0.2);
    EXPECT_EQ(received, 1);
    // The payment is already saved, so the counter has to start from the old total: 2000, then
    // 2100 up to 3000, eleven refreshes in all.
    std::vector<int> expected = {2000};  // the old total, then +100 per coin
    for (int c = 2100; c <= 3000; c += 100) expected.push_back(c);
    EXPECT_EQ(hud.coins, expected);
    EXPECT_EQ(hud.bar->position, (engine::Vec3{0, 580, 0}));
    // The bar was raised over the popup for the flight; it must be back at its old height and
    // drawing order.
    EXPECT_EQ(hud.bar->siblingIndex(), 1);
    advance(0.1);
    EXPECT_FALSE(isOpen("reward"));
    EXPECT_EQ(savedGameData().coin, 3000);
    EXPECT_EQ(count(sounds(), "Audios/button"), 1);
}

TEST_F(RewardPopupsTest, LivesOnlyRefreshAtOnceAndCloseAfterOneSecond) {
    RewardHud::setMainScene(&hud);
    int received = 0;
    MyReward* r = reward({{RewardKind::Life, 3}}, &received);
    ASSERT_NE(r, nullptr);
    advance(0.5);
    tap(r->node(), "claimBtn");
    EXPECT_EQ(hud.lives, std::vector<int>{4});
    // 0.95 s is still too early and 1.05 s is late enough, which brackets the one second delay.
    advance(0.95);
    EXPECT_EQ(received, 0);
    advance(0.1);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(isOpen("reward"));
    EXPECT_TRUE(hud.coins.empty());
}

TEST_F(RewardPopupsTest, InALevelTheCoinDisplayShowsTheNewTotalAtOnce) {
    RewardHud::setLevel(&level);
    int received = 0;
    MyReward* r = reward({{RewardKind::Coin, 1000}}, &received);
    ASSERT_NE(r, nullptr);
    advance(0.5);
    tap(r->node(), "claimBtn");
    // One refresh with the final total, without the ten steps of the main scene.
    EXPECT_EQ(level.coins, std::vector<int>{3000});
    advance(1.85);
    EXPECT_EQ(received, 0);
    advance(0.1);
    EXPECT_EQ(received, 1);
}

TEST_F(RewardPopupsTest, EmptyRewardClosesShortlyAfterTheClaim) {
    int received = 0;
    MyReward* r = reward({}, &received);
    ASSERT_NE(r, nullptr);
    advance(0.5);
    // With nothing to show the callback comes between 0.75 and 0.85 s after the tap, and the coins
    // stay as they were.
    tap(r->node(), "claimBtn");
    advance(0.75);
    EXPECT_EQ(received, 0);
    advance(0.1);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(savedGameData().coin, 2000);
}

// ---- the chests

class ChestTest : public RewardPopupsTest {
  protected:
    // SetReward pays at once; the callback counts closings only.
    BoxReward* chest(const RewardMap& map, int* closed) {
        BoxReward* b = open<BoxReward>("Prefabs/boxReward");
        if (!b) return nullptr;
        b->SetReward(map);
        b->setCallBack([closed] { ++*closed; });
        return b;
    }
    static std::string slotText(BoxReward* b, size_t i) {
        return b->rewards[i]->find("num")->get<engine::Text>()->text;
    }
};

TEST_F(ChestTest, SectionChestPaysAtOnceThenOpens) {
    RewardHud::setMainScene(&hud);
    int closed = 0;
    BoxReward* b =
        chest({{RewardKind::Coin, 500}, {RewardKind::Life, 1}, {RewardKind::Wild, 1}}, &closed);
    ASSERT_NE(b, nullptr);
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, 2500);
    EXPECT_EQ(saved.life, 2);
    EXPECT_EQ(saved.tool_wild, 1);
    EXPECT_EQ(slotText(b, 0), "x500");
    EXPECT_EQ(slotText(b, 2), "x1");
    // The save is already paid while the slots are still hidden; the HUD hears the new totals once
    // the chest has opened.
    EXPECT_FALSE(b->rewards[0]->activeSelf());
    advance(0.55);
    EXPECT_TRUE(b->opened());
    EXPECT_EQ(hud.coins, std::vector<int>{2500});
    EXPECT_EQ(hud.lives, std::vector<int>{2});
    advance(1.0);  // every slot has jumped back out of the chest
    EXPECT_EQ(b->rewards[2]->position, (engine::Vec3{200, 120, 0}));
    EXPECT_EQ(b->rewards[2]->scale, (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(b->okBtn->activeSelf());
    EXPECT_EQ(closed, 0);
}

TEST_F(ChestTest, OkClosesOnceAfterItsHideAnimation) {
    int closed = 0;
    BoxReward* b =
        chest({{RewardKind::Coin, 500}, {RewardKind::Life, 1}, {RewardKind::Wild, 1}}, &closed);
    ASSERT_NE(b, nullptr);
    advance(1.8);
    // Takes the sounds made so far, so that the count below covers only the presses on OK.
    sounds();
    tap(b->node(), "okBtn");
    tapAgain("boxReward/okBtn");
    // A direct call gets past the button, so the popup itself must ignore a second close.
    b->closeClick();
    EXPECT_EQ(count(sounds(), "Audios/button"), 1);
    advance(0.95);
    EXPECT_EQ(closed, 0);
    advance(0.1);
    EXPECT_EQ(closed, 1);
    advance(0.1);
    EXPECT_FALSE(isOpen("boxReward"));
    EXPECT_EQ(savedGameData().coin, 2500);  // paid once
}

// Undo and Add5 are paid by the plain reward popup, but the chest must leave both counts at 0.
TEST_F(ChestTest, ChestTakesOnlyItsSlotKinds) {
    int closed = 0;
    BoxReward* b = chest({{RewardKind::Undo, 5}, {RewardKind::Add5, 5}}, &closed);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(savedGameData().tool_back, 0);
    EXPECT_EQ(savedGameData().tool_add5, 0);
}

// ---- the welcome-back gift

class WelcomeTest : public RewardPopupsTest {
  protected:
    // Both album flags are set so that only the level and the day decide about the gift; the last
    // test turns each one against it.
    void SetUp() override {
        RewardPopupsTest::SetUp();
        TimeInfo& ti = TimeManger::GetTimeInfo();
        ti.gradePaster = true;
        ti.lockPaster = false;
    }
    // The callback stands for the missions check: it counts its calls and returns what the test
    // put in tasksOpen.
    bool welcome(int level) {
        return WelcomeBack::WelComeBack(canvas, level, [this] {
            ++taskChecks;
            return tasksOpen;
        });
    }
    int taskChecks = 0;
    bool tasksOpen = false;
};

TEST_F(WelcomeTest, GiftAtLevel14IsTheWildPriceAndTwoLives) {
    ASSERT_TRUE(welcome(14));
    ASSERT_TRUE(isOpen("welcomeBack"));
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, 2000 + 1000);
    EXPECT_EQ(saved.life, 1 + 2);
    EXPECT_EQ(savedTimeInfo().welcomeDay, engine::Clock::dayOfYear());
    // While the gift is open the missions check has to wait; it runs when the gift closes.
    EXPECT_EQ(taskChecks, 0);
    advance(1.8);
    tap(canvas->find("welcomeBack"), "okBtn");
    tapAgain("welcomeBack/okBtn");
    advance(1.1);
    EXPECT_EQ(taskChecks, 1) << "closing goes on to the missions check, once";
    EXPECT_FALSE(isOpen("welcomeBack"));
}

TEST_F(WelcomeTest, SecondVisitOfTheDayGoesStraightToTheMissions) {
    ASSERT_TRUE(welcome(20));
    // A new process on the same day, as after closing the game with the gift open.
    DataManager::reset();
    // Dropping the data in memory forces a reload, so the day must have reached the disk for the
    // gift to be refused.
    TimeManger::reset();
    TimeManger::GetTimeInfo();
    // Without a gift the result is the missions check's own answer, first true and then false.
    tasksOpen = true;
    EXPECT_TRUE(welcome(20));
    EXPECT_EQ(taskChecks, 1);
    tasksOpen = false;
    EXPECT_FALSE(welcome(20));
    EXPECT_EQ(DataManager::GetGameData().coin, 2000 + GameConfig::getWildByLv(20))
        << "the gift was paid once";
    // The next day brings a new gift.
    setClock("2026-12-24T09:00:00");
    EXPECT_TRUE(welcome(20));
    EXPECT_EQ(DataManager::GetGameData().coin, 2000 + 2 * GameConfig::getWildByLv(20));
}

// The day and the gift are one commit: a save that cannot be completed keeps
// neither, never the gift without the day (paid again at the next start).
TEST_F(WelcomeTest, TheDayAndTheGiftAreSavedTogetherOrNotAtAll) {
    // Puts the state before the gift on disk, so there is something to compare with after the
    // failed save.
    DataManager::SetGameData();
    TimeManger::SetTimeInfo();
    // Returning false at the journal step stops the save there; the hook is removed before the
    // later saves, which must succeed.
    engine::SaveFiles::setStepHook([](const char* s) { return std::string(s) != "journal"; });
    ASSERT_TRUE(welcome(14));
    engine::SaveFiles::setStepHook(nullptr);
    // The disk still has 2000 coins and day 0, while memory holds the gift and the day; saving
    // again writes 3000 and today.
    EXPECT_EQ(savedGameData().coin, 2000);
    EXPECT_EQ(savedTimeInfo().welcomeDay, 0);
    DataManager::SetGameData();  // the next saves bring both in
    TimeManger::SetTimeInfo();
    EXPECT_EQ(savedGameData().coin, 3000);
    EXPECT_EQ(savedTimeInfo().welcomeDay, engine::Clock::dayOfYear());
}

TEST_F(WelcomeTest, NoGiftBeforeLevel14OrWithTheAlbumClosed) {
    // 13 is the last level without a gift. The two calls at level 30 pass the level rule, so each
    // album flag is tested alone.
    EXPECT_FALSE(welcome(13));
    TimeManger::GetTimeInfo().lockPaster = true;
    EXPECT_FALSE(welcome(30));
    TimeManger::GetTimeInfo().lockPaster = false;
    TimeManger::GetTimeInfo().gradePaster = false;
    EXPECT_FALSE(welcome(30));
    // A refused gift here does not fall through to the missions check, unlike a second visit on
    // the same day.
    EXPECT_EQ(taskChecks, 0);
    EXPECT_FALSE(isOpen("welcomeBack"));
    EXPECT_EQ(DataManager::GetGameData().coin, 2000);
}

}  // namespace

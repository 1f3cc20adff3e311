// The daily missions screen: the day's start, claims one by one with the
// day's packs and the third slot's life, new sets, the paid change.
#include <string>

#include "DailyFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "features/PasterReward.h"
#include "features/TaskPage.h"

namespace {

using engine::Node;

// Checks the missions screen by preparing a day's saved missions and counters, opening the page
// and reading the result from its nodes, from memory and from disk. Opening the page is what
// starts a new day and claims finished missions, so most tests prepare everything before it and
// need no tap to claim. Claims are counted and saved at once, while their display runs on for
// seconds, so tests advance the engine before they look at popups, the life counter or a new set.
// The clock must be set before the day is prepared, because the missions are stamped with its
// date.
class MissionScreenTest : public DailyTest {
  protected:
    // Today's missions as an earlier visit left them: kinds and progress,
    // with the day's counters.
    static void today(std::vector<std::pair<int, int>> missions, int claims = 0, int packs = 0,
                      int changes = 0) {
        TimeInfo& ti = TimeManger::GetTimeInfo();
        // With the current day stamped, the page takes the missions as today's and keeps them
        // instead of drawing a new set.
        ti.taskDay = engine::Clock::dayOfYear();
        ti.completeMissionNum = claims;
        ti.packetLv = packs;
        ti.changeCount = changes;
        TimeManger::SetTimeInfo();
        // Each mission gets its kind's normal target from the config, so whether it counts as
        // finished depends on the progress given here.
        for (auto [kind, done] : missions)
            TaskManager::AddTaskList(kind, false, 0,
                                     TaskManager::LoadTaskConfig().byKind(kind)->normal, done);
        TaskManager::SaveTaskList();
        TaskManager::reset();  // read back as a new visit would
    }
    // The target a kind has by the config, the same one today() gives its missions.
    static int target(int kind) { return TaskManager::LoadTaskConfig().byKind(kind)->normal; }

    // One step is enough for the page's start to run, which handles the day and the first claim. A
    // test that must act before that uses open() instead.
    TaskPage* openPage() {
        TaskPage* p = open<TaskPage>(TaskPage::kTemplate);
        advance(engine::Engine::kStep);  // its start
        return p;
    }
    static std::string text(Node* n) {
        auto* t = n ? n->get<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
    // Slots count from 0 here, while the node names in tap paths count from 1: slot 1 is missBg2.
    static std::string price(TaskPage* p, int slot) {
        return text(p->missBgs[static_cast<size_t>(slot)]->find("btn/num"));
    }
    // The claims of one opening shown to the end (2.4 s each).
    static void showClaims(int n) { advance(2.5 * n + 1.0); }
    // Skips popups already marked for destruction, so a loop that destroys what this returns moves
    // on to the next one and ends.
    Node* packPopup() const {
        for (auto& c : root->children())
            if (c->get<PasterReward>() && !c->destroyPending()) return c.get();
        return nullptr;
    }
};

// Level 12 is one below the level where missions begin, so no missions are drawn and the day is
// not even stamped.
TEST_F(MissionScreenTest, BelowLevel13TheScreenShowsNothingOfTheDay) {
    player(12, 0);
    openPage();
    advance(1.0);
    EXPECT_TRUE(TaskManager::curTaskLists.empty());
    EXPECT_EQ(TimeManger::GetTimeInfo().taskDay, 0);
}

TEST_F(MissionScreenTest, TheFirstOpeningOfANewDayStartsItAfresh) {
    player(13, 0);
    // Yesterday's set, all three claimed, with yesterday's counters.
    setClock("2026-12-22T21:00:00");
    // Stamped with 22 December because the clock was set first. Seven claims, one pack and three
    // changes give every counter something to be reset from.
    today({{1, 25}, {2, 25}, {8, 3}}, 7, 1, 3);
    // today() ends by dropping the list from memory, so it has to be loaded before its missions
    // can be marked claimed.
    ASSERT_TRUE(TaskManager::GetTaskList());
    for (auto& t : TaskManager::curTaskLists) t.finish = true;
    const size_t poolBefore = TaskManager::taskNotes.size();

    setClock("2026-12-23T08:00:00");
    TaskPage* p = openPage();
    const TimeInfo saved = savedTimeInfo();
    EXPECT_EQ(saved.taskDay, engine::Clock::dayOfYear());
    EXPECT_EQ(saved.completeMissionNum, 0);
    EXPECT_EQ(saved.packetLv, 0);
    EXPECT_EQ(saved.changeCount, 0);
    const auto tasks = savedTasks();
    ASSERT_EQ(tasks.size(), 3u);
    for (const Task& t : tasks) {
        EXPECT_FALSE(t.finish);
        EXPECT_EQ(t.completeNum, 0);
    }
    EXPECT_EQ(tasks, TaskManager::curTaskLists);
    // The old kinds went back, the new ones came out.
    EXPECT_EQ(TaskManager::taskNotes.size(), poolBefore + 3 - 3);
    // 750 is the first price, so the change counter's reset reached the button too.
    EXPECT_EQ(price(p, 0), "750");
    EXPECT_EQ(p->restTest->text, "16h 00m");
}

// The claims and packs the day already has, and the pack the next claim should bring, 0 for none.
struct PackCase {
    int claimsBefore, packsBefore, pack;
};

// The base already is a test fixture, so the parameter comes through the interface class;
// TestWithParam would bring in a second fixture base.
class MissionPackTest : public MissionScreenTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(MissionPackTest, TheDaysClaimsEarnTheirPack) {
    const PackCase& c = GetParam();
    player(20, 0);
    // The first mission alone has progress, and it is finished, so opening the page makes exactly
    // one claim.
    today({{7, 8}, {12, 0}, {13, 0}}, c.claimsBefore, c.packsBefore);
    TaskPage* p = openPage();
    EXPECT_EQ(TimeManger::GetTimeInfo().completeMissionNum, c.claimsBefore + 1);
    advance(2.3);
    // The claim counts at once, but the pack's level is raised later, during the claim's display.
    // When no pack is due, the level stays as it was.
    EXPECT_EQ(TimeManger::GetTimeInfo().packetLv, c.pack == 0 ? c.packsBefore : c.pack);
    EXPECT_EQ(savedTimeInfo().packetLv, TimeManger::GetTimeInfo().packetLv);
    advance(1.0);  // the pack icon's spin
    Node* pack = packPopup();
    if (c.pack == 0) {
        EXPECT_EQ(pack, nullptr);
        return;
    }
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->get<PasterReward>()->packageId, c.pack);
    EXPECT_EQ(eventCount("Task_package_" + std::to_string(c.pack)), 1);
    EXPECT_TRUE(shown(p->closeBtn));
}

// The packs come with the 4th, 10th and 15th claim of the day. PackCase{9, 1, 2} makes the tenth
// claim with one pack given and expects pack 2; the 3rd and 5th claims check that the neighbours
// of the first pack bring none.
INSTANTIATE_TEST_SUITE_P(Claims, MissionPackTest,
                         ::testing::Values(PackCase{2, 0, 0}, PackCase{3, 0, 1}, PackCase{4, 1, 0},
                                           PackCase{9, 1, 2}, PackCase{14, 2, 3}),
                         [](const auto& info) {
                             return "Claim" + std::to_string(info.param.claimsBefore + 1);
                         });

TEST_F(MissionScreenTest, AfterTheFifteenthClaimTheDayIsClear) {
    player(20, 0);
    // Twelve claims plus these three finished missions make fifteen, the day's last.
    today({{7, 8}, {12, 3}, {13, 2}}, 12, 2);
    TaskPage* p = openPage();
    showClaims(3);
    EXPECT_EQ(TimeManger::GetTimeInfo().completeMissionNum, 15);
    EXPECT_EQ(TimeManger::GetTimeInfo().packetLv, 3);
    EXPECT_TRUE(TaskManager::allClaimed()) << "no sixth set";
    p->node()->destroy();
    // The packs lie beside the page under the scene, so destroying the page does not remove them.
    for (Node* pack = packPopup(); pack; pack = packPopup()) pack->destroy();
    advance(0.1);
    p = openPage();
    EXPECT_TRUE(shown(p->node()->find("tuizi/clear")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(shown(p->missBgs[static_cast<size_t>(i)]));
        EXPECT_FALSE(shown(p->completeBgs[static_cast<size_t>(i)]));
    }
}

TEST_F(MissionScreenTest, TheThirdSlotsLifeIsSavedWithItsClaim) {
    player(20, 0, 2);
    today({{7, 0}, {12, 0}, {13, 2}});
    // The life goes from 2 to 3 on disk with the claim, while the counter on the main scene is
    // told later. The same life must not be added again on arrival.
    TaskPage* p = openPage();
    // Saved at once, long before the heart reaches the top.
    EXPECT_EQ(savedGameData().life, 3);
    EXPECT_TRUE(savedTasks()[2].finish);
    EXPECT_TRUE(hud->lives.empty());
    advance(2.0);
    EXPECT_EQ(hud->lives, std::vector<int>{3});
    EXPECT_EQ(DataManager::GetGameData().life, 3) << "one life, not two";
    EXPECT_TRUE(shown(p->completeBgs[2]));
}

TEST_F(MissionScreenTest, TheFirstAndSecondSlotsGiveNoLife) {
    player(20, 0, 2);
    // The first two missions are finished and the third is not, so two claims are made and the
    // life stays at 2.
    today({{7, 8}, {12, 3}, {13, 0}});
    openPage();
    showClaims(2);
    EXPECT_EQ(savedGameData().life, 2);
    EXPECT_EQ(TimeManger::GetTimeInfo().completeMissionNum, 2);
}

TEST_F(MissionScreenTest, ProgressPastTheTargetShowsUncappedAndIsClaimed) {
    player(20, 0);
    // Kind 12 has a target of 3, so a progress of 5 is past it. The third slot shows 5/3 and is
    // still claimed.
    today({{8, 0}, {13, 0}, {12, 5}});
    TaskPage* p = openPage();
    EXPECT_EQ(text(p->completeBgs[2]->findDeep("Text2")), "5/3");
    EXPECT_EQ(text(p->missBgs[0]->findDeep("Text2")), "0/3");
    EXPECT_EQ(p->taskBars[0]->fillAmount, 0.f);
    advance(2.5);
    EXPECT_TRUE(TaskManager::curTaskLists[2].finish);
}

TEST_F(MissionScreenTest, CoinCountersGroupTheirThousands) {
    player(20, 0);
    today({{10, 1500}, {8, 0}, {13, 0}});
    TaskPage* p = openPage();
    // Guards the text below, which is right only while the config's target for this kind is 3000.
    ASSERT_EQ(target(10), 3000);
    EXPECT_EQ(text(p->missBgs[0]->findDeep("Text2")), "1,500/3,000");
}

TEST_F(MissionScreenTest, ThreeClaimsBringANewSetSaved) {
    player(20, 0);
    today({{7, 8}, {12, 3}, {13, 2}});
    TaskPage* p = openPage();
    EXPECT_FALSE(shown(p->closeBtn)) << "no closing while claims are shown";
    showClaims(3);
    ASSERT_EQ(TaskManager::curTaskLists.size(), 3u);
    for (const Task& t : TaskManager::curTaskLists) EXPECT_FALSE(t.finish);
    EXPECT_EQ(savedTasks(), TaskManager::curTaskLists);
    EXPECT_EQ(savedTimeInfo().completeMissionNum, 3);
    EXPECT_TRUE(shown(p->closeBtn));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(shown(p->missBgs[i]));
        EXPECT_FALSE(shown(p->completeBgs[i]));
    }
    EXPECT_TRUE(shown(p->missBgs[2]->find("reward")));
}

TEST_F(MissionScreenTest, ChangesCostTheirRisingPriceAndTheFifthPriceStays) {
    player(20, 20000);
    today({{7, 0}, {12, 0}, {13, 0}});
    TaskPage* p = openPage();
    advance(1.0);
    // The price rises by 750 with each change up to 3750 and then stays. The six changes cost
    // 15000 together, so 20000 coins cover them.
    const std::pair<int, const char*> prices[] = {{750, "750"},    {1500, "1,500"},
                                                  {2250, "2,250"}, {3000, "3,000"},
                                                  {3750, "3,750"}, {3750, "3,750"}};
    int coins = 20000;
    for (auto [cost, shownPrice] : prices) {
        EXPECT_EQ(price(p, 1), shownPrice);
        doubleTap("page4/tuizi/missBg2/btn");
        coins -= cost;
        EXPECT_EQ(DataManager::GetGameData().coin, coins) << "one change for two taps";
        // The coins, the day's count and the new mission in one commit.
        EXPECT_EQ(savedGameData().coin, coins);
        EXPECT_EQ(savedTasks(), TaskManager::curTaskLists);
        // The count follows from the price: after paying 1500 it is 1500 / 750 = 2. It stops at 4,
        // which is why the price stops at 750 * 5 = 3750.
        EXPECT_EQ(savedTimeInfo().changeCount, std::min(4, cost / 750));
        EXPECT_EQ(TaskManager::curTaskLists[1].completeNum, 0);
        advance(0.5);
    }
    EXPECT_EQ(hud->coins.back(), coins);
    EXPECT_EQ(price(p, 0), "3,750") << "every slot shows the next price";
}

TEST_F(MissionScreenTest, TooFewCoinsForAChangeGoesToTheShop) {
    // 50 coins short of the first price, so the tap must leave coins, missions and the change
    // count as they were.
    player(20, 700);
    today({{7, 0}, {12, 0}, {13, 0}});
    const auto before = savedTasks();
    openPage();
    advance(1.0);
    tap("page4/tuizi/missBg1/btn");
    advance(0.1);
    EXPECT_EQ(hud->shopShown, 1);
    EXPECT_FALSE(isOpen("page4"));
    EXPECT_EQ(savedGameData().coin, 700);
    EXPECT_EQ(savedTasks(), before);
    EXPECT_EQ(savedTimeInfo().changeCount, 0);
}

TEST_F(MissionScreenTest, TheDayTurningOverWhileOpenStartsTheNewDay) {
    player(20, 0);
    setClock("2026-12-23T23:59:57");
    today({{7, 0}, {12, 0}, {13, 0}}, 5, 1, 2);
    TaskPage* p = openPage();
    // Under an hour the countdown switches from hours and minutes to minutes and seconds.
    EXPECT_EQ(p->restTest->text, "00m 03s");
    setClock("2026-12-24T00:00:01");
    // Just over a second, so the open page's own tick notices the new date without being reopened.
    advance(1.1);
    EXPECT_EQ(TimeManger::GetTimeInfo().taskDay, engine::Clock::dayOfYear());
    EXPECT_EQ(savedTimeInfo().completeMissionNum, 0);
    EXPECT_EQ(savedTimeInfo().changeCount, 0);
    EXPECT_EQ(price(p, 0), "750");
    EXPECT_EQ(p->restTest->text, "23h 59m");
}

TEST_F(MissionScreenTest, ASuspendedAlbumShowsTheLockAndCountsNothing) {
    player(20, 0);
    today({{7, 0}, {12, 0}, {13, 0}});
    // Set after today(), in memory alone, where the page and the progress count read it.
    TimeManger::GetTimeInfo().lockPaster = true;
    TaskPage* p = openPage();
    advance(1.1);
    EXPECT_TRUE(shown(p->node()->find("tuizi/lock2")));
    TaskManager::DOTask(MissionKind::WinStars, 0, 3);
    EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 0);
}

TEST_F(MissionScreenTest, TheTabHookRunsWhenTheClaimCheckStarts) {
    player(13, 0);
    today({{7, 0}, {12, 0}, {13, 0}});
    int hooked = 0;
    // Opened without the helper's step, because the hook has to be in place before the page
    // starts.
    TaskPage* p = open<TaskPage>(TaskPage::kTemplate);
    p->setTabHook([&] { ++hooked; });
    int closed = 0;
    p->setCallback([&] { ++closed; });
    advance(1.0);
    EXPECT_EQ(hooked, 1);
    // Two taps in one frame must still run the close callback once.
    doubleTap("page4/tuizi/closeBtn");
    advance(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(isOpen("page4"));
}

}  // namespace

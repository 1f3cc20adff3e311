/*
 * Checks how missions are added, advanced, saved and loaded again. TaskManager keeps its mission
 * list and its pool of unused kinds in static members, so the fixture resets the process state
 * around every test and gives each its own temporary data folder. Most tests add missions, report
 * play through DOTask and read the list back. Progress depends on the shared TimeInfo as well,
 * whose lock makes DOTask drop what it is told.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "features/TaskManager.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

namespace {

class TaskManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // final path is known only after it returns.
        std::string tmpl = (std::filesystem::temp_directory_path() / "task-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ProcessReset::throughFeatures();
        engine::DataFolder::set(dir);
    }
    void TearDown() override {
        ProcessReset::throughFeatures();
        engine::DataFolder::reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

// With an empty folder there is nothing to load, so the list stays empty and the pool whole.
TEST_F(TaskManagerTest, NothingLoadedNothingChanges) {
    TaskManager::DOTask(MissionKind::DiamondCards, 1, 5);
    EXPECT_TRUE(TaskManager::curTaskLists.empty());
    EXPECT_EQ(TaskManager::taskNotes, TaskManager::startPool());
}

// Play after a restart counts into the saved missions, whether or not the
// missions screen has been opened since.
TEST_F(TaskManagerTest, AfterARestartPlayCountsIntoTheSavedMissions) {
    TaskManager::AddTaskList(1, false, 0, 25, 3);
    TaskManager::AddTaskList(8, false, 0, 2, 0);
    ASSERT_TRUE(TaskManager::SaveTaskList());
    // Memory is cleared but the files stay, which stands for a restart; the folder has to be set
    // again afterwards.
    ProcessReset::throughFeatures();
    engine::DataFolder::set(dir);
    ASSERT_TRUE(TaskManager::curTaskLists.empty());

    // The list is empty, so this call has to load the save before counting: 3 saved and 4 new make
    // 7.
    TaskManager::DOTask(MissionKind::DiamondCards, 0, 4);
    ASSERT_EQ(TaskManager::curTaskLists.size(), 2u);
    EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 7);
    EXPECT_EQ(TaskManager::curTaskLists[1].completeNum, 0);
    EXPECT_EQ(std::count(TaskManager::taskNotes.begin(), TaskManager::taskNotes.end(), 0), 0)
        << "a loaded mission's kind is out of the pool";
    ASSERT_TRUE(TaskManager::SaveTaskList());
    auto saved = TaskManager::LoadData();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)[0].completeNum, 7);
}

TEST_F(TaskManagerTest, StartPoolLeavesOutKindSix) {
    // Pool entries are one below the mission's id, so kind six is the missing 5, and id 1 is entry
    // 0.
    EXPECT_EQ(TaskManager::taskNotes, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(TaskManagerTest, AddTaskListSetsPercentAndOpen) {
    TaskManager::AddTaskList(7, false, 0, 4, 1);
    // The last two arguments are the target and the progress so far; percent is a fraction, 1 / 4
    // = 0.25.
    ASSERT_EQ(TaskManager::curTaskLists.size(), 1u);
    const Task& t = TaskManager::curTaskLists[0];
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.targetNum, 4);
    EXPECT_EQ(t.completeNum, 1);
    EXPECT_FLOAT_EQ(t.percent, 0.25f);
    EXPECT_FALSE(t.finish);
    EXPECT_FALSE(t.withoutLosing);
}

TEST_F(TaskManagerTest, AZeroTargetIsNeverDoneNorDividedBy) {
    TaskManager::AddTaskList(1, false, 0, 0, 0);
    TaskManager::AddTaskList(1, false, 0, -3, 0);
    TaskManager::DOTask(MissionKind::DiamondCards, 1, 4);
    // Progress still counts to 4, and 4 is past both targets, 0 and -3. Yet percent stays at 0 and
    // neither mission can be claimed.
    for (int slot = 0; slot < 2; ++slot) {
        const Task& t = TaskManager::curTaskLists[static_cast<size_t>(slot)];
        EXPECT_EQ(t.completeNum, 4);
        EXPECT_TRUE(std::isfinite(t.percent)) << slot;
        EXPECT_FLOAT_EQ(t.percent, 0) << slot;
        EXPECT_FALSE(TaskManager::claimable(slot)) << slot;
    }
}

TEST_F(TaskManagerTest, AdvancesEveryMissionOfTheKindUncapped) {
    TaskManager::AddTaskList(1, false, 0, 10, 9);
    TaskManager::AddTaskList(8, false, 0, 3, 0);
    TaskManager::AddTaskList(1, false, 0, 20, 0);
    TaskManager::curTaskLists[2].finish = true;  // claimed ones still count
    TaskManager::DOTask(MissionKind::DiamondCards, 1, 3);
    TaskManager::DOTask(MissionKind::DiamondCards, 0, 0);  // `without` makes no difference
    auto& l = TaskManager::curTaskLists;
    // 9 + 3 passes the target of 10 and is kept, giving 1.2. The other mission of id 1 gets the
    // same 3, and 3 / 20 is 0.15.
    EXPECT_EQ(l[0].completeNum, 12);
    EXPECT_FLOAT_EQ(l[0].percent, 1.2f);
    EXPECT_EQ(l[1].completeNum, 0);
    EXPECT_FLOAT_EQ(l[1].percent, 0);
    EXPECT_EQ(l[2].completeNum, 3);
    EXPECT_FLOAT_EQ(l[2].percent, 0.15f);
    EXPECT_TRUE(l[2].finish);
}

TEST_F(TaskManagerTest, SuspendedAlbumLosesProgress) {
    TaskManager::AddTaskList(10, false, 0, 5000, 0);
    TimeManger::GetTimeInfo().lockPaster = true;
    TaskManager::DOTask(MissionKind::LevelCoins, 1, 800);
    EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 0);
    TimeManger::GetTimeInfo().lockPaster = false;
    TaskManager::DOTask(MissionKind::LevelCoins, 1, 800);
    // Only the second 800 counts: play during the lock is dropped, not held back for later. 800 /
    // 5000 is 0.16.
    EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 800);
    EXPECT_FLOAT_EQ(TaskManager::curTaskLists[0].percent, 0.16f);
}

}  // namespace

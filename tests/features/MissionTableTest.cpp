// The shipped mission table and the saved mission list.
#include <fstream>
#include <string>

#include "DailyFixture.h"
#include "engine/Resources.h"
#include "features/TaskConfig.h"
#include "features/TaskList.h"
#include "platform/Utils.h"

namespace {

using nlohmann::json;

class MissionTableTest : public DailyTest {};

// Ids count from 1 while the array counts from 0, so entry p must carry id p + 1; the same rule is
// what refuses a misplaced id in the next test.
TEST_F(MissionTableTest, TheShippedTableHasEveryKindAtItsPosition) {
    const TaskConfig& cfg = TaskManager::LoadTaskConfig();
    ASSERT_GE(cfg.task.size(), TaskConfig::kMinEntries);
    for (size_t p = 0; p < cfg.task.size(); ++p) {
        const TaskData& e = cfg.task[p];
        EXPECT_EQ(e.id, static_cast<int>(p + 1));
        EXPECT_GE(e.normal, 1) << e.name;
        // A player reads the target in the text: the number is in it.
        EXPECT_NE(e.name.find(Utils::FormatMoney(e.normal)), std::string::npos)
            << e.name << " names its target";
    }
    // The damaged-table test below finds this word in the log after a refusal, so its absence here
    // means the shipped file was accepted without complaint.
    EXPECT_FALSE(engine::Log::contains("taskConfig"));
}

TEST_F(MissionTableTest, UnusableTablesAreRefusedWithTheReason) {
    // Builds rows that pass every check, then spoils one field of one row. badRow counts from 0
    // and -1 matches no row, so field and value are then ignored. For example, table(13, 4, "id",
    // 7) turns the fifth row's id from 5 into 7.
    auto table = [](int rows, int badRow, const char* field, json value) {
        json t = {{"task", json::array()}};
        for (int p = 0; p < rows; ++p) {
            json e = {
                {"id", p + 1}, {"name", "Do it"}, {"detail", ""}, {"normal", 3}, {"without", 2}};
            if (p == badRow) e[field] = value;
            t["task"].push_back(e);
        }
        return t;
    };
    struct Case {
        const char* name;
        json table;
        const char* reason;
    };
    // Each case breaks one rule and names a fragment of the expected reason, so a table refused
    // for some other cause still fails the test. Twelve rows is one short of the thirteen accepted
    // at the end.
    const Case cases[] = {
        {"twelve rows", table(12, -1, "id", 0), "only 12"},
        {"an id off its place", table(13, 4, "id", 7), "position + 1"},
        {"no name", table(13, 2, "name", ""), "no name"},
        {"a zero target", table(13, 9, "normal", 0), "target below 1"},
        {"a target as text", table(13, 9, "normal", "3"), "wrong type"},
        {"no task array", json{{"tasks", json::array()}}, "no \"task\""},
        {"not an object", json::array(), "not an object"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(TaskConfig::fromJson(c.table, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // The unspoiled table must pass, or the refusals above could come from the builder's own rows.
    // It also covers the call without a reason pointer.
    EXPECT_TRUE(TaskConfig::fromJson(table(13, -1, "id", 0)));
}

TEST_F(MissionTableTest, ADamagedTableDrawsNoMissionAndSaysSo) {
    const std::string overlay = dir_ + "/assets";
    std::filesystem::create_directories(overlay);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // overlay is registered. The table breaks two rules: it has a single row, and that row's id is
    // 2 at the first place.
    std::ofstream(overlay + "/taskConfig.json") << R"({"task": [{"id": 2, "name": "x"}]})";
    engine::Resources::addOverlay(overlay);
    engine::Resources::reset();
    TaskManager::get3Task();
    EXPECT_TRUE(TaskManager::curTaskLists.empty());
    EXPECT_TRUE(engine::Log::contains("taskConfig unusable"));
}

TEST_F(MissionTableTest, TheListRoundTripsAndDamageLoadsAsNone) {
    TaskManager::AddTaskList(3, false, 0, 25, 12);
    TaskManager::AddTaskList(10, false, 0, 3000, 3500);
    // Changed directly in the list after adding, so the save has to take the state as it stands
    // now, with one finished and one unfinished mission.
    TaskManager::curTaskLists[1].finish = true;
    ASSERT_TRUE(TaskManager::SaveTaskList());
    EXPECT_EQ(savedTasks(), TaskManager::curTaskLists);

    // Records that are not a mission list: nothing loads, nothing breaks.
    for (const json& bad : {json::object(), json::array(), json{{{"id", 0}, {"targetNum", 5}}},
                            json{{{"id", 3}, {"targetNum", 0}}},
                            json{{{"id", 3}, {"targetNum", 5}, {"completeNum", -1}}},
                            json(std::vector<json>(4, json{{"id", 3}, {"targetNum", 5}}))})
        EXPECT_FALSE(TaskList::fromJson(bad)) << bad.dump();
}

TEST_F(MissionTableTest, AnEmptyListIsNeverWritten) {
    // Nothing has been added yet. The refusal must show in the return value and also leave no file
    // behind.
    EXPECT_FALSE(TaskManager::SaveTaskList());
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/" + TaskManager::kFileName));
}

TEST_F(MissionTableTest, LoadingTakesTheHeldKindsOutOfThePool) {
    TaskManager::AddTaskList(1, false, 0, 25, 0);
    TaskManager::AddTaskList(8, false, 0, 3, 3);
    TaskManager::AddTaskList(1, false, 0, 25, 0);
    TaskManager::SaveTaskList();
    TaskManager::reset();  // a new process

    ASSERT_TRUE(TaskManager::GetTaskList());
    // Pool entries are kind minus one: kind 1 takes out 0 and kind 8 takes out 7. The second
    // mission of kind 1 finds no 0 left and must not remove anything else, so twelve entries drop
    // to ten, not nine.
    EXPECT_EQ(TaskManager::curTaskLists.size(), 3u);
    // One 0 out per mission of kind 1, the pool holding one only.
    EXPECT_EQ(TaskManager::taskNotes, (std::vector<int>{1, 2, 3, 4, 6, 8, 9, 10, 11, 12}));
    // A second call with the list in memory still reports success, but must not take kinds out of
    // the pool again.
    EXPECT_TRUE(TaskManager::GetTaskList()) << "held already";
    EXPECT_EQ(TaskManager::taskNotes.size(), 10u);
}

TEST_F(MissionTableTest, ThreeDrawsNeverPickKindSix) {
    // The draw is random, so one round proves little. The reset gives each round an empty list and
    // a full pool.
    for (int round = 0; round < 40; ++round) {
        TaskManager::reset();
        TaskManager::get3Task();
        ASSERT_EQ(TaskManager::curTaskLists.size(), 3u);
        for (const Task& t : TaskManager::curTaskLists) {
            EXPECT_NE(t.id, static_cast<int>(MissionKind::NeverDrawn));
            EXPECT_EQ(t.targetNum, TaskManager::LoadTaskConfig().byKind(t.id)->normal);
        }
        // Twelve kinds can be drawn and three are taken, leaving nine. A drawn kind leaves the
        // pool, which is why one draw cannot hold the same kind twice.
        EXPECT_EQ(TaskManager::taskNotes.size(), 9u);
    }
}

}  // namespace

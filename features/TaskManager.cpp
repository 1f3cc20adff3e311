/*
 * Keeps the current missions, the table they come from and the pool of table positions still to be
 * drawn. A draw takes a position out of the pool; claiming, changing or returning a mission puts
 * its position back. Play adds progress through DOTask, claim marks a mission finished and raises
 * the day's count, and earnPack turns that count into packs. The day's counters live in the
 * TimeManger record, so SaveDay commits them with the list. The drawing and claiming steps change
 * memory only, and callers save afterwards.
 */
#include "features/TaskManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "features/TaskList.h"
#include "state/Credit.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

const TaskConfig& TaskManager::LoadTaskConfig() {
    if (taskConfig) return *taskConfig;
    // An empty table is put in place before reading, so a failed read is not tried again until
    // reset().
    taskConfig.emplace();
    auto text = engine::Resources::text(TaskConfig::kResource);
    if (!text) {
        engine::Log::write("mission table missing: taskConfig");
        return *taskConfig;
    }
    std::string why;
    // With exceptions off, broken JSON gives a discarded value, which fromJson refuses as not an
    // object.
    auto parsed = TaskConfig::fromJson(nlohmann::json::parse(*text, nullptr, false), &why);
    if (!parsed) {
        engine::Log::write("mission table taskConfig unusable: " + why);
        return *taskConfig;
    }
    *taskConfig = std::move(*parsed);
    return *taskConfig;
}

bool TaskManager::GetTaskList() {
    if (!curTaskLists.empty()) return true;
    auto saved = LoadData();
    if (!saved) return false;
    curTaskLists = std::move(*saved);
    for (const Task& t : curTaskLists) {
        // Held kinds leave the pool so that they are not drawn again beside themselves: id 4
        // removes one entry 3. A kind that is not in the pool is skipped.
        auto it = std::find(taskNotes.begin(), taskNotes.end(), t.id - 1);
        if (it != taskNotes.end()) taskNotes.erase(it);
    }
    return true;
}

void TaskManager::AddTaskList(int id, bool without, int gold, int targetNum, int completeNum) {
    Task t;
    t.id = id;
    t.withoutLosing = without;
    t.gold = gold;
    t.targetNum = targetNum;
    t.completeNum = completeNum;
    t.percent = Task::percentOf(completeNum, targetNum);
    curTaskLists.push_back(t);
}

bool TaskManager::SaveTaskList() {
    // An empty list is not written, because TaskList::fromJson would refuse it on loading.
    if (curTaskLists.empty()) return false;
    return SaveData(curTaskLists);
}

bool TaskManager::SaveData(const std::vector<Task>& list) {
    return StorageUtil::Save(kFileName, TaskList{list});
}

std::optional<std::vector<Task>> TaskManager::LoadData() {
    auto saved = StorageUtil::Load<TaskList>(kFileName);
    if (!saved) return std::nullopt;
    return std::move(saved->tasks);
}

bool TaskManager::SaveDay(bool player) {
    StorageUtil::Batch batch;
    if (!curTaskLists.empty()) batch.add(kFileName, TaskList{curTaskLists});
    batch.add(TimeManger::kFileName, TimeManger::GetTimeInfo());
    if (player) batch.add(StorageUtil::kFileName, DataManager::GetGameData());
    return batch.commit();
}

void TaskManager::DOTask(MissionKind kind, int /*without*/, int num) {
    if (TimeManger::GetTimeInfo().lockPaster) return;
    // The saved missions count from the first move after a restart, not only
    // once the missions screen or the day's first visit has loaded them.
    if (curTaskLists.empty() && !GetTaskList()) return;
    for (auto& t : curTaskLists) {
        if (t.id != static_cast<int32_t>(kind)) continue;
        Credit::add(t.completeNum, num);
        // claimable reads percent, so it must follow each change of completeNum. Nothing is saved
        // here.
        t.percent = Task::percentOf(t.completeNum, t.targetNum);
    }
}

// ---- drawing

int TaskManager::drawPosition() {
    const TaskConfig& cfg = LoadTaskConfig();
    // Returns before the pool is touched, so a missing table uses up no positions.
    if (cfg.task.empty()) return -1;
    // Only a table that lost rows can leave the pool empty: start over.
    if (taskNotes.empty()) taskNotes = startPool();
    const int r = engine::Random::range(0, static_cast<int>(taskNotes.size()));
    const int position = taskNotes[static_cast<size_t>(r)];
    taskNotes.erase(taskNotes.begin() + r);
    // A saved mission can have a kind beyond the table, and its position can reach the pool
    // through returnAll; such a draw counts as none.
    return cfg.at(position) ? position : -1;
}

bool TaskManager::getTask() {
    const int position = drawPosition();
    const TaskData* e = position < 0 ? nullptr : LoadTaskConfig().at(position);
    if (!e) return false;
    AddTaskList(e->id, false, 0, e->normal, 0);
    return true;
}

void TaskManager::get3Task() {
    for (int i = 0; i < kSlots; ++i) getTask();
    SaveTaskList();
}

bool TaskManager::replaceTask(int slot) {
    if (slot < 0 || slot >= static_cast<int>(curTaskLists.size())) return false;
    // Drawing before the old kind goes back keeps the same mission from returning at once, unless
    // the pool already holds a repeat of it. A failed draw leaves the slot as it was.
    const int position = drawPosition();
    const TaskData* e = position < 0 ? nullptr : LoadTaskConfig().at(position);
    if (!e) return false;
    Task& t = curTaskLists[static_cast<size_t>(slot)];
    taskNotes.push_back(t.id - 1);
    t = Task{};
    t.id = e->id;
    t.targetNum = e->normal;
    return true;
}

void TaskManager::returnAll() {
    // claim has already put a finished mission's kind back, so that kind enters a second time here
    // and weighs more in later draws.
    for (const Task& t : curTaskLists) taskNotes.push_back(t.id - 1);
    curTaskLists.clear();
}

void TaskManager::startDay(int day) {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.changeCount = 0;
    ti.taskDay = day;
    ti.completeMissionNum = 0;
    ti.packetLv = 0;
    // The old kinds go back before the draws, so yesterday's missions can come up again.
    returnAll();
    for (int i = 0; i < kSlots; ++i) getTask();
    SaveDay(false);
}

// ---- claims

bool TaskManager::claimable(int slot) {
    if (slot < 0 || slot >= static_cast<int>(curTaskLists.size())) return false;
    const Task& t = curTaskLists[static_cast<size_t>(slot)];
    return !t.finish && t.percent >= 1;
}

bool TaskManager::claim(int slot) {
    // The finish flag makes a second claim of the same slot fail here, so the day's count rises
    // once per mission.
    if (!claimable(slot)) return false;
    Task& t = curTaskLists[static_cast<size_t>(slot)];
    taskNotes.push_back(t.id - 1);
    t.finish = true;
    Credit::add(TimeManger::GetTimeInfo().completeMissionNum, 1);
    return true;
}

int TaskManager::earnPack() {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    const int n = ti.completeMissionNum;
    // Tying each threshold to packetLv pays it once: 4 claims at level 0 give pack 1, and a fifth
    // claim at level 1 gives 0. Each call advances one level at most.
    const bool due =
        (n > 3 && ti.packetLv == 0) || (n > 9 && ti.packetLv == 1) || (n > 14 && ti.packetLv == 2);
    if (!due) return 0;
    ti.packetLv += 1;
    return ti.packetLv;
}

bool TaskManager::allClaimed() {
    // An empty list has nothing claimed, so it must not count as a finished set.
    if (curTaskLists.empty()) return false;
    for (const Task& t : curTaskLists)
        if (!t.finish) return false;
    return true;
}

int TaskManager::changePrice(int changes) {
    // 0 changes cost 750, 2 cost 2250, and 4 or more stay at 3750.
    return kChangePrice * (std::clamp(changes, 0, kPriceRises) + 1);
}

void TaskManager::reset() {
    curTaskLists.clear();
    taskConfig.reset();
    taskNotes = startPool();
}

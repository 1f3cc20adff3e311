#include "features/TaskManager.h"

#include "state/Credit.h"
#include "state/TimeManger.h"

void TaskManager::AddTaskList(int id, bool without, int gold, int targetNum, int completeNum) {
    Task t;
    t.id = id;
    t.withoutLosing = without;
    t.gold = gold;
    t.targetNum = targetNum;
    t.completeNum = completeNum;
    t.percent = static_cast<float>(completeNum) / static_cast<float>(targetNum);
    curTaskLists.push_back(t);
}

void TaskManager::DOTask(MissionKind kind, int /*without*/, int num) {
    if (curTaskLists.empty() || TimeManger::GetTimeInfo().lockPaster) return;
    for (auto& t : curTaskLists) {
        if (t.id != static_cast<int32_t>(kind)) continue;
        Credit::add(t.completeNum, num);
        t.percent = static_cast<float>(t.completeNum) / static_cast<float>(t.targetNum);
    }
}

void TaskManager::reset() {
    curTaskLists.clear();
    taskNotes = startPool();
}

#pragma once
#include <vector>

#include "features/MissionKind.h"
#include "features/Task.h"

// The process-wide store of the current daily missions and of the pool they
// are drawn from.
class TaskManager {
  public:
    // The current set in slot order 0, 1, 2; empty while not loaded.
    static inline std::vector<Task> curTaskLists;
    // Table positions (kind - 1) that can be drawn; may hold repeats. Not saved.
    static inline std::vector<int> taskNotes = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};
    // The pool of a fresh process: every kind but MissionKind::NeverDrawn.
    static std::vector<int> startPool() { return {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}; }

    // Appends a mission, not finished, percent = completeNum / targetNum.
    static void AddTaskList(int id, bool without, int gold, int targetNum, int completeNum);

    // Mission progress: every current mission of that kind (finished ones
    // too) gains `num`. Lost while the list is empty or the album is
    // suspended (TimeInfo.lockPaster). `without` changes nothing.
    static void DOTask(MissionKind kind, int without, int num);

    // Back to a fresh process: no missions, the full pool (tests).
    static void reset();
};

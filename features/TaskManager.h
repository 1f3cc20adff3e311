#pragma once
#include <optional>
#include <vector>

#include "features/MissionKind.h"
#include "features/Task.h"
#include "features/TaskConfig.h"

// The process-wide store of the current daily missions, the mission table
// and the pool the missions are drawn from, with the rules of a mission day
// that the missions screen animates: drawing, claiming, the packs of the day
// and the paid change.
class TaskManager {
  public:
    static constexpr const char* kFileName = "task_data.fun";
    static constexpr int kSlots = 3;
    // Claims in a day: five sets of three.
    static constexpr int kClaimsPerDay = 15;
    static constexpr int kPacksPerDay = 3;
    // The paid change costs 750 x (changes today + 1), rising four times.
    static constexpr int kChangePrice = 750;
    static constexpr int kPriceRises = 4;

    // The current set in slot order 0, 1, 2; empty while not loaded.
    static inline std::vector<Task> curTaskLists;
    // The mission table, once read (LoadTaskConfig).
    static inline std::optional<TaskConfig> taskConfig;
    // Table positions (kind - 1) that can be drawn; may hold repeats. Not saved.
    static inline std::vector<int> taskNotes = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};
    // The pool of a fresh process: every kind but MissionKind::NeverDrawn.
    static std::vector<int> startPool() { return {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}; }

    // Reads the table the first time; an unusable table is logged and left
    // empty, so that no mission is drawn from it.
    static const TaskConfig& LoadTaskConfig();

    // True at once when missions are held; otherwise loads the saved list:
    // none, false; else the list is held and its kinds leave the pool.
    static bool GetTaskList();
    // Appends a mission, not finished, percent = completeNum / targetNum.
    static void AddTaskList(int id, bool without, int gold, int targetNum, int completeNum);
    // Saves the held list when it is not empty; false when nothing was written.
    static bool SaveTaskList();
    static bool SaveData(const std::vector<Task>& list);
    // The saved list; nullopt when there is none or it cannot be read.
    static std::optional<std::vector<Task>> LoadData();

    // Mission progress: every current mission of that kind (finished ones
    // too) gains `num`. Lost while the list is empty or the album is
    // suspended (TimeInfo.lockPaster). `without` changes nothing.
    static void DOTask(MissionKind kind, int without, int num);

    // ---- the rules of a mission day
    // Draws one mission from the pool onto the end of the list; false when
    // the table has nothing to draw.
    static bool getTask();
    // Three new missions, saved.
    static void get3Task();
    // The mission a change brings in place of slot's: drawn from the pool,
    // the old kind back in it.
    static bool replaceTask(int slot);
    // The kinds of every held mission back into the pool, the list emptied.
    static void returnAll();
    // A new day `day`: the day's counters back to 0 in the timer record, the
    // old missions back into the pool and three new ones drawn, all saved in
    // one commit.
    static void startDay(int day);
    // Whether a held mission may be claimed: open and at or past its target.
    static bool claimable(int slot);
    // Claims slot: finished, counted for the day, its kind back in the pool.
    // Saves nothing.
    static bool claim(int slot);
    // The pack level (1..3) the day's claims have just earned, counted in
    // the timer record, or 0: packs come at the 4th, 10th and 15th claim.
    static int earnPack();
    // Whether all three held missions are claimed.
    static bool allClaimed();
    // What the next change costs after `changes` paid today.
    static int changePrice(int changes);
    // The list, the timer record and (with `player`) the player record in
    // one commit: a claim or a change is kept whole or not at all.
    static bool SaveDay(bool player);

    // Back to a fresh process: no missions, no table, the full pool (tests).
    static void reset();

  private:
    static int drawPosition();
};

#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One row of the mission table "taskConfig": a kind of mission and its target.
class TaskData {
  public:
    int32_t id = 0;       // the mission kind: its position in the table + 1
    std::string name;     // shown on the missions screen
    std::string detail;   // a longer description (not shown)
    int32_t normal = 0;   // the target
    int32_t without = 0;  // the target of the "without losing" variant (unused)
};

// The mission table, read once per process from the text resource
// "taskConfig": {"task": [TaskData...]}.
class TaskConfig {
  public:
    static constexpr const char* kResource = "taskConfig";
    // Kinds 1..13 are what play advances: the table holds at least these.
    static constexpr size_t kMinEntries = 13;

    std::vector<TaskData> task;

    // The row of a kind, or null.
    const TaskData* byKind(int kind) const;
    const TaskData* at(int position) const;

    // nullopt (with the reason in `why`) for a table the game cannot use:
    // fewer than 13 rows, an id that is not its position + 1, a row without
    // a name or with a target below 1.
    static std::optional<TaskConfig> fromJson(const nlohmann::json& j, std::string* why = nullptr);
};

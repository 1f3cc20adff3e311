#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "features/Task.h"

// The saved form of the current missions ("task_data.fun"): the list in slot
// order, written whole as a JSON array.
class TaskList {
  public:
    static constexpr size_t kSlots = 3;
    std::vector<Task> tasks;

    nlohmann::json toJson() const;
    // nullopt for anything but a list of one to three missions.
    static std::optional<TaskList> fromJson(const nlohmann::json& j);
};

/*
 * Writes the mission list as a JSON array and reads it back whole.
 */
#include "features/TaskList.h"

nlohmann::json TaskList::toJson() const {
    nlohmann::json j = nlohmann::json::array();
    for (const Task& t : tasks) j.push_back(t.toJson());
    return j;
}

std::optional<TaskList> TaskList::fromJson(const nlohmann::json& j) {
    if (!j.is_array() || j.empty() || j.size() > kSlots) return std::nullopt;
    TaskList list;
    for (const auto& e : j) {
        auto t = Task::fromJson(e);
        // One damaged mission rejects the list, since dropping it would shift later missions into
        // other slots.
        if (!t) return std::nullopt;
        list.tasks.push_back(*t);
    }
    return list;
}

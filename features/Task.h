#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

// One current daily mission (saved with the mission list).
class Task {
  public:
    int32_t id = 0;              // the mission kind (MissionKind), 1..13
    bool withoutLosing = false;  // always written false
    int32_t gold = 0;            // always 0
    int32_t targetNum = 0;       // the table's `normal`
    int32_t completeNum = 0;     // progress, not capped at the target
    float percent = 0;           // completeNum / targetNum, not capped
    bool finish = false;         // claimed

    // Progress against the target; 0 for a mission without one.
    static float percentOf(int32_t completeNum, int32_t targetNum);

    nlohmann::json toJson() const;
    // nullopt for anything that is not a mission: a kind below 1, a target
    // below 1 or negative progress is damage. percent is recomputed.
    static std::optional<Task> fromJson(const nlohmann::json& j);

    bool operator==(const Task&) const = default;
};

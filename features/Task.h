#pragma once
#include <cstdint>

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

    bool operator==(const Task&) const = default;
};

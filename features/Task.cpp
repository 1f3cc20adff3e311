/*
 * Turns one mission into JSON and back, refusing damaged data and deriving the progress ratio from
 * the two counts.
 */
#include "features/Task.h"

#include "state/JsonField.h"

float Task::percentOf(int32_t completeNum, int32_t targetNum) {
    // Guards the division; otherwise 15 of 20 gives 0.75 and 25 of 20 gives 1.25.
    if (targetNum <= 0) return 0;
    return static_cast<float>(completeNum) / static_cast<float>(targetNum);
}

nlohmann::json Task::toJson() const {
    return {{"id", id},
            {"withoutLosing", withoutLosing},
            {"gold", gold},
            {"targetNum", targetNum},
            {"completeNum", completeNum},
            {"percent", percent},
            {"finish", finish}};
}

std::optional<Task> Task::fromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("id") || !j.contains("targetNum")) return std::nullopt;
    Task t;
    const bool ok =
        JsonField::read(j, "id", t.id) && JsonField::read(j, "withoutLosing", t.withoutLosing) &&
        JsonField::read(j, "gold", t.gold) && JsonField::read(j, "targetNum", t.targetNum) &&
        JsonField::read(j, "completeNum", t.completeNum) && JsonField::read(j, "finish", t.finish);
    if (!ok || t.id < 1 || t.targetNum < 1 || t.completeNum < 0) return std::nullopt;
    // A stored percent is checked only for its type. Its value is dropped and worked out again, so
    // it cannot disagree with the counts that decide a claim.
    if (auto p = j.find("percent"); p != j.end() && !p->is_number()) return std::nullopt;
    t.percent = percentOf(t.completeNum, t.targetNum);
    return t;
}

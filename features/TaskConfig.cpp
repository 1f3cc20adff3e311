/*
 * Checks the mission table row by row while reading it, then serves rows by position or by kind.
 * One bad row rejects the whole table, so lookups can rely on the order of the rows.
 */
#include "features/TaskConfig.h"

#include "state/JsonField.h"

const TaskData* TaskConfig::at(int position) const {
    if (position < 0 || position >= static_cast<int>(task.size())) return nullptr;
    return &task[static_cast<size_t>(position)];
}

// Kind 13 is position 12; kind 0 becomes -1, which at() answers with null.
const TaskData* TaskConfig::byKind(int kind) const {
    return at(kind - 1);
}

std::optional<TaskConfig> TaskConfig::fromJson(const nlohmann::json& j, std::string* why) {
    // The reason is written only when the caller asked for one; each failure returns through here.
    auto fail = [why](std::string reason) -> std::optional<TaskConfig> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not an object");
    auto rows = j.find("task");
    if (rows == j.end() || !rows->is_array()) return fail("no \"task\" array");
    if (rows->size() < kMinEntries)
        return fail("only " + std::to_string(rows->size()) + " missions, at least " +
                    std::to_string(kMinEntries) + " wanted");
    TaskConfig cfg;
    for (size_t p = 0; p < rows->size(); ++p) {
        const auto& r = (*rows)[p];
        const std::string at = "mission " + std::to_string(p + 1) + ": ";
        if (!r.is_object()) return fail(at + "not an object");
        TaskData d;
        if (!JsonField::read(r, "id", d.id) || !JsonField::read(r, "name", d.name) ||
            !JsonField::read(r, "detail", d.detail) || !JsonField::read(r, "normal", d.normal) ||
            !JsonField::read(r, "without", d.without))
            return fail(at + "a field of the wrong type");
        // byKind finds a row by index alone, so the third row must carry id 3.
        if (d.id != static_cast<int32_t>(p + 1))
            return fail(at + "id " + std::to_string(d.id) + " is not its position + 1");
        if (d.name.empty()) return fail(at + "no name");
        if (d.normal < 1) return fail(at + "target below 1");
        cfg.task.push_back(std::move(d));
    }
    return cfg;
}

/*
 * Converts the timer record to and from JSON and rejects values out of range. Saving and loading
 * both go through forEachField, but the range checks name their fields one by one, so a new field
 * needs its own line in fieldOutOfRange() if it has limits.
 */
#include "state/TimeInfo.h"

#include <stdexcept>

#include "state/JsonField.h"

nlohmann::json TimeInfo::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    forEachField(*this, [&](const char* key, const auto& v) { j[key] = JsonField::value(v); });
    return j;
}

std::optional<TimeInfo> TimeInfo::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    TimeInfo t;
    bool ok = true;
    // Tells a record with some keys missing, which loads with defaults for them, from an object
    // with none, which is refused.
    bool anyKey = false;
    forEachField(t, [&](const char* key, auto& v) {
        anyKey = anyKey || j.contains(key);
        ok = ok && JsonField::read(j, key, v);
    });
    if (!ok || !anyKey || t.fieldOutOfRange()) return std::nullopt;
    return t;
}

const char* TimeInfo::fieldOutOfRange() const {
    // Far past year 9999 either way, yet never near overflow when compared.
    constexpr int64_t kTimestampLimit = int64_t{1} << 40;
    // Negative times must pass, because winStreakTime starts at -1.
    auto time = [](int64_t v) { return v >= -kTimestampLimit && v <= kTimestampLimit; };
    // 0 is the default of the day fields, and 366 is the last day of a leap year.
    auto day = [](int32_t d) { return d >= 0 && d <= 366; };
    if (!time(harvestTime)) return "harvestTime";
    if (!time(winStreakTime)) return "winStreakTime";
    if (!time(sendLifeTime)) return "sendLifeTime";
    if (!day(taskDay)) return "taskDay";
    if (!day(adsDay)) return "adsDay";
    if (!day(welcomeDay)) return "welcomeDay";
    if (!day(harvestSpeedDay)) return "harvestSpeedDay";
    if (completeMissionNum < 0) return "completeMissionNum";
    if (packetLv < 0) return "packetLv";
    if (changeCount < 0) return "changeCount";
    if (recoveryStar < 0) return "recoveryStar";
    if (mapIndex < 0) return "mapIndex";
    // -1 is the starting value here, so the limit is one lower than for the other counts.
    if (winCount < -1) return "winCount";
    return nullptr;
}

void to_json(nlohmann::json& j, const TimeInfo& t) {
    j = t.toJson();
}

void from_json(const nlohmann::json& j, TimeInfo& t) {
    auto r = TimeInfo::fromJson(j);
    if (!r) throw std::invalid_argument("not a TimeInfo record");
    t = *r;
}

#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Clock.h"

// The timer and feature-state record. Timestamps are whole seconds since
// 0001-01-01T00:00:00 local time; days are days of the year (1..366). Saved
// whole as a JSON object keyed by the field names, as is the cloud backup.
class TimeInfo {
  public:
    int64_t harvestTime = 0;
    int32_t taskDay = 0;
    int32_t completeMissionNum = 0;
    int32_t packetLv = 0;
    int32_t changeCount = 0;
    bool lockPaster = false;
    // Saved as "YYYY-MM-DDTHH:MM:SS"; the default 0001-01-01T00:00:00 means unset.
    engine::LocalDateTime pasterStartDate{};
    std::array<bool, 5> pasterReward{};
    bool bigReward = false;
    int32_t recoveryStar = 0;
    bool gradePaster = false;
    bool gradeTask = false;
    int32_t mapIndex = 0;
    int32_t adsDay = 0;
    bool firstVideo = true;
    int64_t winStreakTime = -1;
    int32_t winCount = -1;
    int32_t welcomeDay = 0;
    int32_t harvestSpeedDay = 0;
    bool isRate = false;
    std::string clubId;
    int64_t sendLifeTime = 0;

    nlohmann::json toJson() const;
    // nullopt for anything that is not a timer record: not an object, an
    // object with none of its keys, a field of the wrong type or out of range.
    static std::optional<TimeInfo> fromJson(const nlohmann::json& j);
    // The first field out of its range, or nullptr: a day past 366, a count
    // below 0 or a timestamp no clock gives is damage.
    const char* fieldOutOfRange() const;

    // Calls f(key, field) for every field in declaration order.
    template <typename Self, typename F>
    static void forEachField(Self& t, F&& f) {
        f("harvestTime", t.harvestTime);
        f("taskDay", t.taskDay);
        f("completeMissionNum", t.completeMissionNum);
        f("packetLv", t.packetLv);
        f("changeCount", t.changeCount);
        f("lockPaster", t.lockPaster);
        f("pasterStartDate", t.pasterStartDate);
        f("pasterReward", t.pasterReward);
        f("bigReward", t.bigReward);
        f("recoveryStar", t.recoveryStar);
        f("gradePaster", t.gradePaster);
        f("gradeTask", t.gradeTask);
        f("mapIndex", t.mapIndex);
        f("adsDay", t.adsDay);
        f("firstVideo", t.firstVideo);
        f("winStreakTime", t.winStreakTime);
        f("winCount", t.winCount);
        f("welcomeDay", t.welcomeDay);
        f("harvestSpeedDay", t.harvestSpeedDay);
        f("isRate", t.isRate);
        f("clubId", t.clubId);
        f("sendLifeTime", t.sendLifeTime);
    }

    bool operator==(const TimeInfo&) const = default;
};

// For nlohmann's get<TimeInfo>(); from_json throws std::invalid_argument on a
// record fromJson rejects.
void to_json(nlohmann::json& j, const TimeInfo& t);
void from_json(const nlohmann::json& j, TimeInfo& t);

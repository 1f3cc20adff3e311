#include "features/Garden.h"

#include "engine/Clock.h"
#include "state/ConstValue.h"
#include "state/TimeInfo.h"
#include "state/TimeManger.h"

int Garden::secondsLeft(const TimeInfo& ti, int64_t now) {
    if (ti.harvestTime == 0) return 0;
    // 64-bit, so that no gap in the clock can wrap into the growing hour.
    const int64_t elapsed = now - ti.harvestTime;
    // The second of the collection itself already grows: counted ripe, the
    // garden could be collected twice in it.
    if (elapsed < 0 || elapsed >= ConstValue::HARVEST_TIME) return 0;
    return static_cast<int>(ConstValue::HARVEST_TIME - elapsed);
}

bool Garden::canSpeed(const TimeInfo& ti, int dayOfYear) {
    return ti.harvestSpeedDay != dayOfYear;
}

int Garden::secondsLeft() {
    return secondsLeft(TimeManger::GetTimeInfo(), engine::Clock::timestamp());
}

bool Garden::canSpeed() {
    return canSpeed(TimeManger::GetTimeInfo(), engine::Clock::dayOfYear());
}

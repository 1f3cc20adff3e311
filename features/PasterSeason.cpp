#include "features/PasterSeason.h"

#include <cstdio>

#include "engine/Log.h"
#include "features/PasterManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

namespace {

constexpr int64_t kDay = 86400;

engine::LocalDateTime midnightOf(const engine::LocalDateTime& t) {
    engine::LocalDateTime m = t;
    m.hour = m.minute = m.second = 0;
    return m;
}

int64_t dayNumber(const engine::LocalDateTime& t) {
    return midnightOf(t).toTimestamp() / kDay;
}

}  // namespace

int64_t PasterSeason::daysSince(const engine::LocalDateTime& start,
                                const engine::LocalDateTime& now) {
    return dayNumber(now) - dayNumber(start);
}

int PasterSeason::secondsLeftToday(const engine::LocalDateTime& now) {
    return static_cast<int>(kDay) - (now.hour * 3600 + now.minute * 60 + now.second);
}

bool PasterSeason::started() {
    return TimeManger::GetTimeInfo().pasterStartDate != engine::LocalDateTime{};
}

int PasterSeason::dayNow() {
    if (!started()) return -1;
    const int64_t d = daysSince(TimeManger::GetTimeInfo().pasterStartDate, engine::Clock::now());
    if (d < 0) return 0;
    if (d >= kLength) return -1;  // the next update starts a new season
    return static_cast<int>(d);
}

PasterSeason::Today PasterSeason::update() {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    const engine::LocalDateTime now = engine::Clock::now();
    const int64_t d = daysSince(ti.pasterStartDate, now);
    if (d >= kLength || d < 0) {
        const bool newSeason = d >= kLength;
        PasterGrid& album = PasterManager::album();
        if (newSeason) {
            for (auto& page : album.pasters)
                for (Paster& p : page) p.num = 0;
            PasterManager::pasterNew.clear();
        } else {
            engine::Log::write(
                "sticker season started after today (clock set back): it starts "
                "again today, stickers kept");
        }
        ti.lockPaster = false;
        ti.pasterStartDate = midnightOf(now);
        // One commit: a crash never leaves a new season with last season's
        // stickers, nor cleared stickers in the old season.
        StorageUtil::Batch()
            .add(PasterManager::kFileName, album)
            .add(TimeManger::kFileName, ti)
            .commit();
        return {0, newSeason};
    }
    const bool lock = d >= kOpenDays;
    if (ti.lockPaster != lock) {
        ti.lockPaster = lock;
        TimeManger::SetTimeInfo();
    }
    return {static_cast<int>(d), false};
}

std::string PasterSeason::countdown(int daysLeft, int s) {
    char buf[32];
    if (daysLeft > 0)
        std::snprintf(buf, sizeof buf, "%02dd %02dh", daysLeft, s / 3600);
    else if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%02dh %02dm", s / 3600, s % 3600 / 60);
    else
        std::snprintf(buf, sizeof buf, "%02dm %02ds", s / 60, s % 60);
    return buf;
}

std::string PasterSeason::openCountdown(int day, int s) {
    return countdown(kOpenDays - 1 - day, s);
}

std::string PasterSeason::restCountdown(int day, int s) {
    return countdown(kLength - 1 - day, s);
}

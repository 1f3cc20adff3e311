#pragma once
#include <cstdint>
#include <string>

#include "engine/Clock.h"

// The album's 30-day seasons: days 0..27 open, days 28 and 29 suspended
// (TimeInfo.lockPaster: no stickers to collect, no mission progress, no
// welcome gift), and on day 30 every count back to zero for a new season.
// The page chests and the full-album prize stay paid across seasons.
class PasterSeason {
  public:
    static constexpr int kLength = 30;
    static constexpr int kOpenDays = 28;
    // The album and its seasons start at this level.
    static constexpr int kFirstLevel = 13;

    // Whole calendar days from the start's date to now's date; negative when
    // the clock stands before the start.
    static int64_t daysSince(const engine::LocalDateTime& start, const engine::LocalDateTime& now);
    static int secondsLeftToday(const engine::LocalDateTime& now);

    // Applies the season rules at the clock's time and saves what changes:
    // a new season (counts cleared and the new start, in one commit), the
    // suspended days locked, the open days unlocked. A start ahead of the
    // clock (the clock was set back) moves to today and keeps the stickers.
    struct Today {
        int day = 0;  // 0..29
        bool newSeason = false;
    };
    static Today update();
    // The season's day now without changing anything; -1 before the first
    // season (a new record's start of year 1 gives a season at once).
    static int dayNow();
    static bool started();

    // The time left until `daysLeft` more days have passed after today:
    // "27d 13h", or on the last day "05h 23m", and in its last hour "12m 05s".
    static std::string countdown(int daysLeft, int secondsLeftToday);
    // The open album's countdown to its suspended days, on day `day`.
    static std::string openCountdown(int day, int secondsLeftToday);
    // The suspended album's countdown to the next season.
    static std::string restCountdown(int day, int secondsLeftToday);
};

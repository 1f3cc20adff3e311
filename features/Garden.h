#pragma once
#include <cstdint>

class TimeInfo;

// The golden garden's clock rules, read from the timer record: it grows for
// an hour after each collection and is ripe otherwise (never collected, an
// hour or more gone, or a clock set back before the last collection).
class Garden {
  public:
    static constexpr int kCoins = 2200;      // a collection
    static constexpr int kVideoBonus = 300;  // the bonus video adds this
    static constexpr int kFlowerCoins = kCoins / 10;

    // Seconds of growing left at `now`; 0 when ripe.
    static int secondsLeft(const TimeInfo& ti, int64_t now);
    static bool ripe(const TimeInfo& ti, int64_t now) { return secondsLeft(ti, now) == 0; }
    // The speed-up video is offered once a calendar day (day of the year).
    static bool canSpeed(const TimeInfo& ti, int dayOfYear);

    // As now on the game's clock.
    static int secondsLeft();
    static bool ripe() { return secondsLeft() == 0; }
    static bool canSpeed();
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A local calendar date and time of day.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DDTHH:MM:SS"; parse accepts that form and an optional fraction or 'Z'.
    std::string toIso() const;
    static std::optional<LocalDateTime> parseIso(const std::string& text);
    // Whole seconds since 0001-01-01T00:00:00 (the game's timestamp).
    int64_t toTimestamp() const;
    static LocalDateTime fromTimestamp(int64_t ts);
    int dayOfYear() const;  // 1..366
    bool operator==(const LocalDateTime&) const = default;
};

// The game's one clock. By default it reads the local wall clock; once set
// (tests, the driver's --clock) it holds that time and moves only with the
// game time the engine advances.
class Clock {
  public:
    static int64_t timestamp();
    static int dayOfYear();
    static LocalDateTime now();

    static void set(const LocalDateTime& t);
    static bool isFixed();
    static void advance(double seconds);
    static void useWallClock();
    static void reset() { useWallClock(); }
};

}  // namespace engine

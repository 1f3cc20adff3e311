/*
 * Converts dates and times to and from plain counts of days and seconds, and builds the game clock
 * on those counts. Two inverse day functions carry the calendar arithmetic; parsing also runs a
 * date through both to reject days that don't exist. The clock keeps a single process-wide state,
 * so a set or advance is seen by every later query. Queries go through the timestamp, and calendar
 * fields are derived from it.
 */
#include "engine/Clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts a leap day last and
    // keeps the month formula regular.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on 1 March: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year doesn't spill
    // into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Equals -719162; subtracting it makes 0001-01-01 day 0 of the timestamp.
const int64_t kEpochYear1 = daysFromCivil(1, 1, 1);

struct ClockState {
    bool fixed = false;
    int64_t baseTs = 0;    // timestamp at the moment it was set
    double elapsed = 0.0;  // game seconds since then
};
ClockState& st() {
    static ClockState s;
    return s;
}

LocalDateTime wallNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

std::string LocalDateTime::toIso() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::parseIso(const std::string& text) {
    // Fixed-width digits only: no signs, blanks or numbers that overflow.
    size_t at = 0;
    auto number = [&](size_t digits, int& out) {
        // Can't wrap, because at never passes the end of the text.
        if (text.size() - at < digits) return false;
        out = 0;
        for (size_t i = 0; i < digits; ++i) {
            const char c = text[at + i];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        at += digits;
        return true;
    };
    auto literal = [&](char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    };
    LocalDateTime t;
    if (!number(4, t.year) || !literal('-') || !number(2, t.month) || !literal('-') ||
        !number(2, t.day))
        return std::nullopt;
    // A date alone is accepted too and means midnight.
    if (literal('T')) {
        if (!number(2, t.hour) || !literal(':') || !number(2, t.minute) || !literal(':') ||
            !number(2, t.second))
            return std::nullopt;
        if (literal('.')) {
            const size_t first = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            if (at == first) return std::nullopt;
        }
    }
    // The marker is only skipped: no time zone conversion takes place.
    literal('Z');
    if (at != text.size()) return std::nullopt;
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    // An impossible day comes back as another date: 2023-02-31 returns as 3 March, so the fields
    // differ.
    int y, m, d;
    civilFromDays(
        daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)), y, m,
        d);
    if (m != t.month || d != t.day) return std::nullopt;  // e.g. 31 February
    return t;
}

int64_t LocalDateTime::toTimestamp() const {
    int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochYear1;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromTimestamp(int64_t ts) {
    // Rounds down for negative input so the time of day stays in range: -1 gives day -1 and second
    // 86399, which is 23:59:59.
    int64_t days = ts >= 0 ? ts / 86400 : (ts - 86399) / 86400;
    int64_t secs = ts - days * 86400;
    LocalDateTime t;
    civilFromDays(days + kEpochYear1, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

int LocalDateTime::dayOfYear() const {
    return static_cast<int>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        daysFromCivil(year, 1, 1) + 1);
}

int64_t Clock::timestamp() {
    auto& s = st();
    if (!s.fixed) return wallNow().toTimestamp();
    // Sixty steps of 1/60 can add up to slightly under 1; the small addition keeps that second
    // from showing late.
    return s.baseTs + static_cast<int64_t>(std::floor(s.elapsed + 1e-9));
}

LocalDateTime Clock::now() {
    return LocalDateTime::fromTimestamp(timestamp());
}
int Clock::dayOfYear() {
    return now().dayOfYear();
}

void Clock::set(const LocalDateTime& t) {
    auto& s = st();
    s.fixed = true;
    s.baseTs = t.toTimestamp();
    s.elapsed = 0;
}

bool Clock::isFixed() {
    return st().fixed;
}

void Clock::advance(double seconds) {
    // Does nothing on the wall clock, which moves by itself.
    if (st().fixed) st().elapsed += seconds;
}

void Clock::useWallClock() {
    st() = ClockState{};
}

}  // namespace engine

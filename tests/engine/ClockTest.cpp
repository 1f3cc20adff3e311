/*
 * Pins the engine's date arithmetic, its settable clock and its seeded random numbers to exact
 * values. Clock and Random are process-wide, so the clock test resets the clock when it ends, and
 * the random tests seed the generator before they draw from it.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Random.h"

using engine::Clock;
using engine::LocalDateTime;

// Seconds are counted from 0001-01-01T00:00:00, which is 0, so one day and one second later is
// 86400 + 1 = 86401. The start of 1970 lies 719162 days on, and 719162 * 86400 = 62135596800. Days
// of the year start at 1, so 29 February is 31 + 29 = 60.
TEST(Clock, TimestampCountsSecondsFromYearOne) {
    struct Case {
        const char* iso;
        int64_t ts;
        int day;
    } cases[] = {
        {"0001-01-01T00:00:00", 0, 1},
        {"0001-01-02T00:00:01", 86401, 2},
        {"1970-01-01T00:00:00", 62135596800LL, 1},
        {"2024-02-29T12:00:00", 63844804800LL, 60},  // leap day
        {"2024-12-31T23:59:59", 63871286399LL, 366},
        {"2026-12-23T10:00:00", 63933616800LL, 357},
    };
    // Each case runs both ways, from text to seconds and from seconds back to the same text.
    for (auto& c : cases) {
        auto t = LocalDateTime::parseIso(c.iso);
        ASSERT_TRUE(t) << c.iso;
        EXPECT_EQ(t->toTimestamp(), c.ts) << c.iso;
        EXPECT_EQ(t->dayOfYear(), c.day) << c.iso;
        EXPECT_EQ(LocalDateTime::fromTimestamp(c.ts).toIso(), c.iso);
    }
}

// Fields have a fixed width, the date has to exist in the calendar, and nothing may stand before
// or after the text. 2026 is no leap year, hour 24 is out of range, offsets such as +02:00 are
// refused, and a dot needs digits behind it. A bare date, a fraction and a closing Z after a time
// are accepted.
TEST(Clock, ParseRejectsWhatIsNotADateTime) {
    for (const char* bad :
         {"", "yesterday", "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-01-01T24:00:00",
          "2026-01-01T10:00:00+02:00", "0000-01-01", " 2026-01-01", "+2026-01-01", "2026-1-01",
          "2026-01-01T1:00:00", "99999999999-01-01", "2026-01-01T10:00:00.",
          "2026-01-01T10:00:00ZZ", "2026-01-01Z0"})
        EXPECT_FALSE(LocalDateTime::parseIso(bad)) << bad;
    EXPECT_TRUE(LocalDateTime::parseIso("2026-01-01"));
    EXPECT_TRUE(LocalDateTime::parseIso("2026-01-01T10:00:00.1234567"));
    EXPECT_TRUE(LocalDateTime::parseIso("2026-01-01T10:00:00.5Z"));
    EXPECT_TRUE(LocalDateTime::parseIso(std::string("2026-01-01T10:00:00")));
}

TEST(Clock, SetClockMovesOnlyWithGameTime) {
    Clock::set(*LocalDateTime::parseIso("2026-12-31T23:59:59"));
    int64_t t0 = Clock::timestamp();
    // Half a second doesn't change the whole-second timestamp, but it is carried over. The second
    // half completes the second and takes the clock across midnight into day 1 of the new year.
    Clock::advance(0.5);
    EXPECT_EQ(Clock::timestamp(), t0);
    Clock::advance(0.5);
    EXPECT_EQ(Clock::timestamp(), t0 + 1);
    EXPECT_EQ(Clock::now().toIso(), "2027-01-01T00:00:00");
    EXPECT_EQ(Clock::dayOfYear(), 1);
    Clock::reset();
    EXPECT_FALSE(Clock::isFixed());
}

TEST(Random, RangesAreHalfOpenForIntegersAndClosedForReals) {
    engine::Random::seed(7);
    bool saw1 = false, saw13 = false;
    // The integer range yields 1 to 13. With 5000 draws, missing either end by chance is
    // practically impossible.
    for (int i = 0; i < 5000; ++i) {
        int r = engine::Random::range(1, 14);
        ASSERT_GE(r, 1);
        ASSERT_LT(r, 14);
        saw1 |= r == 1;
        saw13 |= r == 13;
        float f = engine::Random::range(30.f, 40.f);
        ASSERT_GE(f, 30.f);
        ASSERT_LE(f, 40.f);
    }
    EXPECT_TRUE(saw1 && saw13);
    EXPECT_EQ(engine::Random::range(5, 5), 5);  // empty range: the lower bound
    engine::Random::seed(42);
    int a = engine::Random::range(0, 1000000);
    engine::Random::seed(42);
    EXPECT_EQ(engine::Random::range(0, 1000000), a);
}

// The algorithm is fixed (SplitMix64, multiply-shift ranges, closed reals), so
// a seed gives these numbers on every platform and standard library.
TEST(Random, ASeedGivesThePinnedNumbers) {
    using engine::Random;
    // The draws below share one stream, so their order matters: adding or removing one shifts all
    // that follow.
    Random::seed(42);
    EXPECT_EQ(Random::next64(), 13679457532755275413ULL);  // SplitMix64's first output for 42
    EXPECT_EQ(Random::range(0, 1000000), 159910);
    EXPECT_EQ(Random::range(1, 14), 4);
    EXPECT_EQ(Random::range(-400.f, 400.f), -124.64743041992188f);
    EXPECT_DOUBLE_EQ(Random::value01(), 0.03803016854024622);
    // Edges of the mapping: the lowest and highest outputs reach both ends.
    EXPECT_EQ(Random::intIn(0, 3, 7), 3);
    // The range has 4 values, and the high half of (2^64 - 1) * 4 is 3, so the result is 3 + 3 = 6
    // and never the excluded 7.
    EXPECT_EQ(Random::intIn(~0ULL, 3, 7), 6);
    EXPECT_EQ(Random::realIn(0, -1, 1), -1.0);
    EXPECT_EQ(Random::realIn(~0ULL, -1, 1), 1.0);
    // (2^64 - 1) squared is 2^128 - 2^65 + 1, whose upper 64 bits are 2^64 - 2.
    EXPECT_EQ(Random::mulHigh(~0ULL, ~0ULL), ~0ULL - 1);
}

/*
 * Pins down times held as floating-point days, where a sum can land a hair beside the moment
 * meant. The tests fix how such values are rounded to the millisecond before being cut to seconds,
 * minutes or days.
 */
#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "core/TimeSource.h"
#include "tests/core/FakeTimeSource.h"

TEST(DateTime, DecodesWhatItEncodes) {
    const TDateTimeParts parts = DecodeDateTime(At(2013, 3, 1, 10, 23, 45, 678));
    EXPECT_EQ(parts.year, 2013);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hour, 10);
    EXPECT_EQ(parts.minute, 23);
    EXPECT_EQ(parts.second, 45);
    EXPECT_EQ(parts.millisecond, 678);
    // Day zero is 30 December 1899. Four days and four hours later is 100 hours, the value of
    // kSpanWrap.
    EXPECT_DOUBLE_EQ(At(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(At(1900, 1, 3, 4), kSpanWrap);
}

TEST(DateTime, CurrentTimeDropsMilliseconds) {
    const FakeTimeSource source(At(2013, 3, 1, 10, 23, 45, 999));
    // Even 999 milliseconds are dropped and do not round the second up.
    EXPECT_EQ(CurrentTime(source), At(2013, 3, 1, 10, 23, 45));
}

TEST(DateTime, TruncateToMinute) {
    EXPECT_EQ(TruncateTime(At(2013, 3, 1, 10, 23, 45), true), At(2013, 3, 1, 10, 23));
    EXPECT_EQ(TruncateTime(At(2013, 3, 1, 10, 23, 45, 500), false), At(2013, 3, 1, 10, 23, 45));
}

TEST(DateTime, ValueAHairBelowTheHourRoundsUpBeforeTruncating) {
    // This lies 0.1 ms short of 11:00. Cutting it directly would give 10:59, a whole minute off.
    const TDateTime almost = At(2013, 3, 1, 10, 59, 59, 999) + 0.9e-3 / 86400.0;
    ASSERT_LT(almost, At(2013, 3, 1, 11));
    EXPECT_EQ(TruncateTime(almost, true), At(2013, 3, 1, 11));
    // The same from adding one hour in floating point, as the end of a period does.
    for (int minute = 0; minute < 60; ++minute) {
        // 1/24 has no exact binary form, so some of these sums may fall just under the minute.
        const TDateTime sum = At(2013, 3, 1, 10, minute) + 1.0 / 24.0;
        EXPECT_EQ(TruncateTime(sum, true), At(2013, 3, 1, 11, minute)) << minute;
    }
}

struct WholeSecondsCase {
    const char* name;
    TDateTime span;
    std::int64_t seconds;
};

class WholeSecondsTest : public testing::TestWithParam<WholeSecondsCase> {};

// The second a span display shows: the span to the millisecond, then cut toward zero.
TEST_P(WholeSecondsTest, CutTowardZeroFromTheMillisecond) {
    EXPECT_EQ(WholeSeconds(GetParam().span), GetParam().seconds);
}

constexpr TDateTime kOneSecond = 1.0 / 86400;

// 59.9996 s rounds to 60000 ms and shows 60, while 59.999 s is 59999 ms and shows 59. Below zero
// the cut goes upward, from -90.5 to -90. From 10:23:45 to 11:00 is 36:15, or 2175 s.
INSTANTIATE_TEST_SUITE_P(
    DateTime, WholeSecondsTest,
    testing::Values(WholeSecondsCase{"nought", 0, 0},
                    WholeSecondsCase{"justBeforeASecond", 59.999 * kOneSecond, 59},
                    WholeSecondsCase{"withinHalfAMillisecondOfIt", 59.9996 * kOneSecond, 60},
                    WholeSecondsCase{"anHour", 3600 * kOneSecond, 3600},
                    WholeSecondsCase{"belowNought", -90.5 * kOneSecond, -90},
                    WholeSecondsCase{"betweenMoments",
                                     At(2013, 3, 1, 11, 0, 0) - At(2013, 3, 1, 10, 23, 45), 2175},
                    WholeSecondsCase{"anHourFromAddedDays",
                                     At(2013, 3, 1, 10) + 1.0 / 24.0 - At(2013, 3, 1, 10), 3600}),
    [](const testing::TestParamInfo<WholeSecondsCase>& info) { return info.param.name; });

TEST(DateTime, DaysInMonthFollowsLeapYears) {
    EXPECT_EQ(DaysInMonth(2013, 2), 28);
    EXPECT_EQ(DaysInMonth(2016, 2), 29);
    // A century year is a leap year only when 400 divides it: 2000 is, 2100 is not.
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2013, 1), 31);
    EXPECT_EQ(DaysInMonth(2013, 4), 30);
}

// The day changes at local midnight and not a millisecond before, as a decomposition reads it.
TEST(DateTime, LocalDayTurnsAtMidnight) {
    const std::int64_t newYear = LocalDay(At(2027, 1, 1));
    EXPECT_EQ(LocalDay(At(2026, 12, 31, 23, 59, 59)), newYear - 1);
    EXPECT_EQ(LocalDay(At(2026, 12, 31, 23, 59, 59, 999)), newYear - 1);
    EXPECT_EQ(LocalDay(At(2027, 1, 1, 0, 0, 0)), newYear);
    EXPECT_EQ(LocalDay(At(2027, 1, 1, 23, 59, 59)), newYear);
    // 0.4 ms before midnight rounds to midnight and so belongs to the new day, unlike the full
    // millisecond above.
    EXPECT_EQ(LocalDay(At(2027, 1, 1) - 0.4 / kMillisecondsPerDay), newYear);
    EXPECT_EQ(LocalDay(At(1899, 12, 30)), 0);
    // Days before day zero count down, so noon of the day before is -1 and does not share 0.
    EXPECT_EQ(LocalDay(At(1899, 12, 29, 12)), -1);
}

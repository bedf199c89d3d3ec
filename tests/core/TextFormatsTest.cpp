/*
 * Pins the display texts built from spans and moments. Each table has its own struct, fixture
 * class and TEST_P body, which formats one row and compares the result; the last two tests call
 * their functions directly. Wrapping and rounding differ from one function to another, so a rule
 * seen in one table does not carry over to the next.
 */
#include <gtest/gtest.h>

#include "core/TextFormats.h"
#include "tests/core/FakeTimeSource.h"

// The case types here sit outside an anonymous namespace, so their names must not be reused for
// different types elsewhere in the same test program.
struct SpanCase {
    TDateTime span;
    const char* text;
};

class FormatSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(FormatSpanTest, Text) {
    EXPECT_EQ(FormatSpan(GetParam().span), GetParam().text);
}

// Hours run past 24 but wrap at 100, so 250 hours show as 50. 1e-11 of a day is under a
// microsecond: the span has to be rounded before it is cut, or it would show 23:59:59.
INSTANTIATE_TEST_SUITE_P(
    Spans, FormatSpanTest,
    testing::Values(SpanCase{0, "00:00:00"}, SpanCase{Span(26, 3, 4), "26:03:04"},
                    SpanCase{Span(99, 59, 59), "99:59:59"}, SpanCase{Span(100), "00:00:00"},
                    SpanCase{Span(101, 30), "01:30:00"}, SpanCase{Span(250, 0, 1), "50:00:01"},
                    // The difference of two moments a day apart, a hair below one day.
                    SpanCase{At(2013, 3, 2, 10, 23) - At(2013, 3, 1, 10, 23), "24:00:00"},
                    SpanCase{1.0 - 1e-11, "24:00:00"}));

struct ClockCase {
    TDateTime moment;
    bool twelveHour;
    bool withSeconds;
    const char* date;
    const char* clock;
    const char* halfDay;
};

class FormatClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(FormatClockTest, Texts) {
    const ClockCase& c = GetParam();
    const TClockText text = FormatClock(c.moment, c.twelveHour, c.withSeconds);
    EXPECT_EQ(text.date, c.date);
    EXPECT_EQ(text.clock, c.clock);
    EXPECT_EQ(text.halfDay, c.halfDay);
}

// On the twelve-hour clock the hours run from 00 to 11, so noon is 00:00 with 午後 and 15:07 is
// 03:07. The 24-hour rows leave the half day empty.
INSTANTIATE_TEST_SUITE_P(
    Clocks, FormatClockTest,
    testing::Values(
        ClockCase{At(2013, 3, 1, 10, 23, 45), false, false, "2013/03/01", "10:23", ""},
        ClockCase{At(2013, 3, 1, 15, 7, 9), false, true, "2013/03/01", "15:07:09", ""},
        ClockCase{At(2013, 3, 1, 15, 7, 9), true, true, "2013/03/01", "03:07:09", "午後"},
        ClockCase{At(2013, 3, 1, 12, 30), true, false, "2013/03/01", "00:30", "午後"},
        ClockCase{At(2013, 3, 1, 12), true, false, "2013/03/01", "00:00", "午後"},
        ClockCase{At(2013, 3, 1, 0, 5), true, false, "2013/03/01", "00:05", "午前"},
        ClockCase{At(2013, 3, 1, 0, 0), true, true, "2013/03/01", "00:00:00", "午前"},
        ClockCase{At(2013, 12, 31, 23, 59, 59), true, true, "2013/12/31", "11:59:59", "午後"}));

struct BalloonCase {
    TDateTime remaining;
    int count;
};

class BalloonTextTest : public testing::TestWithParam<BalloonCase> {};

TEST_P(BalloonTextTest, Count) {
    EXPECT_EQ(BalloonText(GetParam().remaining),
              "終了予定時刻まで" + std::to_string(GetParam().count) + "分を切りました！");
}

// Minutes are rounded up: 9:30 gives 10 and a single second gives 1, while an exact 10:00 stays
// 10.
INSTANTIATE_TEST_SUITE_P(Counts, BalloonTextTest,
                         testing::Values(BalloonCase{Span(0, 9, 30), 10},
                                         BalloonCase{Span(0, 10), 10}, BalloonCase{Span(1), 60},
                                         BalloonCase{Span(0, 0, 1), 1},
                                         BalloonCase{Span(0, 4, 59), 5},
                                         BalloonCase{Span(0, 59, 1), 60}));

TEST(TextFormats, LaunchTextIsAlways24Hour) {
    EXPECT_EQ(LaunchText(At(2013, 3, 1, 22, 3, 4)), "2013/03/01 22:03:04");
    EXPECT_EQ(LaunchText(At(2026, 12, 15, 0, 0, 0)), "2026/12/15 00:00:00");
}

TEST(TextFormats, TrayHintShowsHoursAndMinutesWithoutDays) {
    EXPECT_EQ(TrayHintText("残り時間", Span(1, 2, 30), ""), "Pavrelo\n残り時間: 01:02");
    // Whole days are dropped here, unlike in FormatSpan, so 26:05 shows as 02:05.
    EXPECT_EQ(TrayHintText("経過時間", Span(26, 5), ""), "Pavrelo\n経過時間: 02:05");
    EXPECT_EQ(TrayHintText("経過時間", Span(0, 5), "-"), "Pavrelo\n経過時間: -00:05");
    // Seconds are cut, not rounded, and the sign passed in stays even when the digits are all
    // zero.
    EXPECT_EQ(TrayHintText("残り時間", Span(0, 0, 59), "+"), "Pavrelo\n残り時間: +00:00");
    // A caption longer than any fixed buffer comes out whole.
    const std::string longCaption(300, 'x');
    EXPECT_EQ(TrayHintText(longCaption, Span(0, 5), ""), "Pavrelo\n" + longCaption + ": 00:05");
}

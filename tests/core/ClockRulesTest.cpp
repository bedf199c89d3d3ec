/*
 * Pins the borders of the rules for a limit, the warning leads and a start, using tables with
 * values just inside and just outside. A parameterized test runs over each table and compares the
 * rule's yes or no with the one in the row.
 */
#include "core/ClockRules.h"

#include <gtest/gtest.h>

#include "tests/core/FakeTimeSource.h"

namespace {

// Names a test after its row; gtest needs these names unique within a suite and made of letters,
// digits and underscores.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

struct LimitCase {
    const char* name;
    int hours;
    int minutes;
    bool inRange;
};

class LimitRuleTest : public testing::TestWithParam<LimitCase> {};

TEST_P(LimitRuleTest, FromNoLimitTo72Hours) {
    EXPECT_EQ(LimitInRange(GetParam().hours, GetParam().minutes), GetParam().inRange);
}

// Minutes have their own range of 0 to 59, so 0:60 is refused and not carried into an hour. At 72
// hours only 0 minutes pass.
INSTANTIATE_TEST_SUITE_P(Boundaries, LimitRuleTest,
                         testing::Values(LimitCase{"NoLimit", 0, 0, true},
                                         LimitCase{"NegativeHours", -1, 0, false},
                                         LimitCase{"NegativeMinutes", 0, -1, false},
                                         LimitCase{"LastMinuteOfAnHour", 0, 59, true},
                                         LimitCase{"SixtyMinutes", 0, 60, false},
                                         LimitCase{"JustUnderTheLongest", 71, 59, true},
                                         LimitCase{"Longest", 72, 0, true},
                                         LimitCase{"MinutesOnTheLongest", 72, 1, false},
                                         LimitCase{"HoursPastTheLongest", 73, 0, false}),
                         kCaseName);

// The two answers are independent: 0 and 0 are in order, as equal leads are, yet out of range. The
// range answer is about the yellow lead alone.
struct LeadCase {
    const char* name;
    int yellow;
    int red;
    bool yellowInRange;
    bool inOrder;
};

class LeadRuleTest : public testing::TestWithParam<LeadCase> {};

TEST_P(LeadRuleTest, OneToSixtyMinutesYellowNotShorter) {
    const LeadCase& c = GetParam();
    EXPECT_EQ(LeadInRange(c.yellow), c.yellowInRange);
    EXPECT_EQ(LeadsInOrder(c.yellow, c.red), c.inOrder);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, LeadRuleTest,
                         testing::Values(LeadCase{"Zero", 0, 0, false, true},
                                         LeadCase{"Shortest", 1, 1, true, true},
                                         LeadCase{"Longest", 60, 1, true, true},
                                         LeadCase{"PastTheLongest", 61, 5, false, true},
                                         LeadCase{"YellowShorterByAMinute", 4, 5, true, false}),
                         kCaseName);

// Half a millisecond, the finest difference the rule still tells apart.
constexpr TDateTime kHalfMillisecond = 0.5 / kMillisecondsPerDay;

struct StartCase {
    const char* name;
    TDateTime offset;  // from the launch to the start
    bool within;
};

class StartRuleTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartRuleTest, OneDayEitherSideInWholeMilliseconds) {
    // Adding the offset to a real date brings in the rounding of a double of that size, which the
    // rule has to absorb.
    const TDateTime launch = At(2013, 3, 1, 10, 23, 45);
    EXPECT_EQ(StartWithinDayOf(launch, launch + GetParam().offset), GetParam().within);
}

// The distance is rounded to whole milliseconds before it is compared with a day. 0.8 of half a
// millisecond is 0.4 ms and rounds away, 1.2 of it is 0.6 ms and rounds to one millisecond too
// many. The factors keep clear of 1.0, where the error of the double would decide the case.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, StartRuleTest,
    testing::Values(
        StartCase{"AtTheLaunch", 0, true}, StartCase{"ExactlyADayBefore", -1.0, true},
        StartCase{"ExactlyADayAfter", 1.0, true},
        StartCase{"AMillisecondMoreBefore", -1.0 - 2 * kHalfMillisecond, false},
        StartCase{"AMillisecondMoreAfter", 1.0 + 2 * kHalfMillisecond, false},
        StartCase{"UnderHalfAMillisecondMoreRoundsIn", 1.0 + 0.8 * kHalfMillisecond, true},
        StartCase{"OverHalfAMillisecondMoreRoundsOut", -1.0 - 1.2 * kHalfMillisecond, false}),
    kCaseName);

}  // namespace

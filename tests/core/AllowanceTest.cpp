/*
 * Checks how allowances are read, written and labelled, and how they push out the finish of a
 * period. The parse table pairs a text with either the values read or the exact refusal, so it
 * also fixes the wording of the messages. The finish table adds start, limit, stopped time and
 * allowance, where a percentage is a share of the limit alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Allowance.h"
#include "core/LaunchOptions.h"
#include "core/TextFormats.h"
#include "tests/core/FakeTimeSource.h"

namespace {

TAllowance Percent(int value) {
    return {TAllowance::TKind::Percent, value};
}

TAllowance Minutes(int value) {
    return {TAllowance::TKind::Minutes, value};
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<TAllowance> allowances;
    std::string error;  // empty: read
};

class ParseAllowancesTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseAllowancesTest, ReadsOrSaysWhy) {
    const ParseCase& c = GetParam();
    const TOptionValue<std::vector<TAllowance>> read = ParseAllowances(c.text);
    // Checked for successes too: a text that was read must come with an empty error.
    EXPECT_EQ(read.error, c.error);
    if (c.error.empty()) {
        // Ends the case when nothing was read, since the next line dereferences the optional.
        ASSERT_TRUE(read.value.has_value());
        EXPECT_EQ(*read.value, c.allowances);
    } else {
        EXPECT_FALSE(read.value.has_value());
    }
}

// The refused item follows in quotes, so a list names just its bad entry: "25%,25" reports '25'.
const std::string kNotAnAllowance = "--allowances wants 25% or +15, not ";
const std::string kOutOfRange = " is out of range: 1% to 300%, +1 to +600";

// Spaces and tabs are dropped around an item but not inside it, so "25 %" is refused. An empty
// list is valid, an empty item is not, which is why "25%," fails with ''. Duplicates are found by
// value and not by spelling: +15 and +015 clash, while 15% and +15 differ in kind and may stand
// together. 99999999999 does not fit 32 bits and must still be reported as out of range, not as
// malformed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAllowancesTest,
    testing::Values(
        ParseCase{"Empty", "", {}, ""}, ParseCase{"OnlySpaces", "  ", {}, ""},
        ParseCase{"OnePercent", "25%", {Percent(25)}, ""},
        ParseCase{"OneMinutes", "+15", {Minutes(15)}, ""},
        ParseCase{"Several", "25%,50%,+15", {Percent(25), Percent(50), Minutes(15)}, ""},
        ParseCase{"SpacesAroundItems", " 25% ,\t+15 ", {Percent(25), Minutes(15)}, ""},
        ParseCase{
            "Bounds", "1%,300%,+1,+600", {Percent(1), Percent(300), Minutes(1), Minutes(600)}, ""},
        ParseCase{"LeadingZeros", "025%", {Percent(25)}, ""},
        ParseCase{"SamePercentAndMinutes", "15%,+15", {Percent(15), Minutes(15)}, ""},
        ParseCase{"EightAtMost",
                  "1%,2%,3%,4%,5%,6%,7%,8%",
                  {Percent(1), Percent(2), Percent(3), Percent(4), Percent(5), Percent(6),
                   Percent(7), Percent(8)},
                  ""},
        ParseCase{"Word", "x", {}, kNotAnAllowance + "'x'"},
        ParseCase{"BareNumber", "25%,25", {}, kNotAnAllowance + "'25'"},
        ParseCase{"SpaceBeforeThePercent", "25 %", {}, kNotAnAllowance + "'25 %'"},
        ParseCase{"Minus", "-15", {}, kNotAnAllowance + "'-15'"},
        ParseCase{"Fraction", "+1.5", {}, kNotAnAllowance + "'+1.5'"},
        ParseCase{"SignsAlone", "%", {}, kNotAnAllowance + "'%'"},
        ParseCase{"PlusAlone", "+", {}, kNotAnAllowance + "'+'"},
        ParseCase{"EmptyItem", "25%,,50%", {}, kNotAnAllowance + "''"},
        ParseCase{"TrailingComma", "25%,", {}, kNotAnAllowance + "''"},
        ParseCase{"NoPercent", "0%", {}, "--allowances 0%" + kOutOfRange},
        ParseCase{"TooManyPercent", "301%", {}, "--allowances 301%" + kOutOfRange},
        ParseCase{"NoMinutes", "+0", {}, "--allowances +0" + kOutOfRange},
        ParseCase{"TooManyMinutes", "+601", {}, "--allowances +601" + kOutOfRange},
        ParseCase{"HugeNumber", "99999999999%", {}, "--allowances 99999999999%" + kOutOfRange},
        ParseCase{"Twice", "25%,+15,25%", {}, "--allowances 25% is given twice"},
        ParseCase{"TwiceWrittenOtherwise", "+15, +015", {}, "--allowances +15 is given twice"},
        ParseCase{"Nine",
                  "1%,2%,3%,4%,5%,6%,7%,8%,9%",
                  {},
                  "--allowances takes at most 8 allowances, not 9"}),
    [](const auto& info) { return info.param.name; });

TEST(Allowance, OneIsReadAsInAList) {
    const TOptionValue<TAllowance> read = ParseAllowance(" +45 ");
    ASSERT_TRUE(read.value.has_value()) << read.error;
    EXPECT_EQ(*read.value, Minutes(45));
    // The comma does not separate here, so the whole text is refused as one item.
    EXPECT_EQ(ParseAllowance("25%,50%").error, kNotAnAllowance + "'25%,50%'");
    EXPECT_EQ(ParseAllowance("400%").error, "--allowances 400%" + kOutOfRange);
}

TEST(Allowance, FormattedAsWrittenAndReadBack) {
    const std::vector<TAllowance> allowances{Percent(25), Minutes(15), Percent(300), Minutes(1)};
    const std::string text = FormatAllowances(allowances);
    EXPECT_EQ(text, "25%,+15,300%,+1");
    // Order and kind survive the round trip, so a formatted list can stand in for the original.
    EXPECT_EQ(ParseAllowances(text).value, allowances);
    EXPECT_EQ(FormatAllowances({}), "");
    EXPECT_EQ(FormatAllowance(Percent(50)), "50%");
}

TEST(Allowance, Labels) {
    EXPECT_EQ(AllowanceLabel(Percent(25)), "25%延長");
    EXPECT_EQ(AllowanceLabel(Minutes(15)), "15分延長");
    // Minutes are not turned into hours, however many there are.
    EXPECT_EQ(AllowanceLabel(Minutes(600)), "600分延長");
}

// Start and finish are moments, limit and stopped are lengths; they share one type because both
// count in days.
struct FinishCase {
    const char* name;
    TAllowance allowance;
    TDateTime start;
    TDateTime limit;
    TDateTime stopped;
    TDateTime finish;
};

class AllowanceFinishTest : public testing::TestWithParam<FinishCase> {};

TEST_P(AllowanceFinishTest, StartLimitAllowanceAndStops) {
    const FinishCase& c = GetParam();
    // Compared as text first, so that a failure prints readable times; the check after it demands
    // the very same double.
    EXPECT_EQ(LaunchText(AllowanceFinish(c.allowance, c.start, c.limit, c.stopped)),
              LaunchText(c.finish));
    EXPECT_EQ(AllowanceFinish(c.allowance, c.start, c.limit, c.stopped), c.finish)
        << "encoded as every moment the clock compares";
}

const TDateTime kNine = At(2024, 5, 10, 9, 0);

// The share is cut to whole seconds: 25% of 25:30 (1530 s) is 382.5 s, so 382 s are added and the
// finish is 9:31:52. In StartOnASecond 10% of 59 s gives 5 s, and 10 + 59 + 3 + 5 = 77 s after
// nine. Stopped time is added but earns no share: two hours at 50% give one more hour, then the
// 7:30 stopped, hence 12:07:30. 300% of 72 hours is 216, together 288 hours or twelve days.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowanceFinishTest,
    testing::Values(FinishCase{"Percent", Percent(25), kNine, Span(1), 0, At(2024, 5, 10, 10, 15)},
                    FinishCase{"Minutes", Minutes(15), kNine, Span(1), 0, At(2024, 5, 10, 10, 15)},
                    FinishCase{"WithStops", Percent(50), kNine, Span(2), Span(0, 7, 30),
                               At(2024, 5, 10, 12, 7, 30)},
                    FinishCase{"ShareCutToTheSecond", Percent(25), kNine, Span(0, 25, 30), 0,
                               At(2024, 5, 10, 9, 31, 52)},
                    FinishCase{"StartOnASecond", Percent(10), At(2024, 5, 10, 9, 0, 10),
                               Span(0, 0, 59), Span(0, 0, 3), At(2024, 5, 10, 9, 1, 17)},
                    FinishCase{"ThreeTimesTheLongestLimit", Percent(300), kNine, Span(72), 0,
                               At(2024, 5, 22, 9, 0)},
                    FinishCase{"PastMidnight", Minutes(600), At(2024, 5, 10, 20, 0), Span(3),
                               Span(0, 30), At(2024, 5, 11, 9, 30)}),
    [](const auto& info) { return info.param.name; });

}  // namespace

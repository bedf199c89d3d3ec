/*
 * Checks the parsers and formatters for single programme fields: durations, start rules and
 * warning leads, and the rule that ties the two leads together. A parser returns either a value or
 * an error text, and the table tests check that exactly one of them is present. The formatters are
 * tested for their exact text, and for durations and start rules that text is also parsed back to
 * the same value.
 */
#include "core/ProgrammeFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kHour = 3600;

}  // namespace

TEST(ProgrammeFields, ParsesDurationsOfMinutesOrSecondsUpToTheLongestLimit) {
    struct TCase {
        const char* text;
        std::optional<int> seconds;
    };
    // Minutes and seconds take exactly two digits and stay below 60, while hours may have leading
    // zeros. Spaces are accepted around the text but not inside it. The upper bound is inclusive
    // at 72 * 3600 = 259200 seconds, and an hour count too large for int must be refused rather
    // than wrap.
    const std::vector<TCase> cases = {
        {"1:00", kHour},
        {"0:01", 60},
        {"0:00:30", 30},
        {"1:05:07", kHour + 5 * 60 + 7},
        {" 1:30 ", kHour + 30 * 60},
        {"007:00", 7 * kHour},
        {"72:00", 72 * kHour},
        {"72:00:00", 72 * kHour},
        {"0:00", std::nullopt},
        {"0:00:00", std::nullopt},
        {"72:00:01", std::nullopt},
        {"72:01", std::nullopt},
        {"99999999999:00", std::nullopt},
        {"1:60", std::nullopt},
        {"1:00:60", std::nullopt},
        {"1:5", std::nullopt},
        {"1:00:5", std::nullopt},
        {"1:00:00:00", std::nullopt},
        {":30", std::nullopt},
        {"90", std::nullopt},
        {"-1:00", std::nullopt},
        {"1:0a", std::nullopt},
        {"1 :00", std::nullopt},
        {"", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TOptionValue<int> parsed = ParseDuration(c.text);
        EXPECT_EQ(parsed.value, c.seconds);
        EXPECT_EQ(parsed.error.empty(), c.seconds.has_value());
    }
}

TEST(ProgrammeFields, FormatsDurationsWithSecondsOnlyWhenThereAreAny) {
    EXPECT_EQ(FormatDuration(kHour + 5 * 60), "1:05");
    EXPECT_EQ(FormatDuration(30), "0:00:30");
    EXPECT_EQ(FormatDuration(kHour + 5 * 60 + 7), "1:05:07");
    EXPECT_EQ(FormatDuration(72 * kHour), "72:00");
    // The step of 997 shares no factor with 60, so the seconds part keeps changing over the 260
    // values. Both forms occur: 998 is written 0:16:38, and 46860 is a whole number of minutes,
    // written 13:01.
    for (int seconds = 1; seconds <= 72 * kHour; seconds += 997) {
        EXPECT_EQ(ParseDuration(FormatDuration(seconds)).value, seconds);
    }
}

TEST(ProgrammeFields, ParsesStartRules) {
    struct TCase {
        const char* text;
        std::optional<TStartRule> rule;
    };
    // The default rule is what an empty or blank field means.
    const TStartRule afterNext;
    const TStartRule linked{TItemStart::Linked, 0};
    // A fixed time is kept in minutes from midnight, so 9:30 gives 570 and the range ends at
    // 23:59, or 1439. The hour takes one or two digits, the minute exactly two, and a word must
    // match as a whole.
    const std::vector<TCase> cases = {
        {"", afterNext},
        {"   ", afterNext},
        {"linked", linked},
        {" LinKed ", linked},
        {"連続", linked},
        {"09:30", TStartRule{TItemStart::Fixed, 9 * 60 + 30}},
        {"9:30", TStartRule{TItemStart::Fixed, 9 * 60 + 30}},
        {"00:00", TStartRule{TItemStart::Fixed, 0}},
        {"23:59", TStartRule{TItemStart::Fixed, 23 * 60 + 59}},
        {"24:00", std::nullopt},
        {"9:60", std::nullopt},
        {"9:3", std::nullopt},
        {"123:00", std::nullopt},
        {"09:30:00", std::nullopt},
        {"930", std::nullopt},
        {"linked2", std::nullopt},
        {"next", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TOptionValue<TStartRule> parsed = ParseStartRule(c.text);
        EXPECT_EQ(parsed.value, c.rule);
        EXPECT_EQ(parsed.error.empty(), c.rule.has_value());
    }
}

TEST(ProgrammeFields, FormatsStartRulesAsTheyAreRead) {
    // The hour is written with two digits, so 545 becomes 09:05 although 9:05 can be read as well.
    // Minute 0 still prints 00:00, because the kind of start and not the number tells a fixed time
    // from the default.
    const std::vector<std::pair<TStartRule, const char*>> cases = {
        {TStartRule{}, ""},
        {TStartRule{TItemStart::Linked, 0}, "linked"},
        {TStartRule{TItemStart::Fixed, 9 * 60 + 5}, "09:05"},
        {TStartRule{TItemStart::Fixed, 0}, "00:00"},
    };
    for (const auto& [rule, text] : cases) {
        EXPECT_EQ(FormatStartRule(rule), text);
        EXPECT_EQ(ParseStartRule(text).value, rule);
    }
}

TEST(ProgrammeFields, ParsesLeadsWithinTheWarningRange) {
    struct TCase {
        const char* text;
        // Two levels: the outer one is empty when the text is refused, the inner one when the
        // field is blank, which is accepted as no lead.
        std::optional<std::optional<int>> lead;
    };
    // std::optional<int>() gives an accepted blank, while std::nullopt empties the outer level and
    // means refusal, so the two cannot be exchanged here.
    const std::vector<TCase> cases = {
        {"", std::optional<int>()},
        {"  ", std::optional<int>()},
        {"1", 1},
        {"60", 60},
        {" 05 ", 5},
        {"0", std::nullopt},
        {"61", std::nullopt},
        {"-1", std::nullopt},
        {"5m", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TOptionValue<std::optional<int>> parsed = ParseLead(c.text);
        EXPECT_EQ(parsed.value, c.lead);
        EXPECT_EQ(parsed.error.empty(), c.lead.has_value());
    }
    EXPECT_EQ(FormatLead(std::nullopt), "");
    EXPECT_EQ(FormatLead(15), "15");
}

TEST(ProgrammeFields, RefusesAYellowLeadShorterThanTheRedOne) {
    struct TCase {
        std::optional<int> yellow;
        std::optional<int> red;
        bool accepted;
    };
    // Equal leads are accepted, and with one of them missing there is nothing to compare, so a
    // yellow lead of 3 alone passes.
    const std::vector<TCase> cases = {
        {10, 5, true},           {5, 5, true}, {4, 5, false}, {std::nullopt, 5, true},
        {3, std::nullopt, true},
    };
    for (const TCase& c : cases) {
        TProgrammeItem item;
        // The title and duration are valid, so a refusal can come from the leads alone.
        item.title = "A";
        item.durationSeconds = 600;
        item.yellow = c.yellow;
        item.red = c.red;
        EXPECT_EQ(!CheckItem(item).has_value(), c.accepted)
            << c.yellow.value_or(0) << "," << c.red.value_or(0);
    }
}

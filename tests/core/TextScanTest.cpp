/*
 * Checks the two text helpers, one that trims blanks from both ends and one that reads a run of
 * digits within a given length. Each has a table of named cases, and an empty optional stands for
 * text that is refused as a number.
 */
#include "core/TextScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A generic lambda, so both suites can share it as long as their case type has a `name`.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

struct TrimCase {
    const char* name;
    std::string_view text;
    std::string_view blanks;
    std::string_view trimmed;
};

class TrimmedTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimmedTest, TakesBlanksOffBothEnds) {
    EXPECT_EQ(Trimmed(GetParam().text, GetParam().blanks), GetParam().trimmed);
}

// What counts as blank is the caller's choice: a carriage return stays with kBlanks and goes when
// the set names it.
INSTANTIATE_TEST_SUITE_P(Cases, TrimmedTest,
                         testing::Values(TrimCase{"Empty", "", kBlanks, ""},
                                         TrimCase{"OnlyBlanks", " \t ", kBlanks, ""},
                                         TrimCase{"BothEnds", "\t a b ", kBlanks, "a b"},
                                         TrimCase{"InsideKept", "a \t b", kBlanks, "a \t b"},
                                         TrimCase{"CarriageReturnIsNoBlank", "a\r", kBlanks, "a\r"},
                                         TrimCase{"UnlessNamed", " a\r", " \t\r", "a"}),
                         kCaseName);

struct NumberCase {
    const char* name;
    std::string_view text;
    std::size_t minDigits;
    std::size_t maxDigits;
    std::optional<int> value;
};

class ReadNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsDigitsOnly) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(ReadNumber(c.text, c.minDigits, c.maxDigits), c.value);
}

// Leading zeros are read as decimal, so "042" is 42. Fourteen nines are within the 20 digits
// allowed but too large for a 32-bit int, and come back as the ceiling of 1,000,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumberTest,
    testing::Values(NumberCase{"Digits", "042", 1, 3, 42}, NumberCase{"TooFew", "7", 2, 2, {}},
                    NumberCase{"TooMany", "1234", 1, 3, {}}, NumberCase{"Empty", "", 1, 3, {}},
                    NumberCase{"Sign", "+5", 1, 3, {}}, NumberCase{"Space", "5 ", 1, 3, {}},
                    NumberCase{"LongRunStopsAtTheCeiling", "99999999999999", 1, 20, 1'000'000}),
    kCaseName);

}  // namespace

/*
 * Checks when a record's details count for a period that starts at a given moment. A table of
 * moments around one exam date drives a single test, which asks HeldFor and ShownFor of the same
 * record and expects them to agree, then asks ShownFor again of a copy with no subject.
 */
#include "core/ExamRecord.h"

#include <gtest/gtest.h>

#include "tests/core/FakeTimeSource.h"

namespace {

// A sitting with its subject, dated or not.
TExamRecord Sitting(std::optional<TDateTime> date) {
    TExamRecord record;
    record.subject = "数学";
    record.date = date;
    return record;
}

struct DayCase {
    const char* name;
    std::optional<TDateTime> date;
    TDateTime start;
    bool shown;
};

class ExamDayTest : public testing::TestWithParam<DayCase> {};

}  // namespace

TEST_P(ExamDayTest, DetailsBelongToPeriodsOfTheirDayOrBefore) {
    const DayCase& c = GetParam();
    const TExamRecord record = Sitting(c.date);
    EXPECT_EQ(record.HeldFor(c.start), c.shown);
    EXPECT_EQ(record.ShownFor(c.start), c.shown);
    TExamRecord stopsOnly = record;
    // The copy keeps its date, so losing the subject is what must hide it, even with 60 stopped
    // seconds recorded.
    stopsOnly.subject.clear();
    stopsOnly.stoppedSeconds = 60;
    EXPECT_FALSE(stopsOnly.ShownFor(c.start)) << "stops alone are no exam layout";
}

// The bound is the end of the exam's day: 23:59:59.999 on the 31st still counts and the midnight
// after it does not, while a start on the 30th counts too.
INSTANTIATE_TEST_SUITE_P(
    ExamRecord, ExamDayTest,
    testing::Values(DayCase{"itsMidnight", At(2026, 12, 31), At(2026, 12, 31, 0, 0, 0), true},
                    DayCase{"itsLastSecond", At(2026, 12, 31), At(2026, 12, 31, 23, 59, 59), true},
                    DayCase{"itsLastMillisecond", At(2026, 12, 31),
                            At(2026, 12, 31, 23, 59, 59, 999), true},
                    DayCase{"theNextMidnight", At(2026, 12, 31), At(2027, 1, 1, 0, 0, 0), false},
                    DayCase{"aWeekLater", At(2026, 12, 31), At(2027, 1, 7, 9, 0, 0), false},
                    DayCase{"theDayBefore", At(2026, 12, 31), At(2026, 12, 30, 23, 59, 59), true},
                    DayCase{"undated", std::nullopt, At(2026, 12, 31, 9, 0, 0), false}),
    [](const testing::TestParamInfo<DayCase>& info) { return info.param.name; });

#include <gtest/gtest.h>

#include "core/TickSchedule.h"
#include "tests/core/FakeTimeSource.h"

namespace {

struct DelayCase {
    const char* name;
    int intervalMs;
    int millisecond;  // into the second 10:00:00
    int delay;
};

class TickDelayTest : public testing::TestWithParam<DelayCase> {};

TEST_P(TickDelayTest, LandsJustAfterTheNextBoundary) {
    const DelayCase& c = GetParam();
    const TDateTime now = At(2013, 3, 1, 10, 0, 0) + c.millisecond / 86'400'000.0;
    EXPECT_EQ(MillisecondsToNextTick(now, c.intervalMs), c.delay);
}

INSTANTIATE_TEST_SUITE_P(Moments, TickDelayTest,
                         testing::Values(DelayCase{"QuarterOnTheSecond", 250, 0, 5},
                                         DelayCase{"QuarterOnThePhase", 250, 5, 250},
                                         DelayCase{"QuarterJustAfterThePhase", 250, 6, 249},
                                         DelayCase{"QuarterMid", 250, 100, 155},
                                         DelayCase{"QuarterJustBeforeABoundary", 250, 249, 6},
                                         DelayCase{"QuarterOnABoundary", 250, 250, 5},
                                         DelayCase{"QuarterLast", 250, 999, 6},
                                         DelayCase{"SecondOnTheSecond", 1000, 0, 5},
                                         DelayCase{"SecondOnThePhase", 1000, 5, 1000},
                                         DelayCase{"SecondMid", 1000, 500, 505},
                                         DelayCase{"SecondOnAQuarter", 1000, 250, 755},
                                         DelayCase{"SecondLast", 1000, 999, 6}),
                         [](const auto& info) { return info.param.name; });

TEST(TickDelay, BeforeTheEpochToo) {
    // Negative day counts (before 1899-12-30) still land just after the boundary.
    EXPECT_EQ(MillisecondsToNextTick(-1.0 + 100 / 86'400'000.0, 250), 155);
    EXPECT_EQ(MillisecondsToNextTick(-1.0 + 100 / 86'400'000.0, 1000), 905);
}

}  // namespace

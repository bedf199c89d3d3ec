/*
 * Checks that the delay to the next tick ends one millisecond after a multiple of the interval,
 * over a table of moments within one second and from a moment before day zero.
 */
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
    // A date value counts days, so the milliseconds are added as a fraction of a day. The sum is
    // slightly inexact as a double, and that must not shift the whole-millisecond delay.
    const TDateTime now = At(2013, 3, 1, 10, 0, 0) + c.millisecond / 86'400'000.0;
    EXPECT_EQ(MillisecondsToNextTick(now, c.intervalMs), c.delay);
}

// At 250 ms, millisecond 100 waits 151 to reach 251. Millisecond 1 is already on the phase and
// waits a full 250, so a tick that ran on time is not repeated at once.
INSTANTIATE_TEST_SUITE_P(Moments, TickDelayTest,
                         testing::Values(DelayCase{"QuarterOnTheSecond", 250, 0, 1},
                                         DelayCase{"QuarterOnThePhase", 250, 1, 250},
                                         DelayCase{"QuarterJustAfterThePhase", 250, 2, 249},
                                         DelayCase{"QuarterMid", 250, 100, 151},
                                         DelayCase{"QuarterJustBeforeABoundary", 250, 249, 2},
                                         DelayCase{"QuarterOnABoundary", 250, 250, 1},
                                         DelayCase{"QuarterLast", 250, 999, 2},
                                         DelayCase{"SecondOnTheSecond", 1000, 0, 1},
                                         DelayCase{"SecondOnThePhase", 1000, 1, 1000},
                                         DelayCase{"SecondMid", 1000, 500, 501},
                                         DelayCase{"SecondOnAQuarter", 1000, 250, 751},
                                         DelayCase{"SecondLast", 1000, 999, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(TickDelay, BeforeTheEpochToo) {
    // Negative day counts (before 1899-12-30) still land just after the boundary.
    EXPECT_EQ(MillisecondsToNextTick(-1.0 + 100 / 86'400'000.0, 250), 151);
    // The place in the interval counts forward from the earlier boundary even for a negative day:
    // 1000 - 100 + 1 = 901.
    EXPECT_EQ(MillisecondsToNextTick(-1.0 + 100 / 86'400'000.0, 1000), 901);
}

}  // namespace

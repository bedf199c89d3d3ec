#include <gtest/gtest.h>

#include "core/TickSchedule.h"
#include "tests/core/FakeTimeSource.h"

namespace {

struct DelayCase {
    const char* name;
    int millisecond;  // into the second 10:00:00
    int delay;
};

class TickDelayTest : public testing::TestWithParam<DelayCase> {};

TEST_P(TickDelayTest, LandsJustAfterTheNextQuarterSecond) {
    const DelayCase& c = GetParam();
    const TDateTime now = At(2013, 3, 1, 10, 0, 0) + c.millisecond / 86'400'000.0;
    EXPECT_EQ(MillisecondsToNextTick(now), c.delay);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TickDelayTest,
    testing::Values(DelayCase{"OnTheSecond", 0, 5}, DelayCase{"OnThePhase", 5, 250},
                    DelayCase{"JustAfterThePhase", 6, 249}, DelayCase{"MidQuarter", 100, 155},
                    DelayCase{"JustBeforeAQuarter", 249, 6}, DelayCase{"OnAQuarter", 250, 5},
                    DelayCase{"LastQuarter", 999, 6}),
    [](const auto& info) { return info.param.name; });

TEST(TickDelay, BeforeTheEpochToo) {
    // Negative day counts (before 1899-12-30) still land on the quarter-second.
    EXPECT_EQ(MillisecondsToNextTick(-1.0 + 100 / 86'400'000.0), 155);
}

}  // namespace

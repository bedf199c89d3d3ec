/*
 * Checks that a span can be carried forward without asking the clock again. MotionOf turns a
 * clock's state into a step per second for each span, and SpanSecondsAt applies such a step from
 * an anchor second. A table pins the arithmetic, and a simulated run compares the predictions with
 * the clock itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/SpanMotion.h"
#include "tests/core/ClockFixture.h"

namespace {

// Rounds to milliseconds before cutting, so a span held as 59.9999999 seconds counts as 60 and not
// 59.
std::int64_t Seconds(TDateTime span) {
    return RoundToMilliseconds(span) / 1000;
}

struct SecondsCase {
    long long seconds;
    int step;
    long long anchor;
    long long second;
    long long expected;
};

class SpanSecondsTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SpanSecondsTest, MovesOnFromTheAnchor) {
    const SecondsCase& c = GetParam();
    EXPECT_EQ(SpanSecondsAt(c.seconds, c.step, c.anchor, c.second), c.expected);
}

// At 30 seconds past the anchor, 100 becomes 130 or 70 by the sign of the step; 5 less 9 would be
// -4 and is held at 0.
INSTANTIATE_TEST_SUITE_P(Steps, SpanSecondsTest,
                         ::testing::Values(SecondsCase{100, 1, 1000, 1000, 100},
                                           SecondsCase{100, 1, 1000, 1030, 130},
                                           SecondsCase{100, -1, 1000, 1030, 70},
                                           SecondsCase{100, 0, 1000, 5000, 100},
                                           // Counting down stops at nought until told more.
                                           SecondsCase{5, -1, 1000, 1009, 0}));

// A client that moves the spans on by the motion between two changes of state must land on
// what the clock itself shows, every second of a period: waiting, running through both
// warnings, stopped and resumed, and in overtime.
TEST(SpanMotion, PredictsEverySecondWhileTheStateHolds) {
    ClockFixture f(At(2013, 3, 1, 9, 58, 0), 1000);
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(0, 20, true, 10, 5);
    clock.ApplyOptionsAndStart(f.settings, At(2013, 3, 1, 10, 0, 0));
    f.TickAt(At(2013, 3, 1, 9, 58, 0));
    int predicted = 0;
    std::string refusal;
    for (int second = 1; second < 30 * 60; ++second) {
        // Everything the prediction needs is read before the tick, because the tick moves the
        // clock on.
        const TAlertState state = clock.State();
        const bool stopped = clock.Stopped();
        const TSpanMotion motion = MotionOf(clock);
        const std::int64_t elapsed = Seconds(clock.Elapsed());
        const std::int64_t remaining = Seconds(clock.Remaining());
        const int clock24 = 9 * 3600 + 58 * 60 + second;
        f.TickAt(At(2013, 3, 1, clock24 / 3600, clock24 / 60 % 60, clock24 % 60));
        if (second == 16 * 60) {
            ASSERT_TRUE(clock.Stop(refusal)) << refusal;
        } else if (second == 17 * 60) {
            ASSERT_TRUE(clock.Resume(refusal)) << refusal;
        }
        // A second in which the state changes is left out, since the motion read before it no
        // longer applies.
        if (clock.State() != state || clock.Stopped() != stopped) {
            continue;
        }
        ++predicted;
        ASSERT_EQ(SpanSecondsAt(elapsed, motion.elapsedStep, 0, 1), Seconds(clock.Elapsed()))
            << "elapsed at second " << second;
        ASSERT_EQ(SpanSecondsAt(remaining, motion.remainingStep, 0, 1), Seconds(clock.Remaining()))
            << "remaining at second " << second;
    }
    // Of 1799 seconds at most 8 may be skipped, so the loop cannot pass by comparing almost
    // nothing.
    EXPECT_GT(predicted, 30 * 60 - 10);
}

TEST(SpanMotion, AStoppedClockStands) {
    ClockFixture f(At(2013, 3, 1, 10, 0, 0), 1000);
    TPeriodClock& clock = f.Launch(1, 0);
    f.TickAt(At(2013, 3, 1, 10, 5, 0));
    std::string refusal;
    ASSERT_TRUE(clock.Stop(refusal));
    EXPECT_EQ(MotionOf(clock), TSpanMotion{});
    ASSERT_TRUE(clock.Resume(refusal));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(MotionOf(clock), (TSpanMotion{1, -1}));
}

}  // namespace

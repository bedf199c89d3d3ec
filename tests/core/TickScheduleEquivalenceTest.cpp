#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "core/TickSchedule.h"
#include "tests/core/ClockFixture.h"

namespace {

const TDateTime kStart = At(2013, 3, 1, 10, 0, 0);

// One period run on one tick schedule. Its timer runs on monotonic time, as a real timer
// does, and each tick is scheduled from the wall clock it then reads.
struct ScheduledClock {
    explicit ScheduledClock(int intervalMs) : fixture(kStart, intervalMs), intervalMs(intervalMs) {}

    void Tick(std::int64_t monotonicMs, std::int64_t wallMs) {
        fixture.time.Set(kStart + static_cast<double>(wallMs) / kMillisecondsPerDay);
        fixture.clock->Tick();
        nextTickMs = monotonicMs + MillisecondsToNextTick(fixture.time.LocalNow(), intervalMs);
    }

    ClockFixture fixture;
    int intervalMs;
    std::int64_t nextTickMs = 0;
};

// What a person sees at a moment: the look, the texts, the balloon, and the state behind them.
void ExpectSameDisplay(const ScheduledClock& second, const ScheduledClock& quarter,
                       std::int64_t wallMs) {
    const RecordingView& a = second.fixture.view;
    const RecordingView& b = quarter.fixture.view;
    SCOPED_TRACE(testing::Message() << "at " << wallMs << " ms");
    ASSERT_EQ(second.fixture.clock->State(), quarter.fixture.clock->State());
    ASSERT_EQ(a.style, b.style);
    ASSERT_EQ(a.currentClock, b.currentClock);
    ASSERT_EQ(a.shownSpan, b.shownSpan);
    ASSERT_EQ(a.hint, b.hint);
    ASSERT_EQ(a.balloon, b.balloon);
    ASSERT_EQ(a.balloons, b.balloons);
    ASSERT_EQ(a.withdrawals, b.withdrawals);
}

// A tick once a second shows, at every one of its ticks, exactly what four ticks a second show:
// every shown value is in whole seconds, the warning moments are whole minutes, and a balloon
// stays up for the same twenty new seconds. Checked over random periods with clock jumps and
// replans at random moments.
TEST(TickSchedules, OneTickASecondShowsWhatFourTicksShow) {
    std::mt19937 random(20261215);
    int comparisons = 0;
    int balloonsSeen = 0;
    for (int run = 0; run < 30; ++run) {
        ScheduledClock second(kTickIntervalMs);
        ScheduledClock quarter(kQuarterTickIntervalMs);
        const int limitMinutes = 1 + static_cast<int>(random() % 30);
        const int yellow = 1 + static_cast<int>(random() % 12);
        const int red = 1 + static_cast<int>(random() % 6);
        const bool showElapsed = random() % 2 == 0;
        for (ScheduledClock* clock : {&second, &quarter}) {
            clock->fixture.settings.ShowElapsed = showElapsed;
            clock->fixture.Launch(limitMinutes / 60, limitMinutes % 60, true, yellow, red);
        }
        std::int64_t monotonicMs = static_cast<std::int64_t>(random() % 1000);
        std::int64_t jumpMs = 0;
        second.nextTickMs = quarter.nextTickMs = monotonicMs + 1;
        std::int64_t nextEventMs = monotonicMs + 5000 + static_cast<std::int64_t>(random() % 60000);
        const std::int64_t endMs = (limitMinutes + 3) * 60'000LL;
        while (monotonicMs < endMs) {
            monotonicMs = std::min({second.nextTickMs, quarter.nextTickMs, nextEventMs});
            const std::int64_t wallMs = monotonicMs + jumpMs;
            if (monotonicMs == nextEventMs) {
                if (random() % 3 == 0) {
                    // The wall clock jumps, as on a machine resumed from sleep, whose overdue
                    // timers then fire at once.
                    jumpMs += static_cast<std::int64_t>(random() % 600'000) - 300'000;
                    second.nextTickMs = quarter.nextTickMs = monotonicMs;
                } else {
                    const std::int64_t startSeconds =
                        (wallMs / 1000) + static_cast<std::int64_t>(random() % 300) - 200;
                    const TDateTime start =
                        TruncateTime(kStart + static_cast<double>(startSeconds) / 86400.0, true);
                    for (ScheduledClock* clock : {&second, &quarter}) {
                        clock->fixture.time.Set(kStart +
                                                static_cast<double>(wallMs) / kMillisecondsPerDay);
                        clock->fixture.clock->MoveStart(start);
                    }
                    ASSERT_NO_FATAL_FAILURE(ExpectSameDisplay(second, quarter, wallMs));
                    ++comparisons;
                }
                nextEventMs = monotonicMs + 5000 + static_cast<std::int64_t>(random() % 60000);
                continue;
            }
            const bool secondTicks = monotonicMs == second.nextTickMs;
            if (monotonicMs == quarter.nextTickMs) {
                quarter.Tick(monotonicMs, wallMs);
            }
            if (secondTicks) {
                second.Tick(monotonicMs, wallMs);
                ASSERT_NO_FATAL_FAILURE(ExpectSameDisplay(second, quarter, wallMs));
                ++comparisons;
            }
        }
        balloonsSeen += static_cast<int>(second.fixture.view.balloons.size());
    }
    EXPECT_GT(comparisons, 10000);
    EXPECT_GT(balloonsSeen, 20) << "the walk raised and withdrew balloons";
}

TEST(TickSchedules, ABalloonStaysUpTwentySecondsOnEither) {
    for (const int intervalMs : {kQuarterTickIntervalMs, kTickIntervalMs}) {
        ClockFixture f(kStart, intervalMs);
        TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
        f.TickUntil(At(2013, 3, 1, 10, 50));
        ASSERT_EQ(clock.State(), asYellowNotice);
        f.TickUntil(At(2013, 3, 1, 10, 50, 19));
        EXPECT_EQ(clock.State(), asYellowNotice) << intervalMs;
        f.TickUntil(At(2013, 3, 1, 10, 50, 20));
        EXPECT_EQ(clock.State(), asYellow) << intervalMs;
    }
}

// A wall clock set back while a balloon is up takes it down after its twenty seconds all the
// same: the seconds it counts are the shown clock's changes, not a moment to wait for.
TEST(TickSchedules, ABalloonGoesWhenTheClockIsSetBack) {
    ClockFixture f(kStart, kTickIntervalMs);
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    f.TickUntil(At(2013, 3, 1, 10, 50, 5));
    ASSERT_EQ(clock.State(), asYellowNotice);
    f.time.Set(At(2013, 3, 1, 10, 40, 0));  // inside the yellow period's state, before its moment
    for (int i = 0; i < 14; ++i) {
        f.time.AdvanceMs(1000);
        f.clock->Tick();
    }
    EXPECT_EQ(clock.State(), asYellowNotice);
    f.time.AdvanceMs(1000);
    f.clock->Tick();
    EXPECT_EQ(clock.State(), asYellow);
    EXPECT_EQ(f.view.balloon, "");
}

}  // namespace

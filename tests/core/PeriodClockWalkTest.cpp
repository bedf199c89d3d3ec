/*
 * Runs one period clock through 20000 random steps and checks its rules after each of them. A step
 * either changes the settings and replans, jumps the time, or advances it by 250 ms; unless it
 * replanned, it then ticks. The state before and after is held against a table of allowed moves,
 * and the view is compared with the clock's own values.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "core/TextFormats.h"
#include "tests/core/ClockFixture.h"

namespace {

// Every move of the alert state that a tick may make, besides staying put.
const std::map<TAlertState, std::set<TAlertState>> kAllowedMoves{
    {asReset, {asWaiting, asRunning, asYellowNotice, asRedNotice, asOvertime}},
    {asWaiting, {asRunning, asYellowNotice, asRedNotice, asOvertime}},
    {asRunning, {asYellowNotice, asRedNotice, asOvertime}},
    {asYellowNotice, {asYellow, asRedNotice, asOvertime}},
    {asYellow, {asRedNotice, asOvertime}},
    {asRedNotice, {asRed, asOvertime}},
    {asRed, {asOvertime}},
    {asOvertime, {}},
};

// Drives a period through thousands of ticks with random clock jumps and replans, and checks
// after every tick what must always hold.
TEST(TickWalk, InvariantsHoldUnderRandomJumpsAndReplans) {
    // The fixed seed makes a failure repeatable, and the tick number in the messages tells where
    // it arose.
    std::mt19937 random(20131301);
    ClockFixture f(At(2013, 3, 1, 10, 0, 0));
    TPeriodClock& clock = f.Launch(0, 20, true, 10, 5);
    int secondsWithBalloon = 0;  // new seconds shown while a balloon is up
    TDateTime lastShown = 0;
    std::set<TAlertState> seen;

    for (int i = 0; i < 20000; ++i) {
        // Out of 1000 values, 5 replan, 10 jump and 985 take a normal step: about 100 replans and
        // 200 jumps in the whole walk.
        const int dice = static_cast<int>(random() % 1000);
        bool replanned = false;
        if (dice < 5) {
            // Limits run from 0:00, which means no limit, to 1:39. The leads are drawn
            // independently, so yellow may come out shorter than red.
            f.settings.limith = static_cast<int>(random() % 2);
            f.settings.limitm = static_cast<int>(random() % 40);
            f.settings.warnyllw = 1 + static_cast<int>(random() % 15);
            f.settings.warnred = 1 + static_cast<int>(random() % 15);
            f.settings.warning = random() % 4 != 0;
            f.settings.ShowElapsed = random() % 2 == 0;
            if (random() % 2 == 0) {
                // The new start lies between 40 minutes before now and 19 minutes after it, so
                // both late and future starts occur. The cast to int comes before the subtraction,
                // which would wrap around in unsigned arithmetic.
                clock.MoveStart(TruncateTime(
                    f.time.LocalNow() + (static_cast<int>(random() % 60) - 40) / 1440.0, true));
            } else {
                clock.Replan();
            }
            replanned = true;
        } else if (dice < 15) {
            // Jumps from 3600 seconds back to 3599 seconds ahead.
            f.time.AdvanceMs((static_cast<long long>(random() % 7200) - 3600) * 1000);
        } else {
            f.time.AdvanceMs(250);
        }
        const TAlertState before = clock.State();
        // A replan may lead to a state the table does not allow for a tick, so it is left out of
        // the move check; the other checks still apply to it.
        if (!replanned) {
            clock.Tick();
        }
        const TAlertState after = clock.State();
        seen.insert(after);

        ASSERT_GE(clock.Elapsed(), 0.0) << "tick " << i;
        ASSERT_GE(clock.Remaining(), 0.0) << "tick " << i;
        if (!replanned && before != after) {
            ASSERT_TRUE(kAllowedMoves.at(before).count(after))
                << "tick " << i << ": " << before << " -> " << after;
        }
        ASSERT_EQ(f.view.shownSpan,
                  FormatSpan(f.settings.ShowElapsed ? clock.Elapsed() : clock.Remaining()));
        const bool newSecond = f.view.currentClock != lastShown;
        lastShown = f.view.currentClock;
        // Counts changes of the shown clock, so a jump adds one second however far it goes.
        secondsWithBalloon = f.view.balloon.empty() ? 0 : secondsWithBalloon + (newSecond ? 1 : 0);
        ASSERT_LE(secondsWithBalloon, TPeriodClock::kBalloonSeconds) << "tick " << i;
        const bool notice = after == asYellowNotice || after == asRedNotice;
        ASSERT_EQ(!f.view.balloon.empty(), notice) << "tick " << i;
    }
    // No row of the table leads back to asReset, which leaves seven of the eight states.
    EXPECT_EQ(seen.size(), 8u - 1u) << "the walk reached every state but asReset";
}

}  // namespace

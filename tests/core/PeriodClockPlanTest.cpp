/*
 * Drives a period clock on a settable time source and checks the moments it plans: the end is the
 * start plus the limit, and yellow and red lie their lead minutes before that end. Launching,
 * replanning, moving the start and applying options all lead to such a plan, and the fixture's
 * view records what reached the window. The clock reads the fixture's settings object, so a test
 * can edit it and call Replan, or pass an edited copy instead. Later tests add a limit in seconds,
 * which holds until the limit is set another way.
 */
#include <gtest/gtest.h>

#include "core/TextFormats.h"
#include "tests/core/ClockFixture.h"

namespace {

// The 45 seconds make the launch moment differ from the planned start, which is cut to the minute.
const TDateTime kLaunch = At(2013, 3, 1, 10, 23, 45);

struct PlanCase {
    const char* name;
    // The limit is in hours and minutes; yellow and red are minutes before the end, not after the
    // start.
    int limith, limitm, yellow, red;
    TDateTime end, yellowTime, redTime;
    // The thresholds are invalid once yellow falls before the start. Yellow exactly at the start
    // still counts as valid.
    bool thresholdsValid, noLimit;
};

class PlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, Moments) {
    const PlanCase& c = GetParam();
    ClockFixture f(kLaunch);
    const TPeriodClock& clock = f.Launch(c.limith, c.limitm, true, c.yellow, c.red);
    EXPECT_EQ(clock.LaunchTime(), kLaunch);
    EXPECT_EQ(clock.NowTime(), kLaunch);
    // A launch drops the seconds, so 10:23:45 starts the period at 10:23:00.
    EXPECT_EQ(clock.StartTime(), At(2013, 3, 1, 10, 23));
    EXPECT_EQ(clock.EndTime(), c.end);
    EXPECT_EQ(clock.YellowTime(), c.yellowTime);
    EXPECT_EQ(clock.RedTime(), c.redTime);
    EXPECT_EQ(clock.ThresholdsValid(), c.thresholdsValid);
    EXPECT_EQ(clock.NoLimit(), c.noLimit);
    // No tick has run yet, so the clock is still in its reset state although the plan is complete.
    EXPECT_EQ(clock.State(), asReset);
    EXPECT_EQ(f.view.spanItemsEnabled, !c.noLimit);
    EXPECT_EQ(f.view.startClock, clock.StartTime());
    EXPECT_EQ(f.view.endClock, clock.EndTime());
    EXPECT_EQ(f.view.currentClock, kLaunch);
}

// With a limit of 14:59 from 10:23 the end is 01:22 the next day, and a 60-minute yellow lead
// gives 00:22. A limit of zero puts the end on the start itself, so both warnings fall before it
// and the thresholds are invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTest,
    testing::Values(PlanCase{"OneHour", 1, 0, 10, 5, At(2013, 3, 1, 11, 23), At(2013, 3, 1, 11, 13),
                             At(2013, 3, 1, 11, 18), true, false},
                    PlanCase{"WarningBeforeStart", 0, 3, 10, 5, At(2013, 3, 1, 10, 26),
                             At(2013, 3, 1, 10, 16), At(2013, 3, 1, 10, 21), false, false},
                    PlanCase{"YellowAtStart", 0, 10, 10, 5, At(2013, 3, 1, 10, 33),
                             At(2013, 3, 1, 10, 23), At(2013, 3, 1, 10, 28), true, false},
                    PlanCase{"NoLimit", 0, 0, 10, 5, At(2013, 3, 1, 10, 23), At(2013, 3, 1, 10, 13),
                             At(2013, 3, 1, 10, 18), false, true},
                    PlanCase{"ThreeDays", 72, 0, 10, 5, At(2013, 3, 4, 10, 23),
                             At(2013, 3, 4, 10, 13), At(2013, 3, 4, 10, 18), true, false},
                    PlanCase{"AcrossMidnight", 14, 59, 60, 1, At(2013, 3, 2, 1, 22),
                             At(2013, 3, 2, 0, 22), At(2013, 3, 2, 1, 21), true, false}),
    [](const auto& info) { return info.param.name; });

TEST(Plan, SpansLaunchTextAndViewCalls) {
    ClockFixture f(kLaunch);
    // Set before the launch, so that the check below can tell that a launch with a limit leaves
    // this choice alone.
    f.settings.ShowElapsed = false;
    f.settings.TwelveHour = true;
    const TPeriodClock& clock = f.Launch(1, 0);
    // Both spans count from the cut start at 10:23:00, so 45 seconds are already gone at launch
    // and 59:15 of the hour is left.
    EXPECT_EQ(FormatSpan(clock.Elapsed()), "00:00:45");
    EXPECT_EQ(FormatSpan(clock.Remaining()), "00:59:15");
    EXPECT_EQ(clock.LaunchText(), "2013/03/01 10:23:45");
    EXPECT_TRUE(f.view.twelveHourChecked);
    EXPECT_FALSE(f.settings.ShowElapsed);
    EXPECT_EQ(f.view.layouts, 1);
    EXPECT_EQ(f.view.startClock, At(2013, 3, 1, 10, 23));
    EXPECT_EQ(f.view.endClock, At(2013, 3, 1, 11, 23));
    EXPECT_GT(f.view.viewModeShows, 0);
    EXPECT_GT(f.view.halfDayRules, 0);
    EXPECT_FALSE(f.view.style.has_value()) << "the first tick applies the first style";
}

// Without a limit nothing can remain, so the launch turns the setting itself to elapsed and
// disables the items for choosing a span.
TEST(Plan, NoLimitForcesTheElapsedView) {
    ClockFixture f(kLaunch);
    f.settings.ShowElapsed = false;
    f.Launch(0, 0, true);
    EXPECT_TRUE(f.settings.ShowElapsed);
    EXPECT_FALSE(f.view.spanItemsEnabled);
}

TEST(Replan, KeepsTheStartAndMovesTheRest) {
    ClockFixture f(kLaunch);
    TPeriodClock& clock = f.Launch(1, 0, true);
    // Ten seconds past the yellow moment of 11:13 the balloon is up. Without that state the later
    // check for its withdrawal would prove nothing.
    f.TickUntil(At(2013, 3, 1, 11, 13, 10));
    ASSERT_EQ(clock.State(), asYellowNotice);
    // A copy of the counters and values from before the replan, so that the changes it causes can
    // be told from those of the launch and the ticks.
    const ViewRecord before = f.view.Record();

    f.settings.limith = 2;
    f.settings.limitm = 30;
    // The new limit of 2:30 runs from the old start: 10:23 gives 12:53, with yellow at 12:43. The
    // time is still 11:13:10, before that yellow, so the state falls back to running.
    clock.Replan();
    EXPECT_EQ(clock.StartTime(), At(2013, 3, 1, 10, 23));
    EXPECT_EQ(clock.EndTime(), At(2013, 3, 1, 12, 53));
    EXPECT_EQ(clock.YellowTime(), At(2013, 3, 1, 12, 43));
    EXPECT_EQ(f.view.balloon, "") << "the yellow balloon is withdrawn";
    EXPECT_EQ(clock.State(), asRunning) << "the tick ran at once";
    EXPECT_EQ(f.view.style, ssNormal);
    EXPECT_EQ(f.view.endClock, At(2013, 3, 1, 12, 53));
    EXPECT_EQ(f.view.startClock, before.startClock);
    EXPECT_EQ(f.view.iconResets, before.iconResets + 1) << "the icons start over";
    EXPECT_GT(f.view.viewModeShows, before.viewModeShows);
    EXPECT_EQ(f.view.layouts, before.layouts) << "the panels stay as they are";
}

// The settings dialog's OK and then the start-time dialog's OK, each planning anew.
void ConfirmBothDialogs(TPeriodClock& clock, const TClockSettings& edited, TDateTime start) {
    // The first call plans with the old start, so the clock may pass through an interim state
    // before the second call sets the final one.
    clock.ApplyOptions(edited);
    clock.MoveStart(start);
}

// Both at once land where the two dialogs in turn land: the same options, moments, state and
// window, laid out for the new limit.
TEST(ApplyOptionsAndStart, LandsWhereTheTwoDialogsInTurnLand) {
    ClockFixture together(At(2013, 3, 1, 9, 0));
    ClockFixture inTurn(At(2013, 3, 1, 9, 0));
    // Both clocks get the same history, so a later difference can come only from the way the
    // options and start were applied.
    for (ClockFixture* f : {&together, &inTurn}) {
        // Starting with no limit leaves the span items disabled, so the layout check at the end
        // can tell whether the limit was applied first.
        f->Launch(0, 0);
        f->TickAt(At(2013, 3, 1, 9, 50));
    }
    TClockSettings edited = together.settings;
    edited.limith = 0;
    edited.limitm = 20;
    edited.warning = true;
    edited.warnyllw = 15;
    edited.warnred = 5;
    edited.curdate = false;
    // Twenty minutes from 9:45 end at 10:05, and a yellow lead of 15 gives 9:50, exactly the
    // current time, so the warning must begin at its moment and not after it. In turn, the first
    // dialog alone plans an end at 9:20, already past, and the second must undo that.
    const TDateTime start = At(2013, 3, 1, 9, 45);

    together.clock->ApplyOptionsAndStart(edited, start);
    ConfirmBothDialogs(*inTurn.clock, edited, start);

    EXPECT_EQ(together.settings, inTurn.settings);
    EXPECT_FALSE(together.settings.curdate);
    EXPECT_EQ(together.clock->StartTime(), start);
    EXPECT_EQ(together.clock->EndTime(), inTurn.clock->EndTime());
    EXPECT_EQ(together.clock->YellowTime(), inTurn.clock->YellowTime());
    EXPECT_EQ(together.clock->RedTime(), inTurn.clock->RedTime());
    EXPECT_EQ(together.clock->State(), asYellowNotice);
    EXPECT_EQ(together.clock->State(), inTurn.clock->State());
    EXPECT_EQ(together.view.startClock, start);
    EXPECT_EQ(together.view.endClock, inTurn.view.endClock);
    EXPECT_EQ(together.view.style, inTurn.view.style);
    EXPECT_EQ(together.view.balloon, inTurn.view.balloon);
    EXPECT_EQ(together.view.shownSpan, inTurn.view.shownSpan);
    EXPECT_EQ(together.view.hint, inTurn.view.hint);
    EXPECT_TRUE(together.view.spanItemsEnabled);
    EXPECT_EQ(together.view.spanItemsAtLayout, true) << "laid out after the limit was applied";
}

TEST(Replan, StartInTheFutureWaits) {
    ClockFixture f(kLaunch);
    TPeriodClock& clock = f.Launch(1, 0);
    // The time is 10:23:45, so the period has not begun. The one-hour limit moves along with the
    // start, and the state changes without a tick from the test.
    clock.MoveStart(At(2013, 3, 1, 10, 29));
    EXPECT_EQ(clock.State(), asWaiting);
    EXPECT_EQ(f.view.style, ssWaiting);
    EXPECT_EQ(clock.EndTime(), At(2013, 3, 1, 11, 29));
}

struct ExactLimitCase {
    const char* name;
    int limith, limitm;
    // The limit in seconds. It counts only if limith and limitm are the same span rounded up to
    // whole minutes: 1530 seconds is 25:30, which needs a limit of 26 minutes.
    int exactSeconds;
    TDateTime start, end, yellowTime, redTime;
    const char* remaining;
    bool thresholdsValid;
};

class ExactLimitTest : public testing::TestWithParam<ExactLimitCase> {};

TEST_P(ExactLimitTest, EndsToTheSecondWhileTheLimitIsItsRoundedSpan) {
    const ExactLimitCase& c = GetParam();
    ClockFixture f(At(2013, 3, 1, 9, 0));
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    // Puts the current time on the start, so that the remaining span equals the whole limit.
    f.time.Set(c.start);
    TClockSettings edited = f.settings;
    edited.limith = c.limith;
    edited.limitm = c.limitm;
    clock.ApplyOptionsAndStart(edited, c.start, c.exactSeconds);
    // Moments are fractions of a day, so they are compared as text to the second, where a tiny
    // rounding difference does not matter.
    EXPECT_EQ(LaunchText(clock.EndTime()), LaunchText(c.end));
    EXPECT_EQ(LaunchText(clock.YellowTime()), LaunchText(c.yellowTime));
    EXPECT_EQ(LaunchText(clock.RedTime()), LaunchText(c.redTime));
    EXPECT_EQ(clock.ThresholdsValid(), c.thresholdsValid);
    EXPECT_EQ(FormatSpan(clock.Remaining()), c.remaining);
    EXPECT_EQ(f.view.endClock, clock.EndTime());
}

// The last case gives 25 minutes beside 1530 seconds. Rounding up would give 26, so the seconds
// are ignored and the end is 10:25:10, not 10:25:40. One second rounds up to a minute, yet the
// period still ends after that second.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactLimitTest,
    testing::Values(
        ExactLimitCase{"SecondsOverWholeMinutes", 0, 26, 1530, At(2013, 3, 1, 10, 0, 10),
                       At(2013, 3, 1, 10, 25, 40), At(2013, 3, 1, 10, 15, 40),
                       At(2013, 3, 1, 10, 20, 40), "00:25:30", true},
        ExactLimitCase{"WholeMinutesFromInsideAMinute", 0, 30, 1800, At(2013, 3, 1, 10, 0, 30),
                       At(2013, 3, 1, 10, 30, 30), At(2013, 3, 1, 10, 20, 30),
                       At(2013, 3, 1, 10, 25, 30), "00:30:00", true},
        ExactLimitCase{"OneSecond", 0, 1, 1, At(2013, 3, 1, 10, 0), At(2013, 3, 1, 10, 0, 1),
                       At(2013, 3, 1, 9, 50, 1), At(2013, 3, 1, 9, 55, 1), "00:00:01", false},
        ExactLimitCase{"AcrossMidnight", 2, 1, 7201, At(2013, 3, 1, 23, 0, 59),
                       At(2013, 3, 2, 1, 1, 0), At(2013, 3, 2, 0, 51, 0), At(2013, 3, 2, 0, 56, 0),
                       "02:00:01", true},
        ExactLimitCase{"LimitNotItsRoundedSpan", 0, 25, 1530, At(2013, 3, 1, 10, 0, 10),
                       At(2013, 3, 1, 10, 25, 10), At(2013, 3, 1, 10, 15, 10),
                       At(2013, 3, 1, 10, 20, 10), "00:25:00", true}),
    [](const auto& info) { return info.param.name; });

// The exact end stays with a moved start, and goes as soon as a limit is set any other way.
TEST(ExactLimit, AnyOtherSettingOfTheLimitDropsIt) {
    ClockFixture f(At(2013, 3, 1, 10, 0, 10));
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    TClockSettings edited = f.settings;
    edited.limitm = 26;
    edited.limith = 0;
    clock.ApplyOptionsAndStart(edited, At(2013, 3, 1, 10, 0, 10), 1530);
    ASSERT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 25, 40));

    // Moving the start by a minute keeps the 25:30, so the end goes from 10:25:40 to 10:26:40.
    clock.MoveStart(At(2013, 3, 1, 10, 1, 10));
    EXPECT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 26, 40));
    EXPECT_EQ(clock.YellowTime(), At(2013, 3, 1, 10, 16, 40));

    // Forty minutes no longer match the rounded 26, so the replan counts whole minutes from
    // 10:01:10.
    f.settings.limitm = 40;
    clock.Replan();
    EXPECT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 41, 10)) << "another limit rules at once";
    EXPECT_EQ(clock.YellowTime(), At(2013, 3, 1, 10, 31, 10));

    // Brings the exact end back, so that the next way of dropping it starts from a known plan.
    clock.ApplyOptionsAndStart(edited, At(2013, 3, 1, 10, 0, 10), 1530);
    ASSERT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 25, 40));
    clock.ApplyOptions(edited);
    EXPECT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 26, 10))
        << "the dialog's OK, even on the same limit";

    clock.ApplyOptionsAndStart(edited, At(2013, 3, 1, 10, 0, 10), 1530);
    ASSERT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 25, 40));
    // The same limit and start without the seconds give a full 26 minutes, from 10:00:10 to
    // 10:26:10.
    clock.ApplyOptionsAndStart(edited, At(2013, 3, 1, 10, 0, 10));
    EXPECT_EQ(clock.EndTime(), At(2013, 3, 1, 10, 26, 10));
    EXPECT_EQ(clock.RedTime(), At(2013, 3, 1, 10, 21, 10));
}

}  // namespace

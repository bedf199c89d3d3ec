/*
 * Checks stopping and resuming a period clock: a stop freezes the span and the state, and a resume
 * moves the end and both warnings on by the length of the stop. Table tests tick a clock through
 * steps of stops and resumes, or give a command that must be refused. Others change the limit or
 * the start around stops, or restore recorded stops to a newly launched clock. The closing walk
 * goes second by second through a whole period and compares the clock with a simple model of its
 * own. The tests share a fixture that launches a one-hour period at 10:00.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/TextFormats.h"
#include "tests/core/ClockFixture.h"

namespace {

// A one-hour period from 10:00 with warnings ten and five minutes before the end, ticking once
// a second and showing the remaining time.
TDateTime Ten(int minute, int second = 0) {
    return At(2013, 3, 1, 10, minute, second);
}

TDateTime Eleven(int minute, int second = 0) {
    return At(2013, 3, 1, 11, minute, second);
}

std::int64_t Seconds(TDateTime span) {
    // Rounding to milliseconds first keeps a tiny error in the span from costing a whole second:
    // 119.9999999 seconds become 120000 ms and so 120. The division then drops what is left of a
    // second.
    return RoundToMilliseconds(span) / 1000;
}

class StopFixture : public ClockFixture {
public:
    // The setting is made before the launch, so the view shows the remaining time from the
    // beginning.
    StopFixture() : ClockFixture(Ten(0), 1000) {
        settings.ShowElapsed = false;
        Launch(1, 0, true, 10, 5);
    }

    // The launch in the constructor has set the clock, so tests can use it straight away.
    TPeriodClock& Clock() { return *clock; }

    // Drops the reason and tells only whether the stop was carried out; tests that compare the
    // reason call the clock itself.
    bool Stop() {
        std::string refusal;
        return clock->Stop(refusal);
    }

    bool Resume() {
        std::string refusal;
        return clock->Resume(refusal);
    }
};

enum class TAction { None, Stop, Resume };

// What the clock shows after the ticks up to a moment and the action there.
struct Step {
    // Moments must not go back from step to step, as the ticks run on from the one before.
    TDateTime at;
    TAction action;
    TAlertState state;
    // Compared with the span in the view. Past the end it holds the overtime instead, counting up.
    const char* remaining;
    // Compared with the clock's own Elapsed, which leaves out the stops.
    const char* elapsed;
};

struct StopCase {
    const char* name;
    std::vector<Step> steps;
    // The moments after the last step. A stop still running has not moved them yet.
    TDateTime end, yellow, red;
    int stoppedSeconds;  // all stops, the running one up to the last step included
    // The warnings raised by the last step, which a stop must neither repeat nor swallow.
    std::size_t balloons;
};

class StopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopTest, MovesTheEndAndTheWarningsOnByTheStops) {
    const StopCase& c = GetParam();
    StopFixture f;
    for (const Step& step : c.steps) {
        // The ticks come first, so a stop or resume meets a clock already brought up to that
        // moment.
        f.TickUntil(step.at);
        const std::string at = LaunchText(step.at);
        if (step.action == TAction::Stop) {
            ASSERT_TRUE(f.Stop()) << at;
        } else if (step.action == TAction::Resume) {
            ASSERT_TRUE(f.Resume()) << at;
            EXPECT_EQ(f.view.endClock, f.Clock().EndTime()) << "the moved end is shown";
        }
        EXPECT_EQ(f.Clock().State(), step.state) << at;
        EXPECT_EQ(f.view.shownSpan, step.remaining) << at;
        EXPECT_EQ(FormatSpan(f.Clock().Elapsed()), step.elapsed) << at;
        // Only the span and the state stand still in a stop; the time of day in the view goes on.
        EXPECT_EQ(f.view.currentClock, step.at) << "the current time moves on in any case";
    }
    EXPECT_EQ(LaunchText(f.Clock().EndTime()), LaunchText(c.end));
    EXPECT_EQ(LaunchText(f.Clock().YellowTime()), LaunchText(c.yellow));
    EXPECT_EQ(LaunchText(f.Clock().RedTime()), LaunchText(c.red));
    // Unlike the end, the total takes in a stop that is still running: StillStopped has 60 minutes
    // here while its end stays at 11:00.
    EXPECT_EQ(Seconds(f.Clock().StoppedTotal()), c.stoppedSeconds);
    EXPECT_EQ(f.view.balloons.size(), c.balloons) << "each warning once";
}

using A = TAction;

// BeforeYellowResumedAfterIt stops for seven minutes, from 10:45 to 10:52, so the end moves to
// 11:07 and yellow to 10:57, though 10:50 passed during the stop. AcrossTheEnd also shows that the
// end second itself is still red with nothing left; overtime begins a second later. In
// WhileTheBalloonIsUp the balloon's time is frozen as well: raised at 10:50, it is still up at
// 11:00:13. InOvertime moves the end too, to 11:10, which keeps the overtime at ten minutes until
// the clock runs again.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopTest,
    testing::Values(StopCase{"BeforeYellowResumedAfterIt",
                             {{Ten(45), A::Stop, asRunning, "00:15:00", "00:45:00"},
                              {Ten(50), A::None, asRunning, "00:15:00", "00:45:00"},
                              {Ten(52), A::Resume, asRunning, "00:15:00", "00:45:00"},
                              {Ten(56, 59), A::None, asRunning, "00:10:01", "00:49:59"},
                              {Ten(57), A::None, asYellowNotice, "00:10:00", "00:50:00"}},
                             Eleven(7),
                             Ten(57),
                             Eleven(2),
                             7 * 60,
                             1},
                    StopCase{"AcrossTheRedMoment",
                             {{Ten(53), A::Stop, asYellow, "00:07:00", "00:53:00"},
                              {Ten(58), A::None, asYellow, "00:07:00", "00:53:00"},
                              {Eleven(1), A::Resume, asYellow, "00:07:00", "00:53:00"},
                              {Eleven(2, 59), A::None, asYellow, "00:05:01", "00:54:59"},
                              {Eleven(3), A::None, asRedNotice, "00:05:00", "00:55:00"}},
                             Eleven(8),
                             Ten(58),
                             Eleven(3),
                             8 * 60,
                             2},
                    StopCase{"AcrossTheEnd",
                             {{Ten(59), A::Stop, asRed, "00:01:00", "00:59:00"},
                              {Eleven(30), A::None, asRed, "00:01:00", "00:59:00"},
                              {Eleven(40), A::Resume, asRed, "00:01:00", "00:59:00"},
                              {Eleven(41), A::None, asRed, "00:00:00", "01:00:00"},
                              {Eleven(41, 1), A::None, asOvertime, "00:00:01", "01:00:01"}},
                             Eleven(41),
                             Eleven(31),
                             Eleven(36),
                             41 * 60,
                             2},
                    StopCase{"TwoStopsAddUp",
                             {{Ten(10), A::Stop, asRunning, "00:50:00", "00:10:00"},
                              {Ten(13), A::Resume, asRunning, "00:50:00", "00:10:00"},
                              {Ten(20), A::Stop, asRunning, "00:43:00", "00:17:00"},
                              {Ten(22, 30), A::Resume, asRunning, "00:43:00", "00:17:00"},
                              {Ten(55, 29), A::None, asRunning, "00:10:01", "00:49:59"},
                              {Ten(55, 30), A::None, asYellowNotice, "00:10:00", "00:50:00"}},
                             Eleven(5, 30),
                             Ten(55, 30),
                             Eleven(0, 30),
                             5 * 60 + 30,
                             1},
                    StopCase{"WhileTheBalloonIsUp",
                             {{Ten(50, 5), A::Stop, asYellowNotice, "00:09:55", "00:50:05"},
                              {Ten(56), A::None, asYellowNotice, "00:09:55", "00:50:05"},
                              {Eleven(0), A::Resume, asYellowNotice, "00:09:55", "00:50:05"},
                              {Eleven(0, 13), A::None, asYellowNotice, "00:09:42", "00:50:18"},
                              {Eleven(0, 14), A::None, asYellow, "00:09:41", "00:50:19"}},
                             Eleven(9, 55),
                             Ten(59, 55),
                             Eleven(4, 55),
                             9 * 60 + 55,
                             1},
                    StopCase{"InOvertime",
                             {{Eleven(10), A::Stop, asOvertime, "00:10:00", "01:10:00"},
                              {Eleven(20), A::Resume, asOvertime, "00:10:00", "01:10:00"},
                              {Eleven(25), A::None, asOvertime, "00:15:00", "01:15:00"}},
                             Eleven(10),
                             Eleven(0),
                             Eleven(5),
                             10 * 60,
                             2},
                    StopCase{"StillStopped",
                             {{Ten(30), A::Stop, asRunning, "00:30:00", "00:30:00"},
                              {Eleven(30), A::None, asRunning, "00:30:00", "00:30:00"}},
                             Eleven(0),
                             Ten(50),
                             Ten(55),
                             60 * 60,
                             0}),
    [](const auto& info) { return info.param.name; });

TEST(Stop, StoppedSinceAndTheTotalsBeforeAndSoFar) {
    StopFixture f;
    f.TickUntil(Ten(10));
    ASSERT_TRUE(f.Stop());
    f.TickUntil(Ten(12));
    ASSERT_TRUE(f.Resume());
    f.TickUntil(Ten(20, 30));
    ASSERT_TRUE(f.Stop());
    EXPECT_TRUE(f.Clock().Stopped());
    EXPECT_EQ(f.Clock().StoppedSince(), Ten(20, 30));
    // From 10:20:30 to 10:25:00 the running stop has lasted 270 seconds; the 900 milliseconds must
    // not round it up to 271. StoppedBefore still holds just the first stop's two minutes.
    f.time.Set(At(2013, 3, 1, 10, 25, 0, 900));
    EXPECT_EQ(Seconds(f.Clock().StoppedBefore()), 120);
    EXPECT_EQ(Seconds(f.Clock().StoppedTotal()), 120 + 270) << "up to the current second";
    ASSERT_TRUE(f.Resume());
    EXPECT_FALSE(f.Clock().Stopped());
    // The resume closes the second stop, so both totals now agree on 120 + 270.
    EXPECT_EQ(Seconds(f.Clock().StoppedBefore()), 390);
    EXPECT_EQ(Seconds(f.Clock().StoppedTotal()), 390);
}

struct RefusalCase {
    const char* name;
    bool moveStartLater;  // the period has not started
    // The setup alternates, so an odd number leaves the clock stopped and an even one leaves it
    // running.
    int stopsFirst;       // the stops made before the command: 0, 1 (running) or 2 (stopped twice)
    TAction command;
    const char* refusal;  // empty: carried out
};

class StopRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(StopRefusalTest, SaysWhyAndChangesNothing) {
    const RefusalCase& c = GetParam();
    StopFixture f;
    if (c.moveStartLater) {
        // The start is now 10:30, still ahead when the ticks below end at 10:05.
        f.Clock().MoveStart(Ten(30));
    }
    f.TickUntil(Ten(5));
    std::string refusal;
    for (int i = 0; i < c.stopsFirst; ++i) {
        // Even turns stop and odd turns resume, starting with a stop; each must succeed, or the
        // case would test the wrong situation.
        const bool done = i % 2 == 0 ? f.Clock().Stop(refusal) : f.Clock().Resume(refusal);
        ASSERT_TRUE(done) << refusal;
        f.TickUntil(Ten(6 + i));
    }
    // Taken after the setup and right before the command, so that a refused command can be shown
    // to have left the clock as it was.
    const bool stopped = f.Clock().Stopped();
    const TDateTime end = f.Clock().EndTime();
    const TAlertState state = f.Clock().State();
    const bool done =
        c.command == TAction::Stop ? f.Clock().Stop(refusal) : f.Clock().Resume(refusal);
    // An empty refusal in the table means the command is expected to succeed.
    EXPECT_EQ(done, std::string(c.refusal).empty());
    if (done) {
        // A command carried out has to switch between stopped and running; the comparisons below
        // hold for refusals alone.
        EXPECT_NE(f.Clock().Stopped(), stopped);
        return;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(f.Clock().Stopped(), stopped);
    EXPECT_EQ(f.Clock().EndTime(), end);
    EXPECT_EQ(f.Clock().State(), state);
}

// A stop needs a period that has started and is running, a resume needs a running stop.
// ResumeAfterAResume and StopAgainAfterAResume share the same setup and differ only in the
// command, which shows that a finished stop leaves the clock free to stop again.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopRefusalTest,
    testing::Values(
        RefusalCase{"StopBeforeTheStart", true, 0, TAction::Stop, "the period has not started"},
        RefusalCase{"StopWhileStopped", false, 1, TAction::Stop, "the clock is already stopped"},
        RefusalCase{"ResumeWhileRunning", false, 0, TAction::Resume, "the clock is not stopped"},
        RefusalCase{"ResumeAfterAResume", false, 2, TAction::Resume, "the clock is not stopped"},
        RefusalCase{"StopAgainAfterAResume", false, 2, TAction::Stop, ""}),
    [](const auto& info) { return info.param.name; });

TEST(Stop, AllowedBeforeTheFirstTickOnceTheStartHasCome) {
    // Launched at 10:00:30, the period starts at 10:00, so its start has come although no tick has
    // noticed it.
    ClockFixture f(Ten(0, 30), 1000);
    TPeriodClock& clock = f.Launch(1, 0);
    ASSERT_EQ(clock.State(), asReset);
    std::string refusal;
    ASSERT_TRUE(clock.Stop(refusal)) << refusal;
    // The stop brings the state and the look up to date itself; otherwise the clock would stay
    // frozen in its reset state.
    EXPECT_EQ(clock.State(), asRunning) << "the period as it stands at the stop";
    EXPECT_EQ(f.view.style, ssNormal);
    EXPECT_EQ(FormatSpan(clock.Elapsed()), "00:00:30");
}

// The settings dialog's OK, during a stop and after one, plans from the same start with every
// stop kept.
TEST(Stop, ALimitChangedDuringOrAfterAStopKeepsTheStops) {
    // Ten minutes of stop are finished here, from 10:10 to 10:20, and a second stop runs from
    // 10:30.
    StopFixture f;
    f.TickUntil(Ten(10));
    ASSERT_TRUE(f.Stop());
    f.TickUntil(Ten(20));
    ASSERT_TRUE(f.Resume());
    f.TickUntil(Ten(30));
    ASSERT_TRUE(f.Stop());
    f.TickUntil(Ten(35));

    TClockSettings edited = f.settings;
    edited.limith = 2;
    f.Clock().ApplyOptions(edited);
    EXPECT_TRUE(f.Clock().Stopped());
    EXPECT_EQ(f.Clock().StoppedSince(), Ten(30));
    // Two hours from 10:00 plus the finished ten minutes. The running stop is not in it yet, so
    // the span stands at 12:10 less 10:30, which is 1:40.
    EXPECT_EQ(LaunchText(f.Clock().EndTime()), LaunchText(At(2013, 3, 1, 12, 10)));
    EXPECT_EQ(LaunchText(f.Clock().YellowTime()), LaunchText(At(2013, 3, 1, 12, 0)));
    EXPECT_EQ(f.view.shownSpan, "01:40:00") << "seen at the stop with the new limit";
    EXPECT_EQ(FormatSpan(f.Clock().Elapsed()), "00:20:00");
    EXPECT_EQ(f.Clock().State(), asRunning);
    EXPECT_EQ(f.view.style, ssNormal) << "the look of the state at the stop";
    f.TickUntil(Ten(40));
    EXPECT_EQ(f.view.shownSpan, "01:40:00");

    ASSERT_TRUE(f.Resume());
    // The second stop lasted from 10:30 to 10:40, so the end moves on by another ten minutes.
    EXPECT_EQ(LaunchText(f.Clock().EndTime()), LaunchText(At(2013, 3, 1, 12, 20)));
    f.settings.limith = 0;
    f.settings.limitm = 45;
    f.Clock().Replan();
    // The new 45 minutes from 10:00 plus twenty minutes of stops give 11:05, with 25 minutes left
    // at 10:40.
    EXPECT_EQ(LaunchText(f.Clock().EndTime()), LaunchText(Eleven(5)));
    EXPECT_EQ(LaunchText(f.Clock().YellowTime()), LaunchText(Ten(55)));
    EXPECT_EQ(f.view.shownSpan, "00:25:00");
    EXPECT_EQ(FormatSpan(f.Clock().Elapsed()), "00:20:00");
}

// A lead that does not fit the period as planned stays off, however far the stops move it.
TEST(Stop, StopsNeverMakeAnUnfitLeadValid) {
    ClockFixture f(Ten(0), 1000);
    // A lead of ten minutes does not fit into three, so the warnings are off from the launch.
    TPeriodClock& clock = f.Launch(0, 3, true, 10, 5);
    ASSERT_FALSE(clock.ThresholdsValid());
    f.TickUntil(Ten(1));
    std::string refusal;
    ASSERT_TRUE(clock.Stop(refusal));
    f.TickUntil(Ten(30));
    // The 29 minutes of stop move the end from 10:03 to 10:32. Ten minutes before that is 10:22,
    // later than the start, but the lead is judged against the period without its stops.
    ASSERT_TRUE(clock.Resume(refusal));
    EXPECT_FALSE(clock.ThresholdsValid());
    f.settings.limitm = 4;
    // Planning again with the stops kept must judge the lead in the same way: four minutes are
    // still too short.
    clock.Replan();
    EXPECT_FALSE(clock.ThresholdsValid());
    f.TickUntil(clock.EndTime());
    // Ticked right up to the moved end, the clock has raised no warning at all.
    EXPECT_TRUE(f.view.balloons.empty());
}

enum class TNewStart { MoveStart, ApplyOptionsAndStart, Plan };

// Stopped ten minutes from 10:10, then stopped again since 10:30, seen at 10:35.
void StopTwice(StopFixture& f) {
    f.TickUntil(Ten(10));
    ASSERT_TRUE(f.Stop());
    f.TickUntil(Ten(20));
    ASSERT_TRUE(f.Resume());
    f.TickUntil(Ten(30));
    ASSERT_TRUE(f.Stop());
    f.TickUntil(Ten(35));
}

// The start is not used for Plan, which takes the current time. ClearsTheStops passes 10:35, the
// current time, so all three ways lead to the same period.
void StartAgain(StopFixture& f, TNewStart way, TDateTime start) {
    switch (way) {
        case TNewStart::MoveStart:
            f.Clock().MoveStart(start);
            break;
        case TNewStart::ApplyOptionsAndStart:
            f.Clock().ApplyOptionsAndStart(f.settings, start);
            break;
        case TNewStart::Plan:
            f.Clock().Plan();
            break;
    }
}

class NewPeriodTest : public testing::TestWithParam<TNewStart> {};

TEST_P(NewPeriodTest, ClearsTheStops) {
    StopFixture f;
    StopTwice(f);
    // 10:35 differs from the period's start at 10:00, so this is a new period: the running stop
    // ends, the total goes back to zero and the hour ends at 11:35.
    StartAgain(f, GetParam(), Ten(35));
    EXPECT_FALSE(f.Clock().Stopped());
    EXPECT_EQ(Seconds(f.Clock().StoppedTotal()), 0);
    EXPECT_EQ(f.Clock().EndTime(), Eleven(35));
    EXPECT_EQ(f.Clock().YellowTime(), Eleven(25));
    f.TickUntil(Ten(36));
    EXPECT_EQ(f.view.shownSpan, "00:59:00") << "running again";
}

INSTANTIATE_TEST_SUITE_P(Ways, NewPeriodTest,
                         testing::Values(TNewStart::MoveStart, TNewStart::ApplyOptionsAndStart,
                                         TNewStart::Plan));

class SameStartTest : public testing::TestWithParam<TNewStart> {};

// The period's own start given again, as a dialog's OK or an edited programme item gives it, is
// the same period: its stops stay, the running one too.
TEST_P(SameStartTest, KeepsTheStops) {
    StopFixture f;
    StopTwice(f);
    // The same calls as for a new period, but with the start of 10:00 that the clock already has.
    StartAgain(f, GetParam(), Ten(0));
    EXPECT_TRUE(f.Clock().Stopped());
    // Ten minutes from the first stop and five from the one running since 10:30. Only the first
    // has moved the end, to 11:10, so 40 minutes stay on show.
    EXPECT_EQ(Seconds(f.Clock().StoppedTotal()), 15 * 60);
    EXPECT_EQ(f.Clock().EndTime(), Eleven(10));
    f.TickUntil(Ten(36));
    EXPECT_EQ(f.view.shownSpan, "00:40:00") << "still standing at the stop";
}

// Plan is left out because it would start at the current 10:35 and could not give the old start
// again.
INSTANTIATE_TEST_SUITE_P(Ways, SameStartTest,
                         testing::Values(TNewStart::MoveStart, TNewStart::ApplyOptionsAndStart));

struct RestoreCase {
    const char* name;
    TDateTime now;
    // The sum of the finished stops; a stop still running is given by its beginning below instead.
    TDateTime stoppedBefore;
    std::optional<TDateTime> stopBegan;
    // Not simply whether a beginning is given: one that lies before the period's start is dropped.
    bool stopped;
    TAlertState state;
    const char* remaining;
    const char* elapsed;
    TDateTime end, yellow;
    // In seconds, with a running stop counted up to now.
    int stoppedTotal;
};

class RestoreStopsTest : public testing::TestWithParam<RestoreCase> {};

// A clock started again after a restart: the recorded start, then the recorded stops.
TEST_P(RestoreStopsTest, TakesUpTheRecordedStops) {
    const RestoreCase& c = GetParam();
    ClockFixture f(c.now, 1000);
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    // The launch plans from the current time, so the recorded start has to be set next. The stops
    // come last, because moving to a new start clears them.
    clock.MoveStart(Ten(0));
    clock.RestoreStops(c.stoppedBefore, c.stopBegan);
    // No tick comes between the restore and these checks: state, span and moments have to be right
    // at once.
    EXPECT_EQ(clock.Stopped(), c.stopped);
    EXPECT_EQ(clock.State(), c.state);
    EXPECT_EQ(f.view.shownSpan, c.remaining);
    EXPECT_EQ(FormatSpan(clock.Elapsed()), c.elapsed);
    EXPECT_EQ(LaunchText(clock.EndTime()), LaunchText(c.end));
    EXPECT_EQ(f.view.endClock, clock.EndTime());
    EXPECT_EQ(LaunchText(clock.YellowTime()), LaunchText(c.yellow));
    EXPECT_EQ(Seconds(clock.StoppedTotal()), c.stoppedTotal);
    EXPECT_EQ(Seconds(clock.StoppedBefore()), Seconds(c.stoppedBefore));

    // One minute on, a running clock must show another span and a stopped one the same.
    f.TickUntil(c.now + Span(0, 1));
    EXPECT_EQ(f.view.shownSpan == c.remaining, c.stopped) << "frozen while stopped only";
}

// Stopped began at 10:40 with seven minutes stopped before, so it stands at 33 minutes elapsed and
// 27 left, and its total is 7 + 18 minutes at 10:58. In StoppedInTheYellow the state is that of
// 10:51, half a minute after yellow at 10:50:30. OvertimeReopened would be half an hour over at
// 11:30, but 45 minutes of stops put its end at 11:45 and it runs again. A stop begun at 9:50 lies
// before the start and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreStopsTest,
    testing::Values(RestoreCase{"Running", Ten(58), Span(0, 7), std::nullopt, false, asYellowNotice,
                                "00:09:00", "00:51:00", Eleven(7), Ten(57), 7 * 60},
                    RestoreCase{"Stopped", Ten(58), Span(0, 7), Ten(40), true, asRunning,
                                "00:27:00", "00:33:00", Eleven(7), Ten(57), 7 * 60 + 18 * 60},
                    RestoreCase{"StoppedInTheYellow", Ten(58), Span(0, 0, 30), Ten(51), true,
                                asYellowNotice, "00:09:30", "00:50:30", Eleven(0, 30), Ten(50, 30),
                                30 + 7 * 60},
                    RestoreCase{"OvertimeReopened", Eleven(30), Span(0, 45), std::nullopt, false,
                                asRunning, "00:15:00", "00:45:00", Eleven(45), Eleven(35), 45 * 60},
                    RestoreCase{"StopBeforeTheStartDropped", Ten(30), 0, At(2013, 3, 1, 9, 50),
                                false, asRunning, "00:30:00", "00:30:00", Eleven(0), Ten(50), 0}),
    [](const auto& info) { return info.param.name; });

TEST(RestoreStops, ResumedLikeAnyStop) {
    ClockFixture f(Ten(58), 1000);
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    clock.MoveStart(Ten(0));
    clock.RestoreStops(Span(0, 7), Ten(40));
    f.TickUntil(Eleven(0));
    std::string refusal;
    ASSERT_TRUE(clock.Resume(refusal)) << refusal;
    // Seven recorded minutes and the twenty from 10:40 to 11:00 make 27, so the end moves from
    // 11:00 to 11:27.
    EXPECT_EQ(LaunchText(clock.EndTime()), LaunchText(Eleven(27)));
    EXPECT_EQ(f.view.shownSpan, "00:27:00");
    EXPECT_EQ(Seconds(clock.StoppedBefore()), 27 * 60);
}

// One stop of the walk: when the period has run this many seconds, for this many seconds.
struct WalkStop {
    int atPeriodSecond;
    int length;
};

// The state a twenty-minute period warned ten and five minutes before its end is in once it
// has run this many seconds, its balloons up for twenty.
TAlertState StateAfter(int periodSeconds) {
    // Tested from the latest state back, so the first match decides. At exactly 1200 seconds the
    // period is still red; overtime needs one more.
    if (periodSeconds > 1200) {
        return asOvertime;
    }
    if (periodSeconds >= 920) {
        return asRed;
    }
    // 900 is the 1200 seconds of the period less five minutes, and 600 below is the same less ten;
    // each balloon takes the first twenty seconds from there.
    if (periodSeconds >= 900) {
        return asRedNotice;
    }
    if (periodSeconds >= 620) {
        return asYellow;
    }
    return periodSeconds >= 600 ? asYellowNotice : asRunning;
}

// Second by second through a period stopped at its start, before and across its warnings and
// its end, and in its overtime: the clock is always where the time it has run puts it.
TEST(StopWalk, TheSpanFollowsTheTimeRunAndNeverJumps) {
    // The stops fall on the edges: at the very start, ten seconds before yellow, during yellow,
    // one second before red, one second before the end, and in overtime. They must stay in order
    // of period time, as the walk takes them one after the other.
    const std::vector<WalkStop> stops{{0, 5},   {300, 90},   {590, 140}, {700, 70},
                                      {899, 2}, {1199, 199}, {1250, 49}};
    ClockFixture f(Ten(0), 1000);
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(0, 20, true, 10, 5);
    const TDateTime start = clock.StartTime();
    // The model kept beside the clock: the seconds of finished stops, the running stop and the
    // index of the stop due next or running now.
    int stoppedBefore = 0;
    // The second the running stop began; below zero while the clock runs. (A plain int: GCC's
    // optimiser takes an optional's value for unset here.)
    int stopBegan = -1;
    std::size_t next = 0;
    // Read before the walk, so that its first second has a value to be compared with.
    std::int64_t lastShown = Seconds(clock.ShownSpan());
    ViewRecord atStop;

    // The stops add up to 555 seconds, so 1900 seconds reach past the last one, over at second
    // 1854, and well into overtime.
    for (int second = 0; second <= 1900; ++second) {
        // Encoded from its parts, as the clock's own moments are.
        const TDateTime now = TruncateTime(start + Span(0, 0, second), false);
        f.time.Set(now);
        std::string refusal;
        // Each second makes exactly one call: a stop, a resume or a plain tick. Stop and Resume
        // update the clock themselves, so they need no tick beside them. While the clock runs, the
        // second less the finished stops is the time the period has run.
        if (stopBegan < 0 && next < stops.size() &&
            second - stoppedBefore == stops[next].atPeriodSecond) {
            ASSERT_TRUE(clock.Stop(refusal)) << second << ": " << refusal;
            stopBegan = second;
            // What the view recorded just after the stop, the measure for each second until the
            // resume.
            atStop = f.view.Record();
        } else if (stopBegan >= 0 && second - stopBegan == stops[next].length) {
            ASSERT_TRUE(clock.Resume(refusal)) << second << ": " << refusal;
            stoppedBefore += stops[next].length;
            stopBegan = -1;
            // Moved on only at the resume, since the length of the running stop is still read
            // through this index.
            ++next;
        } else {
            clock.Tick();
        }
        // In a stop the period time holds at the second the stop began. The stop due at 300 begins
        // at second 305, after the five seconds of the first one, and the result stays 300 until
        // the resume at 395.
        const int periodSeconds = (stopBegan >= 0 ? stopBegan : second) - stoppedBefore;
        // Counts down to zero at 1200 and then up again as overtime: 1199 and 1201 both give 1.
        const int remaining = periodSeconds > 1200 ? periodSeconds - 1200 : 1200 - periodSeconds;
        const std::int64_t shown = Seconds(clock.ShownSpan());

        ASSERT_EQ(clock.Stopped(), stopBegan >= 0) << second;
        ASSERT_EQ(clock.State(), StateAfter(periodSeconds)) << second;
        ASSERT_EQ(f.view.shownSpan, FormatSpan(Span(0, 0, remaining))) << second;
        ASSERT_EQ(Seconds(clock.Elapsed()), periodSeconds) << second;
        ASSERT_EQ(Seconds(clock.StoppedTotal()),
                  stoppedBefore + (stopBegan >= 0 ? second - stopBegan : 0))
            << second;
        ASSERT_EQ(f.view.currentClock, now) << second;
        // The stop's own tick is the last to move the span.
        if (stopBegan >= 0 && stopBegan < second) {
            ASSERT_EQ(shown, lastShown) << second << ": the span moved while stopped";
            // A stop must also leave the view quiet: no new style, balloon, end or hint until it
            // is over.
            ASSERT_EQ(f.view.styles, atStop.styles) << second;
            ASSERT_EQ(f.view.balloons, atStop.balloons) << second;
            ASSERT_EQ(f.view.endClocks, atStop.endClocks) << second;
            ASSERT_EQ(f.view.hint, atStop.hint) << second;
        } else {
            // One second of walking may move the span by one at most, in either direction: down
            // before the end, up in overtime, and not at all in the second of a resume.
            ASSERT_LE(shown - lastShown, 1) << second << ": the span jumped";
            ASSERT_GE(shown - lastShown, -1) << second << ": the span jumped";
        }
        lastShown = shown;
    }
    // Guards against a walk that passes because it ended before the last stops were due.
    EXPECT_EQ(next, stops.size()) << "every stop made";
    // 555 is the sum of the lengths of all seven stops.
    EXPECT_EQ(LaunchText(clock.EndTime()), LaunchText(start + Span(0, 20, 555)));
    // One yellow and one red, although stops began just before both moments.
    EXPECT_EQ(f.view.balloons.size(), 2u);
}

}  // namespace

/*
 * Drives a period clock on simulated time and checks what it reports and what its view receives. A
 * test builds the fixture at a chosen moment, launches a period, moves the time by small steps or
 * by one jump, and then compares the state, style, balloon and shown span. The times sit just
 * before and on each boundary, because a warning rises on its exact second while overtime begins
 * one second after the end. The later tests set the clock back or jump it ahead, and the
 * parameterized ones repeat a single course for several starting situations.
 */
#include <gtest/gtest.h>

#include "core/TextFormats.h"
#include "tests/core/ClockFixture.h"

namespace {

// A period of one hour launched here with leads of 10 and 5 turns yellow at 10:50, turns red at
// 10:55 and ends at 11:00.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);

TDateTime Ten(int minute, int second = 0) {
    return At(2013, 3, 1, 10, minute, second);
}

// Repeats the balloon wording in full, so a change of the text in the clock has to be made here
// too.
std::string Balloon(int minutes) {
    return "終了予定時刻まで" + std::to_string(minutes) + "分を切りました！";
}

// Time moves before the tick, so 4 ticks cover one second and 80 cover 20 seconds.
void TickTimes(ClockFixture& f, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        f.time.AdvanceMs(250);
        f.clock->Tick();
    }
}

TEST(Tick, FullCourseOfAWarnedPeriod) {
    ClockFixture f(kTen);
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);

    TickTimes(f, 1);
    EXPECT_EQ(clock.State(), asRunning);
    EXPECT_EQ(f.view.style, ssNormal);
    EXPECT_EQ(f.view.shownSpan, "01:00:00");
    EXPECT_EQ(f.view.hintSign, "");

    // TDateTime counts days, so 0.75 / 86400 is three quarters of a second. At 10:49:59.75 the
    // span still reads 00:10:01, because the fraction of the current second is dropped; the next
    // 250 ms step lands on 10:50:00.
    f.TickUntil(Ten(49, 59) + 0.75 / 86400);
    EXPECT_EQ(clock.State(), asRunning);
    EXPECT_EQ(f.view.shownSpan, "00:10:01");
    TickTimes(f, 1);
    EXPECT_EQ(clock.State(), asYellowNotice);
    EXPECT_EQ(f.view.style, ssYellow);
    EXPECT_EQ(f.view.balloon, Balloon(10));
    EXPECT_EQ(f.view.shownSpan, "00:10:00");

    TickTimes(f, 79);
    EXPECT_EQ(clock.State(), asYellowNotice);
    EXPECT_EQ(f.view.balloon, Balloon(10));
    TickTimes(f, 1);
    EXPECT_EQ(clock.State(), asYellow) << "withdrawn 80 ticks after it rose";
    EXPECT_EQ(f.view.balloon, "");
    EXPECT_EQ(f.view.withdrawals, 1);

    f.TickUntil(Ten(55));
    EXPECT_EQ(clock.State(), asRedNotice);
    EXPECT_EQ(f.view.style, ssRed);
    EXPECT_EQ(f.view.balloon, Balloon(5));
    TickTimes(f, 80);
    EXPECT_EQ(clock.State(), asRed);
    EXPECT_EQ(f.view.balloon, "");

    // 11:00:00.75 still counts as the end second, with 00:00:00 left. One more step reaches
    // 11:00:01, which is the first second of overtime.
    f.TickUntil(At(2013, 3, 1, 11, 0, 0) + 0.75 / 86400);
    EXPECT_EQ(clock.State(), asRed) << "the end moment still belongs to the period";
    EXPECT_EQ(f.view.shownSpan, "00:00:00");
    TickTimes(f, 1);
    EXPECT_EQ(clock.State(), asOvertime);
    EXPECT_EQ(f.view.style, ssOvertime);
    EXPECT_EQ(f.view.shownSpan, "00:00:01");
    EXPECT_EQ(f.view.hintSign, "+");
    EXPECT_EQ(FormatSpan(clock.Elapsed()), "01:00:01");

    // Six states were passed but four styles applied: when a balloon is withdrawn, the notice
    // state gives way to its plain one and the colour stays.
    const std::vector<TStatusStyle> styles{ssNormal, ssYellow, ssRed, ssOvertime};
    EXPECT_EQ(f.view.styles, styles) << "a style is applied only on a change of state";
    EXPECT_EQ(f.view.balloons.size(), 2u);
}

TEST(Tick, RedReachedWhileTheYellowBalloonIsUp) {
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    f.TickAt(Ten(50));
    ASSERT_EQ(clock.State(), asYellowNotice);
    // The jump leaves 4:30, which the balloon gives as 5 minutes. The yellow balloon has to be
    // withdrawn before the red one rises, and the tick count starts again from 0 so that the red
    // one gets its full time.
    f.TickAt(Ten(55, 30));
    EXPECT_EQ(clock.State(), asRedNotice);
    EXPECT_EQ(f.view.withdrawals, 1);
    EXPECT_EQ(f.view.balloon, Balloon(5));
    EXPECT_EQ(clock.BalloonTicks(), 0);
}

TEST(Tick, EnteringAfterTheRedMomentSkipsYellow) {
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    // The start moves to 9:02 and the end to 10:02, so 2 minutes are left at 10:00. The balloon
    // names those 2 minutes, not the lead of 5, and the state changes without waiting for a tick.
    clock.MoveStart(At(2013, 3, 1, 9, 2));
    EXPECT_EQ(clock.State(), asRedNotice);
    const std::vector<std::string> balloons{Balloon(2)};
    EXPECT_EQ(f.view.balloons, balloons);
    EXPECT_EQ(f.view.style, ssRed);
}

// An item of 25:30 started at 10:00:10: the warnings and the overtime come to the second.
TEST(Tick, ExactLimitWarnsAndEndsToTheSecond) {
    ClockFixture f(Ten(0, 10));
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    TClockSettings edited = f.settings;
    edited.limith = 0;
    edited.limitm = 26;
    // The exact length of 1530 seconds wins over the 26 minutes in the settings. The end is
    // therefore 10:25:40, which puts yellow at 10:15:40, red at 10:20:40 and overtime at 10:25:41.
    clock.ApplyOptionsAndStart(edited, Ten(0, 10), 25 * 60 + 30);
    EXPECT_EQ(f.view.shownSpan, "00:25:30");

    f.TickUntil(At(2013, 3, 1, 10, 15, 39, 500));
    EXPECT_EQ(clock.State(), asRunning);
    EXPECT_EQ(f.view.shownSpan, "00:10:01");
    f.TickUntil(Ten(15, 40));
    EXPECT_EQ(clock.State(), asYellowNotice);
    EXPECT_EQ(f.view.balloon, Balloon(10));

    f.TickUntil(At(2013, 3, 1, 10, 20, 39, 500));
    EXPECT_EQ(clock.State(), asYellow);
    f.TickUntil(Ten(20, 40));
    EXPECT_EQ(clock.State(), asRedNotice);
    EXPECT_EQ(f.view.balloon, Balloon(5));
    EXPECT_EQ(f.view.shownSpan, "00:05:00");

    f.TickUntil(At(2013, 3, 1, 10, 25, 40, 500));
    EXPECT_EQ(clock.State(), asRed);
    EXPECT_EQ(f.view.shownSpan, "00:00:00");
    f.TickUntil(Ten(25, 41));
    EXPECT_EQ(clock.State(), asOvertime);
    EXPECT_EQ(f.view.shownSpan, "00:00:01");
}

// A period that must go from the normal look straight to overtime, either because warnings are off
// or because a limit of 3 minutes is shorter than both leads, 10 and 5.
struct QuietCase {
    const char* name;
    int limith, limitm;
    bool warning;
};

class QuietPeriodTest : public testing::TestWithParam<QuietCase> {};

TEST_P(QuietPeriodTest, RunsToOvertimeWithoutBalloons) {
    const QuietCase& c = GetParam();
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(c.limith, c.limitm, c.warning, 10, 5);
    // Five seconds past the end is clear of the end second, which still belongs to the period.
    f.TickUntil(clock.EndTime() + Span(0, 0, 5));
    EXPECT_EQ(clock.State(), asOvertime);
    EXPECT_TRUE(f.view.balloons.empty());
    const std::vector<TStatusStyle> styles{ssNormal, ssOvertime};
    EXPECT_EQ(f.view.styles, styles);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietPeriodTest,
                         testing::Values(QuietCase{"WarningsOff", 1, 0, false},
                                         QuietCase{"ThresholdsInvalid", 0, 3, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Tick, NoLimitCountsElapsedTimeInTheNormalLook) {
    ClockFixture f(kTen);
    // With a limit of 0:00 the end falls on the start, so the clock is in overtime from 10:00:01,
    // after the fourth tick.
    TPeriodClock& clock = f.Launch(0, 0, true);
    TickTimes(f, 1);
    EXPECT_EQ(clock.State(), asRunning);
    TickTimes(f, 3);
    EXPECT_EQ(clock.State(), asOvertime) << "at the latest one second after the start";
    f.TickUntil(At(2013, 3, 1, 13, 2, 3));
    EXPECT_EQ(f.view.shownSpan, "03:02:03");
    EXPECT_EQ(f.view.hintSign, "");
    // Overtime without a limit keeps the normal look. The style appears twice because the change
    // of state applies it again.
    const std::vector<TStatusStyle> styles{ssNormal, ssNormal};
    EXPECT_EQ(f.view.styles, styles);
    EXPECT_TRUE(f.view.balloons.empty());
}

TEST(Tick, StartInTheFutureCountsDownToIt) {
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(1, 0);
    // Until the start the elapsed view counts down the wait of 5 minutes, while Remaining adds
    // that wait to the limit: 0:05 + 1:00 = 1:05.
    clock.MoveStart(Ten(5));
    EXPECT_EQ(clock.State(), asWaiting);
    EXPECT_EQ(f.view.style, ssWaiting);
    EXPECT_EQ(f.view.shownSpan, "00:05:00");
    EXPECT_EQ(f.view.hintSign, "-");
    EXPECT_EQ(FormatSpan(clock.Remaining()), "01:05:00");

    f.TickUntil(Ten(4, 59));
    EXPECT_EQ(clock.State(), asWaiting);
    EXPECT_EQ(f.view.shownSpan, "00:00:01");
    f.TickUntil(Ten(5));
    EXPECT_EQ(clock.State(), asRunning);
    EXPECT_EQ(f.view.style, ssNormal);
    EXPECT_EQ(f.view.hintSign, "");

    f.settings.ShowElapsed = false;
    clock.MoveStart(Ten(10));
    EXPECT_EQ(f.view.hintSign, "") << "the remaining view carries no sign while waiting";
}

TEST(Tick, ClockSetBackBeforeTheStartChangesNothing) {
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(1, 0, true);
    f.TickAt(Ten(30));
    const TDateTime elapsed = clock.Elapsed();
    const std::size_t styles = f.view.styles.size();
    // At a time before the start the state and the elapsed time freeze at their last values. The
    // tick at 10:31 then gives 00:31:00, since elapsed time is measured from the start and not
    // summed up from ticks.
    f.TickAt(At(2013, 3, 1, 9, 0));
    EXPECT_EQ(clock.State(), asRunning);
    EXPECT_EQ(clock.Elapsed(), elapsed);
    EXPECT_EQ(f.view.styles.size(), styles);
    EXPECT_EQ(f.view.currentClock, At(2013, 3, 1, 9, 0)) << "the current clock still follows";
    f.TickAt(Ten(31));
    EXPECT_EQ(f.view.shownSpan, "00:31:00");
}

TEST(Tick, OvertimeNeverShowsANegativeSpan) {
    ClockFixture f(kTen);
    f.settings.ShowElapsed = false;
    TPeriodClock& clock = f.Launch(1, 0);
    f.TickAt(At(2013, 3, 1, 11, 30));
    ASSERT_EQ(clock.State(), asOvertime);
    // 10:30 lies inside the period again, but overtime is not left by setting the clock back; the
    // remaining time stops at zero instead.
    f.TickAt(Ten(30));
    EXPECT_EQ(clock.State(), asOvertime);
    EXPECT_GE(clock.Remaining(), 0.0);
    EXPECT_EQ(f.view.shownSpan, "00:00:00");
    f.TickAt(At(2013, 3, 1, 9, 0));
    EXPECT_GE(clock.Elapsed(), 0.0);
}

// One state from which the clock jumps to 11:30, past the end.
struct JumpCase {
    const char* name;
    TDateTime prepareUntil;  // ticks run up to this moment before the jump
    TAlertState before;
};

class JumpPastTheEndTest : public testing::TestWithParam<JumpCase> {};

TEST_P(JumpPastTheEndTest, GoesToOvertimeAtOnce) {
    const JumpCase& c = GetParam();
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(1, 0, true, 10, 5);
    if (c.before == asWaiting) {
        clock.MoveStart(Ten(5));
    }
    // A launched clock stays in asReset until its first tick, so that case must run none and its
    // prepareUntil goes unused.
    if (c.before != asReset) {
        f.TickUntil(c.prepareUntil);
    }
    ASSERT_EQ(clock.State(), c.before);

    f.TickAt(At(2013, 3, 1, 11, 30));
    EXPECT_EQ(clock.State(), asOvertime);
    EXPECT_EQ(f.view.style, ssOvertime);
    EXPECT_EQ(f.view.balloon, "") << "no balloon stays up in overtime";
    // The waiting case starts at 10:05 and ends at 11:05, so 11:30 is 25 minutes over; the others
    // end at 11:00 and are 30 over.
    EXPECT_EQ(FormatSpan(clock.Remaining()), c.before == asWaiting ? "00:25:00" : "00:30:00");
}

// The notice cases stop 5 seconds after their warning, within the 20 seconds a balloon stays up;
// the plain yellow and red cases stop a full minute after it.
INSTANTIATE_TEST_SUITE_P(States, JumpPastTheEndTest,
                         testing::Values(JumpCase{"Reset", kTen, asReset},
                                         JumpCase{"Waiting", Ten(1), asWaiting},
                                         JumpCase{"Running", Ten(20), asRunning},
                                         JumpCase{"YellowNotice", Ten(50, 5), asYellowNotice},
                                         JumpCase{"Yellow", Ten(51), asYellow},
                                         JumpCase{"RedNotice", Ten(55, 5), asRedNotice},
                                         JumpCase{"Red", Ten(56), asRed}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

/*
 * Plays whole periods on a fake clock and turns the looks recorded by the view into the cues they
 * would give. The cue rule and the clock's choice of looks are thus checked together. A test
 * launches a period, ticks past the moments of interest and reads the recorded styles at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/AlertCue.h"
#include "tests/core/ClockFixture.h"

namespace {

// The cues a window would give over the looks the clock applied, starting from the plain look.
std::vector<TAlertCue> CuesOf(const std::vector<TStatusStyle>& styles) {
    std::vector<TAlertCue> cues;
    TStatusStyle shown = ssNormal;
    for (const TStatusStyle style : styles) {
        const TAlertCue cue = CueOf(shown, style);
        if (cue != TAlertCue::None) {
            cues.push_back(cue);
        }
        // Moves on even when no cue came, so a look is compared with its direct predecessor.
        shown = style;
    }
    return cues;
}

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);

}  // namespace

TEST(AlertCue, APeriodGivesEachMomentOnce) {
    ClockFixture f(kTen);
    f.Launch(0, 30, true, 10, 5);
    f.TickUntil(At(2013, 3, 1, 10, 40, 0));
    EXPECT_EQ(CuesOf(f.view.styles),
              (std::vector{TAlertCue::Yellow, TAlertCue::Red, TAlertCue::End}));
}

TEST(AlertCue, ReplansInsideAPhaseGiveNoNewMoment) {
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(0, 30, true, 10, 5);
    f.TickUntil(At(2013, 3, 1, 10, 27, 0));
    // The end is 10:30 and red starts at 10:25, so this replan lands in the red already shown.
    clock.ApplyOptions(f.settings);
    f.TickUntil(At(2013, 3, 1, 10, 31, 0));
    clock.SetShowElapsed(false);
    clock.ApplyOptions(f.settings);
    f.TickUntil(At(2013, 3, 1, 10, 32, 0));
    EXPECT_EQ(CuesOf(f.view.styles),
              (std::vector{TAlertCue::Yellow, TAlertCue::Red, TAlertCue::End}));
}

TEST(AlertCue, AStartMovedBackGivesTheMomentsAgain) {
    ClockFixture f(kTen);
    TPeriodClock& clock = f.Launch(0, 30, true, 10, 5);
    f.TickUntil(At(2013, 3, 1, 10, 31, 0));
    // The end moves to 10:40 and yellow to 10:30, so 10:31 falls in yellow again.
    clock.MoveStart(At(2013, 3, 1, 10, 10));
    f.TickUntil(At(2013, 3, 1, 10, 41, 0));
    EXPECT_EQ(CuesOf(f.view.styles),
              (std::vector{TAlertCue::Yellow, TAlertCue::Red, TAlertCue::End, TAlertCue::Yellow,
                           TAlertCue::Red, TAlertCue::End}));
}

TEST(AlertCue, APeriodWithoutLimitOrWarningsIsSilent) {
    ClockFixture f(kTen);
    f.Launch(0, 0, true);
    f.TickUntil(At(2013, 3, 1, 12, 0, 0));
    ClockFixture g(kTen);
    g.Launch(0, 30, false);
    // Stops a minute before the end, which would give a cue even without warnings.
    g.TickUntil(At(2013, 3, 1, 10, 29, 0));
    EXPECT_TRUE(CuesOf(f.view.styles).empty());
    EXPECT_TRUE(CuesOf(g.view.styles).empty());
}

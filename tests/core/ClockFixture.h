#pragma once

#include <gtest/gtest.h>

#include "core/ClockSettings.h"
#include "core/PeriodClock.h"
#include "core/TickSchedule.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/core/RecordingView.h"

// A period clock on a fake wall clock and a recording window, ticking four times a second
// unless told otherwise.
class ClockFixture {
public:
    explicit ClockFixture(TDateTime launch, int tickIntervalMs = kQuarterTickIntervalMs)
        : time(launch), tickMs(tickIntervalMs) {}

    TPeriodClock& Launch(int limith, int limitm, bool warning = false, int yellow = 10,
                         int red = 5) {
        settings.limith = limith;
        settings.limitm = limitm;
        settings.warning = warning;
        settings.warnyllw = yellow;
        settings.warnred = red;
        clock.emplace(time, settings, view);
        clock->Plan();
        return *clock;
    }

    // Runs ticks one interval apart until the wall clock reaches the moment.
    void TickUntil(TDateTime moment) {
        while (time.LocalNow() < moment) {
            time.AdvanceMs(tickMs);
            clock->Tick();
        }
    }

    void TickAt(TDateTime moment) {
        time.Set(moment);
        clock->Tick();
    }

    FakeTimeSource time;
    int tickMs;
    TClockSettings settings;
    RecordingView view;
    std::optional<TPeriodClock> clock;
};

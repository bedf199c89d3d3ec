#pragma once

#include "core/DateTime.h"

// The ticks follow the wall clock: each lands a millisecond after one of its seconds (or of its
// quarter-seconds, on the finer schedule), so the shown second changes just after the real one.
// A tick that comes a hair early only shows the old second once more: the next is then due at
// once. Every shown value is in whole seconds, so one tick a second shows each change as it
// happens; a finer tick only wakes the machine more often.
constexpr int kTickIntervalMs = 1000;
constexpr int kQuarterTickIntervalMs = 250;
constexpr int kTickPhaseMs = 1;
// The first tick of a run comes no later than this, whatever the schedule.
constexpr int kFirstTickLatestMs = 250;

// Milliseconds from the moment to the next tick, between 1 and the interval.
int MillisecondsToNextTick(TDateTime now, int intervalMs = kTickIntervalMs);

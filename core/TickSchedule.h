#pragma once

#include "core/DateTime.h"

// The ticks follow the wall clock: each lands a few milliseconds after one of its
// quarter-seconds, so the shown second changes just after the real one.
constexpr int kTickIntervalMs = 250;
constexpr int kTickPhaseMs = 5;

// Milliseconds from the moment to the next tick, between 1 and the interval.
int MillisecondsToNextTick(TDateTime now);

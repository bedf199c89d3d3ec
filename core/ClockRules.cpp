/*
 * Tests the absolute gap, so a start before the launch and one after it are treated alike.
 */
#include "core/ClockRules.h"

#include <cstdlib>

bool StartWithinDayOf(TDateTime launch, TDateTime moment) {
    return std::llabs(RoundToMilliseconds(launch - moment)) <= kMillisecondsPerDay;
}

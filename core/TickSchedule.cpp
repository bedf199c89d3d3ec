/*
 * Works out the wait until just after the next interval boundary.
 */
#include "core/TickSchedule.h"

int MillisecondsToNextTick(TDateTime now, int intervalMs) {
    const std::int64_t ms = RoundToMilliseconds(now);
    const int intoInterval = static_cast<int>(((ms % intervalMs) + intervalMs) % intervalMs);
    // Exactly on a second, 1000 - 0 + 1 = 1001 comes down to 1.
    int delay = intervalMs - intoInterval + kTickPhaseMs;
    if (delay > intervalMs) {
        delay -= intervalMs;
    }
    return delay;
}

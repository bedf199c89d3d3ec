#include "core/TickSchedule.h"

int MillisecondsToNextTick(TDateTime now) {
    const std::int64_t ms = RoundToMilliseconds(now);
    const int intoInterval =
        static_cast<int>(((ms % kTickIntervalMs) + kTickIntervalMs) % kTickIntervalMs);
    int delay = kTickIntervalMs - intoInterval + kTickPhaseMs;
    if (delay > kTickIntervalMs) {
        delay -= kTickIntervalMs;
    }
    return delay;
}

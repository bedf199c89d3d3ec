/*
 * Gives the direction in which each span moves in the clock's present state, and carries a span
 * forward by it.
 */
#include "core/SpanMotion.h"

#include <algorithm>

#include "core/PeriodClock.h"

TSpanMotion MotionOf(const TPeriodClock& clock) {
    if (clock.Stopped()) {
        return {};
    }
    switch (clock.State()) {
        case asReset:
            return {};
        case asWaiting:
            // Both count down to the start and the end.
            return {-1, -1};
        case asOvertime:
            return {1, 1};
        default:
            return {1, -1};
    }
}

long long SpanSecondsAt(long long seconds, int step, long long anchorSecond, long long second) {
    // With 10 seconds left, a step of -1 and 12 seconds gone, -2 becomes 0.
    return std::max(0LL, seconds + step * (second - anchorSecond));
}

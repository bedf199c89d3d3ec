#pragma once

class TPeriodClock;

// How the clock's two spans move on from the second it last showed, one step a second, until
// its state changes: what a client drawing the seconds itself needs between two changes.
struct TSpanMotion {
    int elapsedStep = 0;    // -1, 0 or 1
    int remainingStep = 0;  // -1, 0 or 1

    bool operator==(const TSpanMotion&) const = default;
};

TSpanMotion MotionOf(const TPeriodClock& clock);

// A span of so many seconds at the anchor's second, moved on to a later second; never below
// nought.
long long SpanSecondsAt(long long seconds, int step, long long anchorSecond, long long second);

/*
 * Gives tests a wall clock that stands still until told to move, with builders for the values it
 * holds. At makes moments and Span makes lengths, both in days, so they can be added.
 */
#pragma once

#include "core/DateTime.h"
#include "core/TimeSource.h"

// A wall clock the test sets and moves by hand.
class FakeTimeSource : public TTimeSource {
public:
    explicit FakeTimeSource(TDateTime now = 0) : now_(now) {}

    TDateTime LocalNow() const override { return now_; }
    void Set(TDateTime now) { now_ = now; }
    void AdvanceMs(long long ms) { now_ += static_cast<double>(ms) / kMillisecondsPerDay; }

private:
    TDateTime now_;
};

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int millisecond = 0) {
    return EncodeDateTime({static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                           static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(hour),
                           static_cast<std::uint16_t>(minute), static_cast<std::uint16_t>(second),
                           static_cast<std::uint16_t>(millisecond)});
}

inline TDateTime Span(int hours, int minutes = 0, int seconds = 0) {
    // Hours may pass 24: Span(72) is 3.0. The floating-point factors keep the fraction of a day.
    return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

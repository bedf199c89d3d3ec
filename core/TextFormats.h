#pragma once

#include <string>

#include "core/DateTime.h"

// The texts of one clock: its date, its time and, on the 12-hour clock, the half-day word.
struct TClockText {
    std::string date;
    std::string clock;
    std::string halfDay;
};

inline const std::string kMorningWord = "午前";
inline const std::string kAfternoonWord = "午後";

TClockText FormatClock(TDateTime moment, bool twelveHour, bool withSeconds);

// Hours, minutes and seconds of a span, wrapping at 100 hours.
std::string FormatSpan(TDateTime span);

// A moment as date and 24-hour time with seconds.
std::string LaunchText(TDateTime moment);

// The two-line hint of the notification-area icon.
std::string TrayHintText(const std::string& caption, TDateTime span, const std::string& sign);

// The warning text for the given remaining span.
std::string BalloonText(TDateTime remaining);

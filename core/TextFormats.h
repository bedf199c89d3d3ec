#pragma once

#include <cstdio>
#include <string>

#include "core/DateTime.h"

// printf-style formatting into a string. A text longer than the buffer (a long caption in the
// tray hint) is formatted again at its full length; a format that fails gives the empty text.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    if (length < 0) {
        return std::string();
    }
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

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

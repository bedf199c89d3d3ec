#pragma once

#include <cstdint>

// A moment or a span counted in days since 1899-12-30 00:00 local time; the fraction is the
// time of day.
using TDateTime = double;

struct TDateTimeParts {
    std::uint16_t year = 1899;
    std::uint16_t month = 12;
    std::uint16_t day = 30;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// The 100-hour span at which span displays wrap, so their hour field keeps two digits.
constexpr TDateTime kSpanWrap = 4.0 + 4.0 / 24.0;

// The value in whole milliseconds, rounded half to even as every decomposition does.
std::int64_t RoundToMilliseconds(TDateTime value);

// The whole seconds of a span, cut toward zero from its value to the millisecond: the second a
// span display shows, and the one every view of the clock tells.
std::int64_t WholeSeconds(TDateTime span);

// Milliseconds since 1970-01-01 00:00 of the same calendar: the moment read as if local time
// were UTC, as a web page shows it without a time zone of its own.
std::int64_t UnixMilliseconds(TDateTime value);

TDateTimeParts DecodeDateTime(TDateTime value);
TDateTime EncodeDateTime(const TDateTimeParts& parts);

// The local day a moment falls on, counted from the calendar's first, to the millisecond as a
// decomposition rounds it.
std::int64_t LocalDay(TDateTime moment);

// Drops the milliseconds, and the seconds too when toMinute is set.
TDateTime TruncateTime(TDateTime value, bool toMinute);

int DaysInMonth(int year, int month);

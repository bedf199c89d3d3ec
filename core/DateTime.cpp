/*
 * Converts between a day count with a fraction and calendar fields. Each split into days, clock
 * fields or whole seconds rounds to integer milliseconds first, so the parts come from one number
 * and cannot disagree. Whole days are then taken by flooring, which keeps the time of day
 * non-negative before 1899-12-30 too.
 */
#include "core/DateTime.h"

#include <chrono>
#include <cmath>

namespace {

constexpr std::chrono::sys_days kEpoch =
    std::chrono::year{1899} / std::chrono::December / std::chrono::day{30};

// Rounds toward negative infinity where plain division cuts toward zero: -1 ms over a day gives
// day -1, not 0, leaving 86399999 ms as the time of day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t RoundToMilliseconds(TDateTime value) {
    // nearbyint follows the default rounding mode, which rounds half to even.
    return static_cast<std::int64_t>(
        std::nearbyint(value * static_cast<double>(kMillisecondsPerDay)));
}

std::int64_t WholeSeconds(TDateTime span) {
    return RoundToMilliseconds(span) / 1000;
}

std::int64_t UnixMilliseconds(TDateTime value) {
    // 1970-01-01 is day 25569 of the calendar.
    constexpr std::int64_t kUnixEpochMs = 25569LL * 86400000;
    return RoundToMilliseconds(value) - kUnixEpochMs;
}

std::int64_t LocalDay(TDateTime moment) {
    return FloorDiv(RoundToMilliseconds(moment), kMillisecondsPerDay);
}

TDateTimeParts DecodeDateTime(TDateTime value) {
    // Rounding comes before the split so that it can carry: a moment less than half a millisecond
    // before midnight becomes 00:00 of the next day, not a 1000th millisecond.
    const std::int64_t total = RoundToMilliseconds(value);
    const std::int64_t days = FloorDiv(total, kMillisecondsPerDay);
    std::int64_t ms = total - days * kMillisecondsPerDay;

    const std::chrono::year_month_day date{kEpoch + std::chrono::days{days}};
    TDateTimeParts parts;
    parts.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    parts.month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    parts.day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    parts.hour = static_cast<std::uint16_t>(ms / 3'600'000);
    ms %= 3'600'000;
    parts.minute = static_cast<std::uint16_t>(ms / 60'000);
    ms %= 60'000;
    parts.second = static_cast<std::uint16_t>(ms / 1000);
    parts.millisecond = static_cast<std::uint16_t>(ms % 1000);
    return parts;
}

TDateTime EncodeDateTime(const TDateTimeParts& parts) {
    const std::chrono::sys_days date{std::chrono::year{parts.year} /
                                     std::chrono::month{parts.month} / std::chrono::day{parts.day}};
    const auto days = (date - kEpoch).count();
    const std::int64_t ms = parts.hour * 3'600'000LL + parts.minute * 60'000LL +
                            parts.second * 1000LL + parts.millisecond;
    // The time is added forward even to a negative day, which matches the floor in DecodeDateTime:
    // 1899-12-29 06:00 is -1 + 0.25 = -0.75.
    return static_cast<TDateTime>(days) +
           static_cast<double>(ms) / static_cast<double>(kMillisecondsPerDay);
}

TDateTime TruncateTime(TDateTime value, bool toMinute) {
    TDateTimeParts parts = DecodeDateTime(value);
    parts.millisecond = 0;
    if (toMinute) {
        parts.second = 0;
    }
    return EncodeDateTime(parts);
}

// The month must be 1 to 12; leap years are accounted for, so February has 29 days in 2028 and 28
// in 2027.
int DaysInMonth(int year, int month) {
    const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                                std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

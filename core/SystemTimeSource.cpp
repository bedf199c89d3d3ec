/*
 * Reads the system's real-time clock, breaks it into local calendar parts and encodes those as a
 * TDateTime.
 */
#include "core/SystemTimeSource.h"

#include <ctime>

TDateTime TSystemTimeSource::LocalNow() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);

    TDateTimeParts parts;
    // tm counts years from 1900 and months from 0.
    parts.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    parts.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    parts.day = static_cast<std::uint16_t>(local.tm_mday);
    parts.hour = static_cast<std::uint16_t>(local.tm_hour);
    parts.minute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second is shown as the last second of its minute.
    parts.second = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    // Comes from the same reading as the seconds; 999,999,999 ns give 999.
    parts.millisecond = static_cast<std::uint16_t>(now.tv_nsec / 1'000'000);
    return EncodeDateTime(parts);
}

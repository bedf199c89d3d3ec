/*
 * Builds the texts shown for clocks, spans, the tray hint and the warning. Moments are taken apart
 * by DecodeDateTime, while spans are first turned into whole seconds and then divided by
 * SplitSpan, so each text of a span derives from one integer.
 */
#include "core/TextFormats.h"

#include <cstdint>

namespace {

struct TSpanParts {
    std::int64_t hours;  // whole hours, days included
    int hourOfDay;
    int minute;
    int second;
};

// Splits a span from its whole seconds, so that the whole days and the time of day always
// agree, even for a span a hair below a whole day.
TSpanParts SplitSpan(std::int64_t totalSeconds) {
    // A negative span reads as nought in each text built from it.
    if (totalSeconds < 0) {
        totalSeconds = 0;
    }
    // 93784 seconds give 26 hours, hour of day 2, minute 3 and second 4.
    return {totalSeconds / 3600, static_cast<int>(totalSeconds / 3600 % 24),
            static_cast<int>(totalSeconds / 60 % 60), static_cast<int>(totalSeconds % 60)};
}

}  // namespace

TClockText FormatClock(TDateTime moment, bool twelveHour, bool withSeconds) {
    const TDateTimeParts parts = DecodeDateTime(moment);
    TClockText text;
    text.date = Format("%4d/%02d/%02d", parts.year, parts.month, parts.day);
    int hour = parts.hour;
    if (twelveHour) {
        text.halfDay = hour < 12 ? kMorningWord : kAfternoonWord;
        // The 12-hour clock runs from 00 to 11: 12:05 becomes 00:05 with the afternoon word.
        if (hour >= 12) {
            hour -= 12;
        }
    }
    text.clock = withSeconds ? Format("%02d:%02d:%02d", hour, parts.minute, parts.second)
                             : Format("%02d:%02d", hour, parts.minute);
    return text;
}

std::string FormatSpan(TDateTime span) {
    const TSpanParts parts = SplitSpan(WholeSeconds(span) % WholeSeconds(kSpanWrap));
    // The cast matches the 64-bit hours to %02d, which takes an int.
    return Format("%02d:%02d:%02d", static_cast<int>(parts.hours), parts.minute, parts.second);
}

std::string LaunchText(TDateTime moment) {
    const TDateTimeParts p = DecodeDateTime(moment);
    return Format("%4d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
}

std::string TrayHintText(const std::string& caption, TDateTime span, const std::string& sign) {
    const TSpanParts parts = SplitSpan(WholeSeconds(span));
    // Takes the hour of day and drops the seconds: 26:03:04 shows as 02:03.
    return "Pavrelo\n" + caption + ": " + sign + Format("%02d:%02d", parts.hourOfDay, parts.minute);
}

std::string BalloonText(TDateTime remaining) {
    const TSpanParts parts = SplitSpan(WholeSeconds(remaining));
    int minutes = parts.minute;
    if (parts.hourOfDay != 0) {
        minutes = 60;
    } else if (parts.second != 0) {
        // Part of a minute rounds up: 4:30 left gives 5, as does 5:00 exactly, and 59:30 gives 60.
        minutes = parts.minute + 1;
    }
    return Format("終了予定時刻まで%d分を切りました！", minutes);
}

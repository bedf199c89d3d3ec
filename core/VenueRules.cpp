/*
 * Checks room ids, turns spans and ages in seconds into display text, and brings millisecond times
 * down to whole seconds before the span arithmetic.
 */
#include "core/VenueRules.h"

#include <algorithm>

#include "core/SpanMotion.h"
#include "core/TextFormats.h"

namespace {

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// floor(ms / 1000), also before 1970.
long long SecondOf(long long ms) {
    constexpr long long kMillisecondsPerSecond = 1000;
    // Integer division cuts toward zero, so negatives are rounded up in size first: -1 gives
    // -(1000 / 1000) = -1, and -1000 stays -1.
    return ms >= 0 ? ms / kMillisecondsPerSecond
                   : -((-ms + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond);
}

}  // namespace

long long SpanSecondsAtMs(long long seconds, int step, long long anchorMs, long long nowMs) {
    // Each time is floored before they are compared, so 1900 and 2100 ms count as seconds 1 and 2,
    // though only 200 ms apart.
    return SpanSecondsAt(seconds, step, SecondOf(anchorMs), SecondOf(nowMs));
}

std::string SpanSecondsText(long long seconds) {
    constexpr double kSecondsPerDay = 86'400.0;
    return FormatSpan(static_cast<double>(seconds) / kSecondsPerDay);
}

bool IsRoomId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxRoomIdLength &&
           std::all_of(id.begin(), id.end(), IsIdCharacter);
}

std::string HeardAgoText(long long seconds) {
    constexpr long long kMinute = 60;
    constexpr long long kHour = 60 * kMinute;
    constexpr long long kDay = 24 * kHour;
    // Negative ages land here too; later units are cut, not rounded, so 119 seconds reads 1分前.
    if (seconds < 1) {
        return "今";
    }
    if (seconds < kMinute) {
        return std::to_string(seconds) + "秒前";
    }
    if (seconds < kHour) {
        return std::to_string(seconds / kMinute) + "分前";
    }
    if (seconds < kDay) {
        return std::to_string(seconds / kHour) + "時間前";
    }
    return std::to_string(seconds / kDay) + "日前";
}

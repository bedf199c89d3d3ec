/*
 * Reads and writes moments as fixed-width ISO text without a time zone. Both parsers take the date
 * through DayParts and check each field's range before EncodeDateTime, which does no checking of
 * its own. Text of another shape, or a date that does not exist, gives nothing rather than a
 * nearby moment.
 */
#include "core/IsoMoment.h"

#include <initializer_list>
#include <utility>

#include "core/TextFormats.h"
#include "core/TextScan.h"

namespace {

constexpr std::size_t kDayLength = 10;     // 2027-01-01
constexpr std::size_t kMomentLength = 19;  // 2027-01-01T10:12:40

std::optional<int> FieldAt(std::string_view text, std::size_t at, std::size_t digits) {
    return ReadNumber(text.substr(at, digits), digits, digits);
}

bool SeparatorsAt(std::string_view text,
                  std::initializer_list<std::pair<std::size_t, char>> marks) {
    // The marks are indexed without a bounds check, so callers must test the text's length first.
    for (const auto& [at, mark] : marks) {
        if (text[at] != mark) {
            return false;
        }
    }
    return true;
}

std::optional<TDateTimeParts> DayParts(std::string_view text) {
    // Only a minimum length is asked here, as a time may follow the day; each parser tests the
    // exact length itself.
    if (text.size() < kDayLength || !SeparatorsAt(text, {{4, '-'}, {7, '-'}})) {
        return std::nullopt;
    }
    const std::optional<int> year = FieldAt(text, 0, 4);
    const std::optional<int> month = FieldAt(text, 5, 2);
    const std::optional<int> day = FieldAt(text, 8, 2);
    // The order matters: the fields are known to be present before they are read, and the month is
    // in range before DaysInMonth gets it. 2027-02-29 is refused, 2028-02-29 accepted.
    if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month)) {
        return std::nullopt;
    }
    TDateTimeParts parts;
    parts.year = static_cast<std::uint16_t>(*year);
    parts.month = static_cast<std::uint16_t>(*month);
    parts.day = static_cast<std::uint16_t>(*day);
    return parts;
}

}  // namespace

std::optional<TDateTime> ParseIsoMoment(std::string_view text) {
    std::optional<TDateTimeParts> parts = DayParts(text);
    // Exactly 19 characters, so a fraction of a second or a trailing Z is refused.
    if (!parts || text.size() != kMomentLength ||
        !SeparatorsAt(text, {{10, 'T'}, {13, ':'}, {16, ':'}})) {
        return std::nullopt;
    }
    const std::optional<int> hour = FieldAt(text, 11, 2);
    const std::optional<int> minute = FieldAt(text, 14, 2);
    const std::optional<int> second = FieldAt(text, 17, 2);
    // A leap second, written as 60, is refused too.
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    parts->hour = static_cast<std::uint16_t>(*hour);
    parts->minute = static_cast<std::uint16_t>(*minute);
    parts->second = static_cast<std::uint16_t>(*second);
    return EncodeDateTime(*parts);
}

std::optional<TDateTime> ParseIsoDay(std::string_view text) {
    // The length must match exactly, so a full moment is not taken for a day.
    const std::optional<TDateTimeParts> parts =
        text.size() == kDayLength ? DayParts(text) : std::nullopt;
    if (!parts) {
        return std::nullopt;
    }
    // The time fields keep their zero defaults, which makes this the day's midnight.
    return EncodeDateTime(*parts);
}

// The day is the one after rounding to the millisecond, so it agrees with LocalDay at the edge of
// midnight.
std::string IsoDay(TDateTime moment) {
    const TDateTimeParts p = DecodeDateTime(moment);
    return Format("%04d-%02d-%02d", p.year, p.month, p.day);
}

/*
 * Reads the values of launch options and applies them to a running TPeriodClock. Each Parse
 * function returns a value or a message for the user, and inside the file an empty message means
 * valid. CheckLaunchOptions repeats the range checks over a whole set, so options that did not
 * come through the parsers meet the same rules. ApplyLaunchOptions runs that check before it
 * touches the clock, then replans at most once, and last sets how the time is shown.
 */
#include "core/LaunchOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/ClockRules.h"
#include "core/PeriodClock.h"
#include "core/TextFormats.h"
#include "core/TextScan.h"

namespace {

constexpr std::int64_t kMillisecondsPerMinute = 60'000;
// The bound for either sign, shared by ParseAddMinutes and CheckLaunchOptions so that both accept
// the same values.
constexpr int kMaxAddedMinutes = 60;

// "H:MM" into hours and minutes, with no check of their ranges.
std::optional<std::pair<int, int>> ReadClock(std::string_view text, std::size_t maxHourDigits) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> hours = ReadNumber(text.substr(0, colon), 1, maxHourDigits);
    const std::optional<int> minutes = ReadNumber(text.substr(colon + 1), 2, 2);
    if (!hours || !minutes) {
        return std::nullopt;
    }
    return std::pair{*hours, *minutes};
}

// "YYYY-MM-DD" into the start's date, with no check of its ranges.
bool ReadDate(std::string_view text, TLaunchOptions::TStart& start) {
    // The exact length keeps the substr calls below within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    const std::optional<int> year = ReadNumber(text.substr(0, 4), 4, 4);
    const std::optional<int> month = ReadNumber(text.substr(5, 2), 2, 2);
    const std::optional<int> day = ReadNumber(text.substr(8, 2), 2, 2);
    if (!year || !month || !day) {
        return false;
    }
    // Written only once all three numbers are read, so a failed read leaves the start untouched.
    start.dated = true;
    start.year = *year;
    start.month = *month;
    start.day = *day;
    return true;
}

std::string LimitError(const TLaunchOptions::TLimit& limit) {
    if (LimitInRange(limit.hours, limit.minutes)) {
        return {};
    }
    return Format("--limit %d:%02d is out of range: 0:00 (no limit) to %d:00", limit.hours,
                  limit.minutes, kMaxLimitHours);
}

// The settings dialog would quietly raise a shorter yellow lead to the red one; a command line
// can say what is wrong instead, most likely the two leads given the wrong way round.
std::string WarningsError(const TLaunchOptions::TWarnings& warnings) {
    // Range comes before order, so the swapped pair suggested below is made of leads already known
    // to be in range: "5,10" is answered with "10,5".
    if (!LeadInRange(warnings.yellow) || !LeadInRange(warnings.red)) {
        return Format("--warn %d,%d is out of range: each lead is %d to %d minutes",
                      warnings.yellow, warnings.red, kMinLead, kMaxLead);
    }
    if (!LeadsInOrder(warnings.yellow, warnings.red)) {
        return Format(
            "--warn %d,%d would warn red before yellow: give the longer, yellow lead first "
            "(--warn %d,%d)",
            warnings.yellow, warnings.red, warnings.red, warnings.yellow);
    }
    return {};
}

std::string StartText(const TLaunchOptions::TStart& start) {
    if (start.now) {
        return "now";
    }
    if (start.dated) {
        return Format("%04d-%02d-%02dT%02d:%02d", start.year, start.month, start.day, start.hour,
                      start.minute);
    }
    return Format("%02d:%02d", start.hour, start.minute);
}

std::string StartError(const TLaunchOptions::TStart& start) {
    const bool timeValid =
        start.hour >= 0 && start.hour <= 23 && start.minute >= 0 && start.minute <= 59;
    // The month is tested before DaysInMonth is called, so that function is asked only about
    // months 1 to 12. 2027-02-29 fails here, while an undated start skips the date test.
    const bool dateValid =
        !start.dated || (start.year >= 1 && start.month >= 1 && start.month <= 12 &&
                         start.day >= 1 && start.day <= DaysInMonth(start.year, start.month));
    if (timeValid && dateValid) {
        return {};
    }
    return "--start " + StartText(start) +
           (start.dated ? " is not a valid date and time" : " is not a valid time");
}

std::string FarStartError(const TLaunchOptions::TStart& start, TDateTime moment, TDateTime launch) {
    std::string given = StartText(start);
    // A bare time does not show which day ResolveStart chose for it, so the message adds the full
    // moment in brackets.
    if (!start.dated) {
        const TDateTimeParts parts = DecodeDateTime(moment);
        given += Format(" (%04d-%02d-%02d %02d:%02d)", parts.year, parts.month, parts.day,
                        parts.hour, parts.minute);
    }
    return "--start " + given + " is more than one day from the launch at " + LaunchText(launch);
}

std::string StartCheckError(const TLaunchOptions::TStart& start, TDateTime now, TDateTime launch) {
    std::string error = StartError(start);
    // ResolveStart encodes the parts without checking them, so an invalid start has to be turned
    // away first.
    if (!error.empty()) {
        return error;
    }
    // The time is resolved against now, but its distance is measured from the launch; the two
    // moments are not interchangeable.
    const TDateTime moment = ResolveStart(start, now);
    return StartWithinDayOf(launch, moment) ? std::string() : FarStartError(start, moment, launch);
}

// The moment the options start the period at, if they move it.
std::optional<TDateTime> StartOf(const TLaunchOptions& options, TDateTime now) {
    // An exact moment wins over a start given as text when both are present.
    if (options.startAt) {
        return options.startAt;
    }
    if (options.start) {
        return ResolveStart(*options.start, now);
    }
    return std::nullopt;
}

std::string StartAtError(TDateTime start, TDateTime launch) {
    if (StartWithinDayOf(launch, start)) {
        return {};
    }
    return "the start " + LaunchText(start) + " is more than one day from the launch at " +
           LaunchText(launch);
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The settings as the settings dialog would hand them back after the same changes and OK.
TClockSettings EditedSettings(const TClockSettings& settings, const TLaunchOptions& options) {
    // Works on a copy, and the order of the steps counts: a whole settings edit goes first, a
    // given limit overrides it, and added minutes then build on the resulting limit.
    TClockSettings edited = settings;
    if (options.settingsEdit) {
        CopyOptions(*options.settingsEdit, edited);
    }
    if (options.limit) {
        edited.limith = options.limit->hours;
        edited.limitm = options.limit->minutes;
    }
    if (options.addMinutes) {
        // A limit of 1:30 with 45 added is 135 minutes, or 2:15. The lower bound is 1 and not 0,
        // because 0:00 would mean no limit: 0:10 less 15 minutes becomes 0:01.
        const int minutes = std::clamp(edited.limith * 60 + edited.limitm + *options.addMinutes, 1,
                                       kMaxLimitHours * 60);
        edited.limith = minutes / 60;
        edited.limitm = minutes % 60;
    }
    if (options.warnings) {
        // Giving the leads also turns the warnings on, even if the settings had them off.
        edited.warning = true;
        edited.warnyllw = options.warnings->yellow;
        edited.warnred = options.warnings->red;
    }
    // The dialog's OK never lets the yellow warning begin later than the red one.
    if (!LeadsInOrder(edited.warnyllw, edited.warnred)) {
        edited.warnyllw = edited.warnred;
    }
    return edited;
}

// Each replan ticks, and a tick shows its state at once: the period is planned a single time,
// so that no look, balloon or end of a half-applied request is ever shown.
void ReplanOnce(TPeriodClock& clock, const TClockSettings& settings, const TLaunchOptions& options,
                TDateTime now) {
    // Showing elapsed time and the twelve-hour form are absent here because they need no new plan;
    // a request with only those leaves the period alone.
    const bool editsOptions =
        options.limit || options.warnings || options.settingsEdit || options.addMinutes;
    const std::optional<TDateTime> start = StartOf(options, now);
    // With both a start and edited options, a single call carries them together; ApplyOptions
    // followed by MoveStart would plan twice.
    if (editsOptions && start) {
        clock.ApplyOptionsAndStart(EditedSettings(settings, options), *start);
    } else if (editsOptions) {
        clock.ApplyOptions(EditedSettings(settings, options));
    } else if (start) {
        clock.MoveStart(*start);
    }
}

}  // namespace

bool TLaunchOptions::ChangesClock() const {
    // Tests whether each option is present, not what it holds: adding 0 minutes or turning the
    // twelve-hour form off still counts.
    return limit || warnings || start || settingsEdit || startAt || addMinutes || showElapsed ||
           twelveHour;
}

TOptionValue<TLaunchOptions::TLimit> ParseLimit(std::string_view text) {
    // Up to three digits of hours are read, leaving it to LimitError to judge the range and name
    // the bounds.
    const std::optional<std::pair<int, int>> clock = ReadClock(text, 3);
    if (!clock) {
        return {std::nullopt,
                "--limit wants hours and minutes as H:MM (1:30), not " + Quoted(text)};
    }
    const TLaunchOptions::TLimit limit{clock->first, clock->second};
    std::string error = LimitError(limit);
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    return {limit, {}};
}

TOptionValue<TLaunchOptions::TWarnings> ParseWarnings(std::string_view text) {
    const std::size_t comma = text.find(',');
    // The test for npos matters for both leads: substr(0, npos) is the whole text and npos + 1
    // wraps to 0, so without it a lone "10" would be read as yellow and red alike.
    const std::optional<int> yellow =
        comma == std::string_view::npos ? std::nullopt : ReadNumber(text.substr(0, comma), 1, 3);
    const std::optional<int> red =
        comma == std::string_view::npos ? std::nullopt : ReadNumber(text.substr(comma + 1), 1, 3);
    if (!yellow || !red) {
        return {
            std::nullopt,
            "--warn wants the yellow and red leads in minutes as Y,R (10,5), not " + Quoted(text)};
    }
    const TLaunchOptions::TWarnings warnings{*yellow, *red};
    std::string error = WarningsError(warnings);
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    return {warnings, {}};
}

TOptionValue<int> ParseAddMinutes(std::string_view text) {
    // The emptiness test comes first because front() on an empty view is undefined.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits =
        !text.empty() && (negative || text.front() == '+') ? text.substr(1) : text;
    const std::optional<int> magnitude = ReadNumber(digits, 1, 2);
    // Two digits can still say 61 to 99, which this refuses; the sign, taken off above, is put
    // back on return, so "-15" gives 15 and then -15.
    if (!magnitude || *magnitude > kMaxAddedMinutes) {
        return {std::nullopt, Format("--add-minutes wants whole minutes from -%d to %d, not ",
                                     kMaxAddedMinutes, kMaxAddedMinutes) +
                                  Quoted(text)};
    }
    return {negative ? -*magnitude : *magnitude, {}};
}

TOptionValue<TLaunchOptions::TStart> ParseStart(std::string_view text) {
    TLaunchOptions::TStart start;
    // Returned at once: this form has no date or time to read or check.
    if (text == "now") {
        start.now = true;
        return {start, {}};
    }
    std::string_view time = text;
    const std::size_t separator = text.find('T');
    // A text without "T" is a bare time, which counts as read and leaves the start undated.
    // "2027-01-01T09:30" is cut into its date and "09:30".
    const bool dateRead =
        separator == std::string_view::npos || ReadDate(text.substr(0, separator), start);
    if (separator != std::string_view::npos) {
        time = text.substr(separator + 1);
    }
    const std::optional<std::pair<int, int>> clock = ReadClock(time, 2);
    if (!dateRead || !clock) {
        return {std::nullopt, "--start wants now, HH:MM or YYYY-MM-DDTHH:MM (24-hour clock), not " +
                                  Quoted(text)};
    }
    start.hour = clock->first;
    start.minute = clock->second;
    // ReadDate and ReadClock check form only, so "25:00" gets this far and is refused here with a
    // message about the time itself.
    std::string error = StartError(start);
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    return {start, {}};
}

// Gives the moment a start stands for. It expects parts that StartError accepts, since neither the
// casts nor the encoding below checks them.
TDateTime ResolveStart(const TLaunchOptions::TStart& start, TDateTime now) {
    // Started on a command, the period runs from this very second.
    if (start.now) {
        return TruncateTime(now, false);
    }
    if (start.dated) {
        return EncodeDateTime(
            {static_cast<std::uint16_t>(start.year), static_cast<std::uint16_t>(start.month),
             static_cast<std::uint16_t>(start.day), static_cast<std::uint16_t>(start.hour),
             static_cast<std::uint16_t>(start.minute), 0, 0});
    }
    // Whole milliseconds, so that the twelve hours either side are exact.
    const std::int64_t nowMs = RoundToMilliseconds(now);
    // In C++ the remainder takes the sign of the dividend, so a day's length is added and the
    // remainder taken again. For -1 ms this gives one day less 1 ms, and the day rightly starts a
    // full day below zero.
    const std::int64_t dayStart =
        nowMs - ((nowMs % kMillisecondsPerDay) + kMillisecondsPerDay) % kMillisecondsPerDay;
    std::int64_t moment = dayStart + (start.hour * 60LL + start.minute) * kMillisecondsPerMinute;
    const std::int64_t halfDay = kMillisecondsPerDay / 2;
    // Picks the nearest moment with that time. At 23:50, "00:10" is 23 h 40 min back today and
    // moves to tomorrow; at 00:10, "23:50" moves to yesterday. Exactly twelve hours away, the
    // later moment is taken: at noon, "00:00" is the coming midnight.
    if (moment > nowMs + halfDay) {
        moment -= kMillisecondsPerDay;
    } else if (moment <= nowMs - halfDay) {
        moment += kMillisecondsPerDay;
    }
    // Encoded again from its parts, as every whole-minute moment of the clock is.
    return TruncateTime(static_cast<double>(moment) / static_cast<double>(kMillisecondsPerDay),
                        true);
}

TApplyResult CheckLaunchOptions(const TLaunchOptions& options, TDateTime now, TDateTime launch) {
    // The first error found is the one reported, as each later check runs only while the message
    // is empty. Nothing is changed here.
    std::string error;
    if (options.limit) {
        error = LimitError(*options.limit);
    }
    if (error.empty() && options.warnings) {
        error = WarningsError(*options.warnings);
    }
    if (error.empty() && options.start) {
        error = StartCheckError(*options.start, now, launch);
    }
    if (error.empty() && options.startAt) {
        error = StartAtError(*options.startAt, launch);
    }
    // Options may be filled in without ParseAddMinutes, so the bound is tested again, on the size
    // without its sign.
    if (error.empty() && options.addMinutes && std::abs(*options.addMinutes) > kMaxAddedMinutes) {
        error = Format("--add-minutes %d is out of range: -%d to %d", *options.addMinutes,
                       kMaxAddedMinutes, kMaxAddedMinutes);
    }
    return {error.empty(), error};
}

TApplyResult ApplyLaunchOptions(TPeriodClock& clock, const TClockSettings& settings,
                                const TLaunchOptions& options) {
    // Taken before the replan, whose tick moves the clock's now on.
    const TDateTime now = clock.NowTime();
    TApplyResult check = CheckLaunchOptions(options, now, clock.LaunchTime());
    if (!check.ok) {
        return check;
    }
    // Without a limit there is no end to move.
    if (options.addMinutes && !options.limit && settings.limith == 0 && settings.limitm == 0) {
        // A limit in the same request will do instead: 1:00 with 15 minutes added gives 1:15. This
        // returns ahead of the replan, so a refused request leaves the clock as it was.
        return {false, "--add-minutes needs a time limit: the clock has none"};
    }
    // Comes before the display options, so that NoLimit below is asked of the clock as this
    // request has replanned it.
    ReplanOnce(clock, settings, options, now);
    // Without a limit the view menu offers no choice: the clock keeps counting elapsed time.
    if (options.showElapsed && !clock.NoLimit()) {
        clock.SetShowElapsed(*options.showElapsed);
    }
    if (options.twelveHour) {
        // Unlike elapsed time, this applies with or without a limit.
        clock.SetTwelveHour(*options.twelveHour);
    }
    return check;
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ClockSettings.h"
#include "core/DateTime.h"
#include "core/ExamOptions.h"
#include "core/MessageOptions.h"
#include "core/MqttOptions.h"
#include "core/ProgrammeOptions.h"
#include "core/RequestOrigin.h"
#include "core/WebOptions.h"

class TPeriodClock;

// What a start of the program asks of the clock from its command line. An option left empty
// keeps what the clock has.
struct TLaunchOptions {
    // The time limit: 0:00 (no limit) up to 72:00.
    struct TLimit {
        int hours = 0;
        int minutes = 0;

        bool operator==(const TLimit&) const = default;
    };

    // The warning leads in minutes before the end; the yellow one is never the shorter.
    struct TWarnings {
        int yellow = 0;
        int red = 0;

        bool operator==(const TWarnings&) const = default;
    };

    // A start as given: a clock time alone stands for its occurrence nearest to now.
    struct TStart {
        bool dated = false;
        int year = 0;  // year, month and day only when dated
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        bool now = false;  // the current second, whatever the fields say

        bool operator==(const TStart&) const = default;
    };

    std::optional<TLimit> limit;
    std::optional<TWarnings> warnings;  // turns the warnings on
    std::optional<TStart> start;
    // The ten options the settings dialog edits, as its OK hands them back; a limit or warnings
    // given beside them win.
    std::optional<TClockSettings> settingsEdit;
    // A start to the second, as the start-time dialog chooses it; beside a start as given, that
    // one wins.
    std::optional<TDateTime> startAt;
    // Minutes added to the limit, so that the end moves by as many; never below one minute.
    std::optional<int> addMinutes;
    std::optional<bool> showElapsed;
    std::optional<bool> twelveHour;
    // For the window: folded into the notification area at start, the audience display open
    // or closed, the operator's console open.
    bool folded = false;
    bool audience = false;
    bool closeAudience = false;
    bool console = false;
    // The screen the audience display is to be shown on, by name, as the console chooses it;
    // without it, the one the display would choose itself.
    std::optional<std::string> audienceScreen;
    // A programme to load, and the item to move to.
    TProgrammeOptions programme;
    // The examination's details, allowances and stops.
    TExamOptions exam;
    // The message to the presenter.
    TMessageOptions message;
    // The web server.
    TWebOptions web;
    // The broker's connection.
    TMqttOptions mqtt;
    // A note for the journal, at most 500 characters.
    std::optional<std::string> note;
    // Where the request came from; no option of its own.
    TRequestOrigin origin;

    // True when an option changes the period or how the clock shows it.
    bool ChangesClock() const;

    bool operator==(const TLaunchOptions&) const = default;
};

// A value read from the command line, or why it was refused: a phrase naming the option.
template <typename T>
struct TOptionValue {
    std::optional<T> value;
    std::string error;
};

// "H:MM", minutes in two digits.
TOptionValue<TLaunchOptions::TLimit> ParseLimit(std::string_view text);
// "Y,R": yellow lead, then red lead.
TOptionValue<TLaunchOptions::TWarnings> ParseWarnings(std::string_view text);
// Whole minutes from -60 to 60, a sign allowed.
TOptionValue<int> ParseAddMinutes(std::string_view text);
// "HH:MM" or "YYYY-MM-DDTHH:MM", 24-hour clock, or "now".
TOptionValue<TLaunchOptions::TStart> ParseStart(std::string_view text);

// The moment a start stands for, seen at now: a clock time alone is taken within twelve hours
// either side of now, the later one when both are twelve hours away.
TDateTime ResolveStart(const TLaunchOptions::TStart& start, TDateTime now);

struct TApplyResult {
    bool ok = true;
    std::string error;  // why nothing was applied
};

// Checks every option by the rules of the settings and start-time dialogs; the start must lie
// within one day of the launch, either side.
TApplyResult CheckLaunchOptions(const TLaunchOptions& options, TDateTime now, TDateTime launch);

// Checks everything first against the clock's now and launch, then applies it through the
// clock's commands as the dialogs' OK and the view menu do, planning the period once whatever
// the options; a failed check changes nothing. The settings are the record the clock was built
// on.
TApplyResult ApplyLaunchOptions(TPeriodClock& clock, const TClockSettings& settings,
                                const TLaunchOptions& options);

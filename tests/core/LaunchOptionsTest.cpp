/*
 * Follows launch options from text to their effect on a running clock. The first tests parse
 * single options and resolve a start against the time now; the later ones give whole option sets
 * to ApplyLaunchOptions on a ClockFixture, which holds a clock, its settings and a recording view.
 * Several tests drive a second fixture through the commands the dialogs use and demand the same
 * settings and view record from both. Others show that a refused request changes nothing, since a
 * set of options is taken whole or not at all.
 */
#include "core/LaunchOptions.h"

#include <gtest/gtest.h>

#include "tests/core/ClockFixture.h"

namespace {

using TLimit = TLaunchOptions::TLimit;
using TWarnings = TLaunchOptions::TWarnings;
using TStart = TLaunchOptions::TStart;

// The 45 seconds matter: option texts give whole minutes, so a start in the launch minute is still
// some seconds away from the launch.
const TDateTime kLaunch = At(2013, 3, 1, 10, 23, 45);

// Value and error exclude each other: a case that parses has an empty error, and a refused one has
// no value and the full text of its message.
template <typename T>
struct ParseCase {
    const char* name;
    const char* text;
    std::optional<T> value;
    std::string error;
};

// Both halves are compared, so a parser that gave a value together with an error would fail.
template <typename T>
void ExpectParsed(const TOptionValue<T>& read, const ParseCase<T>& c) {
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(read.error, c.error);
}

// Takes the parameter info of any suite here whose cases have a name field, so one lambda serves
// them all.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

// The answer to text of the wrong shape. Text of the right shape with numbers out of bounds gets
// the range message instead, and the cases tell the two apart.
std::string NotALimit(const std::string& text) {
    return "--limit wants hours and minutes as H:MM (1:30), not '" + text + "'";
}

std::string NotLeads(const std::string& text) {
    return "--warn wants the yellow and red leads in minutes as Y,R (10,5), not '" + text + "'";
}

std::string NotAStart(const std::string& text) {
    return "--start wants now, HH:MM or YYYY-MM-DDTHH:MM (24-hour clock), not '" + text + "'";
}

std::string LimitOutOfRange(const std::string& text) {
    return "--limit " + text + " is out of range: 0:00 (no limit) to 72:00";
}

class LimitParseTest : public testing::TestWithParam<ParseCase<TLimit>> {};

TEST_P(LimitParseTest, ReadsOrRefuses) {
    ExpectParsed(ParseLimit(GetParam().text), GetParam());
}

// The shape is one or more digits, a colon and two digits; the range is judged after that. So 1:5
// has the wrong shape, while 1:60 and 100:00 have the right one and are out of range. 72:00 is the
// last value taken and 72:01 the first refused. 0:00 is a proper value that stands for no limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitParseTest,
    testing::Values(
        ParseCase<TLimit>{"OneThirty", "1:30", TLimit{1, 30}, ""},
        ParseCase<TLimit>{"NoLimit", "0:00", TLimit{0, 0}, ""},
        ParseCase<TLimit>{"LeadingZero", "01:05", TLimit{1, 5}, ""},
        ParseCase<TLimit>{"Longest", "72:00", TLimit{72, 0}, ""},
        ParseCase<TLimit>{"MinutesPastTheLongest", "72:01", std::nullopt, LimitOutOfRange("72:01")},
        ParseCase<TLimit>{"HoursPastTheLongest", "73:00", std::nullopt, LimitOutOfRange("73:00")},
        ParseCase<TLimit>{"HundredHours", "100:00", std::nullopt, LimitOutOfRange("100:00")},
        ParseCase<TLimit>{"SixtyMinutes", "1:60", std::nullopt, LimitOutOfRange("1:60")},
        ParseCase<TLimit>{"OneMinuteDigit", "1:5", std::nullopt, NotALimit("1:5")},
        ParseCase<TLimit>{"MinutesOnly", "90", std::nullopt, NotALimit("90")},
        ParseCase<TLimit>{"Negative", "-1:00", std::nullopt, NotALimit("-1:00")},
        ParseCase<TLimit>{"LeadingSpace", " 1:30", std::nullopt, NotALimit(" 1:30")},
        ParseCase<TLimit>{"Empty", "", std::nullopt, NotALimit("")}),
    kCaseName);

class WarningsParseTest : public testing::TestWithParam<ParseCase<TWarnings>> {};

TEST_P(WarningsParseTest, ReadsOrRefuses) {
    ExpectParsed(ParseWarnings(GetParam().text), GetParam());
}

// Equal leads are allowed; a red lead longer than the yellow one is not, and its message offers
// the same numbers swapped round. Both ends of the range, 60 and 1, are taken. Spaces and other
// separators count as a wrong shape.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarningsParseTest,
    testing::Values(
        ParseCase<TWarnings>{"TenFive", "10,5", TWarnings{10, 5}, ""},
        ParseCase<TWarnings>{"Equal", "5,5", TWarnings{5, 5}, ""},
        ParseCase<TWarnings>{"Extremes", "60,1", TWarnings{60, 1}, ""},
        ParseCase<TWarnings>{"RedFirst", "5,10", std::nullopt,
                             "--warn 5,10 would warn red before yellow: give the longer, yellow "
                             "lead first (--warn 10,5)"},
        ParseCase<TWarnings>{"ZeroLead", "10,0", std::nullopt,
                             "--warn 10,0 is out of range: each lead is 1 to 60 minutes"},
        ParseCase<TWarnings>{"LongLead", "61,5", std::nullopt,
                             "--warn 61,5 is out of range: each lead is 1 to 60 minutes"},
        ParseCase<TWarnings>{"OneLead", "10", std::nullopt, NotLeads("10")},
        ParseCase<TWarnings>{"Semicolon", "10;5", std::nullopt, NotLeads("10;5")},
        ParseCase<TWarnings>{"ThreeLeads", "10,5,1", std::nullopt, NotLeads("10,5,1")},
        ParseCase<TWarnings>{"Space", "10, 5", std::nullopt, NotLeads("10, 5")}),
    kCaseName);

class StartParseTest : public testing::TestWithParam<ParseCase<TStart>> {};

TEST_P(StartParseTest, ReadsOrRefuses) {
    ExpectParsed(ParseStart(GetParam().text), GetParam());
}

// The fields of TStart run dated, year, month, day, hour, minute, now. Without a date the date
// fields stay zero, so midnight is the same as an all-zero value and the last flag is what sets
// now apart from it. Hours may have one digit, but the parts of a date need their full width.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartParseTest,
    testing::Values(
        ParseCase<TStart>{"Clock", "10:00", TStart{false, 0, 0, 0, 10, 0}, ""},
        ParseCase<TStart>{"OneHourDigit", "9:05", TStart{false, 0, 0, 0, 9, 5}, ""},
        ParseCase<TStart>{"Midnight", "00:00", TStart{false, 0, 0, 0, 0, 0}, ""},
        ParseCase<TStart>{"Dated", "2013-03-01T10:00", TStart{true, 2013, 3, 1, 10, 0}, ""},
        ParseCase<TStart>{"LeapDay", "2012-02-29T23:59", TStart{true, 2012, 2, 29, 23, 59}, ""},
        ParseCase<TStart>{"NoLeapDay", "2013-02-29T10:00", std::nullopt,
                          "--start 2013-02-29T10:00 is not a valid date and time"},
        ParseCase<TStart>{"Month13", "2013-13-01T10:00", std::nullopt,
                          "--start 2013-13-01T10:00 is not a valid date and time"},
        ParseCase<TStart>{"Hour24", "24:00", std::nullopt, "--start 24:00 is not a valid time"},
        ParseCase<TStart>{"Minute60", "10:60", std::nullopt, "--start 10:60 is not a valid time"},
        ParseCase<TStart>{"Seconds", "10:00:30", std::nullopt, NotAStart("10:00:30")},
        ParseCase<TStart>{"SpaceForT", "2013-03-01 10:00", std::nullopt,
                          NotAStart("2013-03-01 10:00")},
        ParseCase<TStart>{"ShortDate", "2013-3-1T10:00", std::nullopt, NotAStart("2013-3-1T10:00")},
        ParseCase<TStart>{"HourOnly", "10", std::nullopt, NotAStart("10")},
        ParseCase<TStart>{"Now", "now", TStart{false, 0, 0, 0, 0, 0, true}, ""},
        ParseCase<TStart>{"NowInCapitals", "NOW", std::nullopt, NotAStart("NOW")},
        ParseCase<TStart>{"Empty", "", std::nullopt, NotAStart("")}),
    kCaseName);

struct ResolveCase {
    const char* name;
    TDateTime now;
    const char* start;
    TDateTime expected;
};

class ResolveStartTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveStartTest, NearestOccurrence) {
    const ResolveCase& c = GetParam();
    const TOptionValue<TStart> start = ParseStart(c.start);
    // Stops before the value is used, since a text that did not parse would leave nothing to
    // resolve.
    ASSERT_TRUE(start.value) << start.error;
    EXPECT_EQ(ResolveStart(*start.value, c.now), c.expected)
        << LaunchText(ResolveStart(*start.value, c.now));
}

// A bare clock time means the occurrence nearest to now. At 0:05 the time 23:55 is ten minutes
// back on the day before, not nearly a day ahead. At exactly twelve hours either way the later one
// wins. At 22:00:30, 10:00 lies 12:00:30 back and 11:59:30 ahead, so the next day is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveStartTest,
    testing::Values(ResolveCase{"JustAfterMidnightLooksBack", At(2013, 3, 1, 0, 5), "23:55",
                                At(2013, 2, 28, 23, 55)},
                    ResolveCase{"JustBeforeMidnightLooksAhead", At(2013, 2, 28, 23, 55), "00:05",
                                At(2013, 3, 1, 0, 5)},
                    ResolveCase{"IntoTheNewYear", At(2013, 12, 31, 23, 50, 10), "00:10",
                                At(2014, 1, 1, 0, 10)},
                    ResolveCase{"EarlierToday", kLaunch, "10:00", At(2013, 3, 1, 10, 0)},
                    ResolveCase{"LaterToday", kLaunch, "21:00", At(2013, 3, 1, 21, 0)},
                    ResolveCase{"TwelveHoursEitherSideTakesTheLater", At(2013, 3, 1, 10, 0),
                                "22:00", At(2013, 3, 1, 22, 0)},
                    ResolveCase{"AMinuteOverTwelveHoursAheadLooksBack", At(2013, 3, 1, 10, 0),
                                "22:01", At(2013, 2, 28, 22, 1)},
                    ResolveCase{"SecondsOverTwelveHoursBackLooksAhead", At(2013, 3, 1, 22, 0, 30),
                                "10:00", At(2013, 3, 2, 10, 0)},
                    ResolveCase{"NowIsTheCurrentSecond", At(2013, 3, 1, 23, 59, 59), "now",
                                At(2013, 3, 1, 23, 59, 59)},
                    ResolveCase{"DatedIgnoresNow", At(2013, 6, 1, 12, 0), "2013-02-28T10:24",
                                At(2013, 2, 28, 10, 24)}),
    kCaseName);

TEST(LaunchOptions, ChangesClockOnlyForThePeriodAndItsDisplay) {
    TLaunchOptions options;
    EXPECT_FALSE(options.ChangesClock());
    // How the window looks is not a change to the clock, so these two flags together still answer
    // no.
    options.folded = true;
    options.audience = true;
    EXPECT_FALSE(options.ChangesClock());

    // Starts from fresh options on each call, so a true answer comes from the one field just set.
    const auto changes = [](auto set) {
        TLaunchOptions changed;
        set(changed);
        return changed.ChangesClock();
    };
    // Presence counts and not the value: a limit of 0:00 and a twelveHour of false are requests
    // like the others.
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.limit = TLimit{0, 0}; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.warnings = TWarnings{10, 5}; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.start = TStart{}; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.showElapsed = true; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.twelveHour = false; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.settingsEdit = TClockSettings{}; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.startAt = kLaunch; }));
    EXPECT_TRUE(changes([](TLaunchOptions& o) { o.addMinutes = 1; }));
}

// The dialogs' OKs as requests: the edited ten options and a start to the second, alone, together
// and beside a command line's own values.
struct DialogCase {
    const char* name;
    bool editsSettings;
    // When this is set it is expected to win over a start given as text.
    std::optional<TDateTime> startAt;
    std::optional<TLimit> limit;  // given beside the dialog's options
    const char* start;            // given beside the dialog's start; empty for none
    // What the dialogs themselves would have done: the limit of their OK and where they start.
    int limith;
    // Must be set when editsSettings is false, because the test then uses it without a check.
    std::optional<TDateTime> startedAt;
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogRequestTest : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogRequestTest, ShowsWhatTheDialogsOwnCommandsShow) {
    const DialogCase& c = GetParam();
    // Both clocks are launched alike, one to take the request and one to take the dialogs' own
    // commands, so they can be compared field by field at the end.
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    ClockFixture dialog(kLaunch);
    dialog.Launch(1, 0);
    // The edit changes the limit, the clock display and the warnings, so a request that dropped
    // part of it would leave the settings unequal.
    TClockSettings edited = f.settings;
    edited.limith = 2;
    edited.curtime = false;
    edited.warning = true;
    // What the dialog would have confirmed had the limit from the command line been typed into it;
    // the request below gets the two separately.
    TClockSettings confirmed = edited;
    confirmed.limith = c.limith;
    // An edit together with a start goes through the combined command, because two separate
    // commands would leave an extra step in the view's record.
    if (c.editsSettings && c.startedAt) {
        dialog.clock->ApplyOptionsAndStart(confirmed, *c.startedAt);
    } else if (c.editsSettings) {
        dialog.clock->ApplyOptions(confirmed);
    } else {
        dialog.clock->MoveStart(*c.startedAt);
    }

    TLaunchOptions options;
    if (c.editsSettings) {
        options.settingsEdit = edited;
    }
    options.startAt = c.startAt;
    options.limit = c.limit;
    // An empty text stands for no start option and is not parsed, since the parser refuses it.
    options.start = *c.start != 0 ? ParseStart(c.start).value : std::nullopt;
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(f.settings, dialog.settings);
    EXPECT_EQ(f.view.Record(), dialog.view.Record());
    EXPECT_EQ(f.clock->StartTime(), dialog.clock->StartTime());
    EXPECT_EQ(f.clock->EndTime(), dialog.clock->EndTime());
}

// In AGivenLimitWins the edited settings say two hours and the separate limit says three, so three
// is expected. In TheStartToTheSecondWins the text asks for 10:00, but the clock must start at
// 9:40:15.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogRequestTest,
    testing::Values(
        DialogCase{"SettingsAlone", true, std::nullopt, std::nullopt, "", 2, std::nullopt},
        DialogCase{"StartToTheSecond", false, At(2013, 3, 1, 9, 40, 15), std::nullopt, "", 1,
                   At(2013, 3, 1, 9, 40, 15)},
        DialogCase{"BothAtOnce", true, At(2013, 3, 1, 9, 40, 15), std::nullopt, "", 2,
                   At(2013, 3, 1, 9, 40, 15)},
        DialogCase{"AGivenLimitWins", true, std::nullopt, TLimit{3, 0}, "", 3, std::nullopt},
        DialogCase{"TheStartToTheSecondWins", false, At(2013, 3, 1, 9, 40, 15), std::nullopt,
                   "10:00", 1, At(2013, 3, 1, 9, 40, 15)}),
    kCaseName);

// The settings dialog's way: an edited copy of the settings, confirmed with OK.
void ConfirmSettings(ClockFixture& f, int limith, int limitm, int yellow, int red) {
    TClockSettings edited = f.settings;
    edited.limith = limith;
    edited.limitm = limitm;
    // Giving the leads also switches warnings on, so the dialog's copy needs the flag set to
    // match.
    edited.warning = true;
    edited.warnyllw = yellow;
    edited.warnred = red;
    f.clock->ApplyOptions(edited);
}

TEST(ApplyLaunchOptions, LimitAndWarningsPlanAsTheSettingsDialogDoes) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    ClockFixture dialog(kLaunch);
    dialog.Launch(1, 0);
    // The reference clock gets the same numbers that the options below carry.
    ConfirmSettings(dialog, 1, 30, 15, 3);

    TLaunchOptions options;
    options.limit = TLimit{1, 30};
    options.warnings = TWarnings{15, 3};
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);

    ASSERT_TRUE(result.ok) << result.error;
    // The period counts from 10:23, the launch moment without its seconds, so 1:30 ends at 11:53.
    // The yellow lead of 15 minutes then falls at 11:38 and the red one of 3 at 11:50.
    EXPECT_EQ(f.clock->EndTime(), At(2013, 3, 1, 11, 53));
    EXPECT_EQ(f.clock->YellowTime(), At(2013, 3, 1, 11, 38));
    EXPECT_EQ(f.clock->RedTime(), At(2013, 3, 1, 11, 50));
    EXPECT_TRUE(f.clock->ThresholdsValid());
    EXPECT_TRUE(f.settings.warning);
    EXPECT_EQ(f.view.endClock, At(2013, 3, 1, 11, 53));
    EXPECT_EQ(f.clock->State(), asRunning);
    EXPECT_EQ(f.settings, dialog.settings);
    EXPECT_EQ(f.view.Record(), dialog.view.Record());
    EXPECT_EQ(f.view.spanItemsAtLayout, f.view.spanItemsEnabled)
        << "the panels are laid out for the new limit";
}

TEST(ApplyLaunchOptions, AShorterStoredYellowLeadIsRaisedAsOnOk) {
    ClockFixture f(kLaunch);
    // The stored leads are 3 for yellow and 5 for red, an order that a warnings option would be
    // refused for.
    f.Launch(1, 0, true, 3, 5);
    TLaunchOptions options;
    options.limit = TLimit{2, 0};
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);
    EXPECT_EQ(f.settings.limith, 2);
    // Although the request names just a limit, the settings go through the same correction as on
    // OK: yellow rises to the 5 of red, and both fall on one moment.
    EXPECT_EQ(f.settings.warnyllw, 5);
    EXPECT_EQ(f.settings.warnred, 5);
    EXPECT_EQ(f.clock->YellowTime(), f.clock->RedTime());
}

TEST(ApplyLaunchOptions, StartMovesAsTheStartTimeDialogDoes) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    ClockFixture dialog(kLaunch);
    dialog.Launch(1, 0);
    dialog.clock->MoveStart(At(2013, 3, 1, 10, 0));

    TLaunchOptions options;
    options.start = ParseStart("10:00").value;
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);

    EXPECT_EQ(f.clock->StartTime(), At(2013, 3, 1, 10, 0));
    EXPECT_EQ(f.clock->EndTime(), At(2013, 3, 1, 11, 0));
    EXPECT_EQ(f.view.startClock, At(2013, 3, 1, 10, 0));
    // The time now stays at 10:23:45, so a start moved to 10:00 has 23:45 behind it.
    EXPECT_EQ(f.view.shownSpan, "00:23:45");
    EXPECT_EQ(f.view.Record(), dialog.view.Record());
    EXPECT_EQ(f.settings, dialog.settings);
}

TEST(ApplyLaunchOptions, ALaterStartMakesThePeriodWait) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    TLaunchOptions options;
    options.start = ParseStart("11:00").value;
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);
    EXPECT_EQ(f.clock->StartTime(), At(2013, 3, 1, 11, 0));
    // The start lies after the time now, 10:23:45, so the period has not begun.
    EXPECT_EQ(f.clock->State(), asWaiting);
}

TEST(ApplyLaunchOptions, ViewFlagsGoThroughTheViewCommands) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    TLaunchOptions options;
    // An explicit false is a request to show the remaining time, and differs from leaving the
    // option out.
    options.showElapsed = false;
    options.twelveHour = true;
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);
    EXPECT_FALSE(f.settings.ShowElapsed);
    EXPECT_TRUE(f.settings.TwelveHour);
    EXPECT_TRUE(f.view.twelveHourChecked);
    // With elapsed time switched off, the span on show has to be the remaining one.
    EXPECT_EQ(f.clock->ShownSpan(), f.clock->Remaining());

    // The second round sets both flags back, so the two directions are tested on the same running
    // clock.
    options.showElapsed = true;
    options.twelveHour = false;
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);
    EXPECT_TRUE(f.settings.ShowElapsed);
    EXPECT_FALSE(f.settings.TwelveHour);
    EXPECT_FALSE(f.view.twelveHourChecked);
}

TEST(ApplyLaunchOptions, RemainingWithoutALimitKeepsCountingElapsedTime) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    TLaunchOptions options;
    options.limit = TLimit{0, 0};
    options.showElapsed = false;
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);
    // Asking for the remaining time of a period without a limit is not an error. There is nothing
    // to count down to, so the elapsed display stays on and the choice between the two is
    // disabled.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(f.clock->NoLimit());
    EXPECT_TRUE(f.settings.ShowElapsed);
    EXPECT_FALSE(f.view.spanItemsEnabled);
}

// Fills the three options that most cases combine; an empty argument leaves its option out of the
// request.
TLaunchOptions With(std::optional<TLimit> limit, std::optional<TWarnings> warnings,
                    std::optional<TStart> start) {
    TLaunchOptions options;
    options.limit = limit;
    options.warnings = warnings;
    options.start = start;
    return options;
}

// Builds a request that holds nothing but a start to the second, which the text of a start option
// cannot express.
TLaunchOptions StartAt(TDateTime start) {
    TLaunchOptions options;
    options.startAt = start;
    return options;
}

// A request that sets the period and its start together, seen at 9:50 in a period launched at
// 9:00 with a one-hour limit and no warnings.
struct CombinedCase {
    const char* name;
    std::optional<TLimit> limit;
    std::optional<TWarnings> warnings;
    const char* start;
    bool showElapsed;
    TStatusStyle look;                  // the one look the request gives
    std::optional<int> balloonMinutes;  // the one balloon it raises, if any
    TAlertState state;
    TDateTime end;
};

void PrintTo(const CombinedCase& c, std::ostream* out) {
    *out << c.name;
}

// The expected wording has to match the clock's message letter for letter, since the balloons are
// compared as strings.
std::string Balloon(int minutes) {
    return "終了予定時刻まで" + std::to_string(minutes) + "分を切りました！";
}

// The entries added after a mark taken earlier. The lists of the view record grow at the end, so
// the old size is where the new part begins; it must not exceed the present size.
template <typename T>
std::vector<T> Since(const std::vector<T>& all, std::size_t first) {
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}

class CombinedRequestTest : public testing::TestWithParam<CombinedCase> {};

// The room sees where the request lands and nothing on the way: no look, balloon, end or tray
// text of the old start with the new limit.
TEST_P(CombinedRequestTest, ShowsOnlyWhereItLands) {
    const CombinedCase& c = GetParam();
    ClockFixture f(At(2013, 3, 1, 9, 0));
    f.settings.ShowElapsed = c.showElapsed;
    f.Launch(1, 0);
    // Ten minutes of the first hour are left here, so the cases that start anew begin from an
    // ordinary running period.
    f.TickAt(At(2013, 3, 1, 9, 50));
    ASSERT_EQ(f.clock->State(), asRunning);
    // Launch and tick have filled the record already; its sizes now mark where the effects of the
    // request begin.
    const ViewRecord before = f.view.Record();

    const TLaunchOptions options = With(c.limit, c.warnings, ParseStart(c.start).value);
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);

    ASSERT_TRUE(result.ok) << result.error;
    std::vector<std::string> balloons;
    if (c.balloonMinutes) {
        balloons.push_back(Balloon(*c.balloonMinutes));
    }
    // The lists are compared whole, so a second look or end on the way fails even when the last
    // one is right.
    EXPECT_EQ(Since(f.view.styles, before.styles.size()), std::vector{c.look});
    EXPECT_EQ(Since(f.view.balloons, before.balloons.size()), balloons);
    EXPECT_EQ(Since(f.view.endClocks, before.endClocks.size()), std::vector{c.end});
    EXPECT_EQ(Since(f.view.hints, before.hints.size()), std::vector{f.view.hint})
        << "the tray showed the landing text only";
    EXPECT_EQ(f.clock->State(), c.state);
    EXPECT_EQ(f.clock->EndTime(), c.end);
    EXPECT_EQ(f.view.spanItemsAtLayout, f.view.spanItemsEnabled);
}

// The old start with the new limit would pass through a wrong state. In the first case 9:00 plus
// 0:30 is already over at 9:50, but the clock must go straight to an end at 10:20. In the yellow
// case 9:45 plus 0:20 ends at 10:05, exactly 15 minutes away, so the yellow look and one balloon
// are due. In the last, 9:30 plus 0:10 ended at 9:40, which is overtime.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedRequestTest,
    testing::Values(CombinedCase{"LimitAndStartNow", TLimit{0, 30}, std::nullopt, "now", false,
                                 ssNormal, std::nullopt, asRunning, At(2013, 3, 1, 10, 20)},
                    CombinedCase{"WarningsAndStartNow", std::nullopt, TWarnings{15, 5}, "now", true,
                                 ssNormal, std::nullopt, asRunning, At(2013, 3, 1, 10, 50)},
                    CombinedCase{"LimitWarningsAndStartIntoTheYellow", TLimit{0, 20},
                                 TWarnings{15, 5}, "09:45", true, ssYellow, 15, asYellowNotice,
                                 At(2013, 3, 1, 10, 5)},
                    CombinedCase{"LimitAndLaterStartWaits", TLimit{2, 0}, std::nullopt, "10:00",
                                 false, ssWaiting, std::nullopt, asWaiting, At(2013, 3, 1, 12, 0)},
                    CombinedCase{"LimitAndStartEndInOvertime", TLimit{0, 10}, std::nullopt, "09:30",
                                 false, ssOvertime, std::nullopt, asOvertime,
                                 At(2013, 3, 1, 9, 40)}),
    kCaseName);

struct WindowCase {
    const char* name;
    TDateTime launch;
    const char* start;
    const char* error;  // empty when the start is taken
};

class StartWindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(StartWindowTest, OneDayEitherSideOfTheLaunch) {
    const WindowCase& c = GetParam();
    ClockFixture f(c.launch);
    f.Launch(1, 0);
    // Taken after the launch, so the comparisons below show what the request changed and not what
    // the launch did.
    const TClockSettings settingsBefore = f.settings;
    const TDateTime startBefore = f.clock->StartTime();
    const ViewRecord viewBefore = f.view.Record();

    TLaunchOptions options;
    options.start = ParseStart(c.start).value;
    // A start that failed to parse would leave the options empty, and the request would then pass
    // without testing the window.
    ASSERT_TRUE(options.start);
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);

    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.ok, std::string(c.error).empty());
    // Every start of the table is dated: it stands for one moment, whatever the time now.
    const TDateTime expectedStart = result.ok ? ResolveStart(*options.start, 0) : startBefore;
    EXPECT_EQ(f.clock->StartTime(), expectedStart);
    // The start belongs to the clock and not to the settings, so these stay equal whether it is
    // taken or refused.
    EXPECT_EQ(f.settings, settingsBefore);
    if (!result.ok) {
        EXPECT_EQ(f.view.Record(), viewBefore) << "a refused start does not replan";
    }
}

// Exactly 24 hours is still inside. The distance is measured to the second: from a launch at
// 10:23:45, 10:24 on the day before is 23:59:15 away and taken, while 10:23 is 24:00:45 away and
// refused. On the day after, 10:23 lies 23:59:15 ahead and is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartWindowTest,
    testing::Values(
        WindowCase{"ExactlyOneDayBefore", At(2013, 3, 1, 10, 23), "2013-02-28T10:23", ""},
        WindowCase{"AMinuteMoreBefore", At(2013, 3, 1, 10, 23), "2013-02-28T10:22",
                   "--start 2013-02-28T10:22 is more than one day from the launch at "
                   "2013/03/01 10:23:00"},
        WindowCase{"ExactlyOneDayAfter", At(2013, 3, 1, 10, 23), "2013-03-02T10:23", ""},
        WindowCase{"AMinuteMoreAfter", At(2013, 3, 1, 10, 23), "2013-03-02T10:24",
                   "--start 2013-03-02T10:24 is more than one day from the launch at "
                   "2013/03/01 10:23:00"},
        WindowCase{"SecondsInsideBefore", kLaunch, "2013-02-28T10:24", ""},
        WindowCase{"SecondsOutsideBefore", kLaunch, "2013-02-28T10:23",
                   "--start 2013-02-28T10:23 is more than one day from the launch at "
                   "2013/03/01 10:23:45"},
        WindowCase{"SecondsInsideAfter", kLaunch, "2013-03-02T10:23", ""}),
    kCaseName);

TEST(ApplyLaunchOptions, ARefusedStartLeavesEverythingAsItWas) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    const TClockSettings settingsBefore = f.settings;
    const TDateTime endBefore = f.clock->EndTime();
    const ViewRecord viewBefore = f.view.Record();

    TLaunchOptions options;
    options.limit = TLimit{2, 0};
    options.warnings = TWarnings{10, 5};
    // This start lies almost two days after the launch, while the other options of the request are
    // good by themselves. They must not be applied before the start has been checked.
    options.start = ParseStart("2013-03-03T10:00").value;
    options.showElapsed = false;
    options.twelveHour = true;
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(f.settings, settingsBefore);
    EXPECT_EQ(f.clock->EndTime(), endBefore);
    EXPECT_EQ(f.view.Record(), viewBefore);
    // The check mark is compared by itself, in addition to the record of the view.
    EXPECT_FALSE(f.view.twelveHourChecked);
}

// A later start hands its options to the running clock, which reads a clock time against its
// own now and holds it to its own launch.
TEST(ApplyLaunchOptions, ARunningClockUsesItsOwnNowAndLaunch) {
    ClockFixture f(kLaunch);
    f.Launch(1, 0);
    // At this moment 10:00 means the same morning, 23:36:15 after the launch and still inside the
    // day. Read against the launch time, it would have meant the first of March.
    f.TickAt(At(2013, 3, 2, 9, 0));
    TLaunchOptions options;
    options.start = ParseStart("10:00").value;
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);
    EXPECT_EQ(f.clock->StartTime(), At(2013, 3, 2, 10, 0));

    f.TickAt(At(2013, 3, 2, 11, 0));
    // From 11:00 the nearest 10:30 is that of the same day, now 24:06:15 after the launch. The
    // message gives both the text as typed and the date it was resolved to, since the text alone
    // does not show why it is too far.
    options.start = ParseStart("10:30").value;
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "--start 10:30 (2013-03-02 10:30) is more than one day from the launch at "
              "2013/03/01 10:23:45");
    // The start set by the first request stands.
    EXPECT_EQ(f.clock->StartTime(), At(2013, 3, 2, 10, 0));
}

struct CheckCase {
    const char* name;
    TLaunchOptions options;
    const char* error;
};

class CheckTest : public testing::TestWithParam<CheckCase> {};

// Options built by hand meet the same rules as those read from a command line.
TEST_P(CheckTest, RefusesWhatTheDialogsCannotEnter) {
    // The time now and the launch are the same moment here, so a start is read and limited against
    // one fixed point, without a clock or a view.
    const TApplyResult result = CheckLaunchOptions(GetParam().options, kLaunch, kLaunch);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.ok, std::string(GetParam().error).empty());
}

// Leads of 60 and 60 are the upper bound of both. A limit of 72:30 is refused although its hours
// and its minutes would each pass alone. A start to the second may be exactly 24 hours away and
// not one second more; its message names no option, as it was not given as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    testing::Values(
        CheckCase{"AllGood", With(TLimit{72, 0}, TWarnings{60, 60}, TStart{false, 0, 0, 0, 0, 0}),
                  ""},
        CheckCase{"LimitPastTheLongest", With(TLimit{72, 30}, std::nullopt, std::nullopt),
                  "--limit 72:30 is out of range: 0:00 (no limit) to 72:00"},
        CheckCase{"NegativeLimit", With(TLimit{-1, 0}, std::nullopt, std::nullopt),
                  "--limit -1:00 is out of range: 0:00 (no limit) to 72:00"},
        CheckCase{"RedFirst", With(std::nullopt, TWarnings{5, 10}, std::nullopt),
                  "--warn 5,10 would warn red before yellow: give the longer, yellow lead first "
                  "(--warn 10,5)"},
        CheckCase{"NoTime", With(std::nullopt, std::nullopt, TStart{false, 0, 0, 0, 25, 0}),
                  "--start 25:00 is not a valid time"},
        CheckCase{"NoDate", With(std::nullopt, std::nullopt, TStart{true, 2013, 4, 31, 10, 0}),
                  "--start 2013-04-31T10:00 is not a valid date and time"},
        CheckCase{"StartToTheSecondWithinADay", StartAt(At(2013, 3, 2, 10, 23, 45)), ""},
        CheckCase{"StartToTheSecondPastADay", StartAt(At(2013, 3, 2, 10, 23, 46)),
                  "the start 2013/03/02 10:23:46 is more than one day from the launch at "
                  "2013/03/01 10:23:45"}),
    kCaseName);

// A minute more or less from a start to the second: the end moves by as many minutes, the start
// stands, and the limit stays within one minute and 72 hours.
struct AddMinutesCase {
    const char* name;
    int limith;
    int limitm;
    // Signed: negative values shorten the period.
    int added;
    // The resulting limit as one number of minutes, after it has been held to its bounds.
    int expectedMinutes;
};

void PrintTo(const AddMinutesCase& c, std::ostream* out) {
    *out << c.name;
}

class AddMinutesTest : public testing::TestWithParam<AddMinutesCase> {};

TEST_P(AddMinutesTest, MovesTheEndAndKeepsTheStart) {
    const AddMinutesCase& c = GetParam();
    ClockFixture f(kLaunch);
    f.Launch(c.limith, c.limitm);
    TLaunchOptions now;
    // Moves the start from the whole minute to the exact 10:23:45, so the checks below would
    // notice if adding minutes rounded it back.
    now.start = TStart{.now = true};
    ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, now).ok);
    // Twenty seconds pass first, which makes the time now differ from the start that has to be
    // kept.
    f.TickUntil(kLaunch + Span(0, 0, 20));

    TLaunchOptions options;
    options.addMinutes = c.added;
    const TApplyResult result = ApplyLaunchOptions(*f.clock, f.settings, options);

    ASSERT_TRUE(result.ok) << result.error;
    // Hours and minutes are joined before comparing, so the carry is tested too: 1:00 less one
    // minute has to become 0:59.
    EXPECT_EQ(f.settings.limith * 60 + f.settings.limitm, c.expectedMinutes);
    EXPECT_EQ(f.clock->StartTime(), kLaunch);
    EXPECT_EQ(WholeSeconds(f.clock->EndTime() - kLaunch), c.expectedMinutes * 60);
    // Elapsed and remaining time still add up to the whole limit, so no second is lost or counted
    // twice after the change.
    EXPECT_EQ(WholeSeconds(f.clock->Elapsed()) + WholeSeconds(f.clock->Remaining()),
              c.expectedMinutes * 60);
}

// A result outside the bounds is brought back to them and not refused: 5 less 10 gives 1, and
// 71:30 plus 60 would be 72:30 but stops at 72:00. Adding nothing is accepted and leaves the limit
// as it was.
INSTANTIATE_TEST_SUITE_P(Cases, AddMinutesTest,
                         testing::Values(AddMinutesCase{"OneMore", 1, 0, 1, 61},
                                         AddMinutesCase{"OneLess", 1, 0, -1, 59},
                                         AddMinutesCase{"AnHourMore", 0, 30, 60, 90},
                                         AddMinutesCase{"NeverBelowAMinute", 0, 5, -10, 1},
                                         AddMinutesCase{"TheLastMinuteStays", 0, 1, -1, 1},
                                         AddMinutesCase{"NeverPastTheLongest", 71, 30, 60, 72 * 60},
                                         AddMinutesCase{"Nought", 0, 45, 0, 45}),
                         kCaseName);

TEST(ApplyLaunchOptions, AddedMinutesNeedALimitAndARange) {
    ClockFixture f(kLaunch);
    // A limit of 0:00 means none, so there is no end that could be moved.
    f.Launch(0, 0);
    const TClockSettings before = f.settings;
    TLaunchOptions options;
    options.addMinutes = 1;
    const TApplyResult noLimit = ApplyLaunchOptions(*f.clock, f.settings, options);
    EXPECT_FALSE(noLimit.ok);
    EXPECT_EQ(noLimit.error, "--add-minutes needs a time limit: the clock has none");
    EXPECT_EQ(f.settings, before);
    EXPECT_TRUE(f.clock->NoLimit());

    // A new launch gives the clock a limit, so the refusal below is about the number alone.
    f.Launch(1, 0);
    // The bounds on the number given are apart from those on the limit: -61 is refused outright,
    // where a permitted number that goes too low would stop at one minute.
    options.addMinutes = -61;
    const TApplyResult farOff = ApplyLaunchOptions(*f.clock, f.settings, options);
    EXPECT_FALSE(farOff.ok);
    EXPECT_EQ(farOff.error, "--add-minutes -61 is out of range: -60 to 60");
    EXPECT_EQ(f.settings.limith, 1);
    EXPECT_EQ(f.settings.limitm, 0);
}

struct AddMinutesParseCase {
    const char* name;
    const char* text;
    std::optional<int> value;
};

class AddMinutesParseTest : public testing::TestWithParam<AddMinutesParseCase> {};

TEST_P(AddMinutesParseTest, ReadsOrRefuses) {
    const TOptionValue<int> read = ParseAddMinutes(GetParam().text);
    EXPECT_EQ(read.value, GetParam().value);
    // An error text must be present exactly when there is no value; its wording is left open here.
    EXPECT_EQ(read.error.empty(), GetParam().value.has_value()) << read.error;
}

// One sign is allowed in front, plus or minus, and digits must follow it. 60 is the largest amount
// either way, so -60 passes and 61 does not. Nought is a value and not a missing one, and a
// leading space is refused.
INSTANTIATE_TEST_SUITE_P(Cases, AddMinutesParseTest,
                         testing::Values(AddMinutesParseCase{"One", "1", 1},
                                         AddMinutesParseCase{"Plus", "+5", 5},
                                         AddMinutesParseCase{"Minus", "-60", -60},
                                         AddMinutesParseCase{"Nought", "0", 0},
                                         AddMinutesParseCase{"PastAnHour", "61", std::nullopt},
                                         AddMinutesParseCase{"ThreeDigits", "100", std::nullopt},
                                         AddMinutesParseCase{"SignAlone", "-", std::nullopt},
                                         AddMinutesParseCase{"TwoSigns", "--1", std::nullopt},
                                         AddMinutesParseCase{"Empty", "", std::nullopt},
                                         AddMinutesParseCase{"Space", " 1", std::nullopt}),
                         kCaseName);

}  // namespace

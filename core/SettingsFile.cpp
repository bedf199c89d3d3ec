/*
 * Loads and saves the one INI file that the clock's settings, the audience display, the sounds,
 * the programme, the exam, the web server and the MQTT broker share. Each load parses the file
 * afresh and turns missing or unusable values into defaults or empty ones without reporting them.
 * Each save reads the file, changes its own entries in the INI object and replaces the file with
 * the result. The programme, exam, web and broker saves go through SaveSection, which refuses to
 * write over a file it could not read. LoadSettings checks no ranges; ValidateSettings does that
 * as a separate step.
 */
#include "core/SettingsFile.h"

#include "core/BoundedFile.h"
#include "core/ClockRules.h"
#include "core/FileErrors.h"
#include "core/IsoMoment.h"
#include "core/LaunchOptions.h"
#include "core/MqttAddress.h"
#include "core/SittingText.h"
#include "core/StatusText.h"
#include "core/TextScan.h"
#include "core/WebAddress.h"
#include "core/WebTokens.h"

// Debian ships the template bodies behind SI_IMPLEMENTATION and no conversion header.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Tells which of an entry's two member pointers is the one to use.
enum class TEntryKind { Integer, Boolean };

// Ties a key of the file to a field of TClockSettings. Only the pointer that kind names is set and
// the other is null, so kind must be looked at before either is followed. LoadSettings and
// SaveSettings walk the same table, so a new row is both read and written.
struct TEntry {
    const char* section;
    const char* key;
    TEntryKind kind;
    std::int32_t TClockSettings::*integer;
    bool TClockSettings::*boolean;
};

constexpr TEntry Int(const char* section, const char* key, std::int32_t TClockSettings::*field) {
    return {section, key, TEntryKind::Integer, field, nullptr};
}

constexpr TEntry Bool(const char* section, const char* key, bool TClockSettings::*field) {
    return {section, key, TEntryKind::Boolean, nullptr, field};
}

// The file's entries in the order they are read and written.
constexpr TEntry kEntries[] = {
    Int("Form", "Left", &TClockSettings::MainLeft),
    Int("Form", "Top", &TClockSettings::MainTop),
    Int("Option", "Left", &TClockSettings::SettingLeft),
    Int("Option", "Top", &TClockSettings::SettingTop),
    Int("Option", "limith", &TClockSettings::limith),
    Int("Option", "limitm", &TClockSettings::limitm),
    Bool("Option", "warning", &TClockSettings::warning),
    Int("Option", "warnyllw", &TClockSettings::warnyllw),
    Int("Option", "warnred", &TClockSettings::warnred),
    Bool("Option", "stentime", &TClockSettings::stentime),
    Bool("Option", "stendate", &TClockSettings::stendate),
    Bool("Option", "curtime", &TClockSettings::curtime),
    Bool("Option", "curdate", &TClockSettings::curdate),
    Bool("Option", "psttime", &TClockSettings::psttime),
    Bool("Option", "t12", &TClockSettings::TwelveHour),
    Bool("Option", "showpast", &TClockSettings::ShowElapsed),
};

// The largest file worth reading: anything bigger is not a settings file of ours.
constexpr std::size_t kMaxFileSize = 1 << 20;

// The whole text has to be the number: "12" is taken, while "12x", " 12", "+12", an empty text and
// a number too large for 32 bits all give the fallback. A null text, which is what a missing key
// comes as here, does too.
std::int32_t ParseInteger(const char* text, std::int32_t fallback) {
    if (text == nullptr) {
        return fallback;
    }
    const char* end = text + std::strlen(text);
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || stop != end || stop == text) {
        return fallback;
    }
    return value;
}

// Reads the file into the INI object; a missing, oversized or unreadable file reads as empty.
// Reads the file where there is a usable one; false where something is there that cannot be
// read as settings, whose other lines a save of one section would then drop.
bool ReadInto(CSimpleIniA& ini, const std::string& path) {
    const TBoundedRead read = ReadBoundedFile(path, kMaxFileSize);
    if (read.failure == TBoundedRead::TFailure::Open) {
        // Failing to open is fine only when nothing is there, as on a first start. A file that
        // exists but does not open counts as unreadable, so that SaveSection does not replace it.
        return ::access(path.c_str(), F_OK) != 0;
    }
    // A NUL byte marks the file as something other than settings text. The INI object is left
    // empty in this case, as nothing has been loaded into it yet.
    if (!read.ok() || read.bytes.find('\0') != std::string::npos) {
        return false;
    }
    ini.LoadData(read.bytes);
    return true;
}

// A section of the file written on its own must not cost the rest of the file.
constexpr const char* kUnreadable =
    "the settings file cannot be read, and its other entries "
    "would be lost";

// A file that holds a web token or the broker's password is its owner's alone: with the control
// token, anyone who read it could drive the clock, and with the password speak for it.
TFileAccess AccessFor(const CSimpleIniA& ini) {
    // Judged on the INI object about to be written, not on the file as it was, so the save that
    // first brings in a token or password already restricts the file. A token counts only in the
    // form IsWebToken accepts; a password counts as soon as it is not empty.
    const bool holdsToken = IsWebToken(ini.GetValue("Web", "ViewToken", "")) ||
                            IsWebToken(ini.GetValue("Web", "ControlToken", ""));
    const bool holdsPassword = std::strlen(ini.GetValue("Mqtt", "Password", "")) > 0;
    return holdsToken || holdsPassword ? TFileAccess::OwnerOnly : TFileAccess::AsBefore;
}

// Writes the settings back in place of the file.
TSaveResult SaveIni(const CSimpleIniA& ini, const std::string& path) {
    std::string text;
    if (ini.Save(text) < 0) {
        return {false, "cannot format the settings"};
    }
    std::string error =
        ReplaceFileTelling(path, text, ".Pavrelo.ini.XXXXXX", TFileWords::English, AccessFor(ini));
    // The members of a braced list are evaluated from left to right, so the text is tested for
    // emptiness before it is moved from.
    return {error.empty(), std::move(error)};
}

// Writes one section of the file, keeping every other line; an empty one is taken out, and
// nothing is written where there was none to take out.
template <typename TWrite>
TSaveResult SaveSection(const std::string& path, const char* section, bool empty, TWrite write) {
    CSimpleIniA ini;
    // Entries are written as "key=value", with no spaces round the equals sign.
    ini.SetSpaces(false);
    // Must come before any change: the object that is saved is the whole file, so what was not
    // read in would be missing from the new one.
    if (!ReadInto(ini, path)) {
        return {false, kUnreadable};
    }
    if (empty) {
        // A null key takes out the whole section.
        if (!ini.Delete(section, nullptr)) {
            return {};
        }
    } else {
        write(ini);
    }
    return SaveIni(ini, path);
}

constexpr const char* kProgrammeSection = "Programme";

// Trusts its caller that the range lies inside the text and holds digits only; ParseIso checks
// both against its shape first. Digits(view, 5, 2) on "2027-03-09T10:00:00" is 0 * 10 + 3 = 3.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DD", the date part of the moments the file keeps.
constexpr std::size_t kIsoDateLength = 10;

// Works in two steps: the shape fixes the length, the separators and where the digits stand, then
// the numbers are checked for their ranges. "2027-3-09T10:00:00" fails the first for its length,
// "2027-13-09T10:00:00" the second for its month. A null text has length 0 and fails at once.
std::optional<TDateTime> ParseIso(const char* text) {
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    const std::string_view view = text == nullptr ? std::string_view() : std::string_view(text);
    if (view.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool fits =
            kShape[i] == 'd' ? view[i] >= '0' && view[i] <= '9' : view[i] == kShape[i];
        if (!fits) {
            return std::nullopt;
        }
    }
    const int year = Digits(view, 0, 4);
    const int month = Digits(view, 5, 2);
    const int day = Digits(view, 8, 2);
    const int hour = Digits(view, 11, 2);
    const int minute = Digits(view, 14, 2);
    const int second = Digits(view, 17, 2);
    // The month is tested before the day, so DaysInMonth is asked only about months from 1 to 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return EncodeDateTime({static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                           static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(hour),
                           static_cast<std::uint16_t>(minute), static_cast<std::uint16_t>(second),
                           0});
}

// Reads the date as midnight of that day by lending it a time, so both forms share ParseIso's
// checks. The length is tested first so that a full moment is not taken for a date.
std::optional<TDateTime> ParseIsoDate(const char* text) {
    if (text == nullptr || std::string_view(text).size() != kIsoDateLength) {
        return std::nullopt;
    }
    return ParseIso((std::string(text) + "T00:00:00").c_str());
}

// The fallback serves twice: for a lead that is missing or no number, and for a number outside the
// range.
int ReadLead(const CSimpleIniA& ini, const char* key, int fallback) {
    const int lead = ParseInteger(ini.GetValue(kProgrammeSection, key, nullptr), fallback);
    return LeadInRange(lead) ? lead : fallback;
}

// The reader trims a value and ends it at a line break, so such a value would come back as
// another one, or bring in lines of its own.
bool ReadsBackAsWritten(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos &&
           (value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back())));
}

void SetProgrammeValue(CSimpleIniA& ini, const char* key, const std::string& value) {
    ini.SetValue(kProgrammeSection, key, value.c_str());
}

// Changes the section in place, key by key, so a key that no longer applies has to be deleted
// explicitly or its old value would be read back.
void WriteProgrammeSection(CSimpleIniA& ini, const TProgrammeRecord& record) {
    SetProgrammeValue(ini, "File", record.file);
    // Kept 1-based in the file, with 0 for no item started: item 0 is written as "1" and -1 as
    // "0". LoadProgrammeRecord turns it back.
    SetProgrammeValue(ini, "Item", std::to_string(record.item >= 0 ? record.item + 1 : 0));
    // Times mean something only for an item that has started.
    if (record.item >= 0) {
        SetProgrammeValue(ini, "Started", IsoText(record.started));
        SetProgrammeValue(ini, "PlannedStart", IsoText(record.plannedStart));
    } else {
        ini.Delete(kProgrammeSection, "Started");
        ini.Delete(kProgrammeSection, "PlannedStart");
    }
    SetProgrammeValue(ini, "Warning", record.defaults.warning ? "1" : "0");
    SetProgrammeValue(ini, "WarnYellow", std::to_string(record.defaults.yellow));
    SetProgrammeValue(ini, "WarnRed", std::to_string(record.defaults.red));
}

constexpr const char* kExamSection = "Exam";

// A file written before sittings were dated tells the day only through its stops' period; its
// details without stops are of no known day.
std::optional<TDateTime> ExamDate(const CSimpleIniA& ini,
                                  const std::optional<TDateTime>& periodStart) {
    // The presence of the key decides, not its value: an empty or malformed Date gives no date and
    // does not fall through to the stops' period. Only a file without the key gets there.
    if (const char* written = ini.GetValue(kExamSection, "Date", nullptr)) {
        return ParseIsoDate(written);
    }
    if (periodStart) {
        return static_cast<TDateTime>(LocalDay(*periodStart));
    }
    return std::nullopt;
}

// The name of the first detail that would not read back as it is; none when all would.
const char* UnkeepableDetail(const TExamRecord& record) {
    // The names end up in the message SaveExamRecord returns, so they are words for the user and
    // not the keys of the file.
    const std::pair<const char*, const std::string*> details[] = {
        {"centre", &record.centre}, {"subject", &record.subject}, {"paper", &record.paper}};
    for (const auto& [name, value] : details) {
        if (!ReadsBackAsWritten(*value)) {
            return name;
        }
    }
    for (const TPaper& paper : record.sitting.papers) {
        // Tested as the finished line, since that is the value the file will hold.
        if (!ReadsBackAsWritten(PaperLine(paper))) {
            return "papers";
        }
    }
    return nullptr;
}

// Numbers papers from 1: index 0 with "Began" gives "Paper1Began", and index 1 with an empty text
// gives "Paper2", the key of the paper's own line.
std::string PaperKey(std::size_t index, const char* what) {
    return "Paper" + std::to_string(index + 1) + what;
}

// Removing the key loses nothing, because the readers of these keys treat a missing one like an
// empty one.
void SetOrDelete(CSimpleIniA& ini, const std::string& key, const std::string& value) {
    if (value.empty()) {
        ini.Delete(kExamSection, key.c_str());
    } else {
        ini.SetValue(kExamSection, key.c_str(), value.c_str());
    }
}

// Every paper's keys, those of papers no longer sat removed.
void WriteSitting(CSimpleIniA& ini, const TSitting& sitting) {
    const std::size_t count = sitting.papers.size();
    SetOrDelete(ini, "Papers", count == 0 ? std::string() : std::to_string(count));
    // Kept 1-based, as the paper keys are; ReadSitting takes the 1 off again.
    SetOrDelete(ini, "Chosen", count == 0 ? std::string() : std::to_string(sitting.chosen + 1));
    SetOrDelete(ini, "SittingStart", sitting.start ? IsoText(*sitting.start) : std::string());
    SetOrDelete(ini, "RoomStops", StopSpansText(sitting.roomStops));
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxPapers); ++i) {
        // Runs over every possible paper, not just the present ones. With papers cut from three to
        // two, index 2 has no paper, so its three values are empty and SetOrDelete removes the
        // keys left from before.
        const TPaper* paper = i < count ? &sitting.papers[i] : nullptr;
        SetOrDelete(ini, PaperKey(i, ""), paper ? PaperLine(*paper) : std::string());
        SetOrDelete(ini, PaperKey(i, "Began"),
                    paper && paper->began ? IsoText(*paper->began) : std::string());
        SetOrDelete(ini, PaperKey(i, "Stops"), paper ? StopSpansText(paper->stops) : std::string());
    }
}

std::optional<TPaper> ReadPaper(const CSimpleIniA& ini, std::size_t index) {
    std::optional<TPaper> paper =
        ParsePaperLine(ini.GetValue(kExamSection, PaperKey(index, "").c_str(), ""));
    const std::optional<std::vector<TStopSpan>> stops =
        ParseStopSpans(ini.GetValue(kExamSection, PaperKey(index, "Stops").c_str(), ""));
    // The paper's line and its stops must both parse. A beginning that is missing or does not
    // parse refuses nothing and leaves the paper as not begun.
    if (!paper || !stops) {
        return std::nullopt;
    }
    paper->stops = *stops;
    paper->began = ParseIsoMoment(ini.GetValue(kExamSection, PaperKey(index, "Began").c_str(), ""));
    return paper;
}

// A sitting any of whose values does not read is none: a part of one would show the room
// finishes that are not the sitting's.
TSitting ReadSitting(const CSimpleIniA& ini) {
    // A missing count reads as 0, which the check below turns into no sitting; a missing choice
    // reads as 1 and so means the first paper.
    const int count = ParseInteger(ini.GetValue(kExamSection, "Papers", nullptr), 0);
    const int chosen = ParseInteger(ini.GetValue(kExamSection, "Chosen", nullptr), 1) - 1;
    const std::optional<std::vector<TStopSpan>> roomStops =
        ParseStopSpans(ini.GetValue(kExamSection, "RoomStops", ""));
    // Keeps the sitting's invariant: from 1 to kMaxPapers papers, and a chosen index that points
    // at one of them.
    if (count < 1 || count > kMaxPapers || chosen < 0 || chosen >= count || !roomStops) {
        return {};
    }
    TSitting sitting;
    for (int i = 0; i < count; ++i) {
        std::optional<TPaper> paper = ReadPaper(ini, static_cast<std::size_t>(i));
        if (!paper) {
            return {};
        }
        sitting.papers.push_back(std::move(*paper));
    }
    sitting.chosen = chosen;
    sitting.roomStops = *roomStops;
    sitting.start = ParseIso(ini.GetValue(kExamSection, "SittingStart", nullptr));
    return sitting;
}

void SetExamValue(CSimpleIniA& ini, const char* key, const std::string& value) {
    ini.SetValue(kExamSection, key, value.c_str());
}

void WriteExamSection(CSimpleIniA& ini, const TExamRecord& record) {
    // Written empty when undated, so that the stops' period written beside it never dates the
    // details.
    SetExamValue(ini, "Date", record.date ? IsoDateText(*record.date) : std::string());
    SetExamValue(ini, "Centre", record.centre);
    SetExamValue(ini, "Subject", record.subject);
    SetExamValue(ini, "Paper", record.paper);
    SetExamValue(ini, "Allowances", FormatAllowances(record.allowances));
    // Present only while there is such a moment. Without the deletion the old one would stay in
    // the file and be loaded as a stop still going on.
    if (record.stopBegan) {
        SetExamValue(ini, "StopBegan", IsoText(*record.stopBegan));
    } else {
        ini.Delete(kExamSection, "StopBegan");
    }
    SetExamValue(ini, "Stopped", std::to_string(record.stoppedSeconds));
    if (record.periodStart) {
        SetExamValue(ini, "Start", IsoText(*record.periodStart));
    } else {
        ini.Delete(kExamSection, "Start");
    }
    WriteSitting(ini, record.sitting);
}

}  // namespace

// A file that could not be read leaves the INI object empty, so every field then gets its default.
// The fields are always overwritten: what the caller had in them is not the fallback, a fresh
// TClockSettings is.
void LoadSettings(TClockSettings& settings, const std::string& path) {
    CSimpleIniA ini;
    ReadInto(ini, path);
    const TClockSettings defaults;
    for (const TEntry& entry : kEntries) {
        const char* text = ini.GetValue(entry.section, entry.key, nullptr);
        if (entry.kind == TEntryKind::Integer) {
            settings.*entry.integer = ParseInteger(text, defaults.*entry.integer);
        } else {
            // Any number but 0 is true, and a word such as "yes" is no number and gives the
            // default.
            settings.*entry.boolean = ParseInteger(text, defaults.*entry.boolean ? 1 : 0) != 0;
        }
    }
}

void LoadAddedSections(TAudienceSettings& audience, TSoundSettings& sounds,
                       const std::string& path) {
    CSimpleIniA ini;
    ReadInto(ini, path);
    const TAudienceSettings defaults;
    // GetValue returns a pointer into the INI object, so the texts are copied into the settings
    // before that object goes away.
    audience.Screen = ini.GetValue("Audience", "Screen", "");
    audience.EndFlash =
        ParseInteger(ini.GetValue("Audience", "EndFlash", nullptr), defaults.EndFlash ? 1 : 0) != 0;
    audience.Theme = AudienceThemeNamed(ini.GetValue("Audience", "Theme", ""));
    sounds.Yellow = ini.GetValue("Sound", "Yellow", "");
    sounds.Red = ini.GetValue("Sound", "Red", "");
    sounds.End = ini.GetValue("Sound", "End", "");
}

// Brings the limit and the warning leads back into range. The order matters for the limit: the
// hours are settled first, as whether the minutes are allowed depends on them. The two leads are
// checked each on its own, and a bad one does not reset the other.
void ValidateSettings(TClockSettings& settings) {
    const TClockSettings defaults;
    if (!LimitHoursInRange(settings.limith)) {
        settings.limith = defaults.limith;
    }
    // Minutes out of range, or any at all on the longest limit, are dropped.
    if (!LimitInRange(settings.limith, settings.limitm)) {
        settings.limitm = 0;
    }
    if (!LeadInRange(settings.warnyllw)) {
        settings.warnyllw = defaults.warnyllw;
    }
    if (!LeadInRange(settings.warnred)) {
        settings.warnred = defaults.warnred;
    }
}

TSaveResult SaveSettings(const TClockSettings& settings, const std::string& path) {
    return SaveSettings(settings, TAudienceSettings{}, path);
}

TSaveResult SaveSettings(const TClockSettings& settings, const TAudienceSettings& audience,
                         const std::string& path) {
    CSimpleIniA ini;
    ini.SetSpaces(false);
    ReadInto(ini, path);
    for (const TEntry& entry : kEntries) {
        // Booleans are stored as 1 and 0, the numbers LoadSettings reads them back from.
        const std::int32_t value = entry.kind == TEntryKind::Integer
                                       ? settings.*entry.integer
                                       : (settings.*entry.boolean ? 1 : 0);
        ini.SetValue(entry.section, entry.key, std::to_string(value).c_str());
    }
    // A display never shown leaves the file as the clock alone would write it.
    if (!audience.Screen.empty()) {
        ini.SetValue("Audience", "Screen", audience.Screen.c_str());
    }
    // Likewise the default theme, unless the file already names one.
    if (audience.Theme != TAudienceSettings{}.Theme ||
        ini.GetValue("Audience", "Theme", nullptr) != nullptr) {
        ini.SetValue("Audience", "Theme", AudienceThemeName(audience.Theme));
    }
    return SaveIni(ini, path);
}

// Gives the record back whole or empty. Without a file name there is no programme to return to,
// whatever else the section holds, and an item that has started needs both of its times.
TProgrammeRecord LoadProgrammeRecord(const std::string& path) {
    CSimpleIniA ini;
    ReadInto(ini, path);
    TProgrammeRecord record;
    record.file = ini.GetValue(kProgrammeSection, "File", "");
    if (record.file.empty()) {
        return {};
    }
    const int item = ParseInteger(ini.GetValue(kProgrammeSection, "Item", nullptr), 0);
    // Undoes the file's 1-based count: "3" becomes index 2, while 0, a negative number and a
    // missing or malformed one all become -1, no item started.
    record.item = item > 0 ? item - 1 : -1;
    if (record.item >= 0) {
        const std::optional<TDateTime> started =
            ParseIso(ini.GetValue(kProgrammeSection, "Started", nullptr));
        const std::optional<TDateTime> plannedStart =
            ParseIso(ini.GetValue(kProgrammeSection, "PlannedStart", nullptr));
        if (!started || !plannedStart) {
            return {};
        }
        record.started = *started;
        record.plannedStart = *plannedStart;
    }
    const TWarningDefaults fallback;
    record.defaults.warning = ParseInteger(ini.GetValue(kProgrammeSection, "Warning", nullptr),
                                           fallback.warning ? 1 : 0) != 0;
    // Unlike the times, a bad warning value does not cost the record; it is replaced by its
    // default alone.
    record.defaults.yellow = ReadLead(ini, "WarnYellow", fallback.yellow);
    record.defaults.red = ReadLead(ini, "WarnRed", fallback.red);
    return record;
}

TSaveResult SaveProgrammeRecord(const TProgrammeRecord& record, const std::string& path) {
    // Checked before the file is touched, so a refused name leaves the earlier record as it was.
    if (!ReadsBackAsWritten(record.file)) {
        return {false, "the programme's file name cannot be kept in the settings file"};
    }
    return SaveSection(path, kProgrammeSection, record.file.empty(),
                       [&record](CSimpleIniA& ini) { WriteProgrammeSection(ini, record); });
}

namespace {

constexpr const char* kWebSection = "Web";

// Returns the address as its parsed form writes it, not as the file had it; one that does not
// parse becomes empty.
std::string WebListen(const char* text) {
    const TOptionValue<TWebAddress> address = ParseWebAddress(text == nullptr ? "" : text);
    return address.value ? address.value->Text() : std::string();
}

std::string WebToken(const char* text) {
    return text != nullptr && IsWebToken(text) ? std::string(text) : std::string();
}

// Zero and negative counts give the default like text that is no number, so the result is at least
// 1 as long as the default is.
int WebPerAddress(const char* text) {
    const std::int32_t connections = ParseInteger(text, kWebPerAddressDefault);
    return connections > 0 ? connections : kWebPerAddressDefault;
}

}  // namespace

// Each value is judged on its own: a malformed token comes back empty without affecting the
// address or the other token.
TWebRecord LoadWebRecord(const std::string& path) {
    CSimpleIniA ini;
    ReadInto(ini, path);
    TWebRecord record;
    record.listen = WebListen(ini.GetValue(kWebSection, "Listen", nullptr));
    record.viewToken = WebToken(ini.GetValue(kWebSection, "ViewToken", nullptr));
    record.controlToken = WebToken(ini.GetValue(kWebSection, "ControlToken", nullptr));
    record.perAddress = WebPerAddress(ini.GetValue(kWebSection, "PerAddress", nullptr));
    return record;
}

TSaveResult SaveWebRecord(const TWebRecord& record, const std::string& path) {
    return SaveSection(path, kWebSection, record.Empty(), [&record](CSimpleIniA& ini) {
        ini.SetValue(kWebSection, "Listen", record.listen.c_str());
        ini.SetValue(kWebSection, "ViewToken", record.viewToken.c_str());
        ini.SetValue(kWebSection, "ControlToken", record.controlToken.c_str());
        // Written only once it differs: the default stays the program's to change.
        if (record.perAddress != kWebPerAddressDefault) {
            ini.SetValue(kWebSection, "PerAddress", std::to_string(record.perAddress).c_str());
        }
    });
}

namespace {

constexpr const char* kMqttSection = "Mqtt";

// Like WebListen, gives the parsed address's own text, or an empty one when the file's does not
// parse.
std::string MqttBroker(const char* text) {
    const TOptionValue<TMqttAddress> address = ParseMqttAddress(text == nullptr ? "" : text);
    return address.value ? address.value->Text() : std::string();
}

std::string MqttRoom(const char* text) {
    return text != nullptr && IsMqttRoom(text) ? std::string(text) : std::string();
}

// Stricter than the clock's booleans: only a value that reads as 1 switches on, so "2" is off
// here, as are a missing key and a word.
bool MqttSwitch(const char* text) {
    return ParseInteger(text, 0) == 1;
}

// Written only when set, so that the section says no more than was asked of it.
void SetIfGiven(CSimpleIniA& ini, const char* key, const std::string& value) {
    // An empty value leaves a key already there untouched. SaveMqttSettings therefore clears the
    // section before it calls this.
    if (!value.empty()) {
        ini.SetValue(kMqttSection, key, value.c_str());
    }
}

}  // namespace

TMqttSettings LoadMqttSettings(const std::string& path) {
    CSimpleIniA ini;
    ReadInto(ini, path);
    TMqttSettings settings;
    // The broker and the room are checked as they are read; the four texts after them are taken as
    // the file has them.
    settings.broker = MqttBroker(ini.GetValue(kMqttSection, "Broker", nullptr));
    settings.room = MqttRoom(ini.GetValue(kMqttSection, "Room", nullptr));
    settings.roomName = ini.GetValue(kMqttSection, "RoomName", "");
    settings.username = ini.GetValue(kMqttSection, "Username", "");
    settings.password = ini.GetValue(kMqttSection, "Password", "");
    settings.caFile = ini.GetValue(kMqttSection, "CaFile", "");
    settings.overview = MqttSwitch(ini.GetValue(kMqttSection, "Overview", nullptr));
    settings.homeAssistant = MqttSwitch(ini.GetValue(kMqttSection, "HomeAssistant", nullptr));
    return settings;
}

TSaveResult SaveMqttSettings(const TMqttSettings& settings, const std::string& path) {
    // These are free texts, which could hold a line break or outer blanks. The message does not
    // say which one failed, and the file is left as it was.
    for (const std::string* value :
         {&settings.roomName, &settings.username, &settings.password, &settings.caFile}) {
        if (!ReadsBackAsWritten(*value)) {
            return {false, "a value of the broker's settings cannot be kept in the settings file"};
        }
    }
    return SaveSection(path, kMqttSection, settings.Empty(), [&settings](CSimpleIniA& ini) {
        // A key cleared is taken out, not left as it was.
        ini.Delete(kMqttSection, nullptr);
        ini.SetValue(kMqttSection, "Broker", settings.broker.c_str());
        SetIfGiven(ini, "Room", settings.room);
        SetIfGiven(ini, "RoomName", settings.roomName);
        SetIfGiven(ini, "Username", settings.username);
        SetIfGiven(ini, "Password", settings.password);
        SetIfGiven(ini, "CaFile", settings.caFile);
        ini.SetValue(kMqttSection, "Overview", settings.overview ? "1" : "0");
        ini.SetValue(kMqttSection, "HomeAssistant", settings.homeAssistant ? "1" : "0");
    });
}

TExamRecord LoadExamRecord(const std::string& path) {
    CSimpleIniA ini;
    ReadInto(ini, path);
    TExamRecord record;
    record.centre = ini.GetValue(kExamSection, "Centre", "");
    record.subject = ini.GetValue(kExamSection, "Subject", "");
    record.paper = ini.GetValue(kExamSection, "Paper", "");
    // The list is taken whole or not at all: when it does not parse, the record has no allowances.
    record.allowances = ParseAllowances(ini.GetValue(kExamSection, "Allowances", ""))
                            .value.value_or(std::vector<TAllowance>{});
    record.stopBegan = ParseIso(ini.GetValue(kExamSection, "StopBegan", nullptr));
    // A negative total is raised to 0, so that stopped time can never count backwards.
    record.stoppedSeconds =
        std::max(0, ParseInteger(ini.GetValue(kExamSection, "Stopped", nullptr), 0));
    record.periodStart = ParseIso(ini.GetValue(kExamSection, "Start", nullptr));
    // Comes after periodStart is read, which ExamDate falls back on when the section has no Date
    // key.
    record.date = ExamDate(ini, record.periodStart);
    record.sitting = ReadSitting(ini);
    return record;
}

TSaveResult SaveExamRecord(const TExamRecord& record, const std::string& path) {
    // Checked ahead of SaveSection, so one detail that cannot be kept stops the whole save and the
    // record already in the file stays.
    if (const char* detail = UnkeepableDetail(record)) {
        return {false,
                std::string("the exam's ") + detail + " cannot be kept in the settings file"};
    }
    return SaveSection(path, kExamSection, record.Empty(),
                       [&record](CSimpleIniA& ini) { WriteExamSection(ini, record); });
}

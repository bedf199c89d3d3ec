#pragma once

#include <string>

#include "core/AudienceSettings.h"
#include "core/ClockSettings.h"
#include "core/ExamRecord.h"
#include "core/MqttSettings.h"
#include "core/ProgrammeRecord.h"
#include "core/SoundSettings.h"
#include "core/WebRecord.h"

inline const std::string kSettingsFileName = "Pavrelo.ini";

// Fills every stored field from the file; anything missing or unusable takes its default.
void LoadSettings(TClockSettings& settings, const std::string& path);

// Reads the audience display's and the sounds' sections; what is missing stays at its default.
void LoadAddedSections(TAudienceSettings& audience, TSoundSettings& sounds,
                       const std::string& path);

// Forces the limit and the warning leads into their ranges.
void ValidateSettings(TClockSettings& settings);

struct TSaveResult {
    bool ok = true;
    std::string error;  // what went wrong, for the log; the caller names the path to the user
};

// Writes the sixteen entries, keeping every other line of an existing file. The new text
// replaces the old file in one step, so a failed save leaves the old file as it was.
TSaveResult SaveSettings(const TClockSettings& settings, const std::string& path);
// The same, with the audience display's screen once it has one.
TSaveResult SaveSettings(const TClockSettings& settings, const TAudienceSettings& audience,
                         const std::string& path);

// The running programme's section: which file, which item since when, and the warning settings
// its items fall back on. A section without a file, or with an item whose times do not read,
// reads as no programme (an empty file); leads out of range read as the defaults'.
TProgrammeRecord LoadProgrammeRecord(const std::string& path);
// Writes the section, keeping every other line of the file, or removes it when the record has
// no file. A file name that would not read back as it is (a line break, or a space at either
// end) is refused.
TSaveResult SaveProgrammeRecord(const TProgrammeRecord& record, const std::string& path);

// The examination's section: its details, the allowances with their sitting's date, and the
// clock's stops. Unusable values read as their defaults: unreadable allowances as none, an
// unreadable stop's beginning as not stopped, a negative time stopped as none, an unreadable date
// as none. A section without the date's key, as written before sittings were dated, takes the
// date of its stops' period, or none.
TExamRecord LoadExamRecord(const std::string& path);
// Writes the section, keeping every other line of the file, or removes it for an empty record.
// A detail that would not read back as it is (a line break, or a space at either end) is
// refused.
TSaveResult SaveExamRecord(const TExamRecord& record, const std::string& path);

// The web server's section. A listening address that does not read as one reads as off, a
// token that is not 32 hex digits as none, so that the server makes a new one, and connections
// per address that are not a positive number as the default.
TWebRecord LoadWebRecord(const std::string& path);
// Writes the section, keeping every other line of the file, or removes it for an empty record.
TSaveResult SaveWebRecord(const TWebRecord& record, const std::string& path);

// The broker's section. A broker that does not read as HOST:PORT reads as off, a room that is
// not a room id as none, and Overview and HomeAssistant as on only when 1.
TMqttSettings LoadMqttSettings(const std::string& path);
// Writes the section, keeping every other line of the file, or removes it for empty settings.
// The file is its owner's alone while it holds a password. A value that would not read back as
// it is (a line break, or a space at either end) is refused.
TSaveResult SaveMqttSettings(const TMqttSettings& settings, const std::string& path);

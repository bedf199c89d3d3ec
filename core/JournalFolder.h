#pragma once

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/JournalEntry.h"

// The journal's folder beneath the folder of the settings file.
std::string JournalFolder(const std::string& settingsFolder);

// The day's file in the journal's folder: "<folder>/2027-01-01.log".
std::string JournalDayPath(const std::string& folder, const std::string& day);

// The days whose files the folder keeps, earliest first; none when there is no folder.
std::vector<std::string> JournalDays(const std::string& folder);

// The entries of one day's file as far as they make sense, read in pieces so that a huge line
// is never held whole; none when there is no such file, or it is not a regular file.
std::vector<TJournalEntry> ReadJournalDay(const std::string& folder, const std::string& day);

#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/ProgrammeCsv.h"
#include "core/SettingsFile.h"

// The largest programme file read; anything bigger is refused.
constexpr std::size_t kMaxProgrammeFileBytes = 8u << 20;

// The bytes of a CSV file of at most kMaxProgrammeFileBytes, or nothing with why not in the
// program's Japanese.
std::optional<std::string> ReadCsvFileBytes(const std::string& path, std::string& error);

// Reads the file; the programme is whole or refused whole, the path named in the refusal.
TProgrammeReadResult ReadProgrammeFile(const std::string& path);
// Writes it so that the new text replaces the old file at once; a failed save leaves the old
// file as it was.
TSaveResult SaveProgrammeFile(const TProgramme& programme, const std::string& path);

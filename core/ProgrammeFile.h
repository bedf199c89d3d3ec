#pragma once

#include <cstddef>
#include <string>

#include "core/ProgrammeCsv.h"
#include "core/SettingsFile.h"

// The largest programme file read; anything bigger is refused.
constexpr std::size_t kMaxProgrammeFileBytes = 8u << 20;

// Reads the file; the programme is whole or refused whole, the path named in the refusal.
TProgrammeReadResult ReadProgrammeFile(const std::string& path);
// Writes it so that the new text replaces the old file at once; a failed save leaves the old
// file as it was.
TSaveResult SaveProgrammeFile(const TProgramme& programme, const std::string& path);

#pragma once

#include <string>
#include <string_view>

#include "core/ProgrammeItem.h"
#include "core/SettingsFile.h"

// A programme kept as a spreadsheet saves it: CSV with a header row naming its columns
// (English or Japanese names, any order; the title and the duration are required), UTF-8 with
// or without a byte-order mark or Shift_JIS, separated by commas or semicolons, fields quoted
// where they hold a separator, a quote or a line break.

struct TProgrammeReadResult {
    bool ok = false;
    TProgramme programme;
    // Why the file was refused, naming the line and the column, in the program's Japanese.
    std::string error;
    int line = 0;        // 1-based line of the file where the fault is; 0 for the whole file
    std::string column;  // the column's name as the header has it; empty when none
};

// The largest programme file read; anything bigger is refused.
constexpr std::size_t kMaxProgrammeFileBytes = 8u << 20;

// Reads the bytes of a file; the programme is whole or refused whole.
TProgrammeReadResult ParseProgrammeCsv(std::string_view bytes);
TProgrammeReadResult ReadProgrammeFile(const std::string& path);

// The programme as UTF-8 CSV without a byte-order mark, comma-separated, with the columns it was
// read with, under their English names.
std::string FormatProgrammeCsv(const TProgramme& programme);
// Writes it so that the new text replaces the old file at once; a failed save leaves the old
// file as it was.
TSaveResult SaveProgrammeFile(const TProgramme& programme, const std::string& path);

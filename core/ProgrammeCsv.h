#pragma once

#include <string>
#include <string_view>

#include "core/ProgrammeItem.h"

// A programme in CSV (the grammar of core/CsvGrammar.h): a header row naming its columns
// (English or Japanese names, any order; the title and the duration are required), then one
// record for each item.

struct TProgrammeReadResult {
    bool ok = false;
    TProgramme programme;
    // Why the file was refused, naming the line and the column, in the program's Japanese.
    std::string error;
    int line = 0;        // 1-based line of the file where the fault is; 0 for the whole file
    std::string column;  // the column's name as the header has it; empty when none
};

// Reads the bytes of a file; the programme is whole or refused whole.
TProgrammeReadResult ParseProgrammeCsv(std::string_view bytes);

// The programme as UTF-8 CSV without a byte-order mark, comma-separated, with the columns it was
// read with, under their English names.
std::string FormatProgrammeCsv(const TProgramme& programme);

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/CsvRefusal.h"
#include "core/Paper.h"

// A sitting's papers in CSV (the grammar of core/CsvGrammar.h): a header row naming its columns
// (English or Japanese names, any order; the subject, the paper and the duration are required),
// then one record for each paper, 1 to kMaxPapers of them.

struct TPapersReadResult {
    bool ok = false;
    std::vector<TPaper> papers;
    // Why the file was refused, naming the line and the column, in the program's Japanese.
    std::string error;
    TCsvRefusal refusal;
};

// Reads the bytes of a file; the papers are whole or refused whole.
TPapersReadResult ParsePapersCsv(std::string_view bytes);
// Reads the file, the path named in a refusal to read it.
TPapersReadResult ReadPapersFile(const std::string& path);

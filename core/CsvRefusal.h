#pragma once

#include <string>

// Why a CSV file is refused: where, and what the value must be.
struct TCsvRefusal {
    int line = 0;        // 1-based line of the file; 0 for the whole file
    std::string column;  // the column's name as the header has it; empty when none
    std::string reason;
};

// "3 行目の「時間」: …", "3 行目: …", or the reason alone for the whole file.
std::string CsvRefusalText(const TCsvRefusal& refusal);

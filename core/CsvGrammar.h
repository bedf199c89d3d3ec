#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// CSV as a spreadsheet saves it, whatever its columns: UTF-8 with or without a byte-order mark,
// or Shift_JIS; fields separated by commas or semicolons, the first of either outside quotes in
// the first line holding anything deciding which; a field quoted where it holds a separator, a
// quote or a line break, "" standing for a quote inside; blanks around a plain field, a carriage
// return among them, no part of it.

// The bytes as UTF-8 text: UTF-8 with or without its mark, else Shift_JIS; a file marked UTF-8
// is nothing else. Nothing where no reading fits.
std::optional<std::string> DecodeCsvBytes(std::string_view bytes);

// One record: its fields, and the line of the text it starts on.
struct TCsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// Where the reading stopped, and why, in the program's Japanese.
struct TCsvFault {
    int line = 0;
    std::size_t field = 0;  // of the record it stopped in
    std::string reason;
};

// The records that hold anything, in order, up to where a fault stopped the reading.
struct TCsvRecords {
    std::vector<TCsvRecord> records;
    std::optional<TCsvFault> fault;
};

TCsvRecords ReadCsvRecords(std::string_view text);

// The field without the blanks at either end.
std::string_view CsvTrimmed(std::string_view field);

// The fields as one comma-separated line, each quoted only where reading it plain would change
// it.
std::string CsvLine(const std::vector<std::string>& fields);

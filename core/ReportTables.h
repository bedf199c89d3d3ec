#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/JournalEntry.h"

// A report's table as the files show it: its title, its column names and its rows of texts.
struct TReportTable {
    std::string title;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// What a day's reports hand in: the programme planned against actual and the exam sitting's
// record, each part that the day has anything of as a table, in that order.
struct TJournalReport {
    std::string day;  // "2027-01-01"
    std::vector<TReportTable> tables;
};

TJournalReport BuildJournalReport(const std::string& day,
                                  const std::vector<TJournalEntry>& entries);

// A span as "1:05:10", with its sign where asked: "+0:01:10", "-0:00:45".
std::string ReportSpan(int seconds, bool withSign = false);

// What a report file is written as, by its name's suffix in any case: "day.pdf", "day.CSV".
enum class TReportFormat { None, Pdf, Csv };
TReportFormat ReportFormatOf(std::string_view path);

#pragma once

#include <string>

#include "core/ReportTables.h"

// The report as CSV a spreadsheet opens right: UTF-8 with its byte-order mark; a line naming
// the day, then each table as its title, its header and its rows, a blank line before each.
std::string ReportCsvText(const TJournalReport& report);

// Writes it so that the file appears whole or not at all; empty when written, else why not in
// the program's Japanese.
std::string WriteReportCsv(const TJournalReport& report, const std::string& path);

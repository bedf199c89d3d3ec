#pragma once

#include <QString>

#include "core/ReportTables.h"

// Writes the report as an A4 PDF to print: the day and the page's number of all at the foot of
// every page ("1 / 3"), each table under its title with its header again atop a page it runs
// on to, in the program's Japanese gothic, embedded. The file appears whole or not at all: it is
// written beside the target and renamed over it. Empty when written, else why not.
QString WriteReportPdf(const TJournalReport& report, const QString& path);

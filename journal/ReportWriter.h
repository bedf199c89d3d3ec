#pragma once

#include <QString>

class TJournalDays;

// Writes the day's reports from its journal to the file, as PDF or CSV by the file's suffix
// (".pdf", ".csv"); the day as "2027-01-01". Empty when written, else why not, and nothing of a
// refused or failed report is left behind.
QString WriteJournalReport(const TJournalDays& journal, const QString& path, const QString& day);

// Whether the file's suffix names a report the program writes.
bool IsReportPath(const QString& path);

#pragma once

#include <QString>
#include <functional>

class QObject;
class TJournalDays;

// Writes the day's reports from its journal to the file, as PDF or CSV by the file's suffix
// (".pdf", ".csv"); the day as "2027-01-01". Empty when written, else why not, and nothing of a
// refused or failed report is left behind.
QString WriteJournalReport(const TJournalDays& journal, const QString& path, const QString& day);

// The same, the day's entries read at once and the file written on a worker, so that a long
// report never holds up the clock; told is called in the context's thread with what became of it,
// unless the context is gone by then.
void WriteJournalReportLater(const TJournalDays& journal, const QString& path, const QString& day,
                             QObject* context, std::function<void(const QString&)> told);

/*
 * Appends entries to the journal's file, counting those that succeed and reporting each failure
 * with the path of the entry's day.
 */
#include "journal/JournalDisk.h"

#include "core/IsoMoment.h"
#include "core/JournalFolder.h"

TJournalDisk::TJournalDisk(std::string folder) : file_(std::move(folder)) {}

void TJournalDisk::Append(const TJournalEntry& entry) {
    if (const int error = file_.Append(entry); error != 0) {
        emit failed(error,
                    QString::fromStdString(JournalDayPath(file_.Folder(), IsoDay(entry.at))));
        return;
    }
    written_.fetch_add(1);
}

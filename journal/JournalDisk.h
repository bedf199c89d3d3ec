#pragma once

#include <QObject>
#include <atomic>

#include "core/JournalEntry.h"
#include "core/JournalFile.h"

// The journal's file as its writing thread holds it: each entry appended and on the disk before
// the next is taken up.
class TJournalDisk : public QObject {
    Q_OBJECT

public:
    explicit TJournalDisk(std::string folder);

    // On the writing thread.
    void Append(const TJournalEntry& entry);
    // The entries on the disk so far; from any thread.
    int Written() const { return written_.load(); }

signals:
    // An entry could not be written: the system's error number.
    void failed(int error, const QString& path);

private:
    TJournalFile file_;
    std::atomic<int> written_{0};
};

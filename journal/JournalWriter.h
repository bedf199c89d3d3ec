#pragma once

#include <QObject>
#include <QThread>
#include <memory>

#include "core/JournalEntry.h"

class TJournalDisk;

// Writes the journal's entries on a thread of its own, in the order given, each line on the
// disk (fdatasync) before the next is written. The clock's thread only hands an entry over:
// a disk that takes its time to sync, or a full one, never holds up a tick, and the order on the
// disk is the order things happened. A line is on the disk one sync after it is handed over; a
// kill loses only what is still in the queue, which on a working disk is the line being written.
// Closing writes everything still queued before it returns.
class TJournalWriter : public QObject {
    Q_OBJECT

public:
    explicit TJournalWriter(const std::string& folder, QObject* parent = nullptr);
    ~TJournalWriter() override;

    void Write(const TJournalEntry& entry);
    // The entries on the disk so far; the rest wait in the queue or failed.
    int Written() const;

signals:
    // An entry could not be written, with why; on the writer's owner's thread.
    void failed(int error, const QString& path);

private:
    QThread thread_;
    // Lives on the thread, and is deleted there once it has written the queue out.
    TJournalDisk* disk_;
};

#include "journal/JournalWriter.h"

#include "journal/JournalDisk.h"

TJournalWriter::TJournalWriter(const std::string& folder, QObject* parent)
    : QObject(parent), disk_(new TJournalDisk(folder)) {
    thread_.setObjectName(QStringLiteral("journal"));
    disk_->moveToThread(&thread_);
    connect(disk_, &TJournalDisk::failed, this, &TJournalWriter::failed, Qt::QueuedConnection);
    connect(&thread_, &QThread::finished, disk_, &QObject::deleteLater);
    thread_.start();
}

// The thread is asked to end behind every entry already queued, so that all of them are
// written before it does; the program is closing, and waits for those lines only.
TJournalWriter::~TJournalWriter() {
    QMetaObject::invokeMethod(
        disk_, [thread = &thread_] { thread->quit(); }, Qt::QueuedConnection);
    thread_.wait();
}

void TJournalWriter::Write(const TJournalEntry& entry) {
    QMetaObject::invokeMethod(
        disk_, [disk = disk_, entry] { disk->Append(entry); }, Qt::QueuedConnection);
}

int TJournalWriter::Written() const {
    return disk_->Written();
}

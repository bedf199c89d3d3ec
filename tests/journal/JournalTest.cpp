/*
 * Runs a TJournal on a temporary folder and a fake clock and compares what it leaves on the disk
 * with what was handed to it. Entries go in through Record and AddNote; most tests then let the
 * journal go out of scope, which finishes the writing, and only after that read the day back with
 * ReadJournalDay. Writing does not happen within the call, so the failure tests keep the journal
 * alive and wait on its failed signal and its Written count.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "core/JournalFolder.h"
#include "journal/Journal.h"
#include "tests/core/FakeTimeSource.h"

namespace {

// The 600 ms tell cutting from rounding: 09:00:00.600 must read back as 09:00:00, where rounding
// would give 09:00:01.
const TDateTime kNine = At(2027, 1, 1, 9, 0, 0, 600);

std::string FolderIn(const QTemporaryDir& dir) {
    return JournalFolder(dir.path().toStdString());
}

}  // namespace

class JournalTest : public QObject {
    Q_OBJECT

private slots:
    // Entries carry the second (cut, not rounded), the trust as it stood and the source standing,
    // the innermost while sources nest.
    void entriesCarryTheMomentTheTrustAndTheSource() {
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        {
            TJournal journal(time, FolderIn(dir));
            journal.Record(JournalKind::kStop);
            journal.SetTrust("yes");
            {
                // Both sources stand when the note is added, and the note must carry the later
                // one. They end with this block, before the next entry is recorded.
                const TJournal::TFrom bus(journal, JournalSource::kBus);
                const TJournal::TFrom http(journal, "http 192.0.2.7");
                // The blanks at the ends go and the tab becomes a space, so the file holds "入室
                // 9:12"; a tab is not refused as a control character.
                QVERIFY(
                    journal.AddNote(QStringLiteral("  入室\t9:12 "), At(2027, 1, 1, 8, 59, 58, 900))
                        .ok);
            }
            journal.Record(JournalKind::kResume, {{"seconds", "60"}}, JournalSource::kClock);
        }
        const std::vector<TJournalEntry> read = ReadJournalDay(FolderIn(dir), "2027-01-01");
        // The order is that of recording, not of the moments: the note of 08:59:58 stays second.
        // The first entry shows the defaults, trust "unknown" and an empty source.
        const std::vector<TJournalEntry> expected{
            {At(2027, 1, 1, 9, 0, 0), "unknown", "stop", "", {}},
            {At(2027, 1, 1, 8, 59, 58), "yes", "note", "http 192.0.2.7", {{"text", "入室 9:12"}}},
            {At(2027, 1, 1, 9, 0, 0), "yes", "resume", "clock", {{"seconds", "60"}}},
        };
        QVERIFY(read == expected);
    }

    void notesAreCheckedFirst_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // One character over the limit; the test itself adds a note of exactly 500, which must
        // pass.
        QTest::newRow("too long") << QString(501, u'x') << "--note takes at most 500 characters";
        QTest::newRow("an escape")
            << QStringLiteral("a\x1b[2J") << "--note takes no control characters";
        QTest::newRow("empty") << QStringLiteral(" ") << "--note wants a text";
    }

    void notesAreCheckedFirst() {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        {
            TJournal journal(time, FolderIn(dir));
            const TApplyResult added = journal.AddNote(text);
            QVERIFY(!added.ok);
            QCOMPARE(QString::fromStdString(added.error), refusal);
            QVERIFY(journal.AddNote(QString(500, u'x')).ok);
        }
        // One entry is the accepted note, so the refused one left nothing in the file.
        QCOMPARE(ReadJournalDay(FolderIn(dir), "2027-01-01").size(), std::size_t{1});
    }

    // Closing waits for the queue: every entry handed over is on the disk once it returns.
    void closingWritesOutTheQueue() {
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        constexpr int kEntries = 500;
        {
            TJournal journal(time, FolderIn(dir));
            for (int entry = 0; entry < kEntries; ++entry) {
                journal.Record(JournalKind::kNote, {{"text", std::to_string(entry)}});
            }
        }
        // Read only after the block has destroyed the journal; earlier, part of the queue could
        // still be missing.
        const std::vector<TJournalEntry> read = ReadJournalDay(FolderIn(dir), "2027-01-01");
        QCOMPARE(read.size(), std::size_t{kEntries});
        for (int entry = 0; entry < kEntries; ++entry) {
            // Each text is its own index, so a swapped, lost or doubled entry shows here even when
            // the count is right.
            QCOMPARE(read[static_cast<std::size_t>(entry)].Field("text"), std::to_string(entry));
        }
    }

    // A full disk is told once, the clock going on meanwhile; the entries after the disk has
    // room again are written.
    void aFullDiskIsToldOnce() {
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        const std::string folder = FolderIn(dir);
        std::filesystem::create_directories(folder);
        const std::string day = JournalDayPath(folder, "2027-01-01");
        // On Linux every write to /dev/full fails with "No space left on device", so the day's
        // path stands for a full disk. The folder is made first because the link needs it.
        std::filesystem::create_symlink("/dev/full", day);
        {
            TJournal journal(time, folder);
            QSignalSpy failed(&journal, &TJournal::failed);
            journal.Record(JournalKind::kStop);
            journal.Record(JournalKind::kResume);
            QTRY_COMPARE(failed.size(), 1);
            QVERIFY2(failed.first().first().toString().contains(QStringLiteral("No space left")),
                     qPrintable(failed.first().first().toString()));
            // Removes the link, not the device, so the next write finds the path free and makes an
            // ordinary file there.
            std::filesystem::remove(day);
            journal.Record(JournalKind::kNote, {{"text", "after"}});
            QTRY_COMPARE(journal.Written(), 1);
            QCOMPARE(failed.size(), 1);
        }
        const std::vector<TJournalEntry> read = ReadJournalDay(folder, "2027-01-01");
        QCOMPARE(read.size(), std::size_t{1});
        QCOMPARE(read.front().Field("text"), std::string("after"));
    }

    // A folder that cannot be made (its place taken by a file) is told too.
    void aFolderThatCannotBeMadeIsTold() {
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        // A plain file where a directory is needed fails for root as well, which withdrawn
        // permissions would not.
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        TJournal journal(time, JournalFolder(file.fileName().toStdString()));
        QSignalSpy failed(&journal, &TJournal::failed);
        journal.Record(JournalKind::kStop);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(journal.Written(), 0);
    }
};

QTEST_GUILESS_MAIN(JournalTest)
#include "JournalTest.moc"

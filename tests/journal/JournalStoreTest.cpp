#include <QTemporaryDir>
#include <QtTest>

#include "core/JournalFolder.h"
#include "journal/Journal.h"
#include "journal/JournalStore.h"
#include "tests/core/FakeTimeSource.h"

namespace {

const TDateTime kNine = At(2027, 1, 1, 9, 0, 0);

}  // namespace

class JournalStoreTest : public QObject {
    Q_OBJECT

private slots:
    // A note shows the moment it is added, before the writer has it on the disk, and only once
    // after; the days kept and their entries are the files' own.
    void aNoteShowsAtOnceAndOnce() {
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        const std::string folder = JournalFolder(dir.path().toStdString());
        TJournal journal(time, folder);
        TJournalStore store(folder, &journal);
        journal.Record(JournalKind::kStop);
        QCOMPARE(store.AddNote(At(2027, 1, 1, 8, 59, 30, 700), "受験者が入室"), std::string());
        const auto notes = [&] {
            int count = 0;
            for (const TJournalEntry& entry : store.Read("2027-01-01")) {
                count += entry.kind == JournalKind::kNote && entry.Field("text") == "受験者が入室";
            }
            return count;
        };
        QCOMPARE(notes(), 1);
        QCOMPARE(store.Read("2027-01-01").front().kind, std::string(JournalKind::kNote));
        QCOMPARE(store.Days(), std::vector<std::string>{"2027-01-01"});
        QTRY_COMPARE(journal.Written(), 2);
        QCOMPARE(notes(), 1);
        QCOMPARE(ReadJournalDay(folder, "2027-01-01").size(), std::size_t{2});
    }

    // A refused note is not shown, and a store of the files alone takes none.
    void refusedNotesAreNotShown() {
        QTemporaryDir dir;
        FakeTimeSource time(kNine);
        const std::string folder = JournalFolder(dir.path().toStdString());
        TJournal journal(time, folder);
        TJournalStore store(folder, &journal);
        QCOMPARE(store.AddNote(kNine, "a\x1b[2J"),
                 std::string("--note takes no control characters"));
        QVERIFY(store.Read("2027-01-01").empty());
        TJournalStore filesAlone(folder);
        QVERIFY(!filesAlone.AddNote(kNine, "メモ").empty());
        QVERIFY(filesAlone.Days().empty());
    }
};

QTEST_GUILESS_MAIN(JournalStoreTest)
#include "JournalStoreTest.moc"

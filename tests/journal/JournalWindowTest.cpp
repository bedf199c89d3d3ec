/*
 * Drives the journal window as a user would, by keys, choosers and buttons, and checks both the
 * table it shows and the days kept behind it. Each test builds its own JournalFixture: a fake
 * clock, days held in memory and filled by TwoDays, a desk over both, and the window on that desk.
 * Nothing is shared between tests, so a note typed in one cannot change the row counts of another.
 * Only the reports touch the disk, through the save dialog and a temporary folder.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "core/MemoryJournalDays.h"
#include "journal/JournalPresence.h"
#include "journal/JournalTableModel.h"
#include "tests/core/TempDir.h"
#include "tests/support/JournalEntries.h"
#include "tests/support/ModalDismisser.h"
#include "tests/support/ToolWindowFixture.h"

namespace {

// The fixture's clock starts here and moves only when a test advances it. Every entry of the day
// lies within the hour before, well clear of midnight.
const TDateTime kNow = At(2027, 1, 1, 10, 0, 0);

// A day with something of each part, and the day before with one note.
std::vector<TJournalEntry> TwoDays() {
    // One entry falls on 2026-12-31 and seven on 2027-01-01, oldest first. The tests rely on these
    // numbers, on the order and on the last note, so an entry added here changes the expected rows
    // of several of them.
    return {Note(At(2026, 12, 31, 17, 0), "前日のメモ"),
            Entry(kNow - Span(1), JournalKind::kPeriod, {{"limit", "1:00"}}),
            ItemStart(kNow - Span(1), 1, "開会", "", 300),
            ItemEnd(kNow - Span(0, 55), 1, 300),
            Entry(kNow - Span(0, 50), JournalKind::kPaperStart, {{"paper", "第1問"}}),
            Entry(kNow - Span(0, 40), JournalKind::kBreakStart, {{"candidate", "0123"}}),
            Entry(kNow - Span(0, 30), JournalKind::kTrust, {{"sync", "no"}}),
            Note(kNow - Span(0, 20), "受験者が入室")};
}

// A base of its own, listed before the window's fixture, because bases are built in order: the
// desk must exist when ToolWindowFixture receives it, and must outlive it. Within the struct, the
// clock and the days come before the desk that takes them.
struct JournalParts {
    FakeTimeSource time{kNow};
    TMemoryJournalDays days = DaysOf(TwoDays());
    TJournalDesk desk{days, time};
};

struct JournalFixture : JournalParts, ToolWindowFixture<TJournalPresence> {
    JournalFixture() : ToolWindowFixture(desk) {}

    QTableView* Table() const { return Find<QTableView>("entries"); }
    int Rows() const { return Table()->model()->rowCount(); }
    // Reads from the model the view is showing, so rows are counted as filtered and for the day
    // chosen.
    QString Cell(int row, int column) const {
        return Table()->model()->index(row, column).data().toString();
    }
    QString LastText() const { return Cell(Rows() - 1, TJournalTableModel::kText); }

    // Picks an entry of a closed chooser by the arrow keys, as the keyboard does.
    void Choose(const char* name, int index) const {
        // Home goes to the first entry whatever was chosen before, so index 2 is always Home,
        // Down, Down. Keys also count as the user's choice, which setting the index from code
        // would not.
        auto* chooser = Find<QComboBox>(name);
        chooser->setFocus();
        QTest::keyClick(chooser, Qt::Key_Home);
        for (int i = 0; i < index; ++i) {
            QTest::keyClick(chooser, Qt::Key_Down);
        }
    }

    // Into the note field, a second of the wall clock between keys.
    void TypeNote(const QString& text) {
        auto* field = Find<QLineEdit>("note");
        field->setFocus();
        for (const QChar c : text) {
            // ASCII goes in as key presses, the rest as text committed by an input method, since
            // such characters have no key. Each QChar is sent alone, so a character outside the
            // basic plane would arrive as two broken halves.
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QInputMethodEvent converted;
                converted.setCommitString(c);
                QApplication::sendEvent(field, &converted);
            }
            // The clock moves after the character, so the first one goes in at the moment the call
            // began and n characters leave the clock n seconds on.
            time.AdvanceMs(1000);
        }
    }
};

}  // namespace

class JournalWindowTest : public QObject {
    Q_OBJECT

private slots:
    void OpensByItsKeyAndCloses_data();
    void OpensByItsKeyAndCloses();
    void NoteTakesTheMomentItsTypingBegan_data();
    void NoteTakesTheMomentItsTypingBegan();
    void FiltersByKind_data();
    void FiltersByKind();
    void ShowsAnotherDayKept();
    void WritesTheReports_data();
    void WritesTheReports();
};

void JournalWindowTest::OpensByItsKeyAndCloses_data() {
    // The rows come from the shared fixture; the test fetches their int column "key".
    JournalFixture::AddCloseKeyRows();
}

void JournalWindowTest::OpensByItsKeyAndCloses() {
    QFETCH(int, key);
    JournalFixture f;
    QVERIFY(f.OpensFirstTime());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("日誌"));
    // Today's entries, the latest last.
    QCOMPARE(f.Find<QComboBox>("day")->currentText(), QStringLiteral("2027-01-01"));
    // The note of the day before is left out: seven of the eight entries.
    QCOMPARE(f.Rows(), 7);
    QCOMPARE(f.LastText(), QStringLiteral("受験者が入室"));
    // Twenty minutes before 10:00:00, the moment TwoDays gives the last note.
    QCOMPARE(f.Cell(f.Rows() - 1, TJournalTableModel::kTime), QStringLiteral("09:40:00"));
    QVERIFY(f.ClosesByAndReopens(static_cast<Qt::Key>(key)));
    QVERIFY(f.MainWindowKeyCloses());
}

void JournalWindowTest::NoteTakesTheMomentItsTypingBegan_data() {
    QTest::addColumn<QString>("first");  // typed, then erased when "second" is given
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondsIn");  // when the kept note's first key went in
    QTest::addColumn<QString>("kept");
    QTest::newRow("typed") << QStringLiteral("door 9:12") << QString() << 0
                           << QStringLiteral("door 9:12");
    QTest::newRow("through the input method")
        << QStringLiteral("避難開始") << QString() << 0 << QStringLiteral("避難開始");
    // "abc" goes in at seconds 0, 1 and 2 and leaves the clock at 3. Erasing takes no time on it,
    // so the "f" of "fire" goes in at second 3.
    QTest::newRow("erased and typed again")
        << QStringLiteral("abc") << QStringLiteral("fire") << 3 << QStringLiteral("fire");
}

// Enter adds the note at the moment its first key went into the empty field, however long the
// typing took; an emptied field starts a new note.
void JournalWindowTest::NoteTakesTheMomentItsTypingBegan() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, secondsIn);
    QFETCH(QString, kept);
    JournalFixture f;
    QVERIFY(f.OpenWindow());
    f.TypeNote(first);
    if (!second.isEmpty()) {
        for (qsizetype i = 0; i < first.size(); ++i) {
            f.Key(Qt::Key_Backspace);
        }
        f.TypeNote(second);
    }
    // Sets Enter well apart from the first key: "door 9:12" has nine characters, so Enter comes 39
    // seconds in, yet the note must carry 10:00:00.
    f.time.AdvanceMs(30000);
    f.Key(Qt::Key_Return);
    const std::vector<TJournalEntry> today = f.days.Read("2027-01-01");
    // The day's seven entries and the new note, read from the days themselves; the table is
    // checked separately below.
    QCOMPARE(today.size(), 8u);
    QCOMPARE(today.back().kind, std::string(JournalKind::kNote));
    QCOMPARE(QString::fromStdString(today.back().Field("text")), kept);
    QCOMPARE(today.back().at, kNow + Span(0, 0, secondsIn));
    QCOMPARE(f.Find<QLineEdit>("note")->text(), QString());
    QCOMPARE(f.Rows(), 8);
    QCOMPARE(f.LastText(), kept);
    // Enter in the emptied field adds nothing.
    f.Key(Qt::Key_Return);
    QCOMPARE(f.days.Read("2027-01-01").size(), 8u);
}

void JournalWindowTest::FiltersByKind_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("kinds");
    // The full list follows the order of the day's entries. The clock entry (時計) belongs to none
    // of the three narrower choices and shows only here.
    QTest::newRow("all") << 0 << QStringLiteral("すべて")
                         << QStringList{QStringLiteral("計時"),     QStringLiteral("項目開始"),
                                        QStringLiteral("項目終了"), QStringLiteral("試験開始"),
                                        QStringLiteral("休憩開始"), QStringLiteral("時計"),
                                        QStringLiteral("メモ")};
    QTest::newRow("exam") << 1 << QStringLiteral("試験")
                          << QStringList{QStringLiteral("試験開始"), QStringLiteral("休憩開始")};
    QTest::newRow("programme") << 2 << QStringLiteral("進行表")
                               << QStringList{QStringLiteral("計時"), QStringLiteral("項目開始"),
                                              QStringLiteral("項目終了")};
    QTest::newRow("notes") << 3 << QStringLiteral("メモ") << QStringList{QStringLiteral("メモ")};
}

void JournalWindowTest::FiltersByKind() {
    QFETCH(int, choice);
    QFETCH(QString, words);
    QFETCH(QStringList, kinds);
    JournalFixture f;
    QVERIFY(f.OpenWindow());
    f.Choose("filter", choice);
    // Makes sure the keys reached the choice meant, so a reordered chooser fails here and not as a
    // puzzling list of kinds.
    QCOMPARE(f.Find<QComboBox>("filter")->currentText(), words);
    QStringList shown;
    for (int row = 0; row < f.Rows(); ++row) {
        shown.append(f.Cell(row, TJournalTableModel::kKind));
    }
    QCOMPARE(shown, kinds);
}

// The days kept, newest first; another day chosen shows its entries, and a note typed then goes
// to today's.
void JournalWindowTest::ShowsAnotherDayKept() {
    JournalFixture f;
    QVERIFY(f.OpenWindow());
    auto* day = f.Find<QComboBox>("day");
    // Entry 0 is 2027-01-01 and entry 1 is 2026-12-31, the one picked next.
    QCOMPARE(day->count(), 2);
    f.Choose("day", 1);
    QCOMPARE(day->currentText(), QStringLiteral("2026-12-31"));
    QCOMPARE(f.Rows(), 1);
    QCOMPARE(f.LastText(), QStringLiteral("前日のメモ"));
    f.TypeNote(QStringLiteral("x"));
    f.Key(Qt::Key_Return);
    // Adding the note brings the window back to the clock's day, where it is the eighth row; the
    // older day keeps its single entry.
    QCOMPARE(day->currentText(), QStringLiteral("2027-01-01"));
    QCOMPARE(f.Rows(), 8);
    QCOMPARE(f.days.Read("2026-12-31").size(), 1u);
}

void JournalWindowTest::WritesTheReports_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("written");
    QTest::newRow("csv") << QStringLiteral("write-csv") << QStringLiteral("day.csv")
                         << QStringLiteral("書き出しました") << true;
    QTest::newRow("pdf") << QStringLiteral("write-pdf") << QStringLiteral("day.pdf")
                         << QStringLiteral("書き出しました") << true;
    // The temporary folder has no "none" in it, so the file cannot be created and the window must
    // say so.
    QTest::newRow("a missing folder")
        << QStringLiteral("write-pdf") << QStringLiteral("none/day.pdf")
        << QStringLiteral("書き込めません") << false;
    // The suffix is refused whichever button was pressed, and the message names the two that are
    // taken.
    QTest::newRow("another suffix") << QStringLiteral("write-csv") << QStringLiteral("day.txt")
                                    << QStringLiteral(".pdf か .csv") << false;
}

// The button asks for a file in the save dialog and tells what became of the report.
void JournalWindowTest::WritesTheReports() {
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QString, told);
    QFETCH(bool, written);
    JournalFixture f;
    QVERIFY(f.OpenWindow());
    TempDir dir;
    const QString path = QString::fromStdString(dir.File(file.toStdString()));
    // Must stand before the click: the save dialog is modal and holds click() until it closes, so
    // the answer has to come from inside its event loop. The name field is found by the object
    // name it has in Qt's own file dialog, which a native dialog would not offer.
    ModalDismisser dismisser(QString(), [&path](QDialog& dialog) {
        // Typed into its name field, as a user gives a file in another folder.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    f.Find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(dismisser.Seen(), 1);
    QCOMPARE(dismisser.SeenClass(), QStringLiteral("QFileDialog"));
    // Looks for a part of the message only, and waits for it, as it need not be there when click()
    // returns.
    QTRY_VERIFY2(f.Label("message").contains(told), qPrintable(f.Label("message")));
    // Checks the disk as well as the words: a refused or failed report leaves no file at the path.
    QCOMPARE(QFile::exists(path), written);
}

// Widgets need a QApplication, which this main makes; the guiless one would not do.
QTEST_MAIN(JournalWindowTest)
#include "JournalWindowTest.moc"

/*
 * Drives the programme window by keys, clicks, edits and drops, and checks its table and labels,
 * the runner behind it and the files it writes. The fake clock starts at 10:00 on a fixed day and
 * moves on by TickUntil, which makes the planned and projected times exact. The fixture opens the
 * window over a runner tied to that clock, and two of its fields answer the file dialogs. Each
 * test builds its own fixture, so nothing carries over between tests. Within a test the order
 * counts: an answer is set before the key that asks for it, and the window is opened before a
 * helper touches its table.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "core/ProgrammeFile.h"
#include "model/ProgrammeRunner.h"
#include "programme/ProgrammePresence.h"
#include "programme/ProgrammeTableModel.h"
#include "programme/ProgrammeWindow.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/MessageBoxCatcher.h"
#include "tests/support/ModalDismisser.h"
#include "tests/support/ToolWindowFixture.h"

namespace {

using TColumn = TProgrammeTableModel::TColumn;

// The expected times in the tests are all worked out from this second, so moving it means working
// them out again.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);

// From 10:00: 10:05, 10:35 (on from the one before), 10:45, and 11:30 by the clock.
const QByteArray kDay =
    "title,duration,start,yellow,red,note\n"
    "開会,0:05,,,,\n"
    "基調講演,0:30,,5,2,壇上にマイク\n"
    "質疑,0:10,linked,,,\n"
    "休憩,0:15,,,,\n"
    "パネル,0:40,11:30,10,5,司会は山田\n";
const QStringList kDayTitles{"開会", "基調講演", "質疑", "休憩", "パネル"};

// A clock on a fake wall clock with a runner.
struct ProgrammeParts {
    // The runner is built from the clock's model and store, so the clock has to be declared first;
    // it is then also destroyed last.
    ClockFixture clock{kTen};
    TProgrammeRunner runner{*clock.model, *clock.store};
};

// The runner, a stand-in for the main window and the programme window's presence on it; the
// file dialogs answer what the test sets. Once the window is open, every change of its table's
// model is checked against the rules of Qt's item models.
struct ProgrammeFixture : ProgrammeParts, ToolWindowFixture<TProgrammePresence> {
    // The parts are a base and not members because bases are built in order: the runner has to
    // exist before ToolWindowFixture receives it.
    ProgrammeFixture() : ToolWindowFixture(runner) {}

    // The file is flushed and closed when it goes out of scope, so it can be read once the path is
    // returned. A file of the same name is replaced.
    QString Write(const QString& name, const QByteArray& text) const {
        QString path = clock.dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    // Opens the window by F9 in the main window, as the user does.
    TProgrammeWindow* OpenWindow() {
        if (ToolWindowFixture::OpenWindow() == nullptr) {
            return nullptr;
        }
        // The answers are read when a dialog would open, not now, so a test can change them at any
        // time before the key that asks.
        window->SetFileDialogs([this](QWidget*, const QString&) { return openAnswer; },
                               [this](QWidget*, const QString&) { return saveAnswer; });
        // The tester watches the model the table has at this moment, so it is made anew at each
        // opening. A broken model rule fails the running test.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return window;
    }

    // Opens the window and the file through 開く.
    TProgrammeWindow* OpenWith(const QByteArray& text) {
        // The answer has to be in place before Ctrl+O. The window is returned whether or not the
        // file was accepted, so a test has to look at the table to know that.
        openAnswer = Write(QStringLiteral("day.csv"), text);
        if (OpenWindow() == nullptr) {
            return nullptr;
        }
        Key(Qt::Key_O, Qt::ControlModifier);
        return window;
    }

    // Found by its object name, so the table in the window has to keep the name "items". This and
    // the helpers built on it need an open window.
    QTableView* Table() const { return window->findChild<QTableView*>(QStringLiteral("items")); }
    QAbstractItemModel* Model() const { return Table()->model(); }
    QString Cell(int row, int column) const {
        return Model()->index(row, column).data().toString();
    }
    // The running item is marked here: its header reads "▶ 1" instead of "1".
    QString RowHeader(int row) const {
        return Model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    }
    QStringList Titles() const {
        QStringList titles;
        for (int row = 0; row < Model()->rowCount(); ++row) {
            titles.append(Cell(row, TColumn::Title));
        }
        return titles;
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // visualRect answers in the viewport's coordinates, and the viewport is where the view
        // takes its mouse events, so the click goes there and not to the table.
        const QRect cell = Table()->visualRect(Model()->index(row, TColumn::Title));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Clicks the cell, opens its editor by F2, types the text in place of the old one and
    // presses Return.
    void EditCell(int row, int column, const QString& text) const {
        const QModelIndex index = Model()->index(row, column);
        // The click makes the cell the current one, which is the one F2 opens.
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                          Table()->visualRect(index).center());
        QTest::keyClick(Table(), Qt::Key_F2);
        // The open editor has the focus, which is how it is found. A failed check leaves only this
        // helper; the calling test is marked as failed but runs on.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        // The old text is selected and deleted first, so that an empty text clears the cell
        // instead of leaving it as it was.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits once the editor has seen the key.
        QCoreApplication::processEvents();
    }

    // Drags the file in from outside and drops it on the middle of the window.
    void Drop(const QString& path) const {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint middle = window->rect().center();
        // The enter event has to come first: QApplication passes a drop on to the widget that
        // accepted the drag. Both events are delivered before sendEvent returns, so the mime data
        // can live on the stack.
        QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
    }

    std::unique_ptr<QAbstractItemModelTester> modelTester;
    QString openAnswer;
    QString saveAnswer;
};

// Rounding comes first, because a time held as a fraction may lie a hair below its second:
// 59,999.9999 ms becomes 60,000 and counts as second 60, not 59. It is no test of nearness: 59,600
// and 60,400 ms differ, though 60,000 and 60,900 agree.
bool SameSecond(TDateTime a, TDateTime b) {
    return RoundToMilliseconds(a) / 1000 == RoundToMilliseconds(b) / 1000;
}

// The clock's limit as hours and two-digit minutes: 0 and 5 give "0:05".
QString LimitText(const ProgrammeFixture& f) {
    const TClockSettings& s = f.clock.model->Settings();
    return QStringLiteral("%1:%2").arg(s.limith).arg(s.limitm, 2, 10, QLatin1Char('0'));
}

}  // namespace

// QtTest runs the private slots in turn. A slot ending in _data is not a test; it fills the table
// of cases for the slot it is named after, which then runs once for each row.
class ProgrammeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f9OpensAndClosesTheWindow() {
        ProgrammeFixture f;
        QVERIFY(f.OpensFirstTime());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("進行表"));
        QCOMPARE(f.Model()->rowCount(), 0);
        QVERIFY(f.ClosesByAndReopens(Qt::Key_F9));
        QVERIFY(f.MainWindowKeyCloses());
    }

    // Before the first item starts, the plan follows the clock: the first item is planned now.
    void openShowsTheItemsAndTheirStarts() {
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        QCOMPARE(f.Titles(), kDayTitles);
        QCOMPARE(f.Label("file"), QStringLiteral("day.csv"));
        QCOMPARE(f.Label("itemOffset"), QString());
        QCOMPARE(f.Label("programmeEnd"), QStringLiteral("終了見込み 定刻"));
        // Each start is the one before plus its duration: 10:00 and 0:05 give 10:05, then 0:30
        // gives 10:35 and 0:10 gives 10:45. The break ends at 11:00, but the last item has a start
        // of its own, 11:30.
        const QStringList planned{"10:00:00", "10:05:00", "10:35:00", "10:45:00", "11:30:00"};
        for (int row = 0; row < planned.size(); ++row) {
            QCOMPARE(f.Cell(row, TColumn::Planned), planned[row]);
            QCOMPARE(f.Cell(row, TColumn::Projected), planned[row]);
        }
        QCOMPARE(f.Cell(1, TColumn::Duration), QStringLiteral("0:30"));
        QCOMPARE(f.Cell(1, TColumn::Yellow), QStringLiteral("5"));
        QCOMPARE(f.Cell(1, TColumn::Red), QStringLiteral("2"));
        QCOMPARE(f.Cell(1, TColumn::Note), QStringLiteral("壇上にマイク"));
        QCOMPARE(f.Cell(2, TColumn::Start), QStringLiteral("linked"));
        QCOMPARE(f.Cell(4, TColumn::Start), QStringLiteral("11:30"));
        // With nothing running, two seconds on the clock move the linked starts by two seconds,
        // while the fixed 11:30 stays.
        f.clock.TickUntil(kTen + Span(0, 0, 2));
        QCOMPARE(f.Cell(0, TColumn::Planned), QStringLiteral("10:00:02"));
        QCOMPARE(f.Cell(1, TColumn::Projected), QStringLiteral("10:05:02"));
        QCOMPARE(f.Cell(4, TColumn::Planned), QStringLiteral("11:30:00"));
    }

    void nextAndPreviousMoveTheRunningItem_data() {
        // Keys and modifiers are carried as int, which a data table takes without registering a
        // type, and are turned back where they are used.
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("modifier");
        QTest::newRow("PageDown, PageUp")
            << int(Qt::Key_PageDown) << int(Qt::Key_PageUp) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Right, Ctrl+Left")
            << int(Qt::Key_Right) << int(Qt::Key_Left) << int(Qt::ControlModifier);
    }

    void nextAndPreviousMoveTheRunningItem() {
        QFETCH(int, next);
        QFETCH(int, previous);
        QFETCH(int, modifier);
        const auto modifiers = Qt::KeyboardModifiers(modifier);
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        QCOMPARE(f.RowHeader(0), QStringLiteral("1"));
        // With no item running, the first press starts item 0 rather than moving past it.
        f.Key(Qt::Key(next), modifiers);
        QCOMPARE(f.runner.RunningIndex(), 0);
        QCOMPARE(f.RowHeader(0), QStringLiteral("▶ 1"));
        QCOMPARE(LimitText(f), QStringLiteral("0:05"));
        // Only one of the five minutes is used, so item 1 starts at 10:01 instead of 10:05, and
        // its projected start becomes the real one.
        f.clock.TickUntil(kTen + Span(0, 1));
        f.Key(Qt::Key(next), modifiers);
        QCOMPARE(f.RowHeader(0), QStringLiteral("1"));
        QCOMPARE(f.RowHeader(1), QStringLiteral("▶ 2"));
        QCOMPARE(LimitText(f), QStringLiteral("0:30"));
        QCOMPARE(f.clock.model->Settings().warnyllw, 5);
        QVERIFY(SameSecond(f.clock.model->Clock().StartTime(), kTen + Span(0, 1)));
        // An item that is over has no start left to project.
        QCOMPARE(f.Cell(0, TColumn::Projected), QString());
        QCOMPARE(f.Cell(1, TColumn::Projected), QStringLiteral("10:01:00"));
        f.Key(Qt::Key(previous), modifiers);
        QCOMPARE(f.RowHeader(0), QStringLiteral("▶ 1"));
        QCOMPARE(LimitText(f), QStringLiteral("0:05"));
    }

    // A running item over its time moves the starts after it each second; only their cells
    // are told, the table is not made anew.
    void projectedStartsFollowTheClock() {
        ProgrammeFixture f;
        // These column titles are Japanese where kDay has English ones; the reader takes both.
        QVERIFY(f.OpenWith("タイトル,時間\n開会,0:05\n講演,0:30\n") != nullptr);
        f.Key(Qt::Key_PageDown);
        // The spies are set after the start, so that only what the ticking clock causes is
        // counted.
        QSignalSpy reset(f.Model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(f.Model(), &QAbstractItemModel::dataChanged);
        // Seven minutes into a five-minute item the next start slips from 10:05 to 10:07 and the
        // end from 10:35 to 10:37, hence 2:00 late. The plan itself stays where the start at 10:00
        // put it.
        f.clock.TickUntil(kTen + Span(0, 7));
        QCOMPARE(f.Label("itemOffset"), QStringLiteral("開始 定刻"));
        QCOMPARE(f.Label("programmeEnd"), QStringLiteral("終了見込み 2:00 遅れ"));
        QCOMPARE(f.Cell(1, TColumn::Planned), QStringLiteral("10:05:00"));
        QCOMPARE(f.Cell(1, TColumn::Projected), QStringLiteral("10:07:00"));
        QCOMPARE(reset.count(), 0);
        QVERIFY(!changed.isEmpty());
        // The first two arguments are the corners of the changed area; with both in the projected
        // column, no other column was told.
        for (const QList<QVariant>& notice : changed) {
            QCOMPARE(notice[0].toModelIndex().column(), int(TColumn::Projected));
            QCOMPARE(notice[1].toModelIndex().column(), int(TColumn::Projected));
        }
    }

    // The running item's start and the programme's end each against its plan, one line each:
    // a fixed item later on takes up a late start, an early start runs on to the end.
    void bothOffsetsAreShown_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TDateTime>("second");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("end");
        // Item 1 was planned for 10:05, so 10:10:27 is 5:27 late. The break then ends at 11:05:27,
        // still before the fixed 11:30, so the end is on time.
        QTest::newRow("late, taken up by a fixed item")
            << kDay << At(2013, 3, 1, 10, 10, 27) << QStringLiteral("開始 5:27 遅れ")
            << QStringLiteral("終了見込み 定刻");
        // Started at 10:03 instead of 10:05, the last item ends at 10:33 instead of 10:35; no
        // fixed start takes up the two minutes.
        QTest::newRow("early") << QByteArray("タイトル,時間\n開会,0:05\n講演,0:30\n")
                               << At(2013, 3, 1, 10, 3, 0) << QStringLiteral("開始 2:00 早い")
                               << QStringLiteral("終了見込み 2:00 早い");
    }

    void bothOffsetsAreShown() {
        QFETCH(QByteArray, file);
        QFETCH(TDateTime, second);
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(file) != nullptr);
        f.Key(Qt::Key_PageDown);
        QCOMPARE(f.Label("itemOffset"), QStringLiteral("開始 定刻"));
        f.clock.TickUntil(second);
        f.Key(Qt::Key_PageDown);
        QCOMPARE(f.runner.RunningIndex(), 1);
        // QTEST compares with the column of that name in the current row of cases.
        QTEST(f.Label("itemOffset"), "item");
        QTEST(f.Label("programmeEnd"), "end");
        const QLabel* itemLine = f.Find<QLabel>("itemOffset");
        const QLabel* endLine = f.Find<QLabel>("programmeEnd");
        QVERIFY(itemLine->isVisible() && endLine->isVisible());
        QVERIFY(itemLine->geometry().bottom() < endLine->geometry().top());
    }

    void editingTheRunningItemsDurationMovesTheClock() {
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        f.Key(Qt::Key_PageDown);
        // The text is hours and minutes, so 0:20 is 1,200 seconds. The new duration reaches the
        // clock's limit although the item is already running, and the next start moves from 10:05
        // to 10:20.
        f.EditCell(0, TColumn::Duration, QStringLiteral("0:20"));
        QCOMPARE(f.runner.Programme().items[0].durationSeconds, 20 * 60);
        QCOMPARE(f.Cell(0, TColumn::Duration), QStringLiteral("0:20"));
        QCOMPARE(f.Cell(1, TColumn::Planned), QStringLiteral("10:20:00"));
        QCOMPARE(LimitText(f), QStringLiteral("0:20"));
        QCOMPARE(f.Label("file"), QStringLiteral("day.csv*"));
        QCOMPARE(f.Label("message"), QString());
    }

    void aRefusedValueLeavesTheCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        // Rows count from 0 here but from 1 in the message. Only the beginning of a message is
        // given, since the test compares no more than that.
        QTest::newRow("no time") << 0 << int(TColumn::Duration) << "0:00"
                                 << "1 行目の「時間」: 時間は";
        QTest::newRow("not a time") << 0 << int(TColumn::Duration) << "ten"
                                    << "1 行目の「時間」: 時間は";
        // One second over the longest duration, just as the 61 further down is one over the
        // largest lead.
        QTest::newRow("past 72 hours") << 1 << int(TColumn::Duration) << "72:00:01"
                                       << "2 行目の「時間」: 時間は";
        QTest::newRow("no such hour") << 3 << int(TColumn::Start) << "25:00"
                                      << "4 行目の「開始」: 開始は";
        QTest::newRow("lead out of range") << 1 << int(TColumn::Yellow) << "61"
                                           << "2 行目の「黄」: 空欄か 1 から 60";
        // This item's yellow lead is 10 minutes, so a red lead of 11 would bring red on before
        // yellow.
        QTest::newRow("red before yellow") << 4 << int(TColumn::Red) << "11"
                                           << "5 行目の「赤」: 黄は赤と同じか";
        QTest::newRow("empty title") << 2 << int(TColumn::Title) << ""
                                     << "3 行目の「タイトル」: タイトルは空に";
    }

    void aRefusedValueLeavesTheCell() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, why);
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        const TProgramme before = f.runner.Programme();
        const QString shown = f.Cell(row, column);
        f.EditCell(row, column, text);
        QCOMPARE(f.Cell(row, column), shown);
        QVERIFY(f.runner.Programme() == before);
        QVERIFY(!f.runner.Modified());
        QVERIFY2(f.Label("message").startsWith(why), qPrintable(f.Label("message")));
        // A refused value changed nothing, so an undo right after it has to leave the programme as
        // it was read.
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.runner.Programme() == before);
    }

    void undoAndRedoAnEdit_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << int(Qt::ControlModifier) << int(Qt::Key_Y);
    }

    void undoAndRedoAnEdit() {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        // Two edits in different columns show the order: undo takes back the note first and the
        // title second, and redo brings them back the other way round.
        f.EditCell(0, TColumn::Title, QStringLiteral("Welcome"));
        f.EditCell(0, TColumn::Note, QStringLiteral("5 min"));
        QCOMPARE(f.Cell(0, TColumn::Title), QStringLiteral("Welcome"));
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Cell(0, TColumn::Note), QString());
        QCOMPARE(f.Cell(0, TColumn::Title), QStringLiteral("Welcome"));
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Cell(0, TColumn::Title), QStringLiteral("開会"));
        f.Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.Cell(0, TColumn::Title), QStringLiteral("Welcome"));
        QCOMPARE(f.runner.Programme().items[0].title, "Welcome");
        f.Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.Cell(0, TColumn::Note), QStringLiteral("5 min"));
    }

    // Each command is undone in turn, back to the file as it was read.
    void addRemoveAndReorderByKeys() {
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        const QString added = QStringLiteral("新しい項目");
        const QStringList afterAdd{"開会", "基調講演", added, "質疑", "休憩", "パネル"};
        const QStringList afterUp{"開会", added, "基調講演", "質疑", "休憩", "パネル"};
        const QStringList afterDelete{"質疑", "休憩", "パネル"};
        // The new item goes in below the clicked row, at row 2, and becomes the current one, so
        // the Alt+Up presses that follow move it.
        f.ClickRow(1);
        f.Key(Qt::Key_Insert);
        QCOMPARE(f.Titles(), afterAdd);
        QCOMPARE(f.Cell(2, TColumn::Duration), QStringLiteral("0:10"));
        QCOMPARE(f.Table()->currentIndex().row(), 2);
        f.Key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(f.Titles(), afterUp);
        // The first press takes the item from row 1 to row 0; at the top, the second has nothing
        // left to do.
        f.Key(Qt::Key_Up, Qt::AltModifier);
        f.Key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(f.Titles()[0], added);
        // From row 0 this extends the selection to rows 0 to 2, so one Delete removes three items.
        f.Key(Qt::Key_Down, Qt::ShiftModifier);
        f.Key(Qt::Key_Down, Qt::ShiftModifier);
        f.Key(Qt::Key_Delete);
        QCOMPARE(f.Titles(), afterDelete);
        // Four undos cover it all: the delete of three rows as one step, two moves and the
        // insertion. The press at the top left no step, or the lists would be out of turn.
        for (const QStringList& titles :
             {QStringList{added, "開会", "基調講演", "質疑", "休憩", "パネル"}, afterUp, afterAdd,
              kDayTitles}) {
            f.Key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f.Titles(), titles);
        }
        QCOMPARE(f.runner.Programme().items.size(), std::size_t(5));
    }

    void withoutAProgrammeAddStartsOneThatSaves() {
        ProgrammeFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        f.Key(Qt::Key_Insert);
        QVERIFY(f.runner.Loaded());
        QCOMPARE(f.Titles(), QStringList{"新しい項目"});
        QCOMPARE(f.Label("file"), QStringLiteral("新しい進行表*"));
        // A new programme has no path yet, so Ctrl+S asks for one and this has to be set first.
        // The star goes once the file is written.
        f.saveAnswer = f.clock.dir.filePath(QStringLiteral("new.csv"));
        f.Key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.Label("file"), QStringLiteral("new.csv"));
        const TProgrammeReadResult saved = ReadProgrammeFile(f.saveAnswer.toStdString());
        QVERIFY2(saved.ok, saved.error.c_str());
        QVERIFY(saved.programme == f.runner.Programme());
    }

    void aFieldTheFileHasNoColumnForIsSaved() {
        ProgrammeFixture f;
        QVERIFY(f.OpenWith("title,duration\nA,0:05\n") != nullptr);
        f.EditCell(0, TColumn::Yellow, QStringLiteral("3"));
        // The programme already has a path, so the save goes back to the opened file, which
        // openAnswer still names.
        f.Key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.Label("file"), QStringLiteral("day.csv"));
        const TProgrammeReadResult saved = ReadProgrammeFile(f.openAnswer.toStdString());
        QVERIFY2(saved.ok, saved.error.c_str());
        QCOMPARE(saved.programme.items[0].yellow, std::optional(3));
    }

    void openingOverUnsavedEditsAsks_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("savedTitle");
        // The second value is what the table shows afterwards, the third what day.csv holds on
        // disk. After a cancel the edit is in the window alone.
        QTest::newRow("save") << "save"
                              << "Other"
                              << "Welcome";
        QTest::newRow("discard") << "discard"
                                 << "Other"
                                 << "開会";
        QTest::newRow("cancel") << "cancel"
                                << "Welcome"
                                << "開会";
    }

    void openingOverUnsavedEditsAsks() {
        QFETCH(QString, button);
        QFETCH(QString, shownTitle);
        QFETCH(QString, savedTitle);
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        // Kept aside because openAnswer is about to name the other file, while the check at the
        // end reads this one.
        const QString day = f.openAnswer;
        f.EditCell(0, TColumn::Title, QStringLiteral("Welcome"));
        f.openAnswer = f.Write(QStringLiteral("other.csv"), "title,duration\nOther,0:10\n");
        // Has to be in place before the key: the question is modal, so the key call does not
        // return until a button is pressed.
        ModalDismisser dismiss(button);
        f.Key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dismiss.Seen(), 1);
        QCOMPARE(f.Cell(0, TColumn::Title), shownTitle);
        const TProgrammeReadResult saved = ReadProgrammeFile(day.toStdString());
        QCOMPARE(QString::fromStdString(saved.programme.items[0].title), savedTitle);
    }

    void droppingAFileOpensIt() {
        ProgrammeFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        // The contents are those of a good programme, so only the file name can be the reason for
        // the refusal. Events are processed before the check, to give a delayed opening its chance
        // to show.
        f.Drop(f.Write(QStringLiteral("notes.txt"), kDay));
        QCoreApplication::processEvents();
        QVERIFY(!f.runner.Loaded());
        f.Drop(f.Write(QStringLiteral("day.csv"), kDay));
        QTRY_COMPARE(f.Titles(), kDayTitles);
        QCOMPARE(f.runner.FilePath(), f.clock.dir.filePath(QStringLiteral("day.csv")));
    }

    void aRefusedFileLeavesTheProgramme_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("opened") << false;
        QTest::newRow("dropped") << true;
    }

    void aRefusedFileLeavesTheProgramme() {
        QFETCH(bool, dropped);
        ProgrammeFixture f;
        QVERIFY(f.OpenWith(kDay) != nullptr);
        // An item is set running first, so that the test also shows that a refused file leaves the
        // running item alone.
        f.Key(Qt::Key_PageDown);
        const TProgramme before = f.runner.Programme();
        const QString bad = f.Write(QStringLiteral("bad.csv"), "title,duration\nA,0:05\nB,ten\n");
        // The catcher is made at different moments: after a drop, whose message comes up later
        // from the event loop, but before Ctrl+O, whose message comes up during the key call.
        std::optional<MessageBoxCatcher> box;
        if (dropped) {
            f.Drop(bad);
            box.emplace();
        } else {
            f.openAnswer = bad;
            box.emplace();
            f.Key(Qt::Key_O, Qt::ControlModifier);
        }
        QTRY_VERIFY(!box->Text().isEmpty());
        QVERIFY2(box->Text().contains(QStringLiteral("3 行目の「duration」")),
                 qPrintable(box->Text()));
        QVERIFY(f.runner.Programme() == before);
        QCOMPARE(f.runner.RunningIndex(), 0);
        QCOMPARE(f.Titles(), kDayTitles);
        QCOMPARE(f.Label("file"), QStringLiteral("day.csv"));
    }
};

// Makes the QApplication that the widgets need and runs the tests.
QTEST_MAIN(ProgrammeWindowTest)
#include "ProgrammeWindowTest.moc"

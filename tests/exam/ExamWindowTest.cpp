/*
 * Drives the exam window with simulated keys and clicks and checks it against the exam board
 * behind it, the saved settings text and the clock of a two-hour paper. Each test builds its own
 * fixture: a fake wall clock, the board on it, and the presence that opens and closes the window.
 * The tests run in both directions, as typing and clicking must reach the board and the [Exam]
 * section, and changes made on the board must reach the widgets. Widgets are found by object name,
 * and the clock moves when a test moves it.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "core/Allowance.h"
#include "core/TextFormats.h"
#include "exam/ExamPresence.h"
#include "exam/ExamWindow.h"
#include "model/ExamBoard.h"
#include "model/RoomText.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/ToolWindowFixture.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
const QByteArray kTwoHours = "[Option]\nlimith=2\nlimitm=0\n";

// An allowance as typed, as the list names it, and how much later than the start its
// candidates finish on the two-hour paper.
struct AllowanceCase {
    QString typed;
    QString label;
    int finishMinutes;
};

// The minutes are the paper's 120 plus the extra: 25% adds 30 for 150, +15 gives 135, and 50% adds
// 60 for 180.
const AllowanceCase kQuarter{QStringLiteral("25%"), QStringLiteral("25%延長"), 150};
const AllowanceCase kFifteen{QStringLiteral("+15"), QStringLiteral("15分延長"), 135};
const AllowanceCase kHalf{QStringLiteral("50%"), QStringLiteral("50%延長"), 180};

// A two-hour paper on a fake wall clock with its board.
struct ExamParts {
    // Declared before the board, which is built from the clock's model and store and must be
    // destroyed before them.
    ClockFixture clock{kTen, kTwoHours};
    TExamBoard board{*clock.model, *clock.store};
};

// The board, a stand-in for the main window and the exam window's presence on it.
struct ExamFixture : ExamParts, ToolWindowFixture<TExamPresence> {
    ExamFixture() : ToolWindowFixture(board) { board.Restore(); }

    // Asks for the widget's own hidden state, so a closed window around it does not make it count
    // as hidden.
    bool Shown(const char* name) const { return !Find<QWidget>(name)->isHidden(); }
    QListWidget* List() const { return Find<QListWidget>("allowances"); }
    QTimer* StoppedTicks() const { return Find<QTimer>("stoppedTicks"); }
    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < List()->count(); ++row) {
            lines.append(List()->item(row)->text());
        }
        return lines;
    }

    // Keys for plain text; the rest as the input method hands it over once converted.
    static void TypeText(QWidget* field, const QString& text) {
        // One character beyond ASCII sends the whole text as a single commit: "A-101" is typed key
        // by key, while "第1回 筆記" arrives at once in spite of its digit.
        bool ascii = true;
        for (const QChar c : text) {
            ascii = ascii && c.unicode() < 0x80;
        }
        if (ascii) {
            QTest::keyClicks(field, text);
            return;
        }
        QInputMethodEvent converted;
        converted.setCommitString(text);
        QApplication::sendEvent(field, &converted);
    }

    // Clicks into the field, types the text in place of what it holds and ends with the key.
    void Type(const char* name, const QString& text, Qt::Key end = Qt::Key_Return) const {
        auto* field = Find<QLineEdit>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        TypeText(field, text);
        // Key_unknown stands for no ending key, which leaves the field half typed and still
        // focused.
        if (end != Qt::Key_unknown) {
            Key(end);
        }
    }

    void ClickRow(int row) const {
        // The item's rectangle is in the viewport's coordinates, so the click has to go to the
        // viewport and not to the list itself.
        const QRect line = List()->visualItemRect(List()->item(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, line.center());
    }

    // The line an allowance's finish shows as, counted from the period's start.
    QString LineOf(const AllowanceCase& allowance, int stoppedSeconds = 0) const {
        // Worked out from the model's present start, so it also holds after a test moves the
        // period. From a start at 10:00, the 25% allowance finishes at 12:30:00, and with 200
        // seconds stopped at 12:33:20.
        const TDateTime finish =
            clock.model->Clock().StartTime() + Span(0, allowance.finishMinutes, stoppedSeconds);
        return allowance.label + QLatin1Char(' ') +
               QString::fromStdString(FormatClock(finish, false, false).clock);
    }

    // The settings file's [Exam] section as written.
    QString ExamSection() const {
        const QString text = clock.SettingsText();
        const qsizetype begin = text.indexOf(QStringLiteral("[Exam]"));
        if (begin < 0) {
            return {};
        }
        // The line break in the search ties the bracket to the start of a line, so one inside a
        // value does not end the section. When no section follows, the length of -1 takes the rest
        // of the text.
        const qsizetype end = text.indexOf(QStringLiteral("\n["), begin);
        return text.mid(begin, end < 0 ? -1 : end - begin);
    }
};

}  // namespace

class ExamWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f8AndEscapeClose_data() { ExamFixture::AddCloseKeyRows(); }

    void f8AndEscapeClose() {
        QFETCH(int, key);
        ExamFixture f;
        QVERIFY(f.OpensFirstTime());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("試験"));
        QVERIFY(f.ClosesByAndReopens(Qt::Key(key)));
        // Needs the window open, as the reopening in the check before leaves it.
        QVERIFY(f.MainWindowKeyCloses());
    }

    // Return applies a field, and so does leaving it; the file keeps them in its own section.
    void typedDetailsApplyAndAreSaved() {
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        QSignalSpy changed(&f.board, &TExamBoard::detailsChanged);
        f.Type("centre", QStringLiteral("A-101"));
        QCOMPARE(f.board.Centre(), QStringLiteral("A-101"));
        f.Type("subject", QStringLiteral("数学"), Qt::Key_Tab);
        QCOMPARE(f.board.Subject(), QStringLiteral("数学"));
        f.Type("paper", QStringLiteral("第1回 筆記"));
        QCOMPARE(f.board.Paper(), QStringLiteral("第1回 筆記"));
        QCOMPARE(changed.count(), 3);
        // Applying the same text again must not announce a change, so the count stays at 3.
        f.Type("centre", QStringLiteral("A-101"));
        QCOMPARE(changed.count(), 3);
        const QString section = f.ExamSection();
        for (const QString& detail :
             {QStringLiteral("A-101"), QStringLiteral("数学"), QStringLiteral("第1回 筆記")}) {
            QVERIFY2(section.contains(detail), qPrintable(section));
        }
    }

    // Each detail field takes no more than the room is shown; what is typed beyond is not taken.
    void detailFieldsStopAtTheLongestDetail_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("centre") << "centre";
        QTest::newRow("subject") << "subject";
        QTest::newRow("paper") << "paper";
    }

    void detailFieldsStopAtTheLongestDetail() {
        QFETCH(QString, field);
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        // Two characters repeated that many times make a text twice as long as a field takes. It
        // arrives as one commit, so the field has to cut it and cannot just refuse further keys.
        const QString tooLong = QStringLiteral("数学").repeated(kMaxExamDetailLength);
        f.Type(field.toLatin1().constData(), tooLong);
        const QString taken = tooLong.left(kMaxExamDetailLength);
        QCOMPARE(f.Find<QLineEdit>(field.toLatin1().constData())->text(), taken);
        // Joining all three details also shows that the other two stayed empty, whichever field
        // the row names.
        const QString details = f.board.Centre() + f.board.Subject() + f.board.Paper();
        QCOMPARE(details, taken);
    }

    // What is being typed stays; the rest follows the board at once.
    void changesFromElsewhereShowAtOnce() {
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        // Left without an ending key, so the board does not have B-2 yet when C-3 is set below.
        f.Type("centre", QStringLiteral("B-2"), Qt::Key_unknown);
        QVERIFY(f.board.SetDetails(QStringLiteral("C-3"), QStringLiteral("英語"), {}).ok);
        QCOMPARE(f.Find<QLineEdit>("centre")->text(), QStringLiteral("B-2"));
        QCOMPARE(f.Find<QLineEdit>("subject")->text(), QStringLiteral("英語"));
        QVERIFY(f.board.SetAllowances({TAllowance{TAllowance::TKind::Minutes, 15}}).ok);
        QCOMPARE(f.Lines(), QStringList{f.LineOf(kFifteen)});
        QVERIFY(f.board.Stop().ok);
        QCOMPARE(f.Find<QPushButton>("stop")->text(), QStringLiteral("再開"));
        // The focus is still in the centre field, so Return applies B-2 over the board's C-3. The
        // subject set from elsewhere must survive this: applying one field must not write back old
        // values of the others.
        f.Key(Qt::Key_Return);
        QCOMPARE(f.board.Centre(), QStringLiteral("B-2"));
        QCOMPARE(f.board.Subject(), QStringLiteral("英語"));
    }

    // On a later day than the sitting's the fields are empty and one click takes the sitting up
    // as the period's own; the button is offered only then.
    void theLastSittingIsTakenUpByItsButton() {
        ExamFixture f;
        QVERIFY(f.board
                    .SetDetails(QStringLiteral("12345"), QStringLiteral("数学"),
                                QStringLiteral("第1部"))
                    .ok);
        QVERIFY(f.board.SetAllowances({TAllowance{TAllowance::TKind::Minutes, 15}}).ok);
        QVERIFY(f.OpenWindow() != nullptr);
        QVERIFY(!f.Shown("takeUpLast"));

        f.clock.time.Set(At(2013, 3, 2, 9, 0));
        // Moving the period's start to the next day is what turns the details saved above into the
        // last sitting.
        QVERIFY(f.clock.model->Apply(StartAt(At(2013, 3, 2, 9, 0))).ok);
        auto* button = f.Find<QPushButton>("takeUpLast");
        QVERIFY(f.Shown("takeUpLast"));
        QCOMPARE(button->text(), QStringLiteral("前回の内容を使う"));
        // The order differs from that of SetDetails, which takes centre, subject and paper: here
        // the date and the subject come first, then the paper, the centre and the allowances.
        QCOMPARE(button->toolTip(), QStringLiteral("2013-03-01 数学 / 第1部 / 12345 / 15分延長"));
        for (const char* field : {"centre", "subject", "paper"}) {
            QCOMPARE(f.Find<QLineEdit>(field)->text(), QString());
        }
        QCOMPARE(f.Lines(), QStringList());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!f.Shown("takeUpLast"));
        QCOMPARE(f.Find<QLineEdit>("subject")->text(), QStringLiteral("数学"));
        QCOMPARE(f.Find<QLineEdit>("centre")->text(), QStringLiteral("12345"));
        // The allowance is counted from the new start: 9:00 plus 135 minutes is 11:15, not the
        // 12:15 of the day before.
        QCOMPARE(f.Lines(), QStringList{f.LineOf(kFifteen)});
        QVERIFY(f.board.HasDetails());
        // The sitting taken up is saved under the new day's date.
        QVERIFY2(f.ExamSection().contains(QStringLiteral("Date=2013-03-02")),
                 qPrintable(f.ExamSection()));
        QCOMPARE(f.Find<QLabel>("message")->text(), QString());
    }

    // Typed on the new day, a detail starts a sitting of its own and the button goes.
    void aDetailTypedOnALaterDayIsANewSitting() {
        ExamFixture f;
        QVERIFY(f.board.SetDetails(QStringLiteral("12345"), QStringLiteral("数学"), {}).ok);
        // Only the period's start is moved here, not the fake wall clock, and the button must be
        // offered all the same.
        QVERIFY(f.clock.model->Apply(StartAt(At(2013, 3, 2, 9, 0))).ok);
        QVERIFY(f.OpenWindow() != nullptr);
        QVERIFY(f.Shown("takeUpLast"));
        f.Type("subject", QStringLiteral("English"));
        QVERIFY(!f.Shown("takeUpLast"));
        QCOMPARE(f.board.Subject(), QStringLiteral("English"));
        QCOMPARE(f.board.Centre(), QString());
        QCOMPARE(f.Find<QLineEdit>("centre")->text(), QString());
    }

    // As when the clock ends with a field half typed: the typing goes with the window.
    void closingWhileTypingLeavesTheBoard() {
        ExamFixture f;
        // Made directly and not through the presence, so that the test owns the window and can
        // destroy it in the middle of typing.
        auto window = std::make_unique<TExamWindow>(f.board);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* centre = window->findChild<QLineEdit*>(QStringLiteral("centre"));
        QTest::mouseClick(centre, Qt::LeftButton);
        QTest::keyClicks(centre, QStringLiteral("D-4"));
        // Set up after the typing, so it counts only what the destruction brings about.
        QSignalSpy changed(&f.board, &TExamBoard::detailsChanged);
        // Leaving a field normally applies it, and destroying the window takes the focus from this
        // one, so the half-typed text could reach the board here.
        window.reset();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.board.Centre(), QString());
    }

    void addedAllowancesShowTheirFinishes() {
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        QStringList expected;
        for (const AllowanceCase& allowance : {kQuarter, kFifteen}) {
            f.Type("allowance", allowance.typed);
            expected.append(f.LineOf(allowance));
            QCOMPARE(f.Lines(), expected);
            QCOMPARE(f.Find<QLineEdit>("allowance")->text(), QString());
            QCOMPARE(f.Label("message"), QString());
        }
        // The allowance added last is the selected one.
        QCOMPARE(f.List()->currentRow(), 1);
        QCOMPARE(f.board.Record().allowances.size(), std::size_t(2));
        for (const AllowanceCase& allowance : {kQuarter, kFifteen}) {
            QVERIFY2(f.ExamSection().contains(allowance.typed), qPrintable(f.ExamSection()));
        }
    }

    void aBadAllowanceIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        const QString form =
            QStringLiteral("延長は 25% (1%〜300%) か +15 (+1〜+600 分) の形で書いてください");
        const QString twice = QStringLiteral("同じ延長がもうあります");
        QTest::newRow("not an allowance") << "abc" << form;
        QTest::newRow("no extra time") << "0%" << form;
        QTest::newRow("too long") << "+601" << form;
        QTest::newRow("twice") << "25%" << twice;
        // The first part would be fine alone, but the text is taken whole or not at all: the test
        // expects the list to keep its single entry.
        QTest::newRow("one of two twice") << "+15, 25%" << twice;
        // Neither is in the list yet, so the parts must also be compared with each other.
        QTest::newRow("twice in what is typed") << "+15, +15" << twice;
    }

    // The reason is shown, the text stays in the field to be put right, and nothing changes.
    void aBadAllowanceIsRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        f.Type("allowance", kQuarter.typed);
        f.Type("allowance", typed);
        QCOMPARE(f.Label("message"), why);
        QCOMPARE(f.Find<QLineEdit>("allowance")->text(), typed);
        QCOMPARE(f.board.Record().allowances.size(), std::size_t(1));
        QCOMPARE(f.Lines(), QStringList{f.LineOf(kQuarter)});
        // Type clears the refused text first, and a good allowance then takes the message away.
        f.Type("allowance", kFifteen.typed);
        QCOMPARE(f.Label("message"), QString());
    }

    // Several at once, separated by commas, up to the most a paper takes.
    void aListOfAllowancesAddsUpToTheMost() {
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        f.Type("allowance", QStringLiteral("25%, +15"));
        QCOMPARE(f.Lines(), (QStringList{f.LineOf(kQuarter), f.LineOf(kFifteen)}));
        QStringList more;
        // Two are in the list already, so this fills it exactly: with the limit of 8 that the
        // message below names, it adds +1 to +6, none of which repeats the +15.
        for (int minutes = 1; minutes <= kMaxAllowances - 2; ++minutes) {
            more.append(QStringLiteral("+%1").arg(minutes));
        }
        f.Type("allowance", more.join(QLatin1Char(',')));
        QCOMPARE(f.Lines().size(), kMaxAllowances);
        // Well formed and not in the list, so the count is the one reason left to refuse it.
        f.Type("allowance", kHalf.typed);
        QCOMPARE(f.Label("message"), QStringLiteral("延長は 8 つまでです"));
        QCOMPARE(f.Lines().size(), kMaxAllowances);
    }

    // Delete in the list removes the selected allowance; in a field it edits the text.
    void deleteRemovesTheSelected() {
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        for (const AllowanceCase& allowance : {kQuarter, kFifteen, kHalf}) {
            f.Type("allowance", allowance.typed);
        }
        // The cursor stands at the end of the text, so Delete has nothing to erase, and it must
        // not fall through to the list either: all three allowances stay.
        f.Type("allowance", QStringLiteral("+1"), Qt::Key_Delete);
        QCOMPARE(f.Lines().size(), 3);
        // The click selects +15 and moves the focus to the list, where the next Delete goes.
        f.ClickRow(1);
        f.Key(Qt::Key_Delete);
        QCOMPARE(f.Lines(), (QStringList{f.LineOf(kQuarter), f.LineOf(kHalf)}));
        // Sent without another click: after a removal a remaining row must be selected, here the
        // 50% one. The button below relies on the same for the last row.
        f.Key(Qt::Key_Delete);
        QCOMPARE(f.Lines(), QStringList{f.LineOf(kQuarter)});
        QTest::mouseClick(f.Find<QPushButton>("remove"), Qt::LeftButton);
        QCOMPARE(f.Lines(), QStringList());
        QVERIFY(f.board.Record().allowances.empty());
        QVERIFY(!f.Find<QPushButton>("remove")->isEnabled());
    }

    void stopFreezesTheClockUntilResumed_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("F5") << true;
    }

    // While stopped the span stands and the time stopped counts once a second where it is seen;
    // once resumed, the finishes are later by it.
    void stopFreezesTheClockUntilResumed() {
        QFETCH(bool, byKey);
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        f.Type("allowance", kQuarter.typed);
        // Looked up once and used again after the window is closed and reopened, so closing must
        // keep the window's widgets alive.
        auto* stop = f.Find<QPushButton>("stop");
        const auto press = [&] {
            if (byKey) {
                f.Key(Qt::Key_F5);
            } else {
                QTest::mouseClick(stop, Qt::LeftButton);
            }
        };
        QCOMPARE(stop->text(), QStringLiteral("中断"));
        QVERIFY(stop->toolTip().contains(QStringLiteral("F5")));
        QVERIFY(!f.Shown("stopped"));
        QVERIFY(!f.StoppedTicks()->isActive());
        f.clock.TickUntil(kTen + Span(0, 10));
        press();
        QVERIFY(f.board.Stopped());
        QCOMPARE(stop->text(), QStringLiteral("再開"));
        QVERIFY(f.Shown("stopped"));
        QCOMPARE(f.Label("stopped"), QStringLiteral("中断中 0:00"));
        QVERIFY(f.StoppedTicks()->isActive());
        const QString span = f.clock.model->Span();
        // From 10:10:00 to 10:13:20 is 200 seconds, the 3:20 shown below and the total the board
        // reports once resumed.
        f.clock.TickUntil(kTen + Span(0, 13, 20));
        QCOMPARE(f.clock.model->Span(), span);
        // The fake clock moves without real time passing, so the timer is fired by hand instead of
        // waiting a second for it.
        QMetaObject::invokeMethod(f.StoppedTicks(), "timeout");
        QCOMPARE(f.Label("stopped"), QStringLiteral("中断中 3:20"));
        // Closing the window ends the ticks but not the stop: the board stays stopped, and
        // reopening has to start them again.
        f.Key(Qt::Key_F8);
        QVERIFY(!f.StoppedTicks()->isActive());
        QVERIFY(f.OpenWindow() != nullptr);
        QVERIFY(f.StoppedTicks()->isActive());
        press();
        QVERIFY(!f.board.Stopped());
        QCOMPARE(stop->text(), QStringLiteral("中断"));
        QVERIFY(!f.Shown("stopped"));
        QVERIFY(!f.StoppedTicks()->isActive());
        QCOMPARE(f.board.StoppedSeconds(), 200);
        // The finish moves by the whole stop, from 12:30:00 to 12:33:20.
        QCOMPARE(f.Lines(), QStringList{f.LineOf(kQuarter, 200)});
        f.clock.TickUntil(kTen + Span(0, 13, 30));
        // Ten seconds after resuming, the span must have moved on from the value it was frozen at.
        QVERIFY(f.clock.model->Span() != span);
    }

    void syncNoticeOnlyWhenNotSynchronised() {
        ExamFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        using TSync = TExamBoard::TSync;
        // No comes up twice, after Unknown and after Yes, so the notice is seen to appear, go and
        // appear again.
        for (const TSync sync : {TSync::Unknown, TSync::No, TSync::Yes, TSync::No}) {
            f.board.SetSync(sync);
            QCOMPARE(f.Shown("sync"), sync == TSync::No);
        }
    }
};

QTEST_MAIN(ExamWindowTest)
#include "ExamWindowTest.moc"

#include "model/ExamBoard.h"

#include <QSignalSpy>
#include <QtTest>

#include "core/SettingsFile.h"
#include "model/RoomText.h"
#include "tests/support/ClockFixture.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
const QByteArray kHour = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

std::vector<TAllowance> Allowances(const char* text) {
    return *ParseAllowances(text).value;
}

QStringList FinishClocks(const TExamBoard& board) {
    QStringList clocks;
    for (const TExamBoard::TFinish& finish : board.Finishes()) {
        clocks << finish.label + QLatin1Char(' ') + finish.clock;
    }
    return clocks;
}

struct BoardFixture {
    explicit BoardFixture(const QByteArray& settings = kHour) : clock(kTen, settings) {
        board = std::make_unique<TExamBoard>(*clock.model, *clock.store);
        clock.Tick();
    }

    ClockFixture clock;
    std::unique_ptr<TExamBoard> board;
};

}  // namespace

class ExamBoardTest : public QObject {
    Q_OBJECT

private slots:
    // An installed clock's configuration folder is made by its first save, whichever it is: the
    // details are not lost on a first run killed before the window ever closed.
    void theFirstRecordMakesTheSettingsFolder() {
        QTemporaryDir dir;
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        FakeTimeSource time(kTen);
        const std::unique_ptr<TSettingsStore> store =
            LoadedStore(dir.path() + QStringLiteral("/no-such-folder/"));
        if (home.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", home);
        }
        QVERIFY(store->Path().startsWith(dir.filePath(QStringLiteral("config/"))));
        TClockModel model(time, *store, kQuarterTickIntervalMs);
        model.Start();
        TExamBoard board(model, *store);
        QVERIFY(board.SetDetails(QStringLiteral("1"), QStringLiteral("数学"), {}).ok);
        QCOMPARE(LoadExamRecord(QFile::encodeName(store->Path()).toStdString()).subject,
                 std::string("数学"));
    }

    // Each allowance lengthens the limit from the same start; a stop moves every finish on by
    // the time stood, as it moves the end.
    void finishesFollowTheLimitAndTheStops() {
        BoardFixture f;
        QVERIFY(f.board->SetAllowances(Allowances("25%,50%,+15")).ok);
        QCOMPARE(FinishClocks(*f.board),
                 (QStringList{"25%延長 11:15", "50%延長 11:30", "15分延長 11:15"}));
        QCOMPARE(f.board->Finishes().constFirst().iso, QStringLiteral("2013-03-01T11:15:00"));

        f.clock.TickUntil(At(2013, 3, 1, 10, 20, 0, 100));
        QVERIFY(f.board->Stop().ok);
        const QString span = f.clock.model->Span();
        f.clock.TickUntil(At(2013, 3, 1, 10, 30, 0, 100));
        QCOMPARE(f.clock.model->Span(), span);
        QVERIFY(f.clock.model->Hint().contains(QStringLiteral("中断中")));
        QCOMPARE(f.board->StoppedSeconds(), 600);
        QVERIFY(f.board->Resume().ok);
        QCOMPARE(FinishClocks(*f.board),
                 (QStringList{"25%延長 11:25", "50%延長 11:40", "15分延長 11:25"}));
        QCOMPARE(f.clock.model->EndClock().clock, QStringLiteral("11:10"));
        QVERIFY(!f.clock.model->Hint().contains(QStringLiteral("中断中")));
        QVERIFY(!f.board->Resume().ok);
    }

    // The details and the stops reach the file as they change; a clock killed while stopped
    // comes back stopped, with the time it stood before.
    void theRecordSurvivesAKill() {
        BoardFixture f;
        QVERIFY(f.board
                    ->SetDetails(QStringLiteral(" 12345 "), QStringLiteral("数学"),
                                 QStringLiteral("第1\n部"))
                    .ok);
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("Centre=12345")));
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("Paper=第1 部")));
        f.clock.TickUntil(At(2013, 3, 1, 10, 5, 0, 100));
        QVERIFY(f.board->Stop().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 7, 0, 100));
        QVERIFY(f.board->Resume().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 9, 0, 100));
        QVERIFY(f.board->Stop().ok);
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("StopBegan=2013-03-01T10:09:00")));

        FakeTimeSource time(At(2013, 3, 1, 10, 12, 0));
        const std::unique_ptr<TSettingsStore> store = LoadedStore(f.clock.dir.path() + "/");
        TClockModel model(time, *store, kQuarterTickIntervalMs);
        model.Start();
        TExamBoard again(model, *store);
        again.Restore();
        // The period comes back with its start, stopped since, its span as it stood.
        QCOMPARE(model.Clock().StartTime(), kTen);
        QVERIFY(again.Stopped());
        QCOMPARE(again.StoppedSeconds(), 120 + 180);
        QCOMPARE(model.Span(), QStringLiteral("00:07:00"));
        QCOMPARE(again.Subject(), QStringLiteral("数学"));
        model.Stop();
    }

    // A request is checked whole: a stop before the period starts changes no detail either.
    void requestsAreCheckedFirst() {
        BoardFixture f;
        f.clock.model->Apply(StartAt(At(2013, 3, 1, 11, 0)));
        TExamOptions options;
        options.subject = "英語";
        options.stop = true;
        const TApplyResult refused = f.board->Request(options);
        QVERIFY(!refused.ok);
        QCOMPARE(f.board->Subject(), QString());
        options.stop = false;
        options.resume = true;
        QVERIFY2(f.board->Request(options).ok, "resuming a running clock is no fault");
        QCOMPARE(f.board->Subject(), QStringLiteral("英語"));
    }

    // A detail is taken up to the longest the room is shown, its white space made single
    // spaces; one that is longer or holds a control character is refused whole, whether set
    // directly (the window) or requested (every other way in), and the others stay.
    void detailsTheRoomIsShownAreChecked_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the longest") << QString(kMaxExamDetailLength, u'数')
                                     << QString(kMaxExamDetailLength, u'数') << QString();
        QTest::newRow("one more") << QString(kMaxExamDetailLength + 1, u'数') << QString()
                                  << "--subject takes at most 100 characters";
        QTest::newRow("long only in spaces")
            << QStringLiteral("数学  ").repeated(30).trimmed()
            << QStringLiteral("数学 ").repeated(30).trimmed() << QString();
        QTest::newRow("a tab") << QStringLiteral("数学\t第1回") << QStringLiteral("数学 第1回")
                               << QString();
        QTest::newRow("an escape") << QStringLiteral("数学\x1b[2J") << QString()
                                   << "--subject takes no control characters";
        QTest::newRow("a NUL") << QStringLiteral("数学") + QChar(u'\0') << QString()
                               << "--subject takes no control characters";
        QTest::newRow("a delete") << QStringLiteral("数学\x7f") << QString()
                                  << "--subject takes no control characters";
    }

    void detailsTheRoomIsShownAreChecked() {
        QFETCH(QString, subject);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        BoardFixture f;
        const TApplyResult set = f.board->SetDetails(QStringLiteral("A-101"), subject, QString());
        QCOMPARE(QString::fromStdString(set.error), refusal);
        QCOMPARE(f.board->Subject(), taken);
        QCOMPARE(f.board->Centre(), refusal.isEmpty() ? QStringLiteral("A-101") : QString());

        BoardFixture requested;
        TExamOptions options;
        options.centre = "A-101";
        options.subject = subject.toStdString();
        QCOMPARE(QString::fromStdString(requested.board->Request(options).error), refusal);
        QCOMPARE(requested.board->Subject(), taken);
        QCOMPARE(requested.board->Centre(),
                 refusal.isEmpty() ? QStringLiteral("A-101") : QString());
    }

    void aNewPeriodEndsTheStops_data() {
        QTest::addColumn<bool>("stillStopped");
        QTest::addColumn<TDateTime>("newStart");
        QTest::newRow("stopped, another minute") << true << At(2013, 3, 1, 10, 10);
        // The start shown to the minute stays as it was: only the end tells of the new period.
        QTest::newRow("resumed, the same minute") << false << At(2013, 3, 1, 10, 0, 30);
    }

    // A new period ends the stops of the one before, in the clock and in the file.
    void aNewPeriodEndsTheStops() {
        QFETCH(bool, stillStopped);
        QFETCH(TDateTime, newStart);
        BoardFixture f;
        f.clock.TickUntil(At(2013, 3, 1, 10, 0, 10, 100));
        QVERIFY(f.board->Stop().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 0, 20, 100));
        QVERIFY(stillStopped || f.board->Resume().ok);
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("[Exam]")));
        QSignalSpy stopped(f.board.get(), &TExamBoard::stoppedChanged);
        f.clock.model->Apply(StartAt(newStart));
        QVERIFY(!f.board->Stopped());
        QCOMPARE(f.board->StoppedSeconds(), 0);
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!f.clock.SettingsText().contains(QStringLiteral("[Exam]")));
    }
};

QTEST_GUILESS_MAIN(ExamBoardTest)
#include "ExamBoardTest.moc"

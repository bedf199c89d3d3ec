#include <QSignalSpy>
#include <QtTest>

#include "core/SettingsFile.h"
#include "model/ExamBoard.h"
#include "tests/support/ClockFixture.h"

namespace {

const TDateTime kTen = At(2026, 12, 31, 10, 0, 0);
const QByteArray kHour = "[Option]\nlimith=1\nlimitm=0\n";

std::vector<TAllowance> Allowances(const char* text) {
    return *ParseAllowances(text).value;
}

// A board on a one-hour paper begun at ten on the year's last day, its details set.
struct SittingFixture {
    explicit SittingFixture(TDateTime launch = kTen) : clock(launch, kHour) {
        board = std::make_unique<TExamBoard>(*clock.model, *clock.store);
        board->Restore();
        clock.Tick();
    }

    void Sit() const {
        QVERIFY(board
                    ->SetDetails(QStringLiteral("12345"), QStringLiteral("数学"),
                                 QStringLiteral("第1部"))
                    .ok);
        QVERIFY(board->SetAllowances(Allowances("25%")).ok);
    }

    TExamRecord FileRecord() const {
        return LoadExamRecord(QFile::encodeName(clock.store->Path()).toStdString());
    }

    // Whether the board gives the period the sitting's details, and only then.
    void ExpectShown(bool shown) const {
        QCOMPARE(board->HasDetails(), shown);
        QCOMPARE(board->HasLastSitting(), !shown);
        QCOMPARE(board->Subject(), shown ? QStringLiteral("数学") : QString());
        QCOMPARE(board->Centre(), shown ? QStringLiteral("12345") : QString());
        QCOMPARE(board->Paper(), shown ? QStringLiteral("第1部") : QString());
        QCOMPARE(board->Allowances().size(), std::size_t{shown ? 1U : 0U});
        QCOMPARE(board->Finishes().size(), shown ? 1 : 0);
    }

    ClockFixture clock;
    std::unique_ptr<TExamBoard> board;
};

// Another launch on the same folder, the clock started at launch.
struct Relaunch {
    Relaunch(const SittingFixture& before, TDateTime launch)
        : time(launch), store(LoadedStore(before.clock.dir.path() + "/")) {
        model = std::make_unique<TClockModel>(time, *store, kQuarterTickIntervalMs);
        model->Start();
        board = std::make_unique<TExamBoard>(*model, *store);
        board->Restore();
    }
    ~Relaunch() { model->Stop(); }
    Relaunch(const Relaunch&) = delete;
    Relaunch& operator=(const Relaunch&) = delete;

    FakeTimeSource time;
    std::unique_ptr<TSettingsStore> store;
    std::unique_ptr<TClockModel> model;
    std::unique_ptr<TExamBoard> board;
};

}  // namespace

class ExamDayTest : public QObject {
    Q_OBJECT

private slots:
    void theSittingIsDatedWithItsPeriodsDay() {
        SittingFixture f;
        f.Sit();
        QCOMPARE(f.FileRecord().date, std::optional(At(2026, 12, 31)));
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("Date=2026-12-31\n")));
        // Set the evening before for a period planned on the next morning, they are its own.
        SittingFixture evening(At(2026, 12, 31, 20, 0));
        evening.clock.model->Apply(StartAt(At(2027, 1, 1, 9, 0)));
        evening.Sit();
        QCOMPARE(evening.FileRecord().date, std::optional(At(2027, 1, 1)));
        evening.ExpectShown(true);
    }

    void aLaterDaysPeriodIsPlain_data() {
        QTest::addColumn<TDateTime>("newStart");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the day's last second") << At(2026, 12, 31, 23, 59, 59) << true;
        QTest::newRow("the next midnight") << At(2027, 1, 1, 0, 0, 0) << false;
        QTest::newRow("the next morning") << At(2027, 1, 1, 9, 0, 0) << false;
        QTest::newRow("the day before") << At(2026, 12, 30, 23, 59, 59) << true;
    }

    // The day is the period's start's: the details stay in the file either way.
    void aLaterDaysPeriodIsPlain() {
        QFETCH(TDateTime, newStart);
        QFETCH(bool, shown);
        SittingFixture f;
        f.Sit();
        QSignalSpy details(f.board.get(), &TExamBoard::detailsChanged);
        QVERIFY(f.clock.model->Apply(StartAt(newStart)).ok);
        f.ExpectShown(shown);
        QCOMPARE(details.count(), shown ? 0 : 1);
        QCOMPARE(f.FileRecord().subject, std::string("数学"));
        QCOMPARE(f.FileRecord().date, std::optional(At(2026, 12, 31)));
    }

    // A period begun before midnight runs on into the next day as the sitting's own.
    void aSittingRunsOnPastMidnight() {
        SittingFixture f(At(2026, 12, 31, 23, 30));
        f.Sit();
        f.clock.TickUntil(At(2027, 1, 1, 0, 20, 0, 100));
        f.ExpectShown(true);
        QCOMPARE(f.board->Finishes().constFirst().iso, QStringLiteral("2027-01-01T00:45:00"));
        QVERIFY(f.clock.model->Apply(StartAt(At(2027, 1, 1, 0, 20))).ok);
        f.ExpectShown(false);
    }

    void theLastSittingIsTakenUpAgain() {
        SittingFixture f;
        f.Sit();
        f.clock.time.Set(At(2027, 1, 1, 9, 0));
        QVERIFY(f.clock.model->Apply(StartAt(At(2027, 1, 1, 9, 0))).ok);
        f.ExpectShown(false);
        QSignalSpy details(f.board.get(), &TExamBoard::detailsChanged);
        QSignalSpy finishes(f.board.get(), &TExamBoard::finishesChanged);
        TExamOptions options;
        options.takeUpLast = true;
        QVERIFY(f.board->Request(options).ok);
        f.ExpectShown(true);
        QCOMPARE(details.count(), 1);
        QCOMPARE(finishes.count(), 1);
        QCOMPARE(f.board->Finishes().constFirst().iso, QStringLiteral("2027-01-01T10:15:00"));
        QCOMPARE(f.FileRecord().date, std::optional(At(2027, 1, 1)));
        QVERIFY2(f.board->Request(options).ok, "taking up what the period holds is no fault");
        QCOMPARE(details.count(), 1);
    }

    // Asked with a detail, the detail is the taken-up sitting's own.
    void aDetailAskedWithTheTakingUpIsTheNewOne() {
        SittingFixture f;
        f.Sit();
        QVERIFY(f.clock.model->Apply(StartAt(At(2027, 1, 1, 9, 0))).ok);
        TExamOptions options;
        options.takeUpLast = true;
        options.paper = "第2部";
        QVERIFY(f.board->Request(options).ok);
        QCOMPARE(f.board->Paper(), QStringLiteral("第2部"));
        QCOMPARE(f.board->Subject(), QStringLiteral("数学"));
        QCOMPARE(f.board->Allowances(), Allowances("25%"));
    }

    void newDetailsOnALaterDayMakeANewSitting_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("a detail") << true;
        QTest::newRow("an allowance") << false;
    }

    // Only what is set belongs to the new sitting: the last day's details are not carried over.
    void newDetailsOnALaterDayMakeANewSitting() {
        QFETCH(bool, detail);
        SittingFixture f;
        f.Sit();
        QVERIFY(f.clock.model->Apply(StartAt(At(2027, 1, 1, 9, 0))).ok);
        TExamOptions options;
        if (detail) {
            options.subject = "英語";
        } else {
            options.allowances = Allowances("+15");
        }
        QVERIFY(f.board->Request(options).ok);
        QVERIFY(f.board->HasDetails());
        QVERIFY(!f.board->HasLastSitting());
        QCOMPARE(f.board->Subject(), detail ? QStringLiteral("英語") : QString());
        QCOMPARE(f.board->Centre(), QString());
        QCOMPARE(f.board->Allowances(), detail ? std::vector<TAllowance>{} : Allowances("+15"));
        QCOMPARE(f.FileRecord().date, std::optional(At(2027, 1, 1)));
        QCOMPARE(f.FileRecord().centre, std::string());
    }

    void nothingSetOnALaterDayLeavesTheLastSitting() {
        SittingFixture f;
        f.Sit();
        QVERIFY(f.clock.model->Apply(StartAt(At(2027, 1, 1, 9, 0))).ok);
        QVERIFY(f.board->SetDetails({}, {}, {}).ok);
        QVERIFY(f.board->SetAllowances({}).ok);
        f.ExpectShown(false);
        QCOMPARE(f.FileRecord().subject, std::string("数学"));
    }

    void aRelaunchFollowsTheDay_data() {
        QTest::addColumn<TDateTime>("launch");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the same day") << At(2026, 12, 31, 23, 59, 59) << true;
        QTest::newRow("after midnight") << At(2027, 1, 1, 0, 0, 0) << false;
    }

    // A clock left stopped at the end of one day's examination starts the next day plain, its
    // stops dropped and the details kept; the same day it comes back stopped.
    void aRelaunchFollowsTheDay() {
        QFETCH(TDateTime, launch);
        QFETCH(bool, shown);
        SittingFixture f;
        f.Sit();
        f.clock.TickUntil(At(2026, 12, 31, 10, 30, 0, 100));
        QVERIFY(f.board->Stop().ok);

        Relaunch again(f, launch);
        QCOMPARE(again.board->HasDetails(), shown);
        QCOMPARE(again.board->HasLastSitting(), !shown);
        QCOMPARE(again.board->Stopped(), shown);
        QCOMPARE(again.model->Clock().StartTime(), shown ? kTen : launch);
        const TExamRecord file = f.FileRecord();
        QCOMPARE(file.subject, std::string("数学"));
        QCOMPARE(file.stopBegan.has_value(), shown);
    }

    // Details a file kept before sittings were dated are of no known day: they wait to be taken
    // up rather than show on whatever comes next, stops or not.
    void undatedDetailsWaitToBeTakenUp() {
        SittingFixture before;
        QFile file(before.clock.store->Path());
        QVERIFY(file.open(QIODevice::Append));
        file.write("[Exam]\nCentre=12345\nSubject=数学\nPaper=第1部\nAllowances=25%\n");
        file.close();
        Relaunch again(before, kTen);
        QVERIFY(!again.board->HasDetails());
        QVERIFY(again.board->HasLastSitting());
        QCOMPARE(again.board->Record().subject, std::string("数学"));
        // A stop of this day's period, written beside them, does not date them.
        again.time.Set(kTen + Span(0, 1));
        again.model->Tick();
        QVERIFY(again.board->Stop().ok);
        {
            const Relaunch stopped(before, kTen + Span(0, 5));
            QVERIFY(stopped.board->Stopped());
            QVERIFY(!stopped.board->HasDetails());
            QVERIFY(stopped.board->HasLastSitting());
        }
        QVERIFY(again.board->TakeUpLastSitting().ok);
        QCOMPARE(again.board->Subject(), QStringLiteral("数学"));
        QCOMPARE(before.FileRecord().date, std::optional(At(2026, 12, 31)));
    }
};

QTEST_GUILESS_MAIN(ExamDayTest)
#include "ExamDayTest.moc"

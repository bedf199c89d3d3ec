#include "model/ProgrammeRunner.h"

#include <QSignalSpy>
#include <QtTest>

#include "core/SettingsFile.h"
#include "core/TextFormats.h"
#include "model/ExamBoard.h"
#include "tests/support/ClockFixture.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// The settings' own warnings, which items without leads of their own fall back on.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

const QByteArray kDay =
    "title,duration,start,yellow,red,note\n"
    "Opening,0:05,,2,1,welcome\n"
    "Keynote,0:30,,,,\n"
    "Questions,0:00:45,linked,,,\n"
    "Panel,0:20,11:00,,,\n";

struct Limit {
    int hours;
    int minutes;
    bool warning;
    int yellow;
    int red;
};

// A clock with a runner, its settings and a programme file in the same fresh folder.
struct RunnerFixture {
    explicit RunnerFixture(const QByteArray& settings = kWarned) : clock(kTen, settings) {
        runner = std::make_unique<TProgrammeRunner>(*clock.model, *clock.store);
    }

    QString Write(const QString& name, const QByteArray& text) const {
        QString path = clock.dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    Limit Settings() const {
        const TClockSettings& s = clock.model->Settings();
        return {s.limith, s.limitm, s.warning, s.warnyllw, s.warnred};
    }

    TDateTime Start() const { return clock.model->Clock().StartTime(); }
    TDateTime End() const { return clock.model->Clock().EndTime(); }

    ClockFixture clock;
    std::unique_ptr<TProgrammeRunner> runner;
};

bool SameSecond(TDateTime a, TDateTime b) {
    return RoundToMilliseconds(a) / 1000 == RoundToMilliseconds(b) / 1000;
}

void CompareLimit(const Limit& actual, const Limit& expected) {
    QCOMPARE(actual.hours, expected.hours);
    QCOMPARE(actual.minutes, expected.minutes);
    QCOMPARE(actual.warning, expected.warning);
    QCOMPARE(actual.yellow, expected.yellow);
    QCOMPARE(actual.red, expected.red);
}

}  // namespace

class ProgrammeRunnerTest : public QObject {
    Q_OBJECT

private slots:
    // Each item becomes the period: its start to the second, its limit, and its own warnings or
    // else the settings' own as they were before the programme changed them.
    void eachItemBecomesThePeriod() {
        RunnerFixture f;
        QVERIFY(f.runner->LoadFile(f.Write(QStringLiteral("day.csv"), kDay)).ok);
        QCOMPARE(f.runner->RunningIndex(), -1);
        CompareLimit(f.Settings(), {1, 0, true, 10, 5});

        f.clock.TickUntil(At(2013, 3, 1, 10, 0, 2, 100));
        QVERIFY(f.runner->Next().ok);
        QVERIFY(SameSecond(f.Start(), At(2013, 3, 1, 10, 0, 2)));
        CompareLimit(f.Settings(), {0, 5, true, 2, 1});

        f.clock.TickUntil(At(2013, 3, 1, 10, 4, 0));
        QVERIFY(f.runner->Next().ok);
        QCOMPARE(f.runner->RunningTitle(), QStringLiteral("Keynote"));
        CompareLimit(f.Settings(), {0, 30, true, 10, 5});

        // The linked item follows the keynote's end at once, never showing its overtime.
        QSignalSpy styles(f.clock.model.get(), &TClockModel::styleChanged);
        f.clock.TickUntil(At(2013, 3, 1, 10, 34, 1));
        QCOMPARE(f.runner->RunningIndex(), 2);
        QVERIFY(SameSecond(f.Start(), At(2013, 3, 1, 10, 34, 0)));
        for (const QList<QVariant>& style : styles) {
            QVERIFY(style.at(0).value<TStatusStyle>() != ssOvertime);
        }
        // Forty-five seconds end on the second, though the settings hold whole minutes.
        CompareLimit(f.Settings(), {0, 1, true, 10, 5});
        QVERIFY(SameSecond(f.End(), At(2013, 3, 1, 10, 34, 45)));

        // The panel starts at eleven, ending the questions' overtime.
        f.clock.TickUntil(At(2013, 3, 1, 11, 0, 1));
        QCOMPARE(f.runner->RunningIndex(), 3);
        QVERIFY(SameSecond(f.Start(), At(2013, 3, 1, 11, 0, 0)));
        QCOMPARE(f.clock.model->Style(), ssNormal);
        QVERIFY(!f.runner->Next().ok);
    }

    void theClockEndsEachItemWhereTheProgrammeStartsTheNext_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<double>("firstAt");
        QTest::newRow("whole minutes from a second into the minute")
            << QByteArray("title,duration,start\nA,0:05,\nB,0:10,linked\nC,0:02,linked\n")
            << At(2013, 3, 1, 10, 0, 27, 250);
        QTest::newRow("minutes and seconds from the last second of a minute")
            << QByteArray("title,duration,start\nA,0:04:30,\nB,0:00:45,linked\nC,0:03,linked\n")
            << At(2013, 3, 1, 10, 0, 59, 750);
        QTest::newRow("from a whole minute")
            << QByteArray("title,duration,start\nA,0:03,\nB,0:01:15,linked\nC,0:02,linked\n")
            << At(2013, 3, 1, 10, 1, 0, 0);
    }

    // An item started to the second runs its whole duration: what is gone and what is left add
    // up to it at every tick, and the programme projects the next item where the clock ends this
    // one, so that the linked item starts there.
    void theClockEndsEachItemWhereTheProgrammeStartsTheNext() {
        QFETCH(QByteArray, csv);
        QFETCH(double, firstAt);
        RunnerFixture f;
        QVERIFY(f.runner->LoadFile(f.Write(QStringLiteral("walk.csv"), csv)).ok);
        f.clock.TickUntil(firstAt);
        f.clock.time.Set(firstAt);
        QVERIFY(f.runner->Next().ok);
        const TPeriodClock& clock = f.clock.model->Clock();
        const TProgramme& programme = f.runner->Programme();
        const int last = f.runner->Count() - 1;
        QVERIFY(SameSecond(f.Start(), firstAt));

        int running = 0;
        TDateTime previousEnd = 0;
        while (f.runner->RunningIndex() < last || clock.NowTime() < f.End()) {
            f.clock.Tick();
            const int index = f.runner->RunningIndex();
            const std::int64_t durationMs = programme.items[index].durationSeconds * 1000LL;
            if (index != running) {
                QCOMPARE(index, running + 1);
                QCOMPARE(LaunchText(f.Start()), LaunchText(previousEnd));
                running = index;
            }
            QCOMPARE(RoundToMilliseconds(f.End()) - RoundToMilliseconds(f.Start()), durationMs);
            QCOMPARE(RoundToMilliseconds(clock.Elapsed()) + RoundToMilliseconds(clock.Remaining()),
                     durationMs);
            const TProgrammeTimes times = f.runner->Times();
            QCOMPARE(LaunchText(*times.projected[index]), LaunchText(f.Start()));
            const TDateTime projectedEnd =
                index < last ? *times.projected[index + 1] : times.projectedEnd;
            QCOMPARE(LaunchText(projectedEnd), LaunchText(f.End()));
            previousEnd = f.End();
        }
        QCOMPARE(running, last);
    }

    // A file refused for any reason leaves the programme in use, its place and the clock alone.
    void aRefusedFileChangesNothing() {
        RunnerFixture f;
        QVERIFY(f.runner->LoadFile(f.Write(QStringLiteral("day.csv"), kDay)).ok);
        f.clock.Tick();
        QVERIFY(f.runner->Next().ok);
        const TProgramme before = f.runner->Programme();
        const TClockSettings settings = f.clock.model->Settings();
        QSignalSpy changes(f.runner.get(), &TProgrammeRunner::programmeChanged);

        const TApplyResult refused = f.runner->LoadFile(
            f.Write(QStringLiteral("bad.csv"), "title,duration\nOne,0:10\nTwo,ten minutes\n"));
        QVERIFY(!refused.ok);
        QVERIFY2(QString::fromStdString(refused.error).contains(QStringLiteral("3")),
                 refused.error.c_str());
        QVERIFY(!f.runner->LoadFile(f.clock.dir.filePath(QStringLiteral("missing.csv"))).ok);
        QVERIFY(f.runner->Programme() == before);
        QCOMPARE(f.runner->RunningIndex(), 0);
        QVERIFY(f.clock.model->Settings() == settings);
        QCOMPARE(changes.count(), 0);
    }

    // A request is checked whole before anything changes: a file and an item it does not have.
    void aRequestIsCheckedBeforeItLoads() {
        RunnerFixture f;
        QVERIFY(f.runner->LoadFile(f.Write(QStringLiteral("day.csv"), kDay)).ok);
        TProgrammeOptions request;
        request.file =
            f.Write(QStringLiteral("two.csv"), "title,duration\nA,0:10\nB,0:10\n").toStdString();
        request.step = TProgrammeOptions::TStep::Item;
        request.item = 2;
        const TApplyResult refused = f.runner->Request(request);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error, std::string("--item wants an item from 1 to 2"));
        QCOMPARE(f.runner->Count(), 4);

        request.item = 1;
        QVERIFY(f.runner->Request(request).ok);
        QCOMPARE(f.runner->Count(), 2);
        QCOMPARE(f.runner->RunningTitle(), QStringLiteral("B"));
    }

    // A clock killed in the middle of a programme, its settings never saved, comes back on the
    // same item, started at the same moment, with the same offset.
    void aKilledClockComesBackWhereItWas() {
        RunnerFixture f;
        // Without the fixed start at the end, which would take up an early advance.
        const QString day = f.Write(QStringLiteral("day.csv"), kDay.left(kDay.indexOf("Panel")));
        QVERIFY(f.runner->LoadFile(day).ok);
        f.clock.Tick();
        QVERIFY(f.runner->Next().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 7, 30));
        QVERIFY(f.runner->Next().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 10, 0));
        const int offset = f.runner->OffsetSeconds();
        QVERIFY(offset != 0);
        const TDateTime start = f.Start();

        FakeTimeSource time(At(2013, 3, 1, 10, 10, 0));
        const std::unique_ptr<TSettingsStore> store = LoadedStore(f.clock.dir.path() + "/");
        TClockModel model(time, *store, kQuarterTickIntervalMs);
        model.Start();
        TProgrammeRunner again(model, *store);
        again.Restore();
        QCOMPARE(again.FilePath(), day);
        QCOMPARE(again.RunningIndex(), 1);
        QVERIFY(SameSecond(model.Clock().StartTime(), start));
        QCOMPARE(again.OffsetSeconds(), offset);
        QCOMPARE(model.Settings().limitm, 30);
        QCOMPARE(model.Settings().warnyllw, 10);
        model.Stop();
    }

    // A stopped item stays stopped when edited, and a clock killed while stopped past its
    // item's planned end comes back on that item, still stopped: the linked item after it waits
    // for the resume, on restart as before.
    void aStopHoldsTheProgrammeThroughAKill() {
        RunnerFixture f;
        TExamBoard board(*f.clock.model, *f.clock.store);
        QVERIFY(f.runner
                    ->LoadFile(f.Write(QStringLiteral("two.csv"),
                                       "title,duration,start\nA,0:10,\nB,0:10,linked\n"))
                    .ok);
        f.clock.Tick();
        QVERIFY(f.runner->Next().ok);
        const TDateTime start = f.Start();
        f.clock.TickUntil(At(2013, 3, 1, 10, 5, 0, 100));
        QVERIFY(board.Stop().ok);
        // An edit of the running item starts it again from its own start: still stopped.
        TProgramme edited = f.runner->Programme();
        edited.items[0].note = "hall B";
        f.runner->Edit(edited);
        QVERIFY(board.Stopped());
        f.clock.TickUntil(At(2013, 3, 1, 10, 12, 0));
        QCOMPARE(f.runner->RunningIndex(), 0);

        FakeTimeSource time(At(2013, 3, 1, 10, 13, 0));
        const std::unique_ptr<TSettingsStore> store = LoadedStore(f.clock.dir.path() + "/");
        TClockModel model(time, *store, kQuarterTickIntervalMs);
        HandTicks ticks(time, model);
        model.Start();
        TProgrammeRunner again(model, *store);
        TExamBoard boardAgain(model, *store);
        again.Restore();
        boardAgain.Restore();
        ticks.Tick();
        QCOMPARE(again.RunningIndex(), 0);
        QVERIFY(boardAgain.Stopped());
        QCOMPARE(model.Clock().StartTime(), start);
        // Resumed at 10:13 after eight minutes stopped, the item ends at 10:18.
        QVERIFY(boardAgain.Resume().ok);
        ticks.TickUntil(At(2013, 3, 1, 10, 17, 59));
        QCOMPARE(again.RunningIndex(), 0);
        ticks.TickUntil(At(2013, 3, 1, 10, 18, 1));
        QCOMPARE(again.RunningIndex(), 1);
        model.Stop();
    }

    // The file's section is there only while a programme is, and the clock without one reads
    // and writes its settings as ever.
    void theRecordLastsAsLongAsTheProgramme() {
        RunnerFixture f;
        QVERIFY(!f.clock.SettingsText().contains(QStringLiteral("[Programme]")));
        QVERIFY(f.runner->LoadFile(f.Write(QStringLiteral("day.csv"), kDay)).ok);
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("[Programme]")));
        f.runner->Unload();
        QVERIFY(!f.clock.SettingsText().contains(QStringLiteral("[Programme]")));
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("warnyllw=10")));

        TProgrammeRunner none(*f.clock.model, *f.clock.store);
        const TClockSettings before = f.clock.model->Settings();
        none.Restore();
        QVERIFY(!none.Loaded());
        QVERIFY(f.clock.model->Settings() == before);
    }

    // Editing the running item moves the clock's limit with it, from the same start.
    void editingTheRunningItemMovesTheClock() {
        RunnerFixture f;
        QVERIFY(f.runner->LoadFile(f.Write(QStringLiteral("day.csv"), kDay)).ok);
        f.clock.Tick();
        QVERIFY(f.runner->Next().ok);
        const TDateTime start = f.Start();
        TProgramme edited = f.runner->Programme();
        edited.items[0].durationSeconds = 8 * 60;
        f.runner->Edit(edited);
        QVERIFY(f.runner->Modified());
        QCOMPARE(f.Settings().minutes, 8);
        QCOMPARE(f.Start(), start);

        QVERIFY(f.runner->Save().ok);
        QVERIFY(!f.runner->Modified());
        TProgrammeRunner reread(*f.clock.model, *f.clock.store);
        QVERIFY(reread.LoadFile(f.runner->FilePath()).ok);
        QVERIFY(reread.Programme() == edited);
    }
};

QTEST_GUILESS_MAIN(ProgrammeRunnerTest)
#include "ProgrammeRunnerTest.moc"

#include <QSignalSpy>
#include <QtTest>

#include "tests/support/ClockFixture.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

// Counts every signal of the model by name.
struct SignalCounts {
    explicit SignalCounts(const TClockModel& model) {
        const QMetaObject& meta = TClockModel::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                spies.emplace(QString::fromLatin1(method.name()),
                              std::make_unique<QSignalSpy>(&model, method));
            }
        }
    }

    int operator[](const char* name) const {
        return static_cast<int>(spies.at(QString::fromLatin1(name))->count());
    }

    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
};

}  // namespace

class ClockModelTest : public QObject {
    Q_OBJECT

private slots:
    // A tick inside the period moves the current time and the span, and nothing else.
    void aTickTellsOnlyWhatItChanged() {
        ClockFixture f(kTen, kWarned);
        f.TickUntil(At(2013, 3, 1, 10, 20, 0));
        SignalCounts counts(*f.model);
        for (int i = 0; i < 4; ++i) {
            f.Tick();
        }
        QCOMPARE(counts["currentChanged"], 1);
        QCOMPARE(counts["spanChanged"], 1);
        // The hint shows minutes: it waits for the next one.
        for (const char* quiet :
             {"hintChanged", "layoutChanged", "startChanged", "endChanged", "viewModeChanged",
              "styleChanged", "iconChanged", "cueGiven", "balloonChanged", "periodChanged"}) {
            QVERIFY2(counts[quiet] == 0, quiet);
        }
    }

    // Each moment is told once, with its look, icon, cue and balloon.
    void warningMomentsAreToldOnce() {
        ClockFixture f(kTen, kWarned);
        f.Tick();
        QSignalSpy looks(f.model.get(), &TClockModel::styleChanged);
        QSignalSpy cues(f.model.get(), &TClockModel::cueGiven);
        f.TickUntil(At(2013, 3, 1, 11, 0, 2));
        QList<TStatusStyle> seen;
        for (const QList<QVariant>& look : looks) {
            seen << look.at(0).value<TStatusStyle>();
        }
        QCOMPARE(seen, (QList<TStatusStyle>{ssYellow, ssRed, ssOvertime}));
        QList<TAlertCue> cued;
        for (const QList<QVariant>& cue : cues) {
            cued << cue.at(0).value<TAlertCue>();
        }
        QCOMPARE(cued, (QList<TAlertCue>{TAlertCue::Yellow, TAlertCue::Red, TAlertCue::End}));
        QCOMPARE(f.model->Icon(), 5);
        QCOMPARE(f.model->StateName(), QStringLiteral("overtime"));
    }

    // A replan that keeps the look says nothing of it, and puts up the balloon afresh.
    void aReplanInTheSameLookIsNoNewMoment() {
        ClockFixture f(kTen, kWarned);
        f.time.Set(At(2013, 3, 1, 10, 50, 5));
        f.Tick();
        QVERIFY(!f.model->Balloon().isEmpty());
        SignalCounts counts(*f.model);
        Replan(*f.model);
        QCOMPARE(counts["styleChanged"], 0);
        QCOMPARE(counts["cueGiven"], 0);
        QCOMPARE(counts["balloonChanged"], 2);  // withdrawn, then up again
        QCOMPARE(f.model->Style(), ssYellow);
        QCOMPARE(f.model->Icon(), 3);
    }

    void viewChangesAreTold() {
        ClockFixture f(kTen, kWarned);
        f.Tick();
        QSignalSpy viewMode(f.model.get(), &TClockModel::viewModeChanged);
        QSignalSpy layout(f.model.get(), &TClockModel::layoutChanged);
        f.model->Apply(ShowElapsed(false));
        QCOMPARE(viewMode.count(), 1);
        QCOMPARE(f.model->Caption(), QStringLiteral("残り時間"));
        f.model->Apply(TwelveHour(true));
        QCOMPARE(viewMode.count(), 2);
        QCOMPARE(layout.count(), 1);
        QVERIFY(f.model->Layout().halfDay);
        QCOMPARE(f.model->CurrentClock().halfDay, QStringLiteral("午前"));
        QCOMPARE(f.model->StatusLine(), QStringLiteral("残り時間 01:00:00"));
    }

    // Taking the limit away changes the caption and takes the switch away: told once.
    void losingTheLimitIsToldOnce() {
        ClockFixture f(kTen, kWarned);
        f.model->Apply(ShowElapsed(false));
        f.Tick();
        QSignalSpy viewMode(f.model.get(), &TClockModel::viewModeChanged);
        TClockSettings edited = f.model->Settings();
        edited.limith = 0;
        f.model->Apply(SettingsEdit(edited));
        QCOMPARE(viewMode.count(), 1);
        QVERIFY(!f.model->SpanSwitchable());
        QCOMPARE(f.model->Caption(), QStringLiteral("経過時間"));
    }

    // The first tick comes within 250 ms of the start; after it, one tick just after each
    // second of the wall clock.
    void theClockTicksOnceASecond() {
        QTemporaryDir dir;
        FakeTimeSource time(At(2013, 3, 1, 15, 7, 45, 600));
        const std::unique_ptr<TSettingsStore> store = LoadedStore(dir.path() + QLatin1Char('/'));
        TClockModel model(time, *store);
        model.Start();
        auto* timer = model.findChild<QTimer*>(QStringLiteral("TMmain"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 250);
        time.Set(At(2013, 3, 1, 15, 7, 45, 850));
        model.Tick();
        QCOMPARE(timer->interval(), 151);
        time.Set(At(2013, 3, 1, 15, 7, 46, 1));
        model.Tick();
        QCOMPARE(timer->interval(), 1000);
        model.Stop();
        model.Tick();
        QVERIFY(!timer->isActive());
    }
};

QTEST_MAIN(ClockModelTest)
#include "ClockModelTest.moc"

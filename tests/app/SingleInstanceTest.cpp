#include <signal.h>

#include <QElapsedTimer>
#include <QtTest>

#include "tests/app/ProgramRunner.h"

namespace {

const QByteArray kListening = "pavrelo.instance: listening";
const QByteArray kActivation = "pavrelo.instance: activation requested";

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartActivatesTheFirstAndEnds() {
        ProgramRunner runner;
        QProcess* first = runner.Start();
        QVERIFY(runner.WaitFor(first, kListening));

        QProcess* second = runner.Start();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 255);  // -1 as the shell sees it

        QVERIFY(runner.WaitFor(first, kActivation));
        QTest::qWait(200);
        QCOMPARE(runner.Output(first).count(kActivation), 1);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!QFile::exists(runner.SettingsPath()));

        first->terminate();
        QVERIFY(first->waitForFinished(20000));
        QCOMPARE(first->exitCode(), 0);
    }

    // No bus to ask the first through: the later start still ends at once, with no wait for
    // a bus that is not there, and the first goes on.
    void withoutASessionBusALaterStartStillEnds() {
        ProgramRunner runner;
        QProcess* first = runner.Start(false);
        QVERIFY(runner.WaitFor(first, "pavrelo.instance: not listening"));
        QVERIFY(QFile::exists(runner.LockPath()));
        QElapsedTimer took;
        took.start();
        QProcess* second = runner.Start(false);
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 255);
        QVERIFY2(took.elapsed() < 1500, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!runner.Output(first).contains(kListening));
        first->terminate();
        QVERIFY(first->waitForFinished(20000));
        QCOMPARE(first->exitCode(), 0);
    }

    void terminationSavesTheSettings() {
        ProgramRunner runner;
        QProcess* clock = runner.Start();
        QVERIFY(runner.WaitFor(clock, kListening));
        ::kill(static_cast<pid_t>(clock->processId()), SIGTERM);
        QVERIFY(clock->waitForFinished(20000));
        QCOMPARE(clock->exitStatus(), QProcess::NormalExit);
        QCOMPARE(clock->exitCode(), 0);
        QFile file(runner.SettingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        int entries = 0;
        for (const QByteArray& line : lines) {
            entries += line.contains('=') ? 1 : 0;
        }
        QCOMPARE(entries, 16);
    }

    void killedInstanceLeavesItsSettingsAndLockUsable() {
        ProgramRunner runner;
        const QByteArray settings = "[Option]\nlimith=4\n; by hand\n";
        {
            QFile file(runner.SettingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        QProcess* killed = runner.Start();
        QVERIFY(runner.WaitFor(killed, kListening));
        killed->kill();
        QVERIFY(killed->waitForFinished(20000));
        QFile file(runner.SettingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings);

        QProcess* next = runner.Start();
        QVERIFY2(runner.WaitFor(next, kListening), runner.Output(next).constData());
        QCOMPARE(next->state(), QProcess::Running);
    }

    void fiveStartsAtOnceLeaveOneRunning() {
        ProgramRunner runner;
        QList<QProcess*> processes;
        for (int i = 0; i < 5; ++i) {
            processes.append(runner.Start());
        }
        QDeadlineTimer deadline(30000);
        auto finished = [&] {
            int count = 0;
            for (QProcess* process : processes) {
                count += process->state() == QProcess::NotRunning ? 1 : 0;
            }
            return count;
        };
        while (finished() < 4 && !deadline.hasExpired()) {
            QTest::qWait(50);
        }
        QTest::qWait(500);
        QCOMPARE(finished(), 4);
        for (QProcess* process : processes) {
            if (process->state() == QProcess::NotRunning) {
                QCOMPARE(process->exitCode(), 255);
            } else {
                QVERIFY(runner.WaitFor(process, kListening));
            }
        }
    }

    // A later start with options hands them to the running clock, which applies them as the
    // dialogs would; the status line then reads them back.
    void laterStartsForwardTheirOptions() {
        ProgramRunner runner;
        QProcess* first = runner.Start();
        QVERIFY(runner.WaitFor(first, kListening));

        QProcess* forward = runner.Run({"--limit", "0:45", "--remaining"});
        QCOMPARE(forward->exitCode(), 255);
        QCOMPARE(forward->readAllStandardError(), QByteArray());
        QProcess* status = runner.Run({"--status"});
        QCOMPARE(status->exitCode(), 0);
        const QString line = QString::fromUtf8(status->readAllStandardOutput());
        QVERIFY2(line.startsWith(QStringLiteral("残り時間 00:4")) && line.endsWith('\n') &&
                     line.count('\n') == 1,
                 qPrintable(line));

        QProcess* refused = runner.Run({"--start", "2000-01-01T10:00"});
        QCOMPARE(refused->exitCode(), 2);
        const QByteArray reason = refused->readAllStandardError();
        QVERIFY2(reason.startsWith("pavrelo: --start 2000-01-01T10:00 is more than one day") &&
                     reason.count('\n') == 1,
                 reason.toPercentEncoding(" :/-").constData());

        first->terminate();
        QVERIFY(first->waitForFinished(20000));
        QVERIFY(runner.SettingsText().contains(QStringLiteral("limith=0\nlimitm=45\n")));
        QVERIFY(runner.SettingsText().contains(QStringLiteral("showpast=0")));
    }

    // Help, version, mistakes and a status with no clock running need no display and no bus.
    void startsThatEndAtOnce_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--limit <H:MM>"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Pavrelo 1.0\n"
                                 << "";
        QTest::newRow("bad limit") << QStringList{"--limit", "1:60"} << 2 << ""
                                   << "pavrelo: --limit 1:60 is out of range: 0:00 (no limit) "
                                      "to 72:00\n";
        QTest::newRow("no clock running") << QStringList{"--status"} << 1 << ""
                                          << "pavrelo: no clock is running\n";
    }

    void startsThatEndAtOnce() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        ProgramRunner runner;
        QProcess* process = runner.Start(false, arguments);
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitCode(), exitCode);
        const QString printed = QString::fromUtf8(process->readAllStandardOutput());
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.contains(out), qPrintable(printed));
        QCOMPARE(QString::fromUtf8(process->readAllStandardError()), err);
        QVERIFY(!QFile::exists(runner.SettingsPath()));
    }

    // The first start applies its options before the window shows; one it refuses ends the
    // start without touching the settings.
    void firstStartAppliesItsOptions() {
        ProgramRunner runner;
        QProcess* refused = runner.Run({"--start", "2000-01-01T10:00"});
        QCOMPARE(refused->exitCode(), 2);
        QVERIFY(!QFile::exists(runner.SettingsPath()));

        QProcess* clock = runner.Start(true, {"--limit", "1:30", "--warn", "15,5", "--12h"});
        QVERIFY(runner.WaitFor(clock, kListening));
        clock->terminate();
        QVERIFY(clock->waitForFinished(20000));
        const QString settings = runner.SettingsText();
        for (const char* entry :
             {"limith=1\nlimitm=30\nwarning=1\nwarnyllw=15\nwarnred=5\n", "t12=1\n"}) {
            QVERIFY2(settings.contains(QString::fromLatin1(entry)), qPrintable(settings));
        }
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"

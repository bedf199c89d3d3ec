/*
 * Starts the program as separate processes and checks that one instance stays running while later
 * starts end with 255. Each process is followed through its output, its exit code, and the lock
 * and settings files whose paths ProgramRunner gives. The listening line shows that an instance
 * can be reached, so a test that needs a reachable instance waits for it first. Other tests end an
 * instance by signal and look at the settings file left behind.
 */
#include <signal.h>

#include <QElapsedTimer>
#include <QtTest>

#include "tests/ui/ProgramRunner.h"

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
        // Gives a repeated activation time to show up, so that the count of 1 below rules out a
        // duplicate.
        QTest::qWait(200);
        QCOMPARE(runner.Output(first).count(kActivation), 1);
        QCOMPARE(first->state(), QProcess::Running);
        // Neither starting nor being activated writes the settings; a clean end does, as
        // terminationSavesTheSettings shows.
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
        // Without a bus the listening line does not come, so the lock file is the sign that the
        // first start holds its place.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runner.LockPath()), 20000);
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
            // Section headers and blank lines have no equals sign and are not counted, so 16 is
            // the number of saved entries and changes when a setting is added or removed.
            entries += line.contains('=') ? 1 : 0;
        }
        QCOMPARE(entries, 16);
    }

    void killedInstanceLeavesItsSettingsAndLockUsable() {
        ProgramRunner runner;
        // The handwritten comment line makes a rewrite of the file show up in the byte comparison
        // below.
        const QByteArray settings = "[Option]\nlimith=4\n; by hand\n";
        {
            // The inner block closes the file, so its content is on disk before the program
            // starts.
            QFile file(runner.SettingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        QProcess* killed = runner.Start();
        QVERIFY(runner.WaitFor(killed, kListening));
        // SIGKILL cannot be handled, so the program has no chance to save settings or remove its
        // lock.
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
        // The loop ends as soon as four have finished; this pause lets a fifth that is also about
        // to end be noticed.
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
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"

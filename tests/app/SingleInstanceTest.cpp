#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QtTest>
#include <algorithm>

#include "tests/app/ProgramRunner.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kListening = "pavrelo.instance: listening";
const QByteArray kActivation = "pavrelo.instance: activation requested";

// Asks the running clock for its status line. A later start's calls block until answered and the
// bus delivers in order, so once this is answered, what a later start sent before it ended has
// been handled.
QDBusMessage AskRunningClock() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.pavrelo.Pavrelo"), QStringLiteral("/org/pavrelo/Pavrelo"),
        QStringLiteral("org.pavrelo.Pavrelo.Clock"), QStringLiteral("Status"));
    call.setAutoStartService(false);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kHangMs);
}

bool Answered(const QDBusMessage& answer) {
    if (answer.type() != QDBusMessage::ReplyMessage) {
        qWarning() << answer.errorName() << answer.errorMessage();
        return false;
    }
    return true;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartActivatesTheFirstAndEnds() {
        ProgramRunner runner;
        QProcess* first = runner.Start();
        QVERIFY(runner.WaitFor(first, kListening));

        QProcess* second = runner.Start();
        QVERIFY(second->waitForFinished(kHangMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 255);  // -1 as the shell sees it

        QVERIFY(runner.WaitFor(first, kActivation));
        // Once answered, any further activation the later start sent has been handled too.
        QVERIFY(Answered(AskRunningClock()));
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!QFile::exists(runner.SettingsPath()));

        first->terminate();
        QVERIFY(first->waitForFinished(kHangMs));
        QCOMPARE(first->exitCode(), 0);
        // Counted once the first has ended, when all it printed has been read.
        QCOMPARE(runner.Output(first).count(kActivation), 1);
    }

    // No bus to ask the first through: the later start still ends, rather than hang on a bus
    // that is not there, and the first goes on. How soon it ends, bench/later_start.sh tells.
    void withoutASessionBusALaterStartStillEnds() {
        ProgramRunner runner;
        QProcess* first = runner.Start(false);
        QVERIFY(runner.WaitFor(first, "pavrelo.instance: not listening"));
        QVERIFY(QFile::exists(runner.LockPath()));
        QProcess* second = runner.Start(false);
        QVERIFY(second->waitForFinished(kHangMs));
        QCOMPARE(second->exitCode(), 255);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!runner.Output(first).contains(kListening));
        first->terminate();
        QVERIFY(first->waitForFinished(kHangMs));
        QCOMPARE(first->exitCode(), 0);
    }

    void terminationSavesTheSettings() {
        ProgramRunner runner;
        QProcess* clock = runner.Start();
        QVERIFY(runner.WaitFor(clock, kListening));
        ::kill(static_cast<pid_t>(clock->processId()), SIGTERM);
        QVERIFY(clock->waitForFinished(kHangMs));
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
        QVERIFY(killed->waitForFinished(kHangMs));
        QFile file(runner.SettingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings);

        QProcess* next = runner.Start();
        QVERIFY2(runner.WaitFor(next, kListening), runner.Output(next).constData());
        QCOMPARE(next->state(), QProcess::Running);
    }

    // A status query only looks at the lock, and takes none that a clock starting meanwhile
    // would find held: a clock that runs but does not answer is named so; a lock held by
    // another program, or left by a process that is gone, is no clock.
    void statusLooksAtTheLockWithoutTakingIt_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("err");
        QTest::newRow("a clock without a bus") << "clock"
                                               << "pavrelo: the running clock does not answer\n";
        QTest::newRow("another program") << "test"
                                         << "pavrelo: no clock is running\n";
        QTest::newRow("a process that ended") << "gone"
                                              << "pavrelo: no clock is running\n";
    }

    void statusLooksAtTheLockWithoutTakingIt() {
        QFETCH(QString, holder);
        QFETCH(QString, err);
        ProgramRunner runner;
        QLockFile held(runner.LockPath());
        if (holder == QStringLiteral("clock")) {
            QProcess* clock = runner.Start(false);
            QVERIFY(runner.WaitFor(clock, "pavrelo.instance: not listening"));
        } else {
            QVERIFY(held.tryLock(0));
        }
        if (holder == QStringLiteral("gone")) {
            QFile lock(runner.LockPath());
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write("2147483646\n\n\n");  // a process id no process has
        }
        const QByteArray before = ReadAll(runner.LockPath());
        QProcess* status = runner.Run({"--status"}, false);
        QCOMPARE(status->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(status->readAllStandardError()), err);
        QCOMPARE(ReadAll(runner.LockPath()), before);
    }

    void fiveStartsAtOnceLeaveOneRunning() {
        ProgramRunner runner;
        QList<QProcess*> processes;
        for (int i = 0; i < 5; ++i) {
            processes.append(runner.Start());
        }
        auto finished = [&] {
            int count = 0;
            for (QProcess* process : processes) {
                count += process->state() == QProcess::NotRunning ? 1 : 0;
            }
            return count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished() >= 4, kHangMs);
        const auto left = std::find_if(processes.cbegin(), processes.cend(), [](QProcess* process) {
            return process->state() != QProcess::NotRunning;
        });
        QVERIFY(left != processes.cend());
        QVERIFY(runner.WaitFor(*left, kListening));
        // The one left owns the name and answers on the bus: it did not end with the others.
        QVERIFY(Answered(AskRunningClock()));
        const QDBusReply<uint> owner = QDBusConnection::sessionBus().interface()->servicePid(
            QStringLiteral("org.pavrelo.Pavrelo"));
        QCOMPARE(qint64{owner.value()}, (*left)->processId());
        QCOMPARE(finished(), 4);
        for (QProcess* process : processes) {
            if (process != *left) {
                QCOMPARE(process->exitCode(), 255);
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
        QVERIFY(first->waitForFinished(kHangMs));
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
        QVERIFY(process->waitForFinished(kHangMs));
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
        QVERIFY(clock->waitForFinished(kHangMs));
        const QString settings = runner.SettingsText();
        for (const char* entry :
             {"limith=1\nlimitm=30\nwarning=1\nwarnyllw=15\nwarnred=5\n", "t12=1\n"}) {
            QVERIFY2(settings.contains(QString::fromLatin1(entry)), qPrintable(settings));
        }
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"

#include <QtTest>

#include "desktop/TimeSyncWatcher.h"
#include "tests/desktop/FakeTimeDate.h"

using TSync = TTimeSyncWatcher::TSync;
using TAnnounce = FakeTimeDate::TAnnounce;

namespace {

// Runs the tests of a process that has no system bus at all.
const QString kWithoutSystemBus = QStringLiteral("--without-system-bus");

// What a normal run would print, which should be nothing: the program's own categories are off
// there as they are here.
QStringList logged;
QtMessageHandler testLog = nullptr;

void RecordLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    logged.append(QStringLiteral("%1: %2").arg(context.category, text));
    testLog(type, context, text);
}

void RecordLogAsANormalRun() {
    QLoggingCategory::setFilterRules(QStringLiteral("pavrelo.*=false"));
    logged.clear();
    testLog = qInstallMessageHandler(RecordLog);
}

TSync SyncOf(bool synchronised) {
    return synchronised ? TSync::Yes : TSync::No;
}

QList<TSync> Changes(const QSignalSpy& changed) {
    QList<TSync> changes;
    for (const QList<QVariant>& arguments : changed) {
        changes.append(arguments.at(0).value<TSync>());
    }
    return changes;
}

}  // namespace

// Runs on a private bus, seen as the system bus, that starts no services; the session bus is out
// of reach. A fake time and date service is made afresh for every test.
class TimeSyncWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::systemBus().isConnected(), "needs a private system bus");
        QVERIFY2(!QDBusConnection::sessionBus().isConnected(), "needs no session bus");
        RecordLogAsANormalRun();
    }

    void cleanupTestCase() { qInstallMessageHandler(testLog); }

    void cleanup() { QVERIFY2(logged.isEmpty(), qPrintable(logged.join(QLatin1Char('\n')))); }

    void readsOnStart_data() {
        QTest::addColumn<bool>("serviceThere");
        QTest::addColumn<bool>("answersReads");
        QTest::addColumn<bool>("synchronised");
        QTest::addColumn<TSync>("expected");
        QTest::newRow("synchronised") << true << true << true << TSync::Yes;
        QTest::newRow("not synchronised") << true << true << false << TSync::No;
        QTest::newRow("read refused") << true << false << true << TSync::Unknown;
        QTest::newRow("no service") << false << true << true << TSync::Unknown;
    }

    void readsOnStart() {
        QFETCH(bool, serviceThere);
        QFETCH(bool, answersReads);
        QFETCH(bool, synchronised);
        QFETCH(TSync, expected);
        FakeTimeDate fake(synchronised, answersReads);
        if (serviceThere) {
            QVERIFY(fake.Register());
        }
        TTimeSyncWatcher watcher;
        QSignalSpy changed(&watcher, &TTimeSyncWatcher::syncChanged);

        watcher.Start();
        QCOMPARE(watcher.Sync(), TSync::Unknown);
        watcher.Start();
        QVERIFY(fake.RoundTrip());
        QCOMPARE(watcher.Sync(), expected);
        QCOMPARE(Changes(changed),
                 expected == TSync::Unknown ? QList<TSync>() : QList<TSync>{expected});
        QCOMPARE(fake.reads, serviceThere && answersReads ? 1 : 0);
    }

    void followsAnnouncements_data() {
        QTest::addColumn<TAnnounce>("how");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        for (const TAnnounce how : {TAnnounce::Value, TAnnounce::Invalidated}) {
            const char* way = how == TAnnounce::Value ? "with the value" : "as invalidated";
            QTest::addRow("%s: lost", way) << how << true << false;
            QTest::addRow("%s: gained", way) << how << false << true;
            QTest::addRow("%s: unchanged", way) << how << true << true;
        }
    }

    // A value that comes with the announcement is taken as it is; one only invalidated is read
    // again.
    void followsAnnouncements() {
        QFETCH(TAnnounce, how);
        QFETCH(bool, before);
        QFETCH(bool, after);
        FakeTimeDate fake(before);
        QVERIFY(fake.Register());
        TTimeSyncWatcher watcher;
        QSignalSpy changed(&watcher, &TTimeSyncWatcher::syncChanged);
        watcher.Start();
        QTRY_COMPARE(watcher.Sync(), SyncOf(before));

        fake.Announce(after, how);
        // The first has the announcement handled, the second the read it may have asked for.
        QVERIFY(fake.RoundTrip());
        QVERIFY(fake.RoundTrip());
        QCOMPARE(watcher.Sync(), SyncOf(after));
        const QList<TSync> expected = before == after ? QList<TSync>{SyncOf(before)}
                                                      : QList<TSync>{SyncOf(before), SyncOf(after)};
        QCOMPARE(Changes(changed), expected);
        QCOMPARE(fake.reads, how == TAnnounce::Value ? 1 : 2);
    }

    void ignoresOtherAnnouncements_data() {
        QTest::addColumn<bool>("fromAnotherSender");
        QTest::addColumn<QString>("interface");
        QTest::newRow("another interface") << false << QStringLiteral("org.freedesktop.hostname1");
        QTest::newRow("another sender") << true << FakeTimeDate::kInterface;
    }

    void ignoresOtherAnnouncements() {
        QFETCH(bool, fromAnotherSender);
        QFETCH(QString, interface);
        FakeTimeDate fake(true);
        QVERIFY(fake.Register());
        FakeTimeDate other(true);
        TTimeSyncWatcher watcher;
        QSignalSpy changed(&watcher, &TTimeSyncWatcher::syncChanged);
        watcher.Start();
        QTRY_COMPARE(watcher.Sync(), TSync::Yes);

        FakeTimeDate& announcing = fromAnotherSender ? other : fake;
        announcing.Announce(false, TAnnounce::Value, interface);
        announcing.Announce(false, TAnnounce::Invalidated, interface);
        QVERIFY(announcing.RoundTrip());
        QVERIFY(fake.RoundTrip());
        QCOMPARE(watcher.Sync(), TSync::Yes);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(fake.reads + other.reads, 1);
    }

    // The service comes after the start, goes (as it does when idle, keeping the last answer),
    // and comes back from another connection, whose announcements are then the ones taken.
    void followsTheServiceAwayAndBack() {
        FakeTimeDate first(true);
        TTimeSyncWatcher watcher;
        QSignalSpy changed(&watcher, &TTimeSyncWatcher::syncChanged);
        watcher.Start();
        QVERIFY(first.RoundTrip());
        QCOMPARE(watcher.Sync(), TSync::Unknown);

        QVERIFY(first.Register());
        QTRY_COMPARE(watcher.Sync(), TSync::Yes);
        first.Unregister();
        FakeTimeDate second(false);
        QVERIFY(second.Register());
        QTRY_COMPARE(watcher.Sync(), TSync::No);
        second.Announce(true, TAnnounce::Value);
        QTRY_COMPARE(watcher.Sync(), TSync::Yes);

        first.Announce(false, TAnnounce::Value);
        QVERIFY(first.RoundTrip());
        QCOMPARE(watcher.Sync(), TSync::Yes);
        QCOMPARE(Changes(changed), (QList<TSync>{TSync::Yes, TSync::No, TSync::Yes}));
    }

    // The service does not announce this property, so an interval's reads see it change.
    void readsAgainOnAnInterval() {
        FakeTimeDate service(true);
        QVERIFY(service.Register());
        TTimeSyncWatcher watcher;
        watcher.Start();
        QTRY_COMPARE(watcher.Sync(), TSync::Yes);
        service.Change(false);
        watcher.ReadEvery(10);
        QTRY_COMPARE(watcher.Sync(), TSync::No);
        watcher.ReadEvery(0);
        QVERIFY(service.RoundTrip());
        const int reads = service.reads;
        service.Change(true);
        QVERIFY(service.RoundTrip());
        QCOMPARE(service.reads, reads);
        QCOMPARE(watcher.Sync(), TSync::No);
    }
};

// Runs where the system bus's address leads nowhere. A process keeps its first attempt at the
// system bus, so this needs a process of its own.
class TimeSyncWatcherWithoutBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RecordLogAsANormalRun(); }

    void cleanupTestCase() { qInstallMessageHandler(testLog); }

    void staysUnknownQuietly() {
        TTimeSyncWatcher watcher;
        QSignalSpy changed(&watcher, &TTimeSyncWatcher::syncChanged);
        watcher.Start();
        QCoreApplication::processEvents();
        QVERIFY2(!QDBusConnection::systemBus().isConnected(), "needs no system bus");
        QCOMPARE(watcher.Sync(), TSync::Unknown);
        QVERIFY(changed.isEmpty());
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.removeOne(kWithoutSystemBus)) {
        TimeSyncWatcherWithoutBusTest test;
        return QTest::qExec(&test, arguments);
    }
    TimeSyncWatcherTest test;
    return QTest::qExec(&test, arguments);
}

#include "TimeSyncWatcherTest.moc"

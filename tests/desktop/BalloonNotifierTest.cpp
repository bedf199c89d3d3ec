#include <QSystemTrayIcon>
#include <QtTest>

#include "desktop/BalloonNotifier.h"
#include "tests/desktop/FakeNotificationServer.h"

// Runs on a private session bus (dbus-run-session), with a fake notification service.
class BalloonNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        QVERIFY(server_.Register());
    }

    void notifiesAndClosesWithTheReturnedId() {
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        server_.notified.clear();
        server_.closed.clear();
        notifier.Show(QStringLiteral("注意"), QStringLiteral("終了予定時刻まで10分を切りました！"));
        QTRY_COMPARE(notifier.NotificationId(), server_.nextId);
        QCOMPARE(server_.notified.size(), 1);
        const FakeNotificationServer::TNotify& call = server_.notified.first();
        QCOMPARE(call.appName, QStringLiteral("Pavrelo"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.summary, QStringLiteral("注意"));
        QCOMPARE(call.body, QStringLiteral("終了予定時刻まで10分を切りました！"));
        QCOMPARE(call.timeout, 30000);
        QCOMPARE(call.appIcon, QStringLiteral("dialog-warning"));

        const uint id = notifier.NotificationId();
        notifier.Withdraw();
        QTRY_COMPARE(server_.closed, QList<uint>{id});
        QCOMPARE(notifier.NotificationId(), 0u);
    }

    void withdrawBeforeTheIdArrivesClosesOnceItDoes() {
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        server_.closed.clear();
        notifier.Show(QStringLiteral("注意"), QStringLiteral("終了予定時刻まで5分を切りました！"));
        notifier.Withdraw();
        QTRY_COMPARE(server_.closed.size(), 1);
        QCOMPARE(server_.closed.first(), server_.nextId);
        QCOMPARE(notifier.NotificationId(), 0u);
    }

    void closedByTheUserIsForgotten() {
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        notifier.Show(QStringLiteral("注意"), QStringLiteral("x"));
        QTRY_VERIFY(notifier.NotificationId() != 0);
        emit server_.NotificationClosed(notifier.NotificationId(), 2);
        QTRY_COMPARE(notifier.NotificationId(), 0u);
        server_.closed.clear();
        notifier.Withdraw();
        QTest::qWait(100);
        QVERIFY(server_.closed.isEmpty());
    }

    void withoutTheServiceTheTrayBalloonIsUsed() {
        server_.Unregister();
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        server_.notified.clear();
        notifier.Show(QStringLiteral("注意"), QStringLiteral("x"));
        QTest::qWait(100);
        QVERIFY(server_.notified.isEmpty());
        QCOMPARE(notifier.NotificationId(), 0u);
        QVERIFY(server_.Register());
    }

private:
    FakeNotificationServer server_;
};

QTEST_MAIN(BalloonNotifierTest)
#include "BalloonNotifierTest.moc"

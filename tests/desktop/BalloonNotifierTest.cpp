/*
 * Checks that a warning goes out as a desktop notification over D-Bus, rises as a tray balloon
 * when that fails, and can be withdrawn in either place. Each test sets how the fake service
 * behaves, registers it if the service should be there, and then calls Show. The answer arrives
 * through the event loop, so its effects are awaited with the QTRY macros. That nothing was closed
 * or sent is checked after RoundTrip, once the fake has handled the earlier calls; checked sooner,
 * it would pass merely because a message was still under way.
 */
#include <QSystemTrayIcon>
#include <QtTest>
#include <memory>

#include "desktop/BalloonNotifier.h"
#include "desktop/SessionBus.h"
#include "tests/desktop/FakeNotificationServer.h"
#include "tests/desktop/SessionBusHidden.h"

// Runs on a private session bus with nothing to start on it, with a fake notification service
// made afresh for every test.
class BalloonNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
    }

    // The fake is not on the bus yet: a test registers it itself, which lets one row run with no
    // service at all.
    void init() { server_ = std::make_unique<FakeNotificationServer>(); }

    void cleanup() { server_.reset(); }

    void notifiesAndClosesWithTheReturnedId() {
        QVERIFY(server_->Register());
        QSystemTrayIcon tray;
        // The notifier is given a pointer to the tray icon, so the icon is declared first and
        // destroyed last.
        TBalloonNotifier notifier(&tray);
        notifier.Show(QStringLiteral("注意"), QStringLiteral("終了予定時刻まで10分を切りました！"));
        QTRY_COMPARE(notifier.NotificationId(), server_->nextId);
        QCOMPARE(server_->notified.size(), 1);
        const FakeNotificationServer::TNotify& call = server_->notified.first();
        QCOMPARE(call.appName, QStringLiteral("Pavrelo"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.summary, QStringLiteral("注意"));
        QCOMPARE(call.body, QStringLiteral("終了予定時刻まで10分を切りました！"));
        QCOMPARE(call.timeout, 30000);
        QCOMPARE(call.appIcon, QStringLiteral("dialog-warning"));
        QVERIFY(!notifier.InTray());

        // Withdraw sets the notifier's id back to 0, so the id is kept first to compare with what
        // the fake was told to close.
        const uint id = notifier.NotificationId();
        notifier.Withdraw();
        QTRY_COMPARE(server_->closed, QList<uint>{id});
        QCOMPARE(notifier.NotificationId(), 0u);
    }

    // The withdrawal comes while the service still holds its answer: a notification it then
    // shows is closed at once, and a refusal raises nothing in the tray.
    void withdrawBeforeTheAnswer_data() {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("shown") << false;
        QTest::newRow("refused") << true;
    }

    void withdrawBeforeTheAnswer() {
        QFETCH(bool, refuse);
        server_->holdAnswers = true;
        server_->refuse = refuse;
        QVERIFY(server_->Register());
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        notifier.Show(QStringLiteral("注意"), QStringLiteral("終了予定時刻まで5分を切りました！"));
        // Waits until the fake really holds the call, so that the withdrawal falls between the
        // request and its answer.
        QTRY_COMPARE(server_->HeldAnswers(), 1);
        notifier.Withdraw();

        server_->Answer();
        if (refuse) {
            QVERIFY(server_->RoundTrip());
            QVERIFY(server_->closed.isEmpty());
        } else {
            // The notifier had no id when it was withdrawn; it learns the id from this late answer
            // and must then close that notification.
            QTRY_COMPARE(server_->closed, QList<uint>{server_->nextId});
        }
        QCOMPARE(notifier.NotificationId(), 0u);
        QVERIFY(!notifier.InTray());
    }

    void closedByTheUserIsForgotten() {
        QVERIFY(server_->Register());
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        notifier.Show(QStringLiteral("注意"), QStringLiteral("x"));
        QTRY_VERIFY(notifier.NotificationId() != 0);
        // The service reports the notification gone. The notifier must drop the id, or the later
        // Withdraw would ask to close a notification that no longer exists.
        emit server_->NotificationClosed(notifier.NotificationId(), 2);
        QTRY_COMPARE(notifier.NotificationId(), 0u);
        notifier.Withdraw();
        QVERIFY(server_->RoundTrip());
        QVERIFY(server_->closed.isEmpty());
    }

    // An error for an answer means the desktop shows nothing: the tray's balloon rises.
    void errorAnswerFallsBackToTheTrayBalloon_data() {
        QTest::addColumn<bool>("serviceThere");
        QTest::newRow("no service") << false;
        QTest::newRow("service refuses") << true;
    }

    void errorAnswerFallsBackToTheTrayBalloon() {
        QFETCH(bool, serviceThere);
        server_->refuse = true;
        if (serviceThere) {
            QVERIFY(server_->Register());
        }
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        QSignalSpy shown(&notifier, &TBalloonNotifier::shown);
        notifier.Show(QStringLiteral("注意"), QStringLiteral("x"));
        // The signal has already come when Show returns, before any answer is handled, and so does
        // not tell where the balloon appears.
        QCOMPARE(shown.size(), 1);
        QTRY_VERIFY(notifier.InTray());
        QCOMPARE(notifier.NotificationId(), 0u);
        // With no service the fake is never reached; a refusing service still records the call
        // before its error brings up the tray balloon.
        QCOMPARE(server_->notified.size(), serviceThere ? 1 : 0);

        notifier.Withdraw();
        QVERIFY(!notifier.InTray());
        QVERIFY(server_->RoundTrip());
        QVERIFY(server_->closed.isEmpty());
    }

    void withoutASessionBusTheBusIsLeftAlone() {
        QVERIFY(server_->Register());
        QSystemTrayIcon tray;
        TBalloonNotifier notifier(&tray);
        {
            // The bus is hidden only within this block, because RoundTrip below needs it again to
            // show that the fake received nothing.
            const TSessionBusHidden hidden;
            QVERIFY(!SessionBusExpected());
            notifier.Show(QStringLiteral("注意"), QStringLiteral("x"));
            // Checked without waiting: with no bus to ask, the tray balloon is up by the time Show
            // returns.
            QVERIFY(notifier.InTray());
        }
        QVERIFY(server_->RoundTrip());
        QVERIFY(server_->notified.isEmpty());
        QCOMPARE(notifier.NotificationId(), 0u);
    }

private:
    std::unique_ptr<FakeNotificationServer> server_;
};

// QSystemTrayIcon is a widgets class and needs a full QApplication, so the guiless main would not
// do here.
QTEST_MAIN(BalloonNotifierTest)
#include "BalloonNotifierTest.moc"

/*
 * Drives a TScreenSaverInhibitor against a fake screen saver and a fake portal, and compares what
 * the fakes granted with what they got back. Calls and answers travel through a real bus, so a
 * test waits for an expected effect with QTRY, and makes a round trip before it claims that
 * nothing more happened. The inhibitor's log lines are collected on the side, and a warning that a
 * test leaves behind fails it in cleanup.
 */
#include <QtTest>
#include <memory>

#include "desktop/ScreenSaverInhibitor.h"
#include "desktop/SessionBus.h"
#include "tests/desktop/FakeInhibitPortal.h"
#include "tests/desktop/FakeScreenSaver.h"
#include "tests/desktop/SessionBusHidden.h"

namespace {

const QString kReason = QStringLiteral("Showing the time to the audience");

// The inhibitor's own log lines, taken out of the test log so that they can be checked.
QStringList logged;
// The handler that was installed before RecordOwnLog. Lines of other categories are passed on to
// it, and it is put back at the end.
QtMessageHandler testLog = nullptr;

// Keeps lines of the "pavrelo." categories in the form that the tests match, such as "warning
// pavrelo.inhibit: text", and hands on the rest.
void RecordOwnLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QByteArray category(context.category);
    if (!category.startsWith("pavrelo.")) {
        testLog(type, context, text);
        return;
    }
    // Warnings() leaves out whatever is marked "other", while a check on logged itself still sees
    // it.
    const char* level = type == QtWarningMsg ? "warning" : "other";
    logged.append(QStringLiteral("%1 %2: %3").arg(level, category, text));
}

// The pattern is tied to the start of the line, so the word "warning" inside a message's text does
// not count.
QStringList Warnings() {
    return logged.filter(QRegularExpression(QStringLiteral("^warning ")));
}

// Turns cookies into text, 7001 into "7001", so that the tests that run through either service can
// compare them in the same way as the portal's request paths.
QStringList AsText(const QList<uint>& cookies) {
    QStringList text;
    for (uint cookie : cookies) {
        text.append(QString::number(cookie));
    }
    return text;
}

}  // namespace

// Runs on a private session bus with nothing to start on it, with fake screen saver and portal
// services made afresh for every test.
class ScreenSaverInhibitorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        testLog = qInstallMessageHandler(RecordOwnLog);
    }

    void cleanupTestCase() { qInstallMessageHandler(testLog); }

    // Both fakes start with their objects on the bus but their service names unclaimed. A test
    // registers just the services it wants the inhibitor to find, and can still make round trips
    // to the other.
    void init() {
        logged.clear();
        screenSaver_ = std::make_unique<FakeScreenSaver>();
        portal_ = std::make_unique<FakeInhibitPortal>();
    }

    // Dropping the fakes gives up their service names, so the next test starts with neither
    // service there. A test that expects a warning has to clear logged itself before it gets here.
    void cleanup() {
        portal_.reset();
        screenSaver_.reset();
        QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(QLatin1Char('\n'))));
    }

    // The portal is registered too, to show that it is not asked when the screen saver grants the
    // request.
    void inhibitsAndReleasesThroughTheScreenSaver() {
        QVERIFY(screenSaver_->Register());
        QVERIFY(portal_->Register());
        TScreenSaverInhibitor inhibitor;
        QSignalSpy changed(&inhibitor, &TScreenSaverInhibitor::inhibitedChanged);

        inhibitor.Inhibit(kReason);
        // Inhibit does not wait for the service. The state changes when the event loop delivers
        // the answer, which first gets to run in the QTRY below.
        QVERIFY(!inhibitor.IsInhibited());
        QTRY_VERIFY(inhibitor.IsInhibited());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(screenSaver_->inhibited.size(), 1);
        QCOMPARE(screenSaver_->inhibited.first().applicationName, QStringLiteral("Pavrelo"));
        QCOMPARE(screenSaver_->inhibited.first().reason, kReason);
        QVERIFY(portal_->inhibited.isEmpty());

        inhibitor.Release();
        // Release takes effect for the program at once, signal included; the cookie reaches the
        // service later, hence the QTRY for it.
        QVERIFY(!inhibitor.IsInhibited());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
        QTRY_COMPARE(screenSaver_->uninhibited, screenSaver_->Granted());

        // Nothing is held any more, so a second release must send nothing. The round trip gives a
        // stray UnInhibit time to be counted.
        inhibitor.Release();
        QVERIFY(RoundTrips());
        QCOMPARE(screenSaver_->uninhibited.size(), 1);
        QCOMPARE(changed.size(), 2);
    }

    void fallsBackToThePortal_data() {
        QTest::addColumn<bool>("screenSaverThere");
        QTest::newRow("no screen saver service") << false;
        QTest::newRow("screen saver refuses") << true;
    }

    void fallsBackToThePortal() {
        QFETCH(bool, screenSaverThere);
        if (screenSaverThere) {
            screenSaver_->refuse = true;
            QVERIFY(screenSaver_->Register());
        }
        QVERIFY(portal_->Register());
        TScreenSaverInhibitor inhibitor;
        QSignalSpy changed(&inhibitor, &TScreenSaverInhibitor::inhibitedChanged);

        inhibitor.Inhibit(kReason);
        QTRY_VERIFY(inhibitor.IsInhibited());
        QCOMPARE(changed.size(), 1);
        // With its name unclaimed, the screen saver is not reached at all and so counts no
        // refusal.
        QCOMPARE(screenSaver_->refusals, screenSaverThere ? 1 : 0);
        QCOMPARE(portal_->inhibited.size(), 1);
        const FakeInhibitPortal::TInhibit call = portal_->inhibited.first();
        QCOMPARE(call.window, QString());
        QCOMPARE(call.flags, 8u);
        QCOMPARE(call.options, (QVariantMap{{QStringLiteral("reason"), kReason}}));

        inhibitor.Release();
        QVERIFY(!inhibitor.IsInhibited());
        // The portal has no call that takes a cookie back: an inhibition ends when the request
        // object named in the grant is closed.
        QTRY_COMPARE(portal_->closed, QStringList{call.handle});
        QCOMPARE(changed.size(), 2);
    }

    // Calls made while the service still holds its answer: only the last wish counts, and at
    // most one inhibition is asked for.
    void callsBeforeTheAnswer_data() {
        QTest::addColumn<bool>("throughPortal");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("inhibitedAfter");
        for (const bool portal : {false, true}) {
            const char* service = portal ? "portal" : "screen saver";
            QTest::addRow("%s: release", service) << portal << QStringLiteral("R") << false;
            QTest::addRow("%s: inhibit again", service) << portal << QStringLiteral("I") << true;
            QTest::addRow("%s: release, inhibit", service)
                << portal << QStringLiteral("RI") << true;
            QTest::addRow("%s: release, inhibit, release", service)
                << portal << QStringLiteral("RIR") << false;
        }
    }

    void callsBeforeTheAnswer() {
        QFETCH(bool, throughPortal);
        QFETCH(QString, calls);
        QFETCH(bool, inhibitedAfter);
        QVERIFY(Serve(throughPortal, true));
        TScreenSaverInhibitor inhibitor;
        QSignalSpy changed(&inhibitor, &TScreenSaverInhibitor::inhibitedChanged);

        inhibitor.Inhibit(kReason);
        // Waits until the service has taken the request, so that the calls below fall between the
        // request and its answer.
        QTRY_COMPARE(HeldAnswers(throughPortal), 1);
        for (const QChar call : calls) {
            if (call == QLatin1Char('I')) {
                inhibitor.Inhibit(kReason);
            } else {
                inhibitor.Release();
            }
        }
        // The answer has not been sent yet, so even the rows that end with Inhibit are not
        // inhibited here.
        QVERIFY(!inhibitor.IsInhibited());
        Answer(throughPortal);
        if (inhibitedAfter) {
            QTRY_VERIFY(inhibitor.IsInhibited());
        } else {
            // The late grant is no longer wanted and has to be given back. The fake noted it when
            // it took the call, so Granted already holds one entry and two empty lists cannot pass
            // for a match.
            QTRY_COMPARE(Released(throughPortal), Granted(throughPortal));
        }
        QVERIFY(RoundTrips());
        QCOMPARE(Granted(throughPortal).size(), 1);
        QCOMPARE(inhibitor.IsInhibited(), inhibitedAfter);
        QCOMPARE(Released(throughPortal).size(), inhibitedAfter ? 0 : 1);
        // A grant that is given back straight away is not announced, neither as gained nor as
        // lost.
        QCOMPARE(changed.size(), inhibitedAfter ? 1 : 0);

        // In the rows that end inhibited this gives back the one grant; in the others that has
        // already happened, and the comparison holds at once.
        inhibitor.Release();
        QTRY_COMPARE(Released(throughPortal), Granted(throughPortal));
    }

    void inhibitingWhileHeldKeepsOne() {
        QVERIFY(screenSaver_->Register());
        TScreenSaverInhibitor inhibitor;
        QSignalSpy changed(&inhibitor, &TScreenSaverInhibitor::inhibitedChanged);
        inhibitor.Inhibit(kReason);
        QTRY_VERIFY(inhibitor.IsInhibited());

        // The new reason is not passed on: the inhibition already held is kept as it is, and no
        // second cookie is asked for.
        inhibitor.Inhibit(QStringLiteral("again"));
        QVERIFY(RoundTrips());
        QCOMPARE(screenSaver_->inhibited.size(), 1);
        QCOMPARE(changed.size(), 1);

        inhibitor.Release();
        QTRY_COMPARE(screenSaver_->uninhibited, screenSaver_->Granted());
    }

    // Both services are there, so that a stray call to either would be recorded.
    void releaseWithoutInhibitAsksNothing() {
        QVERIFY(screenSaver_->Register());
        QVERIFY(portal_->Register());
        TScreenSaverInhibitor inhibitor;
        QSignalSpy changed(&inhibitor, &TScreenSaverInhibitor::inhibitedChanged);
        inhibitor.Release();
        QVERIFY(RoundTrips());
        QVERIFY(screenSaver_->uninhibited.isEmpty());
        QVERIFY(portal_->closed.isEmpty());
        QVERIFY(changed.isEmpty());
    }

    // The screen saver's refusal is still on its way when the release comes: the portal is then
    // not asked at all.
    void releaseBeforeTheRefusalLeavesThePortalAlone() {
        screenSaver_->refuse = true;
        QVERIFY(screenSaver_->Register());
        QVERIFY(portal_->Register());
        TScreenSaverInhibitor inhibitor;
        inhibitor.Inhibit(kReason);
        // No events are handled between the two calls, so the inhibitor cannot have seen the
        // refusal yet.
        inhibitor.Release();
        QTRY_COMPARE(screenSaver_->refusals, 1);
        // By now the refusal has been delivered, and a request to the portal that followed from it
        // would have been recorded.
        QVERIFY(RoundTrips());
        QVERIFY(portal_->inhibited.isEmpty());
        QVERIFY(!inhibitor.IsInhibited());
    }

    void destroyingGivesBackWhatIsHeld_data() {
        QTest::addColumn<bool>("throughPortal");
        QTest::addColumn<bool>("answered");
        QTest::newRow("screen saver, granted") << false << true;
        QTest::newRow("screen saver, answer still held") << false << false;
        QTest::newRow("portal, granted") << true << true;
        QTest::newRow("portal, answer still held") << true << false;
    }

    void destroyingGivesBackWhatIsHeld() {
        QFETCH(bool, throughPortal);
        QFETCH(bool, answered);
        QVERIFY(Serve(throughPortal, !answered));
        auto inhibitor = std::make_unique<TScreenSaverInhibitor>();
        inhibitor->Inhibit(kReason);
        if (answered) {
            QTRY_VERIFY(inhibitor->IsInhibited());
        } else {
            QTRY_COMPARE(HeldAnswers(throughPortal), 1);
        }

        // In the rows where the answer is still held, the grant is sent only after the inhibitor
        // is gone, and must be given back all the same. In the granted rows nothing is held, and
        // Answer sends nothing.
        inhibitor.reset();
        Answer(throughPortal);
        QTRY_COMPARE(Released(throughPortal).size(), 1);
        QCOMPARE(Released(throughPortal), Granted(throughPortal));
    }

    void refusedEverywhereNothingIsHeld_data() {
        QTest::addColumn<bool>("servicesThere");
        QTest::newRow("no services") << false;
        QTest::newRow("both refuse") << true;
    }

    void refusedEverywhereNothingIsHeld() {
        QFETCH(bool, servicesThere);
        screenSaver_->refuse = true;
        portal_->refuse = true;
        if (servicesThere) {
            QVERIFY(screenSaver_->Register());
            QVERIFY(portal_->Register());
        }
        TScreenSaverInhibitor inhibitor;
        QSignalSpy changed(&inhibitor, &TScreenSaverInhibitor::inhibitedChanged);

        inhibitor.Inhibit(kReason);
        // One warning covers the whole attempt, not one for each service that failed.
        QTRY_COMPARE(Warnings().size(), 1);
        QVERIFY2(Warnings().first().startsWith(QStringLiteral("warning pavrelo.inhibit: ")),
                 qPrintable(Warnings().first()));
        QCOMPARE(portal_->refusals, servicesThere ? 1 : 0);
        QVERIFY(!inhibitor.IsInhibited());
        QVERIFY(changed.isEmpty());

        inhibitor.Release();
        QVERIFY(RoundTrips());
        QVERIFY(changed.isEmpty());
        QCOMPARE(Warnings().size(), 1);
        // The warning was expected and has been checked; left in place, it would fail the test in
        // cleanup.
        logged.clear();
    }

    // The screen saver is registered and would grant the request, so an empty record shows that
    // the inhibitor did not call it.
    void withoutASessionBusTheBusIsLeftAlone() {
        QVERIFY(screenSaver_->Register());
        TScreenSaverInhibitor inhibitor;
        {
            const TSessionBusHidden hidden;
            QVERIFY(!SessionBusExpected());
            inhibitor.Inhibit(kReason);
        }
        QVERIFY(RoundTrips());
        QVERIFY(screenSaver_->inhibited.isEmpty());
        QVERIFY(!inhibitor.IsInhibited());
        inhibitor.Release();
        // Doing without a session bus is not worth a log line of any level, for Inhibit or for
        // Release.
        QVERIFY(logged.isEmpty());
    }

private:
    // Returns once both fakes have handled every call the inhibitor made before; the screen
    // saver first, since the portal is asked only once the screen saver has answered.
    bool RoundTrips() { return screenSaver_->RoundTrip() && portal_->RoundTrip(); }

    // Registers just the one service. With the portal chosen, the screen saver stays unclaimed,
    // which is what leads the inhibitor on to the portal. Whether to hold answers is set first, so
    // that it applies from the first call.
    bool Serve(bool throughPortal, bool holdAnswers) {
        if (throughPortal) {
            portal_->holdAnswers = holdAnswers;
            return portal_->Register();
        }
        screenSaver_->holdAnswers = holdAnswers;
        return screenSaver_->Register();
    }

    qsizetype HeldAnswers(bool throughPortal) const {
        return throughPortal ? portal_->HeldAnswers() : screenSaver_->HeldAnswers();
    }

    void Answer(bool throughPortal) {
        if (throughPortal) {
            portal_->Answer();
        } else {
            screenSaver_->Answer();
        }
    }

    // What the service in use handed out and got back, as cookies or request handles.
    QStringList Granted(bool throughPortal) const {
        return throughPortal ? portal_->Granted() : AsText(screenSaver_->Granted());
    }

    // Comparing this with Granted checks that the very cookies or handles handed out came back, in
    // the same order and none of them twice.
    QStringList Released(bool throughPortal) const {
        return throughPortal ? portal_->closed : AsText(screenSaver_->uninhibited);
    }

    std::unique_ptr<FakeScreenSaver> screenSaver_;
    std::unique_ptr<FakeInhibitPortal> portal_;
};

// The bus answers need an event loop, which the core application provides; no display is needed.
QTEST_GUILESS_MAIN(ScreenSaverInhibitorTest)
#include "ScreenSaverInhibitorTest.moc"

/*
 * Checks how a published status is carried forward in time. Status builds the JSON a publisher
 * would send, Take stores it, and At returns it moved on to a given clock reading, with the
 * counters, the span and the times worked out anew. The tests also pin what must stay untouched,
 * that a bad update leaves the previous status in place, and the form of the message sent to
 * viewers. No event loop is needed, as all of it is plain calls.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "webserver/LiveStatus.h"

namespace {

constexpr qint64 kAnchorMs = 1'797'328'800'000;  // 2026-12-15 10:00:00 as clock ms
// Nine hours. The expected serverTimeMs is the clock reading less this offset.
constexpr qint64 kUtcOffsetMs = 32'400'000;

// The steps are the change per second: 1 counts up, -1 counts down, 0 stands still. The span is
// deliberately a text no time could give, so a test sees whether At replaced it.
QByteArray Status(qint64 elapsed, int elapsedStep, qint64 remaining, int remainingStep,
                  bool showsElapsed) {
    const QJsonObject status{{"state", "running"},
                             {"caption", "残り時間"},
                             {"showsElapsed", showsElapsed},
                             {"anchorMs", kAnchorMs},
                             {"elapsedSeconds", elapsed},
                             {"elapsedStep", elapsedStep},
                             {"remainingSeconds", remaining},
                             {"remainingStep", remainingStep},
                             {"span", "stale"},
                             {"utcOffsetMs", kUtcOffsetMs},
                             {"item", QJsonValue::Null}};
    return QJsonDocument(status).toJson(QJsonDocument::Compact);
}

}  // namespace

class LiveStatusTest : public QObject {
    Q_OBJECT

private slots:
    void runsOnFromTheAnchor_data();
    void runsOnFromTheAnchor();
    void keepsTheRestAsPublished();
    void refusesWhatIsNotAnObject_data();
    void refusesWhatIsNotAnObject();
    void viewerMessageCarriesTheStatus();
};

// Each row gives the published counters, how long after the anchor the status is read, and what it
// must then say. The span follows elapsed or remaining, as showsElapsed chooses.
void LiveStatusTest::runsOnFromTheAnchor_data() {
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("elapsedStep");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<int>("remainingStep");
    QTest::addColumn<bool>("showsElapsed");
    QTest::addColumn<qint64>("laterMs");
    QTest::addColumn<qint64>("expectedElapsed");
    QTest::addColumn<qint64>("expectedRemaining");
    QTest::addColumn<QString>("expectedSpan");

    // Only whole seconds count: 999 ms after the anchor is still 0 s, so nothing has moved.
    QTest::newRow("same second") << qint64(120) << 1 << qint64(2580) << -1 << false << qint64(999)
                                 << qint64(120) << qint64(2580) << "00:43:00";
    // 75,400 ms is 75 whole seconds: 120 + 75 = 195 and 2580 - 75 = 2505, which is 41 min 45 s.
    QTest::newRow("75 s later, remaining shown")
        << qint64(120) << 1 << qint64(2580) << -1 << false << qint64(75'400) << qint64(195)
        << qint64(2505) << "00:41:45";
    QTest::newRow("elapsed shown") << qint64(3599) << 1 << qint64(10) << -1 << true << qint64(1'000)
                                   << qint64(3600) << qint64(9) << "01:00:00";
    // 5 - 60 would be -55, but remaining stops at 0 while elapsed goes on to 160.
    QTest::newRow("remaining never below nought")
        << qint64(100) << 1 << qint64(5) << -1 << false << qint64(60'000) << qint64(160)
        << qint64(0) << "00:00:00";
    QTest::newRow("stopped: nothing moves")
        << qint64(100) << 0 << qint64(50) << 0 << false << qint64(3'600'000) << qint64(100)
        << qint64(50) << "00:00:50";
    // With a remaining step of 1 the value grows past the end: 30 + 10 = 40, and the span shows
    // that.
    QTest::newRow("overtime: both count up")
        << qint64(3000) << 1 << qint64(30) << 1 << false << qint64(10'000) << qint64(3010)
        << qint64(40) << "00:00:40";
    // 359,999 s is 99:59:59. Two seconds on, the counter itself goes to 360,001, and only the span
    // wraps, to 1 s.
    QTest::newRow("hours wrap at 100")
        << qint64(359'999) << 1 << qint64(0) << 0 << true << qint64(2'000) << qint64(360'001)
        << qint64(0) << "00:00:01";
    // Rounds down, not towards zero: -1 ms counts as -1 s, so elapsed falls to 119 and remaining
    // rises to 2581.
    QTest::newRow("a clock set back before the anchor")
        << qint64(120) << 1 << qint64(2580) << -1 << false << qint64(-1) << qint64(119)
        << qint64(2581) << "00:43:01";
}

void LiveStatusTest::runsOnFromTheAnchor() {
    QFETCH(qint64, elapsed);
    QFETCH(int, elapsedStep);
    QFETCH(qint64, remaining);
    QFETCH(int, remainingStep);
    QFETCH(bool, showsElapsed);
    QFETCH(qint64, laterMs);
    TLiveStatus live;
    QVERIFY(live.Take(Status(elapsed, elapsedStep, remaining, remainingStep, showsElapsed)));
    const qint64 clockMs = kAnchorMs + laterMs;
    const QJsonObject status = QJsonDocument::fromJson(live.At(clockMs)).object();
    QTEST(status.value("elapsedSeconds").toInteger(), "expectedElapsed");
    QTEST(status.value("remainingSeconds").toInteger(), "expectedRemaining");
    QTEST(status.value("span").toString(), "expectedSpan");
    // Both times follow the reading passed to At, not the anchor, so each row checks them with its
    // own laterMs.
    QCOMPARE(status.value("clockMs").toInteger(), clockMs);
    QCOMPARE(status.value("serverTimeMs").toInteger(), clockMs - kUtcOffsetMs);
}

// Read at the anchor itself, so no time has passed. The null item must still be there as null; the
// caption also shows that non-ASCII text survives.
void LiveStatusTest::keepsTheRestAsPublished() {
    TLiveStatus live;
    QVERIFY(live.Take(Status(1, 1, 2, -1, false)));
    const QJsonObject status = QJsonDocument::fromJson(live.At(kAnchorMs)).object();
    QCOMPARE(status.value("caption").toString(), QString("残り時間"));
    QCOMPARE(status.value("anchorMs").toInteger(), kAnchorMs);
    QVERIFY(status.value("item").isNull());
    QCOMPARE(status.value("state").toString(), QString("running"));
}

void LiveStatusTest::refusesWhatIsNotAnObject_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("array") << QByteArray("[1]");
    QTest::newRow("broken") << QByteArray("{\"state\":");
    QTest::newRow("empty") << QByteArray();
}

// A good status goes in first, so that a refused one has something to spoil: its 7 elapsed seconds
// must still be read afterwards.
void LiveStatusTest::refusesWhatIsNotAnObject() {
    QFETCH(QByteArray, json);
    TLiveStatus live;
    QVERIFY(live.Take(Status(7, 1, 8, -1, false)));
    QVERIFY(!live.Take(json));
    // The status before stays.
    QCOMPARE(QJsonDocument::fromJson(live.At(kAnchorMs)).object().value("elapsedSeconds").toInt(),
             7);
}

void LiveStatusTest::viewerMessageCarriesTheStatus() {
    TLiveStatus live;
    QVERIFY(live.IsEmpty());
    QVERIFY(live.Take(Status(1, 1, 2, -1, false)));
    const QJsonObject message = QJsonDocument::fromJson(live.ViewerMessage().toUtf8()).object();
    QCOMPARE(message.value("type").toString(), QString("status"));
    // Compared as parsed objects, so key order does not matter. The status must be equal to the
    // one taken, stale span included and with no clock fields added: the message is not run on as
    // At does it.
    QCOMPARE(message.value("status").toObject(),
             QJsonDocument::fromJson(Status(1, 1, 2, -1, false)).object());
}

QTEST_APPLESS_MAIN(LiveStatusTest)
#include "LiveStatusTest.moc"

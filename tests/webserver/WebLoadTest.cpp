#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "FakeWebHost.h"
#include "HttpExchange.h"
#include "LoadClients.h"
#include "webserver/WebFacade.h"

namespace {

const QString kView = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kControl = QStringLiteral("fedcba9876543210fedcba9876543210");
constexpr int kViewers = 1000;
constexpr int kWaitMs = 60'000;
// The clock's tick, every 10 ms here, never held up longer than this on its thread.
constexpr qint64 kLongestTickGapMs = 500;
// Slow, idle and trickling clients come round again every second rather than every ten.
constexpr std::chrono::milliseconds kRequestTimeout{1000};
// How soon the control token's request is answered, however the pool is held.
constexpr int kControlAnswerMs = 1000;

QByteArray Status(int number) {
    const QJsonObject status{{"state", "running"},
                             {"caption", "残り時間"},
                             {"anchorMs", 1'797'328'800'000 + 1000LL * number},
                             {"elapsedSeconds", number},
                             {"elapsedStep", 1},
                             {"remainingSeconds", 2700 - number},
                             {"remainingStep", -1},
                             {"span", "00:44:00"},
                             {"utcOffsetMs", 32'400'000}};
    return QJsonDocument(status).toJson(QJsonDocument::Compact);
}

// A timer on the test's thread, as the clock's tick on its own: the longest time between two
// of its turns.
class TTickWatch : public QObject {
public:
    TTickWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this,
                [this] { longestGapMs = std::max(longestGapMs, sinceLast_.restart()); });
    }
    void Start() {
        sinceLast_.start();
        timer_.start(10);
    }
    qint64 longestGapMs = 0;

private:
    QTimer timer_;
    QElapsedTimer sinceLast_;
};

}  // namespace

// A room of a thousand browsers on loopback while others hammer the server: every one of them
// gets every status, and the clock's thread runs on time throughout. And the pool held by
// attackers: the control token gets through every time.
class WebLoadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aThousandViewersUnderAttack();
    void controlGetsThroughAHeldPool_data();
    void controlGetsThroughAHeldPool();

private:
    // The server on loopback, answering within the short timeout; its port.
    quint16 Serve(TWebLimits limits);

    template <typename TWork>
    void OnClients(TWork&& work) {
        QMetaObject::invokeMethod(clients_, std::forward<TWork>(work), Qt::QueuedConnection);
    }

    TFakeWebHost host_;
    std::unique_ptr<TWebFacade> server_;
    QThread clientThread_;
    TLoadClients* clients_ = nullptr;
};

void WebLoadTest::init() {
    clients_ = new TLoadClients;
    clients_->moveToThread(&clientThread_);
    connect(&clientThread_, &QThread::finished, clients_, &QObject::deleteLater);
    clientThread_.start();
}

void WebLoadTest::cleanup() {
    OnClients([clients = clients_] { clients->StopHammer(); });
    clientThread_.quit();
    clientThread_.wait();
    server_.reset();
}

quint16 WebLoadTest::Serve(TWebLimits limits) {
    limits.requestTimeout = kRequestTimeout;
    host_.applied.clear();
    server_ = std::make_unique<TWebFacade>(&host_, limits);
    if (!server_->Listen("127.0.0.1", 0, kView, kControl).isEmpty()) {
        return 0;
    }
    return static_cast<quint16>(QUrl(server_->PageAddresses().first()).port());
}

void WebLoadTest::aThousandViewersUnderAttack() {
    // The whole crowd comes from one address here: what is measured is not its share.
    TWebLimits limits;
    limits.perAddress = limits.HardLimit();
    const quint16 port = Serve(limits);
    QVERIFY(port != 0);
    TTickWatch tick;
    tick.Start();

    OnClients([clients = clients_, port] { clients->OpenViewers(port, kView, kViewers); });
    QTRY_COMPARE_WITH_TIMEOUT(clients_->viewersConnected.load(), kViewers, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(server_->ViewerCount(), kViewers, kWaitMs);

    int published = 1;
    server_->Publish(Status(published));
    QTRY_COMPARE_WITH_TIMEOUT(clients_->statusesReceived.load(), kViewers, kWaitMs);

    const TLoadClients::THammer hammer{
        .oversizedHeads = 20, .slowRequests = 200, .idleFlood = 1200, .trickles = 100};
    OnClients([clients = clients_, port, hammer] { clients->StartHammer(port, hammer); });
    // Statuses go out while every kind of bad client has been dropped again and again; the
    // flood fills the connections past their limit.
    const auto hammered = [&] {
        return clients_->headsDropped >= 200 && clients_->slowDropped >= 400 &&
               clients_->idleDropped >= hammer.idleFlood && clients_->tricklesDropped >= 200;
    };
    while (!hammered() || published < 4) {
        server_->Publish(Status(++published));
        QTRY_COMPARE_WITH_TIMEOUT(clients_->statusesReceived.load(), kViewers * published, kWaitMs);
    }
    QCOMPARE(server_->OpenConnections() <= TWebLimits().HardLimit(), true);
    OnClients([clients = clients_] { clients->StopHammer(); });

    QCOMPARE(clients_->viewersDisconnected.load(), 0);
    QCOMPARE(server_->ViewerCount(), kViewers);
    QPair<int, int> range;
    QMetaObject::invokeMethod(
        clients_, [&] { range = clients_->StatusRange(); }, Qt::BlockingQueuedConnection);
    QCOMPARE(range, qMakePair(published, published));
    QVERIFY2(tick.longestGapMs < kLongestTickGapMs, qPrintable(QString::number(tick.longestGapMs)));
    // A client kept busy a byte at a time is still dropped on time, give or take a generous
    // margin for a loaded machine.
    QVERIFY2(clients_->longestTrickleMs < 3 * kRequestTimeout.count(),
             qPrintable(QString::number(clients_->longestTrickleMs)));
    qInfo(
        "%d statuses to %d viewers; bad clients dropped: %d oversized heads, %d slow, %d idle, "
        "%d trickling (the longest for %lld ms); longest gap between ticks %lld ms",
        published, kViewers, clients_->headsDropped.load(), clients_->slowDropped.load(),
        clients_->idleDropped.load(), clients_->tricklesDropped.load(),
        clients_->longestTrickleMs.load(), tick.longestGapMs);
}

void WebLoadTest::controlGetsThroughAHeldPool_data() {
    QTest::addColumn<int>("silentViewers");
    QTest::addColumn<int>("idleChurn");
    const TWebLimits limits;
    QTest::newRow("2,000 silent viewers") << limits.maxConnections << 0;
    QTest::newRow("idle connections reopened as they are closed") << 0 << limits.HardLimit();
}

void WebLoadTest::controlGetsThroughAHeldPool() {
    QFETCH(int, silentViewers);
    QFETCH(int, idleChurn);
    const TWebLimits limits;
    const quint16 port = Serve(limits);
    QVERIFY(port != 0);
    const TLoadClients::THammer hammer{
        .silentViewers = silentViewers, .idleChurn = idleChurn, .viewToken = kView};
    OnClients([clients = clients_, port, hammer] { clients->StartHammer(port, hammer); });
    QTRY_COMPARE_WITH_TIMEOUT(server_->ViewerCount(), silentViewers, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(clients_->silentViewersHeld.load(), silentViewers, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(server_->OpenConnections(), silentViewers + idleChurn, kWaitMs);
    // The idle ones have been closed and come back at least once: their places stay taken.
    QTRY_VERIFY_WITH_TIMEOUT(clients_->churnDropped.load() >= idleChurn, kWaitMs);

    constexpr int kApplies = 10;
    for (int i = 0; i < kApplies; ++i) {
        const THttpAnswer answer = Exchange(
            port,
            HttpRequest("POST", "/api/apply", {{"Authorization", "Bearer " + kControl.toUtf8()}},
                        R"(["--next"])"),
            kControlAnswerMs);
        QVERIFY2(answer.status == 200, qPrintable(QStringLiteral("apply %1 of %2: status %3")
                                                      .arg(i + 1)
                                                      .arg(kApplies)
                                                      .arg(answer.status)));
    }
    QCOMPARE(host_.applied.size(), kApplies);
    QCOMPARE(server_->ViewerCount(), silentViewers);
    QVERIFY(server_->OpenConnections() <= limits.HardLimit());
    qInfo(
        "%d applies answered 200 while %d silent viewers and %d idle connections held the pool "
        "(%d idle ones closed and reopened)",
        kApplies, clients_->silentViewersHeld.load(), idleChurn, clients_->churnDropped.load());
}

QTEST_MAIN(WebLoadTest)
#include "WebLoadTest.moc"

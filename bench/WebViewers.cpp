// The web server under a room of viewers: how long a status takes to reach each of a thousand
// WebSockets on loopback, and how much resident memory the server's process gains holding them
// and sending to them. The viewers run in a child process, so that the memory measured is the
// server's alone; both read the same monotonic clock, which the status carries from one to the
// other. Each status is published once the one before has reached every viewer.
// Usage: web_viewers [VIEWERS [PUBLISHES]]   (1000 and 200 by default)
//        web_viewers --hold PORT VIEW_TOKEN VIEWERS SECONDS [--hammer]   (viewers of a running
//        clock, pinging as the page does, and with --hammer the bad clients of web_load_test
//        beside them, for bench/web_flip_lag.sh)
//        web_viewers --control [APPLIES]   (200 by default: how long a request with the control
//        token takes to be answered, side by side in one run with nothing else on the server,
//        while 2,000 silent viewers hold its ordinary places, and while idle connections hold
//        every place, the attackers in a child process on many of loopback's addresses)
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "LoadClients.h"
#include "webapi/WebHost.h"
#include "webserver/FileLimit.h"
#include "webserver/WebFacade.h"

using namespace Qt::StringLiterals;

namespace {

const QString kView = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kControl = QStringLiteral("fedcba9876543210fedcba9876543210");
// As the page pings: a burst on connecting, then one every ten seconds.
constexpr int kBurstPings = 4;
constexpr int kPingEveryMs = 10'000;

qint64 NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.sliced(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// A status of the usual size, carrying its number and the moment it was published.
QByteArray Status(int number) {
    const QJsonObject status{{u"state"_s, u"running"_s},
                             {u"style"_s, u"normal"_s},
                             {u"caption"_s, u"残り時間"_s},
                             {u"showsElapsed"_s, false},
                             {u"anchorMs"_s, 1'797'328'800'000 + 1000LL * number},
                             {u"elapsedSeconds"_s, 120 + number},
                             {u"elapsedStep"_s, 1},
                             {u"remainingSeconds"_s, 2580 - number},
                             {u"remainingStep"_s, -1},
                             {u"span"_s, u"00:43:00"_s},
                             {u"end"_s, u"10:45"_s},
                             {u"endIso"_s, u"2026-12-15T10:45:00"_s},
                             {u"start"_s, u"10:00"_s},
                             {u"twelveHour"_s, false},
                             {u"utcOffsetMs"_s, 32'400'000},
                             {u"stopped"_s, false},
                             {u"item"_s, QJsonValue::Null},
                             {u"exam"_s, QJsonValue::Null},
                             {u"message"_s, QJsonValue::Null},
                             {u"flash"_s, 0},
                             {u"benchNumber"_s, number},
                             {u"benchSentNs"_s, NowNs()}};
    return QJsonDocument(status).toJson(QJsonDocument::Compact);
}

class TBenchHost : public TWebHost {
public:
    qint64 ClockMs() const override { return 1'797'328'800'000; }
    QString ApplyArguments(const QStringList&, const QString&) override { return QString(); }
};

// The number written after the text in the status.
qint64 NumberAfter(const QString& status, const QString& text) {
    const qsizetype at = status.indexOf(text);
    if (at < 0) {
        return -1;
    }
    qsizetype end = at + text.size();
    while (end < status.size() && status[end].isDigit()) {
        ++end;
    }
    return QStringView(status).sliced(at + text.size(), end - at - text.size()).toLongLong();
}

double Percentile(std::vector<qint64> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return static_cast<double>(values[at]) / 1e6;
}

// The child: the viewers, reporting "ready", then "got N" as status N reaches the last of them,
// then the delivery times.
int RunViewers(quint16 port, int viewers, int publishes) {
    std::vector<qint64> deliveries;
    std::vector<qint64> lastDeliveries;
    deliveries.reserve(static_cast<std::size_t>(viewers) * static_cast<std::size_t>(publishes));
    std::vector<int> reached(static_cast<std::size_t>(publishes) + 1, 0);
    std::vector<qint64> slowest(static_cast<std::size_t>(publishes) + 1, 0);
    int connected = 0;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    for (int i = 0; i < viewers; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::connected, [&] {
            if (++connected == viewers) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        });
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [&](const QString& text) {
            // Read without parsing the whole status, so that the viewers' own work weighs
            // little in what is measured.
            const qint64 now = NowNs();
            const int number = NumberAfter(text, u"\"benchNumber\":"_s);
            if (number < 1 || number > publishes) {
                return;
            }
            const qint64 delivery = now - NumberAfter(text, u"\"benchSentNs\":"_s);
            deliveries.push_back(delivery);
            slowest[number] = std::max(slowest[number], delivery);
            if (++reached[number] == viewers) {
                lastDeliveries.push_back(slowest[number]);
                std::printf("got %d\n", number);
                std::fflush(stdout);
                if (number == publishes) {
                    QCoreApplication::quit();
                }
            }
        });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/ws?t=%2").arg(port).arg(kView)));
        sockets.push_back(std::move(socket));
    }
    QCoreApplication::exec();
    std::printf(
        "deliveries %zu: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms; "
        "each status to the last of %d viewers: median %.2f ms, 99th percentile %.2f ms\n",
        deliveries.size(), Percentile(deliveries, 0.5), Percentile(deliveries, 0.99),
        Percentile(deliveries, 1.0), viewers, Percentile(lastDeliveries, 0.5),
        Percentile(lastDeliveries, 0.99));
    return 0;
}

// Viewers of a running clock on loopback, pinging as the page does (a burst on connecting, then
// one every ten seconds), reporting "ready" once all are connected and what they got at the end.
int HoldViewers(quint16 port, const QString& token, int viewers, int seconds, bool hammer) {
    int connected = 0;
    int statuses = 0;
    int pongs = 0;
    int closed = 0;
    TLoadClients badClients;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    for (int i = 0; i < viewers; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* viewer = socket.get();
        const auto ping = [viewer] {
            viewer->sendTextMessage(u"{\"type\":\"ping\",\"t0\":%1}"_s.arg(NowNs() / 1'000'000));
        };
        QObject::connect(viewer, &QWebSocket::connected, [&, ping, viewer, i] {
            for (int burst = 0; burst < kBurstPings; ++burst) {
                ping();
            }
            // Spread over the interval, as pages opened at different moments are.
            auto* timer = new QTimer(viewer);
            QObject::connect(timer, &QTimer::timeout, viewer, ping);
            QTimer::singleShot(i * kPingEveryMs / viewers, timer,
                               [timer] { timer->start(kPingEveryMs); });
            if (++connected == viewers) {
                if (hammer) {
                    badClients.StartHammer(port, {.oversizedHeads = 20,
                                                  .slowRequests = 200,
                                                  .idleFlood = 1200,
                                                  .trickles = 100});
                }
                std::printf("ready\n");
                std::fflush(stdout);
            }
        });
        QObject::connect(viewer, &QWebSocket::textMessageReceived, [&](const QString& text) {
            ++(text.contains(u"\"type\":\"pong\""_s) ? pongs : statuses);
        });
        QObject::connect(viewer, &QWebSocket::disconnected, [&] { ++closed; });
        viewer->open(QUrl(u"ws://127.0.0.1:%1/api/ws?t=%2"_s.arg(port).arg(token)));
        sockets.push_back(std::move(socket));
    }
    QTimer::singleShot(seconds * 1000, &QCoreApplication::quit);
    QCoreApplication::exec();
    badClients.StopHammer();
    std::printf(
        "viewers %d connected, %d closed by the server; %d statuses and %d pongs received\n",
        connected, closed, statuses, pongs);
    if (hammer) {
        std::printf("bad clients dropped: %d oversized heads, %d slow, %d idle, %d trickling\n",
                    badClients.headsDropped.load(), badClients.slowDropped.load(),
                    badClients.idleDropped.load(), badClients.tricklesDropped.load());
    }
    return 0;
}

// The parent: the server, publishing whenever the child says the last status has reached
// everyone, and its memory before the viewers, with them, and after every status.
int RunServer(const QString& program, int viewers, int publishes) {
    TBenchHost host;
    // Every viewer comes from loopback's one address: its share is the whole pool.
    TWebLimits limits;
    limits.perAddress = limits.HardLimit();
    TWebFacade server(&host, limits);
    const long beforeListening = StatusKb("VmRSS");
    const QString refusal = server.Listen(QStringLiteral("127.0.0.1"), 0, kView, kControl);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "web_viewers: %s\n", qPrintable(refusal));
        return 1;
    }
    const auto port = static_cast<quint16>(QUrl(server.PageAddresses().value(0)).port());
    const long listening = StatusKb("VmRSS");
    long withViewers = 0;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "ready") {
                withViewers = StatusKb("VmRSS");
                server.Publish(Status(1));
            } else if (line.startsWith("got ")) {
                const int number = line.sliced(4).toInt();
                if (number < publishes) {
                    server.Publish(Status(number + 1));
                }
            } else {
                std::printf("%s\n", line.constData());
            }
        }
    });
    QObject::connect(&child, &QProcess::finished, [] { QCoreApplication::quit(); });
    child.start(program, {QStringLiteral("--viewers"), QString::number(port),
                          QString::number(viewers), QString::number(publishes)});
    QCoreApplication::exec();
    const long after = StatusKb("VmRSS");
    std::printf(
        "server resident: %ld kB before listening, %ld kB listening, %ld kB with %d viewers, "
        "%ld kB after %d statuses (peak %ld kB)\n",
        beforeListening, listening, withViewers, viewers, after, publishes, StatusKb("VmHWM"));
    return 0;
}

// The attackers' child: silent viewers or idle connections reopened as they are closed, held
// until it is killed.
int RunHostile(quint16 port, const QString& kind, int count) {
    // Both ends of two thousand connections do not fit the usual limit of files.
    RaiseOpenFileLimit(count + 1024L);
    TLoadClients clients;
    TLoadClients::THammer hammer;
    hammer.viewToken = kView;
    (kind == u"silent" ? hammer.silentViewers : hammer.idleChurn) = count;
    clients.StartHammer(port, hammer);
    return QCoreApplication::exec();
}

// Runs the event loop until the condition holds, looking every few milliseconds.
void AwaitCondition(const std::function<bool()>& holds) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (holds()) {
            loop.quit();
        }
    });
    look.start(5);
    if (!holds()) {
        loop.exec();
    }
}

// One request with the control token on a connection of its own, from connecting to the whole
// answer: nanoseconds, or -1 when the answer was not 200.
qint64 TimeApply(quint16 port) {
    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        const QByteArray body = R"(["--next"])";
        socket.write("POST /api/apply HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                     kControl.toLatin1() +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    });
    const qint64 start = NowNs();
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    loop.exec();
    const qint64 took = NowNs() - start;
    return received.startsWith("HTTP/1.1 200 ") ? took : -1;
}

// The applies one after another, and their figures on one line.
void ReportApplies(const char* situation, quint16 port, int applies) {
    std::vector<qint64> times;
    int refused = 0;
    for (int i = 0; i < applies; ++i) {
        const qint64 took = TimeApply(port);
        if (took < 0) {
            ++refused;
        } else {
            times.push_back(took);
        }
    }
    std::printf(
        "%s: %d applies answered 200, %d not; median %.2f ms, 99th percentile %.2f ms, longest "
        "%.2f ms\n",
        situation, static_cast<int>(times.size()), refused, Percentile(times, 0.5),
        Percentile(times, 0.99), Percentile(times, 1.0));
    std::fflush(stdout);
}

// The parent of --control: the server, the applies timed, and the attackers started and ended
// in turn.
int RunControl(const QString& program, int applies) {
    TBenchHost host;
    const TWebLimits limits;
    TWebFacade server(&host, limits);
    const QString refusal = server.Listen(QStringLiteral("127.0.0.1"), 0, kView, kControl);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "web_viewers: %s\n", qPrintable(refusal));
        return 1;
    }
    const auto port = static_cast<quint16>(QUrl(server.PageAddresses().value(0)).port());
    ReportApplies("nothing else on the server", port, applies);
    const auto underAttack = [&](const char* situation, const char* kind, int count,
                                 const std::function<bool()>& held) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QStringLiteral("--hostile"), QString::number(port),
                              QString::fromLatin1(kind), QString::number(count)});
        AwaitCondition(held);
        std::printf("%d connections open, %d of them viewers\n", server.OpenConnections(),
                    server.ViewerCount());
        ReportApplies(situation, port, applies);
        child.kill();
        child.waitForFinished();
        AwaitCondition([&] { return server.OpenConnections() == 0; });
    };
    underAttack("2,000 silent viewers", "silent", limits.maxConnections,
                [&] { return server.ViewerCount() == limits.maxConnections; });
    underAttack("every place held by idle connections, reopened as they are closed", "churn",
                limits.HardLimit(), [&] { return server.OpenConnections() == limits.HardLimit(); });
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"--hold") {
        return HoldViewers(static_cast<quint16>(arguments.value(2).toUInt()), arguments.value(3),
                           arguments.value(4).toInt(), arguments.value(5).toInt(),
                           arguments.value(6) == u"--hammer");
    }
    if (arguments.value(1) == u"--control") {
        return RunControl(QCoreApplication::applicationFilePath(),
                          arguments.size() > 2 ? arguments.value(2).toInt() : 200);
    }
    if (arguments.value(1) == u"--hostile") {
        return RunHostile(static_cast<quint16>(arguments.value(2).toUInt()), arguments.value(3),
                          arguments.value(4).toInt());
    }
    if (arguments.value(1) == u"--viewers") {
        return RunViewers(static_cast<quint16>(arguments.value(2).toUInt()),
                          arguments.value(3).toInt(), arguments.value(4).toInt());
    }
    const int viewers = arguments.size() > 1 ? arguments.value(1).toInt() : 1000;
    const int publishes = arguments.size() > 2 ? arguments.value(2).toInt() : 200;
    return RunServer(QCoreApplication::applicationFilePath(), viewers, publishes);
}

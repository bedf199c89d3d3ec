/*
 * Runs a real TGuardedTcpServer on loopback and sends it one request per test through Exchange.
 * Each test hands the server its limits, reply maker, pool and a handler that answers 200 and
 * closes. The outcome is read from the parsed answer or, for keepalive, from socket options the
 * handler saw. Client and server share the test's thread, so waiting has to keep the event loop
 * running, as Exchange does.
 */
#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <QtTest>

#include "HttpExchange.h"
#include "httpwire/HttpReply.h"
#include "webserver/ConnectionPool.h"
#include "webserver/GuardedTcpServer.h"

class GuardedTcpServerTest : public QObject {
    Q_OBJECT

private slots:
    void acceptingResumesAfterTheSystemRefused();
    void everyConnectionIsKeptAlive();
};

void GuardedTcpServerTest::acceptingResumesAfterTheSystemRefused() {
    const TWebLimits limits;
    // The handler captures this by reference, so it is declared before the server and destroyed
    // after it.
    const THttpReply reply{QByteArray()};
    TConnectionPool pool(limits);
    const TConnectionGuard::TShared shared{limits, reply,
                                           [&reply](const TRequestReader&, QTcpSocket* socket) {
                                               THttpReply::SendAndClose(
                                                   socket, reply.Make(200, "text/plain", "up"));
                                               return false;
                                           },
                                           [](const TRequestHead&) { return false; }, pool};
    TGuardedTcpServer server(shared);
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // As Qt does when accepting fails for want of files: it stops, and says so.
    server.pauseAccepting();
    // The listening socket stays open while paused, so the system can still complete the client's
    // connection. It is answered only if this signal leads the server to accept again; otherwise
    // Exchange runs out its wait and the status is 0.
    emit server.acceptError(QAbstractSocket::SocketResourceError);
    const THttpAnswer answer = Exchange(server.serverPort(), HttpRequest("GET", "/"));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("up"));
}

void GuardedTcpServerTest::everyConnectionIsKeptAlive() {
    const TWebLimits limits;
    const THttpReply reply{QByteArray()};
    TConnectionPool pool(limits);
    QList<int> options;
    const auto option = [](int fd, int level, int name) {
        int value = -1;
        socklen_t length = sizeof(value);
        return ::getsockopt(fd, level, name, &value, &length) == 0 ? value : -1;
    };
    const TConnectionGuard::TShared shared{
        limits, reply,
        [&](const TRequestReader&, QTcpSocket* socket) {
            // Read on the server's end, and before SendAndClose, while the descriptor is still
            // open.
            const auto fd = static_cast<int>(socket->socketDescriptor());
            options = {option(fd, SOL_SOCKET, SO_KEEPALIVE), option(fd, IPPROTO_TCP, TCP_KEEPIDLE),
                       option(fd, IPPROTO_TCP, TCP_KEEPINTVL),
                       option(fd, IPPROTO_TCP, TCP_KEEPCNT)};
            THttpReply::SendAndClose(socket, reply.Make(200, "text/plain", "up"));
            return false;
        },
        [](const TRequestHead&) { return false; }, pool};
    TGuardedTcpServer server(shared);
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QCOMPARE(Exchange(server.serverPort(), HttpRequest("GET", "/")).status, 200);
    // Same order as the handler's list. The system counts idle time and interval in seconds, so
    // the limits must too. A failed getsockopt gives -1, which cannot match the leading 1.
    const QList<int> expected{1, static_cast<int>(limits.keepAliveIdle.count()),
                              static_cast<int>(limits.keepAliveInterval.count()),
                              limits.keepAliveProbes};
    QCOMPARE(options, expected);
}

QTEST_GUILESS_MAIN(GuardedTcpServerTest)
#include "GuardedTcpServerTest.moc"

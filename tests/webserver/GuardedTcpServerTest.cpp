#include <QTcpSocket>
#include <QtTest>

#include <atomic>

#include "HttpExchange.h"
#include "webserver/GuardedTcpServer.h"
#include "httpwire/HttpReply.h"

class GuardedTcpServerTest : public QObject {
    Q_OBJECT

private slots:
    void acceptingResumesAfterTheSystemRefused();
};

void GuardedTcpServerTest::acceptingResumesAfterTheSystemRefused() {
    const TWebLimits limits;
    const THttpReply reply{QByteArray()};
    std::atomic<int> open{0};
    const TConnectionGuard::TShared shared{limits, reply,
                                           [&reply](const TRequestReader&, QTcpSocket* socket) {
                                               THttpReply::SendAndClose(
                                                   socket, reply.Make(200, "text/plain", "up"));
                                               return false;
                                           },
                                           open};
    TGuardedTcpServer server(shared);
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // As Qt does when accepting fails for want of files: it stops, and says so.
    server.pauseAccepting();
    emit server.acceptError(QAbstractSocket::SocketResourceError);
    const THttpAnswer answer = Exchange(server.serverPort(), HttpRequest("GET", "/"));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("up"));
}

QTEST_GUILESS_MAIN(GuardedTcpServerTest)
#include "GuardedTcpServerTest.moc"

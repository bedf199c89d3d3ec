#include <QTcpSocket>
#include <QtTest>

#include "HttpExchange.h"
#include "httpwire/HttpReply.h"
#include "webserver/ConnectionPool.h"
#include "webserver/GuardedTcpServer.h"

class GuardedTcpServerTest : public QObject {
    Q_OBJECT

private slots:
    void acceptingResumesAfterTheSystemRefused();
};

void GuardedTcpServerTest::acceptingResumesAfterTheSystemRefused() {
    const TWebLimits limits;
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
    emit server.acceptError(QAbstractSocket::SocketResourceError);
    const THttpAnswer answer = Exchange(server.serverPort(), HttpRequest("GET", "/"));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("up"));
}

QTEST_GUILESS_MAIN(GuardedTcpServerTest)
#include "GuardedTcpServerTest.moc"

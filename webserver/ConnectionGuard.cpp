#include "webserver/ConnectionGuard.h"

#include <QTcpSocket>
#include <QTimerEvent>

#include "webserver/HttpReply.h"
#include "webserver/UpgradeWaiters.h"

TConnectionGuard::TConnectionGuard(QTcpSocket* socket, const TShared& shared)
    : QObject(socket),
      socket_(socket),
      shared_(shared),
      meter_(shared.limits.headBytes, shared.limits.bodyBytes) {
    ++shared_.openConnections;
    connect(socket, &QTcpSocket::readyRead, this, &TConnectionGuard::OnBytes);
    deadline_.start(static_cast<int>(shared.limits.requestTimeout.count()), Qt::CoarseTimer, this);
}

TConnectionGuard::~TConnectionGuard() {
    // Counted here rather than on the socket's destroyed signal: an upgrade cuts every
    // connection of the socket's signals.
    --shared_.openConnections;
}

void TConnectionGuard::Upgraded() {
    deadline_.stop();
}

void TConnectionGuard::timerEvent(QTimerEvent* event) {
    if (event->timerId() == deadline_.timerId()) {
        Drop();
    }
}

void TConnectionGuard::OnBytes() {
    // The HTTP server has read everything that came before, inside its transaction, so what
    // is still available is what has just arrived.
    switch (meter_.Take(socket_->peek(socket_->bytesAvailable()))) {
        case TRequestMeter::TVerdict::NeedMore:
            return;
        case TRequestMeter::TVerdict::HeadComplete:
            JudgeHead();
            return;
        case TRequestMeter::TVerdict::HeadTooLarge:
            Drop();
            return;
        case TRequestMeter::TVerdict::BodyTooLarge:
            Refuse(413, QStringLiteral("the request is too large"));
            return;
        case TRequestMeter::TVerdict::Malformed:
            Refuse(400, QStringLiteral("the request's length is not a number"));
            return;
    }
}

void TConnectionGuard::JudgeHead() {
    if (!meter_.Head().AsksUpgrade()) {
        return;
    }
    const int refusal = shared_.upgradeCheck(meter_.Head());
    if (refusal == 0) {
        AwaitUpgrade();
        return;
    }
    Refuse(refusal, refusal == 401 ? QStringLiteral("a valid view token is needed")
                                   : QStringLiteral("no such WebSocket"));
}

void TConnectionGuard::Refuse(int status, const QString& reason) {
    // The deadline runs on: closing waits for the answer to be read, and a client that never
    // reads it is dropped all the same.
    THttpReply::SendAndClose(socket_, shared_.reply.Refusal(status, reason));
}

void TConnectionGuard::Drop() {
    deadline_.stop();
    // Dropped while its bytes are being handed out, the HTTP server must not read them next.
    QObject::disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    socket_->abort();
    socket_->deleteLater();
}

void TConnectionGuard::AwaitUpgrade() {
    // Still timed: the WebSocket server answers the handshake, whole in the buffer, at once,
    // and the worker tells the guard when the WebSocket arrives.
    disconnect(socket_, &QTcpSocket::readyRead, this, &TConnectionGuard::OnBytes);
    shared_.upgradeWaiters.Await(this, socket_->peerAddress(), socket_->peerPort());
}

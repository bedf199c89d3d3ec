#include "webserver/ConnectionGuard.h"

#include <QTcpSocket>
#include <QTimerEvent>

#include "webserver/HttpReply.h"

TConnectionGuard::TConnectionGuard(QTcpSocket* socket, const TWebLimits& limits,
                                   const THttpReply& reply, TUpgradeCheck upgradeCheck)
    : QObject(socket),
      socket_(socket),
      reply_(reply),
      upgradeCheck_(std::move(upgradeCheck)),
      meter_(limits.headBytes, limits.bodyBytes) {
    connect(socket, &QTcpSocket::readyRead, this, &TConnectionGuard::OnBytes);
    deadline_.start(static_cast<int>(limits.requestTimeout.count()), Qt::CoarseTimer, this);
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
    const int refusal = upgradeCheck_(meter_.Head());
    if (refusal == 0) {
        AwaitHandshakeAnswer();
        return;
    }
    Refuse(refusal, refusal == 401 ? QStringLiteral("a valid view token is needed")
                                   : QStringLiteral("no such WebSocket"));
}

void TConnectionGuard::Refuse(int status, const QString& reason) {
    // The deadline runs on: closing waits for the answer to be read, and a client that never
    // reads it is dropped all the same.
    THttpReply::SendAndClose(socket_, reply_.Refusal(status, reason));
}

void TConnectionGuard::Drop() {
    deadline_.stop();
    QObject::disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    socket_->abort();
    socket_->deleteLater();
}

void TConnectionGuard::AwaitHandshakeAnswer() {
    // The handshake is whole in the buffer; the first bytes the server writes on the
    // connection are the WebSocket server's answer to it.
    disconnect(socket_, &QTcpSocket::readyRead, this, &TConnectionGuard::OnBytes);
    connect(socket_, &QTcpSocket::bytesWritten, this, &TConnectionGuard::LetGo);
}

void TConnectionGuard::LetGo() {
    // A WebSocket now, or closing after its refusal: either way no longer a request.
    deadline_.stop();
    disconnect(socket_, &QTcpSocket::bytesWritten, this, &TConnectionGuard::LetGo);
}

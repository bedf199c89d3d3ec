/*
 * Takes one connection from its first bytes to its end. The reader collects bytes until it gives a
 * verdict: a whole request is settled with the pool and passed to the request sink, a bad one is
 * refused with the matching HTTP status. One deadline covers reading, answering and closing. The
 * guard is the socket's child, so it is destroyed with the socket and leaves the pool then.
 */
#include "webserver/ConnectionGuard.h"

#include <QTcpSocket>
#include <QTimerEvent>

#include "httpwire/HttpReply.h"
#include "webserver/ConnectionPool.h"

TConnectionGuard::TConnectionGuard(QTcpSocket* socket, const QHostAddress& address,
                                   const TShared& shared)
    : QObject(socket),
      socket_(socket),
      shared_(shared),
      reader_(std::in_place, shared.limits.headBytes, shared.limits.bodyBytes) {
    shared_.pool.Join(this, address);
    connect(socket, &QTcpSocket::readyRead, this, &TConnectionGuard::OnBytes);
    deadline_.start(static_cast<int>(shared.limits.requestTimeout.count()), Qt::CoarseTimer, this);
}

TConnectionGuard::~TConnectionGuard() {
    // If the pool pushed this guard out, it has forgotten it already and this changes nothing.
    shared_.pool.Leave(this);
}

void TConnectionGuard::PushOut() {
    Drop();
}

void TConnectionGuard::timerEvent(QTimerEvent* event) {
    if (event->timerId() == deadline_.timerId()) {
        Drop();
    }
}

void TConnectionGuard::OnBytes() {
    switch (reader_->Take(socket_->readAll())) {
        case TRequestReader::TVerdict::NeedMore:
            return;
        case TRequestReader::TVerdict::Complete:
            HandOn();
            return;
        case TRequestReader::TVerdict::HeadTooLarge:
            Refuse(431, QStringLiteral("the request's head is too large"));
            return;
        case TRequestReader::TVerdict::BodyTooLarge:
            Refuse(413, QStringLiteral("the request is too large"));
            return;
        case TRequestReader::TVerdict::Malformed:
            Refuse(400, QString::fromLatin1(reader_->Problem()));
            return;
        case TRequestReader::TVerdict::VersionUnsupported:
            Refuse(505, QStringLiteral("only HTTP/1.1 and HTTP/1.0 are spoken"));
            return;
        case TRequestReader::TVerdict::LengthRequired:
            Refuse(411, QStringLiteral("the body's length is needed"));
            return;
        case TRequestReader::TVerdict::CodingUnknown:
            Refuse(501, QStringLiteral("no transfer coding is taken"));
            return;
    }
}

void TConnectionGuard::HandOn() {
    // One request a connection: what the client sends after it is not read here.
    disconnect(socket_, &QTcpSocket::readyRead, this, &TConnectionGuard::OnBytes);
    // Settled only now, as the token is looked for in a complete head. With maxConnections at 100
    // and 100 ordinary connections settled, one more without the token gets 503, while one with it
    // goes on.
    if (!shared_.pool.Settle(this, shared_.carriesControlToken(reader_->Head()))) {
        Refuse(503, QStringLiteral("too many connections"));
        // Let go only after Refuse, which reads the method from it to tell a HEAD.
        reader_.reset();
        return;
    }
    // On false the deadline keeps running, so a client that does not let the connection close is
    // still dropped.
    if (shared_.requests(*reader_, socket_)) {
        deadline_.stop();
    }
    reader_.reset();
}

void TConnectionGuard::Refuse(int status, const QString& reason) {
    // The deadline runs on: closing waits for the answer to be read, and a client that never
    // reads it is dropped all the same.
    // A HEAD is answered as its GET would be, without the content, even when refused.
    const QByteArray refusal = shared_.reply.Refusal(status, reason);
    const bool askedHead = reader_.has_value() && reader_->Head().Method() == "HEAD";
    THttpReply::SendAndClose(socket_, askedHead ? THttpReply::WithoutContent(refusal) : refusal);
}

void TConnectionGuard::Drop() {
    deadline_.stop();
    // Cuts off every receiver of readyRead, not only this guard, before the socket is aborted.
    QObject::disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    socket_->abort();
    // Deferred, because deleting the socket deletes this guard, whose own timer event may be what
    // is running.
    socket_->deleteLater();
}

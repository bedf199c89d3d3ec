#include "httpwire/HttpReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <sys/socket.h>

namespace {

QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return QByteArrayLiteral("OK");
        case 400:
            return QByteArrayLiteral("Bad Request");
        case 401:
            return QByteArrayLiteral("Unauthorized");
        case 404:
            return QByteArrayLiteral("Not Found");
        case 411:
            return QByteArrayLiteral("Length Required");
        case 413:
            return QByteArrayLiteral("Payload Too Large");
        case 422:
            return QByteArrayLiteral("Unprocessable Content");
        case 431:
            return QByteArrayLiteral("Request Header Fields Too Large");
        case 501:
            return QByteArrayLiteral("Not Implemented");
        case 503:
            return QByteArrayLiteral("Service Unavailable");
        case 505:
            return QByteArrayLiteral("HTTP Version Not Supported");
        default:
            return QByteArrayLiteral("Error");
    }
}

// Enough to hold what may still arrive while the answer goes out; the kernel holds the rest.
constexpr qint64 kReadBufferAfterAnswer = 1024;

}  // namespace

THttpReply::THttpReply(QByteArray securityHeaders) : securityHeaders_(std::move(securityHeaders)) {}

QByteArray THttpReply::Make(int status, QByteArrayView contentType, QByteArrayView body,
                            QByteArrayView extraHeaders) const {
    QByteArray answer;
    answer.reserve(256 + securityHeaders_.size() + body.size());
    answer += "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\n";
    answer += "Content-Type: " + contentType.toByteArray() + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer += "Connection: close\r\n";
    answer += securityHeaders_;
    answer += extraHeaders.toByteArray();
    answer += "\r\n";
    answer += body.toByteArray();
    return answer;
}

QByteArray THttpReply::Refusal(int status, const QString& reason,
                               QByteArrayView extraHeaders) const {
    const QJsonObject refusal{{QStringLiteral("ok"), false}, {QStringLiteral("error"), reason}};
    return Make(status, "application/json; charset=utf-8",
                QJsonDocument(refusal).toJson(QJsonDocument::Compact), extraHeaders);
}

QByteArray THttpReply::WithoutContent(const QByteArray& answer) {
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    return headEnd < 0 ? answer : answer.first(headEnd + 4);
}

void THttpReply::SendAndClose(QTcpSocket* socket, const QByteArray& answer) {
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->setReadBufferSize(kReadBufferAfterAnswer);
    // Closed with unread bytes, a connection is reset, and a client still sending (a body too
    // large, say) may lose the answer: what it sends is let go, the answer is followed by the
    // end of this side, and the connection ends when the client closes its own, or at its
    // guard's deadline.
    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                     [socket] { socket->skip(socket->bytesAvailable()); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0) {
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
        }
    });
    socket->write(answer);
    // Handed to the kernel at once: a client that ends its side after the request makes Qt
    // close the socket as soon as it reads the end, and what Qt still holds would be lost.
    socket->flush();
}

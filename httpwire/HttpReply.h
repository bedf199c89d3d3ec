#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTcpSocket;

// The server's answers, written on the socket at once or, for a request the clock applies on its
// own thread, when its answer comes. Every answer carries the same security headers and closes
// the connection: one request a connection.
class THttpReply {
public:
    explicit THttpReply(QByteArray securityHeaders);

    QByteArray Make(int status, QByteArrayView contentType, QByteArrayView body,
                    QByteArrayView extraHeaders = {}) const;
    // {"ok":false,"error":reason} with the status.
    QByteArray Refusal(int status, const QString& reason, QByteArrayView extraHeaders = {}) const;

    // The answer's status line and headers without its content, for a HEAD request: the
    // Content-Length stays the one a GET would get.
    static QByteArray WithoutContent(const QByteArray& answer);

    // Writes the answer and ends this side of the connection once it is sent. What the client
    // still sends is let go; the connection ends when the client closes its side.
    static void SendAndClose(QTcpSocket* socket, const QByteArray& answer);

private:
    QByteArray securityHeaders_;
};

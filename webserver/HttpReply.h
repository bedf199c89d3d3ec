#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTcpSocket;

// The server's answers, written on the socket by the server itself rather than through the
// HTTP server's responder, so that an answer can come after the request's handler has returned
// (the clock applies a request on its own thread). Every answer carries the same security
// headers and closes the connection: one request a connection.
class THttpReply {
public:
    explicit THttpReply(QByteArray securityHeaders);

    QByteArray Make(int status, QByteArrayView contentType, QByteArrayView body,
                    QByteArrayView extraHeaders = {}) const;
    // {"ok":false,"error":reason} with the status.
    QByteArray Refusal(int status, const QString& reason) const;

    // Writes the answer and closes the connection once it is sent. Nothing more is read from
    // it: neither the HTTP server nor the guard hears of its later bytes.
    static void SendAndClose(QTcpSocket* socket, const QByteArray& answer);

private:
    QByteArray securityHeaders_;
};

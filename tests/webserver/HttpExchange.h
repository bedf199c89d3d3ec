#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPair>

// One request on a connection of its own, and what came back before the server closed it.
struct THttpAnswer {
    bool closed = false;                   // the server closed the connection within the wait
    int status = 0;                        // 0 when no status line came
    QMap<QByteArray, QByteArray> headers;  // names in lowercase
    QByteArray body;
};

using THeaderList = QList<QPair<QByteArray, QByteArray>>;

// A request with Host and, with a body, Content-Length.
QByteArray HttpRequest(const QByteArray& method, const QByteArray& target,
                       const THeaderList& headers = {}, const QByteArray& body = {});

// Sends the bytes to the port on loopback and reads until the server closes the connection,
// keeping the event loop running (the server may need the test's thread to answer).
THttpAnswer Exchange(quint16 port, const QByteArray& request, int waitMs = 10'000);
// The same to the address.
THttpAnswer Exchange(const QHostAddress& host, quint16 port, const QByteArray& request,
                     int waitMs = 10'000);

// The same from a source address of the client's choosing (127.0.0.2 and so on: every address of
// 127.0.0.0/8 is loopback's).
THttpAnswer ExchangeFrom(const QHostAddress& source, quint16 port, const QByteArray& request,
                         int waitMs = 10'000);

// The same, the client ending its side of the connection once the request is sent, as a script
// piping a request into a network tool does.
THttpAnswer ExchangeThenHalfClose(quint16 port, const QByteArray& request, int waitMs = 10'000);

// The headers and body of an answer's bytes.
THttpAnswer ParseAnswer(const QByteArray& bytes);

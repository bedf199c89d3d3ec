/*
 * Builds plain HTTP/1.1 requests, sends each over a fresh TCP connection and parses the bytes that
 * came back. The exchange functions all end in ExchangeBetween and differ only in source, host and
 * how the client ends its side. The server's closing marks the end of an answer, not
 * Content-Length, so a connection left open costs the full wait.
 */
#include "HttpExchange.h"

#include <QTcpSocket>
#include <QtTest>

#include <sys/socket.h>

QByteArray HttpRequest(const QByteArray& method, const QByteArray& target,
                       const THeaderList& headers, const QByteArray& body) {
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    // A body of "abc" adds "Content-Length: 3"; an empty one adds no such header, whatever the
    // method.
    if (!body.isEmpty()) {
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return request + "\r\n" + body;
}

THttpAnswer ParseAnswer(const QByteArray& bytes) {
    THttpAnswer answer;
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return answer;
    }
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() removes.
    // "HTTP/1.1 200 OK" gives 200 from its second word; a missing or non-numeric word gives 0.
    const QList<QByteArray> lines = bytes.first(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    answer.status = statusLine.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines with no colon or no name are skipped. A repeated header keeps its last value.
        if (colon > 0) {
            answer.headers.insert(lines[i].first(colon).trimmed().toLower(),
                                  lines[i].sliced(colon + 1).trimmed());
        }
    }
    answer.body = bytes.sliced(headEnd + 4);
    return answer;
}

THttpAnswer Exchange(quint16 port, const QByteArray& request, int waitMs) {
    return Exchange(QHostAddress(QHostAddress::LocalHost), port, request, waitMs);
}

namespace {

enum class TEnd { Open, HalfClosed };

THttpAnswer ExchangeBetween(const QHostAddress& source, const QHostAddress& host, quint16 port,
                            const QByteArray& request, int waitMs, TEnd end = TEnd::Open) {
    QTcpSocket socket;
    if (!source.isNull() && !socket.bind(source)) {
        return {};
    }
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    // This leaves the unconnected state before returning, so finding that state again below means
    // the attempt failed.
    socket.connectToHost(host, port);
    // Connected, or refused.
    (void)QTest::qWaitFor(
        [&] {
            return socket.state() == QAbstractSocket::ConnectedState ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        },
        waitMs);
    if (socket.state() != QAbstractSocket::ConnectedState) {
        return {};
    }
    socket.write(request);
    // The write buffer must drain first, or shutdown would cut off the rest of the request. Only
    // the sending side ends, so the answer can still be read.
    if (end == TEnd::HalfClosed) {
        (void)QTest::qWaitFor([&] { return socket.bytesToWrite() == 0; }, waitMs);
        ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    }
    // Each wait gets the full waitMs, so a half-closed exchange at 10 seconds can last about 30.
    // On a timeout, what has arrived is still parsed, with closed false.
    const bool closed = QTest::qWaitFor(
        [&] { return socket.state() == QAbstractSocket::UnconnectedState; }, waitMs);
    received += socket.readAll();
    THttpAnswer answer = ParseAnswer(received);
    answer.closed = closed;
    return answer;
}

}  // namespace

THttpAnswer Exchange(const QHostAddress& host, quint16 port, const QByteArray& request,
                     int waitMs) {
    return ExchangeBetween(QHostAddress(), host, port, request, waitMs);
}

THttpAnswer ExchangeThenHalfClose(quint16 port, const QByteArray& request, int waitMs) {
    return ExchangeBetween(QHostAddress(), QHostAddress(QHostAddress::LocalHost), port, request,
                           waitMs, TEnd::HalfClosed);
}

THttpAnswer ExchangeFrom(const QHostAddress& source, quint16 port, const QByteArray& request,
                         int waitMs) {
    return ExchangeBetween(source, QHostAddress(QHostAddress::LocalHost), port, request, waitMs);
}

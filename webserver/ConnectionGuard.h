#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>
#include <optional>

#include "httpwire/RequestReader.h"
#include "webserver/WebLimits.h"

class QHostAddress;
class QTcpSocket;
class TConnectionPool;
class THttpReply;

// Reads one accepted connection's request and hands it on whole. A request whose head or body
// is too large is refused as it arrives, a connection that is not done (answered and gone, or
// become a WebSocket) in time is dropped, and one without the control token is turned away
// once the pool's ordinary places are taken.
class TConnectionGuard : public QObject {
    Q_OBJECT

public:
    // Answers the whole request on the socket; true when the connection has become a viewer's
    // WebSocket, which is no longer timed.
    using TRequestSink = std::function<bool(const TRequestReader& request, QTcpSocket* socket)>;

    // What every guard shares, all of it outliving the guards.
    struct TShared {
        const TWebLimits& limits;
        const THttpReply& reply;
        TRequestSink requests;
        std::function<bool(const TRequestHead& head)> carriesControlToken;
        TConnectionPool& pool;  // holds every guard alive, one a connection
    };

    // Reads the socket, whose child it becomes, from a client at the address.
    TConnectionGuard(QTcpSocket* socket, const QHostAddress& address, const TShared& shared);
    ~TConnectionGuard() override;

    // Ends the connection at once, to make room for a newer one.
    void PushOut();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnBytes();
    void HandOn();
    void Refuse(int status, const QString& reason);
    void Drop();

    QTcpSocket* socket_;
    const TShared& shared_;
    // Let go once the request has been handed on: a viewer's connection lasts.
    std::optional<TRequestReader> reader_;
    QBasicTimer deadline_;
};

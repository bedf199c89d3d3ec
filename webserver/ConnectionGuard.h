#pragma once

#include <QBasicTimer>
#include <QObject>

#include <atomic>
#include <functional>

#include "webserver/RequestMeter.h"
#include "webserver/WebLimits.h"

class QTcpSocket;
class THttpReply;
class TUpgradeWaiters;

// Watches one accepted connection on behalf of the HTTP server: it hears every arrival of bytes
// before the server does and refuses a request whose head or body is too large, and it drops
// the connection when it is not done (answered and gone, or become a WebSocket) in time. A
// request to upgrade to a WebSocket is judged on its head, before the HTTP server has read it,
// and a refused one answered by the guard itself.
class TConnectionGuard : public QObject {
    Q_OBJECT

public:
    // 0 when the head may become a WebSocket, else the status to refuse it with.
    using TUpgradeCheck = std::function<int(const TRequestHead& head)>;

    // What every guard shares, all of it outliving the guards.
    struct TShared {
        const TWebLimits& limits;
        const THttpReply& reply;
        TUpgradeCheck upgradeCheck;
        std::atomic<int>& openConnections;  // counts the guards alive, one a connection
        TUpgradeWaiters& upgradeWaiters;
    };

    // Watches the socket, whose child it becomes; to hear its bytes first it must be made
    // before the HTTP server takes the socket.
    TConnectionGuard(QTcpSocket* socket, const TShared& shared);
    ~TConnectionGuard() override;

    // The connection has become a viewer's WebSocket: no longer timed.
    void Upgraded();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnBytes();
    void JudgeHead();
    void Refuse(int status, const QString& reason);
    void Drop();
    void AwaitUpgrade();

    QTcpSocket* socket_;
    const TShared& shared_;
    TRequestMeter meter_;
    QBasicTimer deadline_;
};

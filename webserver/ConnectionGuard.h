#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>

#include "webserver/RequestMeter.h"
#include "webserver/WebLimits.h"

class QTcpSocket;
class THttpReply;

// Watches one accepted connection on behalf of the HTTP server: it hears every arrival of bytes
// before the server does and refuses a request whose head or body is too large, and it drops
// the connection when it is not done (answered and gone, or upgraded to a WebSocket) in time.
// A request to upgrade to a WebSocket is judged on its head, before the HTTP server has read it,
// and a refused one answered by the guard itself; an accepted one stays timed until the
// WebSocket server has answered its handshake.
class TConnectionGuard : public QObject {
    Q_OBJECT

public:
    // 0 when the head may become a WebSocket, else the status to refuse it with.
    using TUpgradeCheck = std::function<int(const TRequestHead& head)>;

    // Watches the socket, whose child it becomes; to hear its bytes first it must be made
    // before the HTTP server takes the socket.
    TConnectionGuard(QTcpSocket* socket, const TWebLimits& limits, const THttpReply& reply,
                     TUpgradeCheck upgradeCheck);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnBytes();
    void JudgeHead();
    void Refuse(int status, const QString& reason);
    void Drop();
    void AwaitHandshakeAnswer();
    void LetGo();

    QTcpSocket* socket_;
    const THttpReply& reply_;
    TUpgradeCheck upgradeCheck_;
    TRequestMeter meter_;
    QBasicTimer deadline_;
};

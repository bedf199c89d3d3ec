#pragma once

#include <QByteArray>
#include <QTcpServer>

#include "webserver/ConnectionGuard.h"

// The server's listening socket: it counts the open connections, answers one past the limit
// with 503 and closes it at once, and puts a guard on every other to read its request.
class TGuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    // What the guards share outlives the listening socket; their counter of open connections,
    // WebSockets included, may be read from any thread.
    explicit TGuardedTcpServer(const TConnectionGuard::TShared& guardShared,
                               QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void TurnAway(qintptr descriptor) const;

    const TConnectionGuard::TShared& guardShared_;
    const QByteArray busyAnswer_;
};

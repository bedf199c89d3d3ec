#pragma once

#include <QByteArray>
#include <QTcpServer>

#include "webserver/ConnectionGuard.h"

// The server's listening socket: it asks the pool for room for each new connection, answers one
// it has none for with 503 and closes it at once, and puts a guard on every other to read its
// request.
class TGuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    // What the guards share, their pool included, outlives the listening socket.
    explicit TGuardedTcpServer(const TConnectionGuard::TShared& guardShared,
                               QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void TurnAway(qintptr descriptor) const;

    const TConnectionGuard::TShared& guardShared_;
    const QByteArray busyAnswer_;
};

#pragma once

#include <QTcpServer>

#include "webserver/ConnectionGuard.h"

// The listening socket the HTTP server is bound to: it counts the open connections, closes
// one past the limit at once, and puts a guard on every other before the HTTP server sees it.
class TGuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    // The guards' parts outlive the listening socket; their counter of open connections,
    // WebSockets included, may be read from any thread.
    explicit TGuardedTcpServer(const TConnectionGuard::TParts& guardParts,
                               QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const TConnectionGuard::TParts& guardParts_;
};

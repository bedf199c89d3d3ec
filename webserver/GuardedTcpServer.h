#pragma once

#include <QTcpServer>

#include "webserver/ConnectionGuard.h"

// The listening socket the HTTP server is bound to: it counts the open connections, closes
// one past the limit at once, and puts a guard on every other before the HTTP server sees it.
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
    const TConnectionGuard::TShared& guardShared_;
};

#pragma once

#include <QTcpServer>

#include <atomic>

#include "webserver/ConnectionGuard.h"
#include "webserver/WebLimits.h"

// The listening socket the HTTP server is bound to: it counts the open connections, closes
// one past the limit at once, and puts a guard on every other before the HTTP server sees it.
class TGuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    // Counts the open connections, WebSockets included, in the given counter, which any thread
    // may read and which outlives the listening socket.
    TGuardedTcpServer(const TWebLimits& limits, const THttpReply& reply,
                      TConnectionGuard::TUpgradeCheck upgradeCheck,
                      std::atomic<int>& openConnections, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const TWebLimits limits_;
    const THttpReply& reply_;
    TConnectionGuard::TUpgradeCheck upgradeCheck_;
    std::atomic<int>& openConnections_;
};

#include "webserver/GuardedTcpServer.h"

#include <QTcpSocket>

#include <unistd.h>

namespace {

// Room in a connection's read buffer beyond the largest request: the rest waits in the kernel.
constexpr qint64 kReadBufferSlack = 8 * 1024;

}  // namespace

TGuardedTcpServer::TGuardedTcpServer(const TWebLimits& limits, const THttpReply& reply,
                                     TConnectionGuard::TUpgradeCheck upgradeCheck,
                                     std::atomic<int>& openConnections, QObject* parent)
    : QTcpServer(parent),
      limits_(limits),
      reply_(reply),
      upgradeCheck_(std::move(upgradeCheck)),
      openConnections_(openConnections) {}

void TGuardedTcpServer::incomingConnection(qintptr descriptor) {
    if (openConnections_.load() >= limits_.maxConnections) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++openConnections_;
    connect(socket, &QObject::destroyed, this, [this] { --openConnections_; });
    socket->setReadBufferSize(limits_.headBytes + limits_.bodyBytes + kReadBufferSlack);
    new TConnectionGuard(socket, limits_, reply_, upgradeCheck_);
    addPendingConnection(socket);
}

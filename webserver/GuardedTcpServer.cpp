#include "webserver/GuardedTcpServer.h"

#include <QTcpSocket>

#include <unistd.h>

namespace {

// Room in a connection's read buffer beyond the largest request: the rest waits in the kernel.
constexpr qint64 kReadBufferSlack = qint64{8} * 1024;

}  // namespace

TGuardedTcpServer::TGuardedTcpServer(const TConnectionGuard::TShared& guardShared, QObject* parent)
    : QTcpServer(parent), guardShared_(guardShared) {}

void TGuardedTcpServer::incomingConnection(qintptr descriptor) {
    const TWebLimits& limits = guardShared_.limits;
    if (guardShared_.openConnections.load() >= limits.maxConnections) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setReadBufferSize(limits.headBytes + limits.bodyBytes + kReadBufferSlack);
    new TConnectionGuard(socket, guardShared_);
    addPendingConnection(socket);
}

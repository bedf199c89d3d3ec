#include "webserver/GuardedTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <array>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "httpwire/HttpReply.h"
#include "webserver/ConnectionPool.h"

namespace {

// Room in a connection's read buffer beyond the largest request: the rest waits in the kernel.
constexpr qint64 kReadBufferSlack = qint64{8} * 1024;
// How soon accepting is tried again after the system refused a connection (out of files).
constexpr std::chrono::milliseconds kAcceptRetry{200};

// The client's address, read before any socket object is made for it.
QHostAddress PeerAddress(qintptr descriptor) {
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&peer), &length) !=
        0) {
        return {};
    }
    return QHostAddress(reinterpret_cast<const sockaddr*>(&peer));
}

// A connection whose peer has gone without a word (a phone off the network) ends by itself,
// whether or not the server has anything to send it.
void KeepAlive(qintptr descriptor, const TWebLimits& limits) {
    const auto fd = static_cast<int>(descriptor);
    const auto set = [fd](int level, int option, int value) {
        (void)::setsockopt(fd, level, option, &value, sizeof(value));
    };
    set(SOL_SOCKET, SO_KEEPALIVE, 1);
    set(IPPROTO_TCP, TCP_KEEPIDLE, static_cast<int>(limits.keepAliveIdle.count()));
    set(IPPROTO_TCP, TCP_KEEPINTVL, static_cast<int>(limits.keepAliveInterval.count()));
    set(IPPROTO_TCP, TCP_KEEPCNT, limits.keepAliveProbes);
}

}  // namespace

TGuardedTcpServer::TGuardedTcpServer(const TConnectionGuard::TShared& guardShared, QObject* parent)
    : QTcpServer(parent),
      guardShared_(guardShared),
      busyAnswer_(guardShared.reply.Refusal(503, QStringLiteral("too many connections"))) {
    // Qt stops accepting after such a refusal; the server must not stay deaf once files are
    // free again.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(kAcceptRetry, this, [this] { resumeAccepting(); }); });
}

void TGuardedTcpServer::incomingConnection(qintptr descriptor) {
    const TWebLimits& limits = guardShared_.limits;
    const QHostAddress address = PeerAddress(descriptor);
    if (!guardShared_.pool.MakeRoom(address)) {
        TurnAway(descriptor);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        // Qt leaves a descriptor it could not take to its caller.
        delete socket;
        ::close(static_cast<int>(descriptor));
        return;
    }
    KeepAlive(descriptor, limits);
    socket->setReadBufferSize(limits.headBytes + limits.bodyBytes + kReadBufferSlack);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    new TConnectionGuard(socket, address, guardShared_);
}

void TGuardedTcpServer::TurnAway(qintptr descriptor) const {
    // A fresh connection's send buffer takes the short answer whole; nothing is waited for.
    // What the client has sent already is read first, so that closing does not reset the
    // connection before the answer arrives.
    const auto fd = static_cast<int>(descriptor);
    std::array<char, 4096> scratch{};
    (void)::recv(fd, scratch.data(), scratch.size(), MSG_DONTWAIT);
    (void)::send(fd, busyAnswer_.constData(), static_cast<size_t>(busyAnswer_.size()),
                 MSG_DONTWAIT | MSG_NOSIGNAL);
    ::close(fd);
}

#include "UnreadingClient.h"

#include <QDeadlineTimer>

#include <array>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TUnreadingClient::TUnreadingClient(quint16 port, const QByteArray& request)
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0) {
        (void)::send(fd_, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    }
}

TUnreadingClient::~TUnreadingClient() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool TUnreadingClient::Answered() const {
    char first = 0;
    return ::recv(fd_, &first, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

void TUnreadingClient::EndSending() {
    ::shutdown(fd_, SHUT_WR);
}

bool TUnreadingClient::EndedWithin(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    std::array<char, 4096> scratch{};
    while (!deadline.hasExpired()) {
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
            continue;
        }
        if (::recv(fd_, scratch.data(), scratch.size(), 0) <= 0) {
            return true;
        }
    }
    return false;
}

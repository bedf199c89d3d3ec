#include "UnreadingClient.h"

#include <netinet/in.h>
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

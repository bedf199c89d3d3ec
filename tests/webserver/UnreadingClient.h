#pragma once

#include <QByteArray>

// A client below Qt's sockets, which would close as soon as the server ends its side: it sends
// a request, then neither reads the answer nor closes until it goes.
class TUnreadingClient {
public:
    TUnreadingClient(quint16 port, const QByteArray& request);
    ~TUnreadingClient();
    TUnreadingClient(const TUnreadingClient&) = delete;
    TUnreadingClient& operator=(const TUnreadingClient&) = delete;

    // Whether an answer waits, unread, for the client.
    bool Answered() const;

private:
    int fd_ = -1;
};

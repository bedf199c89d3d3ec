#pragma once

#include <QByteArray>

// A client below Qt's sockets, which would close as soon as the server ends its side: it sends
// a request, then neither reads the answer nor closes until told to or gone. Waiting for the
// end keeps the test's event loop still.
class TUnreadingClient {
public:
    TUnreadingClient(quint16 port, const QByteArray& request);
    ~TUnreadingClient();
    TUnreadingClient(const TUnreadingClient&) = delete;
    TUnreadingClient& operator=(const TUnreadingClient&) = delete;

    // Whether an answer waits, unread, for the client.
    bool Answered() const;
    // Ends the client's side, as a script piping a request into a network tool does.
    void EndSending();
    // Whether the server ends the connection within the wait, what it sends let go.
    bool EndedWithin(int waitMs);

private:
    int fd_ = -1;
};

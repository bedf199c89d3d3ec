#pragma once

#include <QHash>
#include <QHostAddress>

#include <atomic>
#include <map>

#include "webserver/WebLimits.h"

class TConnectionGuard;

// Who holds the server's connections, so that nobody on the network can keep the control token
// out: viewers and requests without it take at most the ordinary places, and a connection still
// without a whole request is the first to go when a newcomer finds every place, or every place
// of its address, taken. Lives on the server's thread; the count of open connections may be read
// from any.
class TConnectionPool {
public:
    explicit TConnectionPool(const TWebLimits& limits);

    // Whether a connection from the address may come in, the oldest one without a whole request
    // pushed out to make room when needed.
    bool MakeRoom(const QHostAddress& address);
    // The guard of a connection let in: counted as without a request until Settle.
    void Join(TConnectionGuard* guard, const QHostAddress& address);
    // Its request is in. One carrying the control token is always taken; any other only while
    // an ordinary place is free (false: it is to be turned away, and stays among those a
    // newcomer may push out).
    bool Settle(TConnectionGuard* guard, bool carriesControlToken);
    // The guard goes with its connection.
    void Leave(TConnectionGuard* guard);

    int Open() const { return open_.load(); }

private:
    struct TEntry {
        QHostAddress address;
        quint64 order = 0;
        bool waiting = true;  // no whole request yet
        bool ordinary = false;
    };

    // False when there is none to push out (from the address, when one is given).
    bool PushOutOldestWaiting(const QHostAddress* address);
    void Forget(QHash<TConnectionGuard*, TEntry>::iterator entry);

    const TWebLimits& limits_;
    QHash<TConnectionGuard*, TEntry> entries_;
    // The connections still without a whole request, oldest first.
    std::map<quint64, TConnectionGuard*> waiting_;
    QHash<QHostAddress, int> perAddress_;
    int ordinary_ = 0;
    quint64 nextOrder_ = 0;
    std::atomic<int> open_{0};
};

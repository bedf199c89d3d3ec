#pragma once

#include <QtGlobal>

#include <chrono>

// What one client may cost the server before it is dropped. The clock is in front of a room:
// nobody on the network may stop or slow it, so every way a client can hold memory, sockets or
// time has a bound. Tests shorten the timeouts rather than wait ten seconds.
struct TWebLimits {
    // A request's line and headers.
    qsizetype headBytes = qsizetype{8} * 1024;
    // A request's body: a declared length past it is refused at once, and every byte after
    // the head is counted as it arrives.
    qsizetype bodyBytes = qsizetype{16} * 1024;
    // From the connection's acceptance to its request answered and the connection gone (one
    // request a connection); a viewer's WebSocket is no longer timed once it has arrived.
    std::chrono::milliseconds requestTimeout{10'000};
    // Viewers and requests without the control token, once their request is in: one more is
    // answered 503.
    int maxConnections = 2000;
    // Connections beyond those, kept for requests carrying the control token, which can only be
    // known once a request is in: a new connection finding every place taken pushes out the
    // one that has gone longest without sending a whole request.
    int controlReserve = 64;
    // Open connections from one client address, of every kind. A guest network may put a room
    // of phones behind one address.
    int perAddress = 100;
    // Data still queued for a viewer when the next message is due: past it, the viewer does
    // not read and is dropped.
    qint64 viewerBacklogBytes = qint64{64} * 1024;
    // A viewer's message or frame to the server (a ping is a few dozen bytes).
    quint64 viewerMessageBytes = 1024;
    // Messages a viewer may send in one second, and messages it may send that mean nothing,
    // before it is dropped.
    int viewerMessagesPerSecond = 20;
    int viewerGarbageMessages = 3;
    // A viewer heard nothing from for this long is pinged, and dropped if it is still silent
    // as long again: the page pings every 10 s, a phone gone from the network never answers.
    std::chrono::milliseconds viewerQuietBeforePing{15'000};
    std::chrono::milliseconds viewerPongWait{15'000};
    // The kernel's keepalive on every connection: probes after this long idle, then every
    // interval, the connection gone after the probes go unanswered.
    std::chrono::seconds keepAliveIdle{15};
    std::chrono::seconds keepAliveInterval{5};
    int keepAliveProbes = 3;

    // Every connection, the control token's reserve included.
    int HardLimit() const { return maxConnections + controlReserve; }
};

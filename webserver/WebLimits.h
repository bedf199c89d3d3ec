#pragma once

#include <QtGlobal>

#include <chrono>

// What one client may cost the server before it is dropped. The clock is in front of a room:
// nobody on the network may stop or slow it, so every way a client can hold memory, sockets or
// time has a bound. Tests shorten the timeout rather than wait ten seconds.
struct TWebLimits {
    // A request's line and headers.
    qsizetype headBytes = qsizetype{8} * 1024;
    // A request's body: a declared length past it is refused at once, and every byte after
    // the head is counted as it arrives.
    qsizetype bodyBytes = qsizetype{16} * 1024;
    // From the connection's acceptance to its request answered and the connection gone (one
    // request a connection); a viewer's WebSocket is no longer timed once it has arrived.
    std::chrono::milliseconds requestTimeout{10'000};
    // Open connections, viewers included: one more is closed at once.
    int maxConnections = 2000;
    // Data still queued for a viewer when the next message is due: past it, the viewer does
    // not read and is dropped.
    qint64 viewerBacklogBytes = qint64{64} * 1024;
    // A viewer's message or frame to the server (a ping is a few dozen bytes).
    quint64 viewerMessageBytes = 1024;
    // Messages a viewer may send in one second, and messages it may send that mean nothing,
    // before it is dropped.
    int viewerMessagesPerSecond = 20;
    int viewerGarbageMessages = 3;
};

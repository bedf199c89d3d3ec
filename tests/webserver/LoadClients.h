#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>

class QTcpSocket;
class QWebSocket;

// The crowd on the other side of the network, on a thread of its own: a room of viewers, and
// clients that misbehave in the ways the server guards against, the oversized and the slow ones
// coming back as soon as they are dropped, the idle ones once, enough to pass the connection
// limit. Those that hold the pool (silent viewers, idle connections reopened as they are
// closed) come from many addresses of loopback's, as from many machines.
class TLoadClients : public QObject {
    Q_OBJECT

public:
    struct THammer {
        int oversizedHeads = 0;  // each sends more than a head may hold
        int slowRequests = 0;    // each sends half a request line and waits
        int idleFlood = 0;       // each connects once and sends nothing
        int trickles = 0;        // each sends a byte of a head every millisecond
        int silentViewers = 0;   // each becomes a viewer with the view token, then says nothing
        int idleChurn = 0;       // each connects and sends nothing, and comes back when closed
        QString viewToken{};     // the silent viewers'
    };

    // Called on the clients' thread.
    void OpenViewers(quint16 port, const QString& token, int count);
    void StartHammer(quint16 port, const THammer& hammer);
    void StopHammer();
    // How many statuses each viewer has had, lowest and highest.
    QPair<int, int> StatusRange() const;

    std::atomic<int> viewersConnected{0};
    std::atomic<int> viewersDisconnected{0};
    std::atomic<int> statusesReceived{0};
    std::atomic<int> headsDropped{0};
    std::atomic<int> slowDropped{0};
    std::atomic<int> idleDropped{0};
    std::atomic<int> tricklesDropped{0};
    std::atomic<int> silentViewersHeld{0};
    std::atomic<int> churnDropped{0};
    // The longest a trickling client stayed connected before it was dropped.
    std::atomic<qint64> longestTrickleMs{0};

private:
    enum class TKind { OversizedHead, SlowRequest, Idle, Trickle, SilentViewer, IdleChurn };

    void OpenBadClient(TKind kind);
    void OnSilentViewerBytes(QTcpSocket* socket);
    void OnBadClientGone(QTcpSocket* socket, TKind kind);

    quint16 port_ = 0;
    QString viewToken_;
    quint32 nextSource_ = 0;
    bool hammering_ = false;
    QList<QWebSocket*> viewers_;
    QHash<QWebSocket*, int> statuses_;
    QTimer* trickleTimer_ = nullptr;
};

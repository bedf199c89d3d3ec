#include "LoadClients.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QWebSocket>

#include <algorithm>

namespace {

// The pool's holders are spread over this many addresses, a few dozen connections each.
constexpr quint32 kSourceAddresses = 250;
constexpr quint32 kFirstSource = (127U << 24) | (1U << 16) | 1U;  // 127.1.0.1

}  // namespace

void TLoadClients::OpenViewers(quint16 port, const QString& token, int count) {
    for (int i = 0; i < count; ++i) {
        auto* viewer = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        viewers_.append(viewer);
        // Entered at 0, so that a viewer that never gets a status still pulls the minimum of
        // StatusRange down.
        statuses_.insert(viewer, 0);
        connect(viewer, &QWebSocket::connected, this, [this] { ++viewersConnected; });
        connect(viewer, &QWebSocket::disconnected, this, [this] { ++viewersDisconnected; });
        connect(viewer, &QWebSocket::textMessageReceived, this,
                [this, viewer](const QString& text) {
                    // Matched as a text prefix, without parsing: it counts only compact JSON in
                    // which type is the first key.
                    if (text.startsWith(QStringLiteral("{\"type\":\"status\""))) {
                        ++statuses_[viewer];
                        ++statusesReceived;
                    }
                });
        viewer->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/ws?t=%2").arg(port).arg(token)));
    }
}

void TLoadClients::StartHammer(quint16 port, const THammer& hammer) {
    port_ = port;
    viewToken_ = hammer.viewToken;
    hammering_ = true;
    for (int i = 0; i < hammer.oversizedHeads; ++i) {
        OpenBadClient(TKind::OversizedHead);
    }
    for (int i = 0; i < hammer.slowRequests; ++i) {
        OpenBadClient(TKind::SlowRequest);
    }
    for (int i = 0; i < hammer.idleFlood; ++i) {
        OpenBadClient(TKind::Idle);
    }
    for (int i = 0; i < hammer.trickles; ++i) {
        OpenBadClient(TKind::Trickle);
    }
    for (int i = 0; i < hammer.silentViewers; ++i) {
        OpenBadClient(TKind::SilentViewer);
    }
    for (int i = 0; i < hammer.idleChurn; ++i) {
        OpenBadClient(TKind::IdleChurn);
    }
    // The trickling ones keep the server's thread busy all the time, a byte at a time.
    trickleTimer_ = new QTimer(this);
    connect(trickleTimer_, &QTimer::timeout, this, [this] {
        for (QTcpSocket* socket : findChildren<QTcpSocket*>(QStringLiteral("trickle"))) {
            if (socket->state() == QAbstractSocket::ConnectedState) {
                socket->write("x");
            }
        }
    });
    trickleTimer_->start(1);
}

void TLoadClients::StopHammer() {
    // Clients still connected are left alone. When they go they are counted, but no longer
    // replaced.
    hammering_ = false;
    delete trickleTimer_;
    trickleTimer_ = nullptr;
}

QPair<int, int> TLoadClients::StatusRange() const {
    const QList<int> counts = statuses_.values();
    if (counts.isEmpty()) {
        return {0, 0};
    }
    const auto [least, most] = std::minmax_element(counts.begin(), counts.end());
    return {*least, *most};
}

void TLoadClients::OpenBadClient(TKind kind) {
    auto* socket = new QTcpSocket(this);
    if (kind == TKind::Trickle) {
        socket->setObjectName(QStringLiteral("trickle"));
    }
    connect(socket, &QTcpSocket::connected, socket,
            [socket] { socket->setProperty("connectedAt", QDateTime::currentMSecsSinceEpoch()); });
    connect(socket, &QTcpSocket::connected, socket, [this, socket, kind] {
        if (kind == TKind::OversizedHead) {
            socket->write("GET / HTTP/1.1\r\nX: " + QByteArray(qsizetype{12} * 1024, 'h'));
        } else if (kind == TKind::SlowRequest || kind == TKind::Trickle) {
            socket->write("GET /?t=");
        } else if (kind == TKind::SilentViewer) {
            socket->write("GET /api/ws?t=" + viewToken_.toLatin1() +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                          "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                          "Sec-WebSocket-Version: 13\r\n\r\n");
        }
    });
    if (kind == TKind::SilentViewer) {
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { OnSilentViewerBytes(socket); });
    } else {
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    }
    connect(socket, &QTcpSocket::disconnected, this,
            [this, socket, kind] { OnBadClientGone(socket, kind); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket, kind] {
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            OnBadClientGone(socket, kind);
        }
    });
    if (kind == TKind::SilentViewer || kind == TKind::IdleChurn) {
        socket->bind(QHostAddress(kFirstSource + nextSource_++ % kSourceAddresses));
    }
    socket->connectToHost(QHostAddress::LocalHost, port_);
}

void TLoadClients::OnSilentViewerBytes(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    if (!socket->property("held").toBool() && bytes.startsWith("HTTP/1.1 101 ")) {
        socket->setProperty("held", true);
        ++silentViewersHeld;
    }
}

void TLoadClients::OnBadClientGone(QTcpSocket* socket, TKind kind) {
    if (socket->property("gone").toBool()) {
        return;
    }
    socket->setProperty("gone", true);
    socket->deleteLater();
    switch (kind) {
        case TKind::OversizedHead:
            ++headsDropped;
            break;
        case TKind::SlowRequest:
            ++slowDropped;
            break;
        case TKind::Idle:
            ++idleDropped;
            break;
        case TKind::SilentViewer:
            if (socket->property("held").toBool()) {
                --silentViewersHeld;
            }
            break;
        case TKind::IdleChurn:
            ++churnDropped;
            break;
        case TKind::Trickle:
            ++tricklesDropped;
            if (socket->property("connectedAt").isValid()) {
                const qint64 lived = QDateTime::currentMSecsSinceEpoch() -
                                     socket->property("connectedAt").toLongLong();
                longestTrickleMs = std::max(longestTrickleMs.load(), lived);
            }
            break;
    }
    // The idle ones come once: past the limit they are closed at once, and coming straight
    // back would only spin both ends.
    if (hammering_ && kind != TKind::Idle) {
        OpenBadClient(kind);
    }
}

#pragma once

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QString>

class TConnectionGuard;

// The guards of connections whose WebSocket handshake was let through, until their WebSocket
// arrives. The HTTP server of Qt 6.4 cuts every connection of a socket it upgrades, so the
// WebSocket is known to its guard only by the peer's address and port.
class TUpgradeWaiters {
public:
    void Await(TConnectionGuard* guard, const QHostAddress& peer, quint16 port);
    // The WebSocket from the peer has arrived: its guard stops timing it.
    void Arrived(const QHostAddress& peer, quint16 port);

private:
    static QString Key(const QHostAddress& peer, quint16 port);

    QHash<QString, QPointer<TConnectionGuard>> waiting_;
};

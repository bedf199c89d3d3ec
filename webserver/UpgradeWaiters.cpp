#include "webserver/UpgradeWaiters.h"

#include "webserver/ConnectionGuard.h"

void TUpgradeWaiters::Await(TConnectionGuard* guard, const QHostAddress& peer, quint16 port) {
    // Guards that went without their WebSocket leave null entries; they go as new ones come.
    waiting_.removeIf([](const auto& entry) { return entry.value().isNull(); });
    waiting_.insert(Key(peer, port), guard);
}

void TUpgradeWaiters::Arrived(const QHostAddress& peer, quint16 port) {
    const QPointer<TConnectionGuard> guard = waiting_.take(Key(peer, port));
    if (guard != nullptr) {
        guard->Upgraded();
    }
}

QString TUpgradeWaiters::Key(const QHostAddress& peer, quint16 port) {
    return peer.toString() + QLatin1Char('/') + QString::number(port);
}

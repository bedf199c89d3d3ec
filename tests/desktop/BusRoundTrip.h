#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>

// Calls Ping on a fake's object from the program's own bus connection, and returns once the
// fake has answered. The bus keeps the order of the messages between two connections, and a
// fake handles its calls in turn, so by then the fake has handled every message the program
// sent it before; the events the answers brought are handled before returning too.
inline bool BusRoundTrip(const QString& fake, const QString& path, const QString& interface) {
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(fake, path, interface, QStringLiteral("Ping"));
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(ping));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    if (!watcher.isFinished() && !finished.wait()) {
        return false;
    }
    QCoreApplication::processEvents();
    return !watcher.isError();
}

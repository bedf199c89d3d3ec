/*
 * Helpers for reaching the clock over the session bus from inside the process that may also serve
 * it. ClockBusClient sends method calls on its own named connection and spins the event loop until
 * the answer is in. ChangeRecorder hooks the same connection to PropertiesChanged and stores each
 * announced map, so a test must let the event loop run before reading them.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QSignalSpy>
#include <QtTest>

#include "bus/ClockService.h"

inline const QString kClockService = QStringLiteral("org.pavrelo.Pavrelo");
inline const QString kClockPath = QString::fromLatin1(TClockService::kObjectPath);
inline const QString kClockInterface = QString::fromLatin1(TClockService::kInterface);

// A second connection to the test's session bus, calling the clock as another program would.
class ClockBusClient {
public:
    // Calls the clock while the event loop runs, so that this process can answer itself.
    QDBusMessage Call(const QString& method, const QVariantList& arguments = {},
                      const QString& interface = kClockInterface) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kClockService, kClockPath, interface, method);
        call.setArguments(arguments);
        QDBusPendingCallWatcher watcher(connection.asyncCall(call));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        // QVERIFY returns without a value on failure, which only a void function allows, hence the
        // lambda. After ten seconds without an answer the test is marked failed, yet Call still
        // goes on to return.
        [&] { QVERIFY(finished.wait(10000)); }();
        return watcher.reply();
    }

    QVariant Property(const QString& name) {
        const QDBusMessage reply = Call(QStringLiteral("Get"), {kClockInterface, name},
                                        QStringLiteral("org.freedesktop.DBus.Properties"));
        // Get wraps its result in a D-Bus variant, unwrapped here; a reply without arguments
        // yields an invalid QVariant.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
};

// Remembers the properties the clock announces as changed, from its making on.
class ChangeRecorder : public QObject {
    Q_OBJECT

public:
    explicit ChangeRecorder(ClockBusClient& client)
        : listening(client.connection.connect(kClockService, kClockPath,
                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("PropertiesChanged"), this,
                                              SLOT(Changed(QString, QVariantMap, QStringList)))) {}

    const bool listening;
    QList<QVariantMap> changes;

public slots:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        // The signal is shared by every interface on the path, so others are dropped.
        if (interface == kClockInterface) {
            changes.append(changed);
        }
    }
};

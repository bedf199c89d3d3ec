#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "tests/desktop/BusRoundTrip.h"

// Stands in for the desktop's notification service on a private session bus, from a bus
// connection of its own so that calls to it really travel through the bus. Remembers what it
// was asked; can hold its answers back or refuse.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct TNotify {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout;
    };

    // The object is there from the start, so that it answers a round trip; the service is
    // there only once registered.
    FakeNotificationServer()
        : name_(QStringLiteral("fake-notification-server-%1").arg(++instances_)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)) {
        bus_.registerObject(
            kPath, this,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    }

    ~FakeNotificationServer() override {
        Unregister();
        bus_.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(name_);
    }

    bool Register() { return bus_.isConnected() && bus_.registerService(kService); }
    void Unregister() { bus_.unregisterService(kService); }

    // Sends the answers held back so far.
    void Answer() {
        for (const auto& [call, id] : std::as_const(held_)) {
            bus_.send(
                refuse ? call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"))
                       : call.createReply(id));
        }
        held_.clear();
    }

    qsizetype HeldAnswers() const { return held_.size(); }

    // Returns once every call the program made to this fake before has been handled.
    bool RoundTrip() { return BusRoundTrip(bus_.baseService(), kPath, kService); }

    bool holdAnswers = false;
    bool refuse = false;
    QList<TNotify> notified;
    QList<uint> closed;
    uint nextId = 41;

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body, const QStringList&,
                             const QVariantMap& hints, int timeout) {
        notified.append({appName, replacesId, appIcon, summary, body, hints, timeout});
        ++nextId;
        if (holdAnswers) {
            setDelayedReply(true);
            held_.append({message(), nextId});
        } else if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
        }
        return nextId;
    }

    Q_SCRIPTABLE void CloseNotification(uint id) {
        closed.append(id);
        emit NotificationClosed(id, 3);
    }

    Q_SCRIPTABLE void Ping() {}

signals:
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);

private:
    inline static const QString kService = QStringLiteral("org.freedesktop.Notifications");
    inline static const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    inline static int instances_ = 0;

    QString name_;
    QDBusConnection bus_;
    QList<std::pair<QDBusMessage, uint>> held_;
};

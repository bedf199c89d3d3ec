#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include "tests/desktop/BusRoundTrip.h"

// Stands in for the desktop portal's inhibit interface on a private session bus, from a bus
// connection of its own. The request objects it hands out live below its own path, so one
// object answers both the portal's calls and the closing of its requests. Remembers what it
// was asked; can hold its answers back or refuse.
class FakeInhibitPortal : public QDBusVirtualObject {
    Q_OBJECT

public:
    struct TInhibit {
        QString window;
        uint flags;
        QVariantMap options;
        QString handle;
    };

    FakeInhibitPortal()
        : name_(QStringLiteral("fake-inhibit-portal-%1").arg(++instances_)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)) {
        bus_.registerVirtualObject(kPath, this, QDBusConnection::SubPath);
    }

    ~FakeInhibitPortal() override {
        Unregister();
        bus_.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(name_);
    }

    // The object is there from the start, so that it answers a round trip; the service is
    // there only once registered.
    bool Register() { return bus_.isConnected() && bus_.registerService(kService); }
    void Unregister() { bus_.unregisterService(kService); }

    // Returns once every call the program made to this fake before has been handled.
    bool RoundTrip() { return BusRoundTrip(bus_.baseService(), kPath, kInhibitInterface); }

    // Sends the answers held back so far.
    void Answer() {
        for (const auto& [call, handle] : std::as_const(held_)) {
            bus_.send(call.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        }
        held_.clear();
    }

    qsizetype HeldAnswers() const { return held_.size(); }

    // Request handles handed out, in order.
    QStringList Granted() const {
        QStringList handles;
        for (const TInhibit& call : inhibited) {
            handles.append(call.handle);
        }
        return handles;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.path() == kPath && message.interface() == kInhibitInterface &&
            message.member() == QLatin1String("Inhibit") && message.signature() == "sua{sv}") {
            Inhibit(message);
            return true;
        }
        if (message.path().startsWith(kRequestPrefix) && message.interface() == kRequestInterface &&
            message.member() == QLatin1String("Close")) {
            closed.append(message.path());
            bus_.send(message.createReply());
            return true;
        }
        if (message.path() == kPath && message.member() == QLatin1String("Ping")) {
            bus_.send(message.createReply());
            return true;
        }
        return false;
    }

    bool holdAnswers = false;
    bool refuse = false;
    int refusals = 0;
    QList<TInhibit> inhibited;
    // Paths of the requests closed, in order.
    QStringList closed;

private:
    void Inhibit(const QDBusMessage& message) {
        if (refuse) {
            ++refusals;
            bus_.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("no")));
            return;
        }
        const QVariantList arguments = message.arguments();
        const QString handle = kRequestPrefix + QString::number(inhibited.size() + 1);
        inhibited.append({arguments.at(0).toString(), arguments.at(1).toUInt(),
                          qdbus_cast<QVariantMap>(arguments.at(2)), handle});
        if (holdAnswers) {
            held_.append({message, handle});
            return;
        }
        bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
    }

    inline static const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
    inline static const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    inline static const QString kInhibitInterface =
        QStringLiteral("org.freedesktop.portal.Inhibit");
    inline static const QString kRequestInterface =
        QStringLiteral("org.freedesktop.portal.Request");
    inline static const QString kRequestPrefix =
        QStringLiteral("/org/freedesktop/portal/desktop/request/fake/");
    inline static int instances_ = 0;

    QString name_;
    QDBusConnection bus_;
    QList<std::pair<QDBusMessage, QString>> held_;
};

#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include "tests/desktop/BusRoundTrip.h"

// Stands in for the desktop's screen saver service on a private session bus, from a bus
// connection of its own so that calls to it really travel through the bus. Remembers what it
// was asked; can hold its answers back or refuse.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    struct TInhibit {
        QString applicationName;
        QString reason;
        uint cookie;
    };

    FakeScreenSaver()
        : name_(QStringLiteral("fake-screen-saver-%1").arg(++instances_)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)) {
        bus_.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
    }

    ~FakeScreenSaver() override {
        Unregister();
        bus_.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(name_);
    }

    // The object is there from the start, so that it answers a round trip; the service is
    // there only once registered.
    bool Register() { return bus_.isConnected() && bus_.registerService(kService); }
    void Unregister() { bus_.unregisterService(kService); }

    // Returns once every call the program made to this fake before has been handled.
    bool RoundTrip() { return BusRoundTrip(bus_.baseService(), kPath, kService); }

    // Sends the answers held back so far.
    void Answer() {
        for (const auto& [call, cookie] : std::as_const(held_)) {
            bus_.send(call.createReply(cookie));
        }
        held_.clear();
    }

    qsizetype HeldAnswers() const { return held_.size(); }

    // Cookies handed out, and those given back, in order.
    QList<uint> Granted() const {
        QList<uint> cookies;
        for (const TInhibit& call : inhibited) {
            cookies.append(call.cookie);
        }
        return cookies;
    }

    bool holdAnswers = false;
    bool refuse = false;
    int refusals = 0;
    QList<TInhibit> inhibited;
    QList<uint> uninhibited;

public slots:
    Q_SCRIPTABLE uint Inhibit(const QString& applicationName, const QString& reason) {
        if (refuse) {
            ++refusals;
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
            return 0;
        }
        const uint cookie = nextCookie_++;
        inhibited.append({applicationName, reason, cookie});
        if (holdAnswers) {
            setDelayedReply(true);
            held_.append({message(), cookie});
        }
        return cookie;
    }

    Q_SCRIPTABLE void UnInhibit(uint cookie) { uninhibited.append(cookie); }

    Q_SCRIPTABLE void Ping() {}

private:
    inline static const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    inline static const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    inline static int instances_ = 0;

    QString name_;
    QDBusConnection bus_;
    uint nextCookie_ = 7001;
    QList<std::pair<QDBusMessage, uint>> held_;
};

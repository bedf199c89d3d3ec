#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QVariantMap>

// Stands in for systemd's time and date service on a private system bus, from a bus connection
// of its own so that calls to it really travel through the bus. Announces a change of its
// synchronisation as systemd does, with the new value or naming the property as invalidated.
class FakeTimeDate : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
    Q_PROPERTY(bool NTPSynchronized READ NTPSynchronized)

public:
    inline static const QString kInterface = QStringLiteral("org.freedesktop.timedate1");

    enum class TAnnounce { Value, Invalidated };

    // A fake that does not answer reads refuses them as a service without the property does.
    // The object is there from the start, so that it answers a round trip; the service is
    // there only once registered.
    explicit FakeTimeDate(bool synchronised, bool answersReads = true)
        : name_(QStringLiteral("fake-time-date-%1").arg(++instances_)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SystemBus, name_)),
          synchronised_(synchronised) {
        bus_.registerObject(kPath, this,
                            answersReads ? QDBusConnection::ExportScriptableSlots |
                                               QDBusConnection::ExportAllProperties
                                         : QDBusConnection::ExportScriptableSlots);
    }

    ~FakeTimeDate() override {
        Unregister();
        bus_.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(name_);
    }

    bool Register() { return bus_.isConnected() && bus_.registerService(kService); }
    void Unregister() { bus_.unregisterService(kService); }

    bool NTPSynchronized() const {
        ++reads;
        return synchronised_;
    }

    // Changes the value without a word, as systemd's service does.
    void Change(bool synchronised) { synchronised_ = synchronised; }

    void Announce(bool synchronised, TAnnounce how, const QString& interface = kInterface) {
        synchronised_ = synchronised;
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        const QString property = QStringLiteral("NTPSynchronized");
        if (how == TAnnounce::Value) {
            signal << interface << QVariantMap{{property, synchronised}} << QStringList();
        } else {
            signal << interface << QVariantMap() << QStringList{property};
        }
        bus_.send(signal);
    }

    // Calls Ping on this fake from the program's own system bus connection and returns once it
    // has answered. The bus keeps the order of the messages between two connections, so by then
    // the fake has handled every call the program made to it before, and the program has been
    // handed every announcement the fake made before; the events they brought are handled too.
    bool RoundTrip() {
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            bus_.baseService(), kPath, kInterface, QStringLiteral("Ping"));
        QDBusPendingCallWatcher watcher(QDBusConnection::systemBus().asyncCall(ping));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        if (!watcher.isFinished() && !finished.wait()) {
            return false;
        }
        QCoreApplication::processEvents();
        return !watcher.isError();
    }

    // How often the property was read through the bus.
    mutable int reads = 0;

public slots:
    Q_SCRIPTABLE void Ping() {}

private:
    inline static const QString kService = QStringLiteral("org.freedesktop.timedate1");
    inline static const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
    inline static int instances_ = 0;

    QString name_;
    QDBusConnection bus_;
    bool synchronised_;
};

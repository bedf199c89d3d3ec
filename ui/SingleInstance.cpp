/*
 * Keeps one instance running by means of a lock file and lets a later start reach it over the
 * session bus. The process that gets the lock calls Listen, which exports this object and claims
 * the service name. A process whose TryLock fails sends Activate to that name, along with the
 * desktop tokens from its environment. The adaptor reports an incoming call, which is passed on as
 * activationRequested.
 */
#include "ui/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLoggingCategory>

#include "ui/ApplicationAdaptor.h"
#include "ui/SessionBus.h"

namespace {

Q_LOGGING_CATEGORY(lcInstance, "pavrelo.instance")

constexpr int kCallTimeoutMs = 2000;

// The desktop's token for bringing a window forward, as this start was given it.
QVariantMap PlatformData() {
    QVariantMap data;
    const QByteArray activation = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!activation.isEmpty()) {
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(activation));
    }
    const QByteArray startup = qgetenv("DESKTOP_STARTUP_ID");
    if (!startup.isEmpty()) {
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(startup));
    }
    return data;
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& key, QObject* parent)
    : QObject(parent),
      lock_(RuntimeDirectory() + QLatin1Char('/') + key + QStringLiteral(".lock")) {
    // A lock is taken over only from a process that no longer runs, never for its age.
    lock_.setStaleLockTime(0);
}

bool TSingleInstance::TryLock() {
    // A zero wait gives the answer at once, so a later start is not held up.
    return lock_.tryLock(0);
}

bool TSingleInstance::Listen() {
    if (!SessionBusExpected()) {
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* adaptor = new TApplicationAdaptor(this);
    connect(adaptor, &TApplicationAdaptor::activated, this, [this](const QByteArray& token) {
        qCDebug(lcInstance) << "activation requested";
        emit activationRequested(token);
    });
    // The object is registered before the name is claimed, so a caller that finds the name also
    // finds the object.
    if (!bus.isConnected() || !bus.registerObject(QString::fromLatin1(kObjectPath), this) ||
        !bus.registerService(QString::fromLatin1(kServiceName))) {
        qCWarning(lcInstance) << "cannot take the name on the session bus:"
                              << bus.lastError().message();
        return false;
    }
    qCDebug(lcInstance) << "listening";
    return true;
}

bool TSingleInstance::AskRunningInstanceToActivate() const {
    if (!SessionBusExpected()) {
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kObjectPath),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    call << PlatformData();
    // With no owner of the name the call must fail, not make the bus start the program.
    call.setAutoStartService(false);
    // An error reply or a timeout counts as not activated.
    return bus.call(call, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

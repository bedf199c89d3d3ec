/*
 * Decides by a lock file which start is the first, and carries requests between a later start and
 * the running instance over the session bus. The first start takes the lock with TryLock and then
 * exports its object with Listen. A later start builds a method call to the same service name and
 * object path, and Answer sends it and turns a missing bus into an error reply, so that callers
 * judge only the type of the reply.
 */
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QLoggingCategory>

#include "bus/ApplicationAdaptor.h"
#include "desktop/SessionBus.h"

namespace {

Q_LOGGING_CATEGORY(lcInstance, "pavrelo.instance")

constexpr int kCallTimeoutMs = 2000;

// The desktop's token for bringing a window forward, as this start was given it.
QVariantMap PlatformData() {
    // A token this start was not given is left out, so the map may be empty.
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

QDBusMessage CallToRunningInstance(const QString& interface, const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(TSingleInstance::kServiceName),
        QString::fromLatin1(TSingleInstance::kObjectPath), interface, method);
    // Without this the bus could launch the program to answer, and a mere status query might start
    // a clock.
    call.setAutoStartService(false);
    return call;
}

// The running instance's answer, or an error message where no bus or no instance answers.
QDBusMessage Answer(const QDBusMessage& call) {
    // Asked before sessionBus(), because that call itself tries to connect.
    if (!SessionBusExpected()) {
        return call.createErrorReply(QDBusError::NoServer, QStringLiteral("no session bus"));
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return call.createErrorReply(QDBusError::NoServer, bus.lastError().message());
    }
    // Blocks without running the event loop, for two seconds at most; a timeout comes back as an
    // error message like other failures.
    return bus.call(call, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& key, QObject* parent)
    : QObject(parent),
      lock_(RuntimeDirectory() + QLatin1Char('/') + key + QStringLiteral(".lock")) {
    // A lock is taken over only from a process that no longer runs, never for its age.
    lock_.setStaleLockTime(0);
}

bool TSingleInstance::TryLock() {
    // A zero timeout means one attempt: a later start learns at once that the lock is held,
    // instead of waiting for the clock to end.
    return lock_.tryLock(0);
}

bool TSingleInstance::HeldElsewhere() const {
    qint64 pid = 0;
    QString host;
    QString application;
    // No readable lock file means no holder.
    if (!lock_.getLockInfo(&pid, &host, &application) || pid <= 0) {
        return false;
    }
    // A process that ended without unlocking leaves its file, and its number may since have
    // gone to another program: only this program running under that number holds the lock.
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // The link is empty when the process is gone or its link cannot be read. File names are
    // compared, not whole paths, so a copy started from another directory counts as the holder
    // too.
    return !running.isEmpty() && QFileInfo(running).fileName() ==
                                     QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

bool TSingleInstance::Listen(QObject* exported) {
    if (!SessionBusExpected()) {
        qCDebug(lcInstance) << "not listening: no session bus";
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The adaptor becomes a child of the exported object, which owns it, and must exist before
    // registerObject, which publishes the object's adaptors.
    auto* adaptor = new TApplicationAdaptor(exported);
    connect(adaptor, &TApplicationAdaptor::activated, this, [this](const QByteArray& token) {
        qCDebug(lcInstance) << "activation requested";
        emit activationRequested(token);
    });
    // The object goes on the bus before the name, so that a later start that finds the name also
    // finds the object behind it.
    if (!bus.isConnected() || !bus.registerObject(QString::fromLatin1(kObjectPath), exported) ||
        !bus.registerService(QString::fromLatin1(kServiceName))) {
        qCDebug(lcInstance) << "not listening:" << bus.lastError().message();
        return false;
    }
    qCDebug(lcInstance) << "listening";
    return true;
}

bool TSingleInstance::AskRunningInstanceToActivate() const {
    QDBusMessage call = CallToRunningInstance(QStringLiteral("org.freedesktop.Application"),
                                              QStringLiteral("Activate"));
    // The Activate method of the desktop interface takes this map as its one argument.
    call << PlatformData();
    return Answer(call).type() == QDBusMessage::ReplyMessage;
}

bool TSingleInstance::ForwardArguments(const QStringList& arguments, QString& refusal) const {
    QDBusMessage call = CallToRunningInstance(QString::fromLatin1(TClockService::kInterface),
                                              QStringLiteral("Apply"));
    // The list goes as a single argument, an array of strings, not as one argument for each
    // option.
    call << arguments;
    const QDBusMessage answer = Answer(call);
    // A refusal is still an answer: it gives true with the reason in refusal. Other errors, such
    // as a timeout or an absent service, fall through to false and leave refusal untouched.
    if (answer.type() == QDBusMessage::ErrorMessage &&
        answer.errorName() == QLatin1String(TClockService::kRefused)) {
        refusal = answer.errorMessage();
        return true;
    }
    return answer.type() == QDBusMessage::ReplyMessage;
}

bool TSingleInstance::QueryStatus(QString& line) const {
    const QDBusMessage answer = Answer(CallToRunningInstance(
        QString::fromLatin1(TClockService::kInterface), QStringLiteral("Status")));
    // An empty reply is treated as no answer, since constFirst() needs at least one element.
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return false;
    }
    line = answer.arguments().constFirst().toString();
    return true;
}

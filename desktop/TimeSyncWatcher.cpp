#include "desktop/TimeSyncWatcher.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QTimer>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcTimeSync, "pavrelo.timesync")

const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
const QString kInterface = QStringLiteral("org.freedesktop.timedate1");
const QString kProperty = QStringLiteral("NTPSynchronized");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kBusDaemon = QStringLiteral("org.freedesktop.DBus");

TTimeSyncWatcher::TSync SyncFrom(const QVariant& value) {
    if (value.typeId() != QMetaType::Bool) {
        qCDebug(lcTimeSync) << "not a truth value:" << value;
        return TTimeSyncWatcher::TSync::Unknown;
    }
    return value.toBool() ? TTimeSyncWatcher::TSync::Yes : TTimeSyncWatcher::TSync::No;
}

}  // namespace

TTimeSyncWatcher::TTimeSyncWatcher(QObject* parent) : QObject(parent), rereads_(new QTimer(this)) {
    connect(rereads_, &QTimer::timeout, this, &TTimeSyncWatcher::ReadUnlessAwaiting);
}

void TTimeSyncWatcher::ReadEvery(int intervalMs) {
    if (intervalMs <= 0) {
        rereads_->stop();
        return;
    }
    rereads_->start(intervalMs);
}

void TTimeSyncWatcher::Start() {
    if (std::exchange(started_, true)) {
        return;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcTimeSync) << "no system bus:" << bus.lastError().message();
        return;
    }
    auto* ownerWatcher =
        new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { OwnerChanged(owner); });
    // Matched without the service's name: naming it would make the bus library look its owner
    // up there and then, waiting for the bus daemon's answer. The sender is checked on arrival.
    bus.connect(QString(), kPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
                QStringList{kInterface}, QString(), this,
                SLOT(PropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    Read();
}

// The service is started by the call where the system starts it on demand.
void TTimeSyncWatcher::Read() {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kPropertiesInterface,
                                                       QStringLiteral("Get"));
    call << kInterface << kProperty;
    delete reading_;
    reading_ = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(reading_, &QDBusPendingCallWatcher::finished, this, &TTimeSyncWatcher::Answered);
}

// An interval shorter than the bus's round trip would otherwise drop every read before its
// answer came, and the value would never move.
void TTimeSyncWatcher::ReadUnlessAwaiting() {
    if (reading_ == nullptr) {
        Read();
    }
}

void TTimeSyncWatcher::Answered(QDBusPendingCallWatcher* watcher) {
    reading_ = nullptr;
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    // Whatever the service itself answered, it names its owner; the bus daemon answers only
    // where there is none.
    const QString sender = reply.reply().service();
    if (!sender.isEmpty() && sender != kBusDaemon) {
        owner_ = sender;
    }
    if (reply.isError()) {
        qCDebug(lcTimeSync) << "cannot read" << kProperty << reply.error().name()
                            << reply.error().message();
        Set(TSync::Unknown);
        return;
    }
    Set(SyncFrom(reply.value().variant()));
}

void TTimeSyncWatcher::PropertiesChanged(const QString&, const QVariantMap& changed,
                                         const QStringList& invalidated,
                                         const QDBusMessage& message) {
    if (owner_.isEmpty() || message.service() != owner_) {
        return;
    }
    if (changed.contains(kProperty)) {
        Set(SyncFrom(changed.value(kProperty)));
    } else if (invalidated.contains(kProperty)) {
        Read();
    }
}

// A read still awaited was meant for the owner that left, so its answer is dropped; the last
// answer stands.
void TTimeSyncWatcher::OwnerChanged(const QString& owner) {
    owner_ = owner;
    if (!owner.isEmpty()) {
        Read();
        return;
    }
    // The service quits when it has been idle a while: the clock is no less synchronised.
    qCDebug(lcTimeSync) << kService << "has gone";
    delete std::exchange(reading_, nullptr);
}

void TTimeSyncWatcher::Set(TSync sync) {
    if (sync == sync_) {
        return;
    }
    sync_ = sync;
    emit syncChanged(sync);
}

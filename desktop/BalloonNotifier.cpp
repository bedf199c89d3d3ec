#include "desktop/BalloonNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

TBalloonNotifier::TBalloonNotifier(QSystemTrayIcon* tray, QObject* parent)
    : QObject(parent), tray_(tray) {}

// The bus is reached only when a first balloon is due, so that a period without warnings
// never starts the bus connection and its thread.
bool TBalloonNotifier::ServiceAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return false;
    }
    if (!listening_) {
        listening_ = bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                                 this, SLOT(NotificationClosed(uint, uint)));
    }
    QDBusConnectionInterface* daemon = bus.interface();
    return daemon->isServiceRegistered(kService).value() ||
           daemon->activatableServiceNames().value().contains(kService);
}

void TBalloonNotifier::Show(const QString& title, const QString& text) {
    emit shown(text);
    if (!ServiceAvailable()) {
        tray_->showMessage(title, text, QSystemTrayIcon::Warning, kTimeoutMs);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}};
    call << QStringLiteral("Pavrelo") << notificationId_ << QStringLiteral("dialog-warning")
         << title << text << QStringList() << hints << kTimeoutMs;
    awaitingId_ = true;
    withdrawWhenShown_ = false;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                awaitingId_ = false;
                notificationId_ = reply.isValid() ? reply.value() : 0;
                if (withdrawWhenShown_) {
                    withdrawWhenShown_ = false;
                    WithdrawNow();
                }
            });
}

void TBalloonNotifier::Withdraw() {
    emit withdrawn();
    WithdrawNow();
}

void TBalloonNotifier::WithdrawNow() {
    if (awaitingId_) {
        withdrawWhenShown_ = true;
        return;
    }
    if (notificationId_ != 0) {
        CloseNotification(notificationId_);
        notificationId_ = 0;
        return;
    }
    tray_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
}

void TBalloonNotifier::CloseNotification(uint id) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

void TBalloonNotifier::NotificationClosed(uint id, uint) {
    if (id == notificationId_) {
        notificationId_ = 0;
    }
}

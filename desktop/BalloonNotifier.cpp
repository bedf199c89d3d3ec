#include "desktop/BalloonNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <utility>

#include "desktop/SessionBus.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that has not answered by then is taken for none, and the tray's balloon rises: a
// warning that comes late is of little use.
constexpr int kAnswerWaitMs = 10000;

QDBusMessage NotifyCall(uint replacesId, const QString& title, const QString& text) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}};
    call << QStringLiteral("Pavrelo") << replacesId << QStringLiteral("dialog-warning") << title
         << text << QStringList() << hints << TBalloonNotifier::kTimeoutMs;
    return call;
}

}  // namespace

TBalloonNotifier::TBalloonNotifier(QSystemTrayIcon* tray, QObject* parent)
    : QObject(parent), tray_(tray) {}

// The bus is reached only when a first balloon is due, so that a period without warnings
// never starts the bus connection and its thread.
void TBalloonNotifier::Show(const QString& title, const QString& text) {
    emit shown(text);
    if (!SessionBusExpected()) {
        ShowInTray(title, text);
        return;
    }
    Notify(title, text);
}

void TBalloonNotifier::Notify(const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ShowInTray(title, text);
        return;
    }
    // Matched by path and interface alone: naming the service would make the bus library look
    // its owner up there and then, waiting for the bus daemon's answer.
    if (!listening_) {
        listening_ = bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"),
                                 this, SLOT(NotificationClosed(uint, uint)));
    }
    inTray_ = false;
    awaitingId_ = true;
    withdrawWhenShown_ = false;
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(NotifyCall(notificationId_, title, text), kAnswerWaitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, text](QDBusPendingCallWatcher* finished) {
                Answered(finished, title, text);
            });
}

// An error answer (no such service, none that answered in time, a refusal) means the
// desktop shows nothing, so the tray's balloon rises instead, unless it was withdrawn meanwhile.
void TBalloonNotifier::Answered(QDBusPendingCallWatcher* watcher, const QString& title,
                                const QString& text) {
    const QDBusPendingReply<uint> reply = *watcher;
    watcher->deleteLater();
    awaitingId_ = false;
    notificationId_ = reply.isValid() ? reply.value() : 0;
    const bool withdrawn = std::exchange(withdrawWhenShown_, false);
    if (withdrawn) {
        WithdrawNow();
    } else if (!reply.isValid()) {
        ShowInTray(title, text);
    }
}

void TBalloonNotifier::ShowInTray(const QString& title, const QString& text) {
    inTray_ = true;
    tray_->showMessage(title, text, QSystemTrayIcon::Warning, kTimeoutMs);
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
    inTray_ = false;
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

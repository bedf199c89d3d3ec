#pragma once

#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;
class QSystemTrayIcon;

// Raises and withdraws the warning balloon. Where the desktop offers the freedesktop
// notification service it is used directly, because only there can a shown message be taken
// back; elsewhere the tray icon's own balloon is used. The service is never waited for: it is
// asked, and a call it does not take turns into the tray's balloon when its answer comes.
class TBalloonNotifier : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 30000;

    TBalloonNotifier(QSystemTrayIcon* tray, QObject* parent = nullptr);

    void Show(const QString& title, const QString& text);
    void Withdraw();

    // The id of the showing notification, 0 when none is up or it went through the tray.
    uint NotificationId() const { return notificationId_; }
    // Whether the balloon up went through the tray icon, for want of the service.
    bool InTray() const { return inTray_; }

signals:
    // Every request, whichever way it goes out.
    void shown(const QString& text);
    void withdrawn();

private slots:
    void NotificationClosed(uint id, uint reason);

private:
    void Notify(const QString& title, const QString& text);
    void Answered(QDBusPendingCallWatcher* watcher, const QString& title, const QString& text);
    void ShowInTray(const QString& title, const QString& text);
    void WithdrawNow();
    void CloseNotification(uint id);

    QSystemTrayIcon* tray_;
    uint notificationId_ = 0;
    bool inTray_ = false;
    bool awaitingId_ = false;
    bool withdrawWhenShown_ = false;
    bool listening_ = false;
};

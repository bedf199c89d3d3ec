#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "window/TrayMenuLock.h"

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class TBalloonNotifier;
class TClockModel;

// The window's presence in the system tray: the tray icon with its popup menu, the five state
// icons, the warning balloon, and folding the window into the icon and back. Where no tray is
// there, folding minimises the window and warnings go out as desktop notifications.
class TTrayPresence : public QObject {
    Q_OBJECT

public:
    // Whether a system tray is there to fold the window into; without one the desktop is asked.
    using TTrayProbe = std::function<bool()>;

    TTrayPresence(QMainWindow* window, const QList<QAction*>& popupItems, TTrayProbe trayAvailable);
    ~TTrayPresence() override;

    QSystemTrayIcon* Icon() const { return TImain; }
    int StateIconIndex() const { return iconIndex_; }
    bool IsFolded() const;

    // Shows the model's state icon, hint and balloon from now on.
    void Watch(const TClockModel& model);
    // Puts state icon 1 to 5 on the tray, the window and the application.
    void SetStateIcon(int index);
    void SetHint(const QString& hint);
    void ShowWarningBalloon(const QString& text);
    void WithdrawBalloon();

    void Fold();
    void Unfold();
    // Takes the popup's commands away for as long as the lock lives.
    std::unique_ptr<TTrayMenuLock> LockMenu();
    // Hides the icon for good as the window closes.
    void Leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WithdrawShownNotice();
    void ShowBalloonOf(const TClockModel& model);

    QMainWindow* window_;
    TTrayProbe trayAvailable_;
    std::array<QIcon, 5> StateIcons;
    int iconIndex_ = 0;
    QMenu* PMpavrelo = nullptr;
    QSystemTrayIcon* TImain = nullptr;
    TBalloonNotifier* notifier_ = nullptr;
    QString balloonText_;
    bool minimizedFold_ = false;
};

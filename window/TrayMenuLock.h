#pragma once

#include <QList>
#include <QPointer>

class QAction;
class QMenu;
class QSystemTrayIcon;

// Takes the tray menu's commands away for as long as it lives, so that nothing can start from
// the tray while a modal dialog runs. Detaching the menu is enough where the tray draws the
// menu itself; a StatusNotifierItem host keeps the menu it was once given, so the menu's
// actions are disabled as well.
class TTrayMenuLock {
public:
    TTrayMenuLock(QSystemTrayIcon* tray, QMenu* menu);
    ~TTrayMenuLock();

    TTrayMenuLock(const TTrayMenuLock&) = delete;
    TTrayMenuLock& operator=(const TTrayMenuLock&) = delete;

private:
    QPointer<QSystemTrayIcon> tray_;
    QPointer<QMenu> menu_;
    QList<QPointer<QAction>> disabled_;
};

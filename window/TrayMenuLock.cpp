/*
 * Disables the tray menu on construction and restores it on destruction.
 */
#include "window/TrayMenuLock.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

TTrayMenuLock::TTrayMenuLock(QSystemTrayIcon* tray, QMenu* menu) : tray_(tray), menu_(menu) {
    tray_->setContextMenu(nullptr);
    for (QAction* action : menu_->actions()) {
        // Only actions enabled now are noted, so one that was already disabled stays so
        // afterwards.
        if (action->isEnabled() && !action->isSeparator()) {
            action->setEnabled(false);
            disabled_.append(action);
        }
    }
}

TTrayMenuLock::~TTrayMenuLock() {
    for (const QPointer<QAction>& action : disabled_) {
        // An action deleted in the meantime reads as null.
        if (action) {
            action->setEnabled(true);
        }
    }
    if (tray_ && menu_) {
        tray_->setContextMenu(menu_);
    }
}

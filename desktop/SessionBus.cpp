/*
 * Judges from the environment and the file system alone, without connecting, whether a session bus
 * can be expected; a non-empty address variable suffices.
 */
#include "desktop/SessionBus.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString RuntimeDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir;
}

bool SessionBusExpected() {
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
           QFileInfo::exists(RuntimeDirectory() + QStringLiteral("/bus"));
}

/*
 * Chooses where the settings file lives: beside the program if it is already there or that folder
 * can be written, else in the user's configuration folder, made on demand.
 */
#include "SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "SettingsFile.h"

QString SettingsFilePath(const QString& appDir) {
    const QString fileName = QString::fromStdString(kSettingsFileName);
    const QString besideProgram = appDir + fileName;
    if (QFileInfo::exists(besideProgram) || QFileInfo(appDir).isWritable()) {
        return besideProgram;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config + QLatin1Char('/') + fileName;
}

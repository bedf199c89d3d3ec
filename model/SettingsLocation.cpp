#include "model/SettingsLocation.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "core/SettingsFile.h"

QString SettingsFilePath(const QString& appDir) {
    const QString fileName = QString::fromStdString(kSettingsFileName);
    QString besideProgram = appDir + fileName;
    if (QFileInfo::exists(besideProgram) || QFileInfo(appDir).isWritable()) {
        return besideProgram;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
           fileName;
}

#include "model/SettingsLocation.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "core/SettingsFile.h"

namespace {

// A program installed among the system's programs is shared by every user, and a user who may
// write there (root) must not leave settings among them for the others.
bool AmongSystemPrograms(const QString& appDir) {
    for (const char* system : {"/usr/", "/bin/", "/sbin/"}) {
        if (appDir.startsWith(QLatin1String(system))) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString SettingsFilePath(const QString& appDir) {
    const QString fileName = QString::fromStdString(kSettingsFileName);
    QString besideProgram = appDir + fileName;
    if (!AmongSystemPrograms(appDir) &&
        (QFileInfo::exists(besideProgram) || QFileInfo(appDir).isWritable())) {
        return besideProgram;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
           fileName;
}

/*
 * Checks where SettingsFilePath puts the settings file: beside the program if that folder can be
 * written, otherwise in the user's configuration folder.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "SettingsLocation.h"

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Test mode moves the standard locations away from the user's own files. The application
        // name set next becomes the folder name that the second test looks for in the path.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("Pavrelo"));
    }

    void besideTheProgramWhenWritable() {
        QTemporaryDir dir;
        const QString appDir = dir.path() + QLatin1Char('/');
        QCOMPARE(SettingsFilePath(appDir), appDir + QStringLiteral("Pavrelo.ini"));
    }

    void configFolderWhenTheProgramFolderCannotBeWritten() {
        const QString path = SettingsFilePath(QStringLiteral("/nonexistent/folder/"));
        QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                           QStringLiteral("/Pavrelo.ini"));
        QVERIFY(path.contains(QStringLiteral("/Pavrelo/")));
        QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "SettingsLocationTest.moc"

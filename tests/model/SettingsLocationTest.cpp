/*
 * Checks which path the settings file gets for a given program folder: beside the program when
 * that folder can be written, and in the user's configuration folder when it cannot, or when it is
 * one of the system's program folders. The first slot puts QStandardPaths in test mode before any
 * path is asked for, so the folder compared, written and deleted here is not the user's real one.
 */
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "model/SettingsLocation.h"
#include "model/SettingsStore.h"

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // AppConfigLocation ends in the application name, so the name has to be set before a test
        // asks for that folder.
        QCoreApplication::setApplicationName(QStringLiteral("Pavrelo"));
    }

    void besideTheProgramWhenWritable() {
        QTemporaryDir dir;
        const QString appDir = dir.path() + QLatin1Char('/');
        QCOMPARE(SettingsFilePath(appDir), appDir + QStringLiteral("Pavrelo.ini"));
    }

    // Installed among the system's programs, the program keeps each user's settings apart, even
    // for a user who could write beside it.
    void configFolderForAProgramInstalledForEveryone_data() {
        QTest::addColumn<QString>("appDir");
        QTest::newRow("/usr/bin") << "/usr/bin/";
        QTest::newRow("/usr/local/bin") << "/usr/local/bin/";
        QTest::newRow("/bin") << "/bin/";
    }

    void configFolderForAProgramInstalledForEveryone() {
        QFETCH(QString, appDir);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QCOMPARE(SettingsFilePath(appDir), config + QStringLiteral("/Pavrelo.ini"));
    }

    // Looking the file up makes no folder; saving makes the one it needs.
    void configFolderWhenTheProgramFolderCannotBeWritten() {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // A folder left by an earlier run would fail the check below that the lookup alone creates
        // nothing.
        QDir(config).removeRecursively();
        const QString path = SettingsFilePath(QStringLiteral("/nonexistent/folder/"));
        QCOMPARE(path, config + QStringLiteral("/Pavrelo.ini"));
        QVERIFY(path.contains(QStringLiteral("/Pavrelo/")));
        QVERIFY(!QFileInfo::exists(config));

        // The store gets the same folder as the lookup, so its save must land at the path found
        // above.
        TSettingsStore store(QStringLiteral("/nonexistent/folder/"));
        store.Record().limith = 3;
        QVERIFY(store.Save());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("limith=3"));
        QDir(config).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "SettingsLocationTest.moc"

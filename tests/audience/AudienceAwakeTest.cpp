#include <QtTest>

#include "audience/AudienceDisplay.h"
#include "audience/AudiencePresence.h"
#include "tests/desktop/FakeScreenSaver.h"

// The audience display keeps the screen awake exactly while it is shown, through the screen
// saver service on a private session bus.
class AudienceAwakeTest : public QObject {
    Q_OBJECT

private slots:
    void screenStaysAwakeWhileTheDisplayIsShown() {
        FakeScreenSaver screenSaver;
        QVERIFY(screenSaver.Register());
        TAudienceSettings settings;
        auto mainWindow = std::make_unique<QWidget>();
        auto* audience = new TAudiencePresence(mainWindow.get(), settings);

        audience->Open();
        QTRY_COMPARE(screenSaver.Granted().size(), 1);
        QCOMPARE(screenSaver.inhibited.constFirst().applicationName, QStringLiteral("Pavrelo"));
        QTest::keyClick(audience->Display(), Qt::Key_Escape);
        QTRY_COMPARE(screenSaver.uninhibited, screenSaver.Granted());

        audience->Toggle();
        QTRY_COMPARE(screenSaver.Granted().size(), 2);
        // The main window goes, and the display with it.
        mainWindow.reset();
        QTRY_COMPARE(screenSaver.uninhibited, screenSaver.Granted());
    }
};

QTEST_MAIN(AudienceAwakeTest)
#include "AudienceAwakeTest.moc"

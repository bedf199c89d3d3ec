#include <QtTest>

#include "audience/AudienceDisplay.h"
#include "audience/AudiencePresence.h"
#include "tests/desktop/FakeScreenSaver.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"

// The audience display keeps the screen awake exactly while it is shown, through the screen
// saver service on a private session bus.
class AudienceAwakeTest : public QObject {
    Q_OBJECT

private slots:
    void screenStaysAwakeWhileTheDisplayIsShown() {
        FakeScreenSaver screenSaver;
        QVERIFY(screenSaver.Register());
        ClockFixture clock(At(2013, 3, 1, 10, 0, 0));
        RoomParts parts(*clock.model, *clock.store);
        QWidget mainWindow;
        auto audience =
            std::make_unique<TAudiencePresence>(parts.room, clock.store->Audience(), &mainWindow);

        audience->Open();
        QTRY_COMPARE(screenSaver.Granted().size(), 1);
        QCOMPARE(screenSaver.inhibited.constFirst().applicationName, QStringLiteral("Pavrelo"));
        QTest::keyClick(audience->Display(), Qt::Key_Escape);
        QTRY_COMPARE(screenSaver.uninhibited, screenSaver.Granted());

        audience->Toggle();
        QTRY_COMPARE(screenSaver.Granted().size(), 2);
        // The presence goes as the program ends, and the display with it.
        audience.reset();
        QTRY_COMPARE(screenSaver.uninhibited, screenSaver.Granted());
    }
};

QTEST_MAIN(AudienceAwakeTest)
#include "AudienceAwakeTest.moc"

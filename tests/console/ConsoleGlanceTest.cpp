/*
 * Feeds a room state with each broker state in turn to a real glance widget and reads back the
 * label named mqtt. Each data row pairs a state with the exact text expected, and the same text
 * decides whether the label should be visible: an empty one means hidden.
 */
#include <QLabel>
#include <QtTest>

#include "console/ConsoleGlance.h"
#include "model/RoomState.h"

class ConsoleGlanceTest : public QObject {
    Q_OBJECT

private slots:
    // The broker's connection is said once one is set, a refused login plainly.
    void theBrokersConnectionIsSaid_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none set") << QStringLiteral("off") << QString();
        QTest::newRow("connecting")
            << QStringLiteral("connecting") << QStringLiteral("MQTT 接続待ち");
        QTest::newRow("connected") << QStringLiteral("connected") << QStringLiteral("MQTT 接続中");
        QTest::newRow("refused") << QStringLiteral("refused")
                                 << QStringLiteral("MQTT ログインできません");
    }

    void theBrokersConnectionIsSaid() {
        QFETCH(QString, state);
        QFETCH(QString, shown);
        TConsoleGlance glance;
        // A child counts as visible only while its window is shown, so without this the last check
        // would fail on each row that has text.
        glance.show();
        TRoomState room;
        room.mqtt = state;
        glance.Show(room);
        const auto* label = glance.findChild<QLabel*>(QStringLiteral("mqtt"));
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->isVisible(), !shown.isEmpty());
    }
};

QTEST_MAIN(ConsoleGlanceTest)
#include "ConsoleGlanceTest.moc"

/*
 * Hands made-up messages straight to the code that reads them, with no broker and no network.
 * TMqttOverview::Take sorts a message by its topic and passes it on as a state or a presence
 * signal, which spies count; TMqttCommand::Read turns a payload into a token and arguments, or
 * into a refusal in words. Each test function makes its own overview, as the object remembers the
 * rooms it has heard.
 */
#include <QSignalSpy>
#include <QtTest>

#include "mqtt/MqttCommand.h"
#include "mqtt/MqttOverview.h"
#include "mqttapi/MqttMessage.h"

class MqttOverviewTest : public QObject {
    Q_OBJECT

private slots:
    void messagesAreSortedByTopic_data() {
        QTest::addColumn<QString>("topic");
        // Taken means that the topic is the overview's business, not that anything was passed on.
        // A bad room id under a known leaf is taken and then dropped without a signal.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("states");
        QTest::addColumn<int>("presences");
        QTest::newRow("state") << QStringLiteral("pavrelo/hall-1/state") << true << 1 << 0;
        QTest::newRow("online") << QStringLiteral("pavrelo/hall_1/online") << true << 0 << 1;
        QTest::newRow("not a room id") << QStringLiteral("pavrelo/hall.1/state") << true << 0 << 0;
        // Every letter is allowed in an id, so it is the length of 33 alone that rules this one
        // out.
        QTest::newRow("a room id too long")
            << QStringLiteral("pavrelo/%1/state").arg(QString(33, QLatin1Char('a'))) << true << 0
            << 0;
        // This topic carries commands to a room. The overview answers false and so leaves the
        // message to others.
        QTest::newRow("another leaf") << QStringLiteral("pavrelo/hall-1/apply") << false << 0 << 0;
        QTest::newRow("deeper") << QStringLiteral("pavrelo/hall-1/state/x") << false << 0 << 0;
        QTest::newRow("another tree") << QStringLiteral("other/hall-1/state") << false << 0 << 0;
    }

    void messagesAreSortedByTopic() {
        QFETCH(QString, topic);
        QFETCH(bool, taken);
        QFETCH(int, states);
        QFETCH(int, presences);
        TMqttOverview overview;
        QSignalSpy stateSpy(&overview, &TMqttOverview::roomStateReceived);
        QSignalSpy onlineSpy(&overview, &TMqttOverview::roomOnlineReceived);
        // The third value says that the message was too large; the commands test below fills the
        // same place from its tooLarge column.
        QCOMPARE(overview.Take({topic, "true", false, {}, {}}), taken);
        QCOMPARE(stateSpy.count(), states);
        QCOMPARE(onlineSpy.count(), presences);
        if (presences > 0) {
            QCOMPARE(onlineSpy.at(0).at(1).toBool(), true);
        }
    }

    void onlineIsTrueOnlyWhenSaidSo() {
        TMqttOverview overview;
        QSignalSpy spy(&overview, &TMqttOverview::roomOnlineReceived);
        // None of these is the word "true", so each is told as offline, the empty payload and the
        // "1" included. They are still told: three messages give three signals.
        for (const QByteArray& payload : {QByteArray("false"), QByteArray(""), QByteArray("1")}) {
            overview.Take({QStringLiteral("pavrelo/a/online"), payload, false, {}, {}});
        }
        QCOMPARE(spy.count(), 3);
        for (const QList<QVariant>& said : spy) {
            QCOMPARE(said.at(1).toBool(), false);
        }
    }

    void aStateTooLargeIsSkipped() {
        TMqttOverview overview;
        QSignalSpy spy(&overview, &TMqttOverview::roomStateReceived);
        // A message over the size limit comes with the flag set and no payload. It is still taken
        // as the overview's own, but no state is passed on.
        QVERIFY(overview.Take({QStringLiteral("pavrelo/a/state"), {}, true, {}, {}}));
        QCOMPARE(spy.count(), 0);
    }

    // Past 500 rooms a new one is skipped; the rooms already known go on being heard.
    void atMost500Rooms() {
        TMqttOverview overview;
        QSignalSpy spy(&overview, &TMqttOverview::roomStateReceived);
        // The ids run from r0 to r500, which is 501 rooms. The first 500 are told and r500, the
        // last, is skipped.
        for (int room = 0; room < 501; ++room) {
            overview.Take({QStringLiteral("pavrelo/r%1/state").arg(room), "{}", false, {}, {}});
        }
        QCOMPARE(spy.count(), 500);
        // r7 was among the first 500, so its message is told although the list is full, and the
        // count goes from 500 to 501.
        overview.Take({QStringLiteral("pavrelo/r7/state"), "{}", false, {}, {}});
        QCOMPARE(spy.count(), 501);
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("r7"));
    }

    void commandsAreReadWhole_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("read") << QByteArray(R"({"token":"t","args":["--limit","0:45"]})") << false
                              << QStringList{QStringLiteral("--limit"), QStringLiteral("0:45")}
                              << QString();
        QTest::newRow("no args") << QByteArray(R"({"token":"t","args":[]})") << false
                                 << QStringList() << QString();
        // The flag decides here, before the payload is looked at: the empty payload would
        // otherwise be refused as no JSON object.
        QTest::newRow("too large") << QByteArray() << true << QStringList()
                                   << QStringLiteral("the command is over 16 KiB");
        QTest::newRow("not JSON") << QByteArray("{token") << false << QStringList()
                                  << QStringLiteral("the command is not a JSON object");
        // A lone 5 is valid JSON but no object, and it gets the same words as text that cannot be
        // parsed.
        QTest::newRow("a number") << QByteArray("5") << false << QStringList()
                                  << QStringLiteral("the command is not a JSON object");
        // A token of the wrong type counts as no token; the number is not turned into the text
        // "5".
        QTest::newRow("token a number")
            << QByteArray(R"({"token":5,"args":[]})") << false << QStringList()
            << QStringLiteral("the command has no token");
        QTest::newRow("args missing") << QByteArray(R"({"token":"t"})") << false << QStringList()
                                      << QStringLiteral("the command's args are not a list");
        // The good argument before the null is not kept: the list is taken whole or not at all.
        QTest::newRow("an arg null")
            << QByteArray(R"({"token":"t","args":["--next",null]})") << false << QStringList()
            << QStringLiteral("the command's args are not all texts");
    }

    void commandsAreReadWhole() {
        QFETCH(QByteArray, payload);
        QFETCH(bool, tooLarge);
        QFETCH(QStringList, arguments);
        QFETCH(QString, refusal);
        const TMqttCommand command =
            TMqttCommand::Read({QStringLiteral("pavrelo/a/apply"), payload, tooLarge, {}, {}});
        QCOMPARE(command.refusal, refusal);
        QCOMPARE(command.arguments, arguments);
        // A refused command carries neither token nor arguments, even where the payload had a
        // readable token, so nothing of it can be used by mistake.
        QCOMPARE(command.token, refusal.isEmpty() ? QStringLiteral("t") : QString());
    }
};

// These tests need no windows, so this runs them under a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(MqttOverviewTest)
#include "MqttOverviewTest.moc"

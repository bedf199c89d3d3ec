/*
 * Runs the real clock program as a child process against brokers the tests start, and checks what
 * travels between them: retained state and presence, commands and their answers, logins, TLS and
 * Home Assistant's discovery messages. Most tests share one plain broker, started before the first
 * of them, and keep apart by giving each clock a room id of its own. The command tests also share
 * one running clock, started on first use. Tests that need a broker to be down, guarded or
 * encrypted start their own. The overview test instead runs a clock session inside the test
 * process and lets it listen to two child clocks.
 */
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/ClockSession.h"
#include "core/SystemTimeSource.h"
#include "tests/app/ProgramRunner.h"
#include "tests/mqtt/TestBroker.h"
#include "tests/support/ClockFixture.h"

namespace {

// Start waits for this text in the program's output and takes it as the sign that the program is
// up, so a change of the program's wording must be followed here.
const QByteArray kUp = "pavrelo.instance: not listening";

// Both places are filled in one call: "hall-r" and "state" give pavrelo/hall-r/state.
QString RoomTopic(const char* room, const char* leaf) {
    return QStringLiteral("pavrelo/%1/%2").arg(QLatin1String(room), QLatin1String(leaf));
}

// The payload of a "topic payload" line.
QByteArray PayloadOf(const QByteArray& line) {
    // Cut at the first space, because the topics used here have none while a JSON payload may have
    // several. A line without a space gives an empty payload.
    const qsizetype space = line.indexOf(' ');
    return space < 0 ? QByteArray() : line.mid(space + 1).trimmed();
}

// A payload that is not JSON, or is JSON but no object, gives an empty object, so callers see
// missing values rather than an error.
QJsonObject JsonOf(const QByteArray& payload) {
    return QJsonDocument::fromJson(payload).object();
}

// Builds a command as the clock reads it, on one line: the arguments "--limit" and "0:45" become
// "args":["--limit","0:45"] beside the token.
QByteArray Command(const QString& token, const QStringList& arguments) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("token"), token},
                           {QStringLiteral("args"), QJsonArray::fromStringList(arguments)}})
        .toJson(QJsonDocument::Compact);
}

// A clock of its own, in a folder of its own, with no session bus, so that two of them run
// side by side; the broker's module is copied beside it as it is installed beside the program.
class Clock {
public:
    // The settings must be in place before Start, as the program reads them when it comes up. With
    // none given no file is written, and the clock runs without a broker's section.
    explicit Clock(const QByteArray& settings = {}) {
        if (!settings.isEmpty()) {
            QFile file(runner_.SettingsPath());
            file.open(QIODevice::WriteOnly);
            file.write(settings);
        }
        // The folder of the settings file is this clock's own. The copy's name, pavrelo-mqtt, is
        // also what a later test looks for among the files mapped into the process.
        QFile::copy(
            QStringLiteral(PAVRELO_MQTT_MODULE),
            QFileInfo(runner_.SettingsPath()).absolutePath() + QStringLiteral("/pavrelo-mqtt.so"));
    }

    // Gives null when the program does not come up, so a test can put the call straight into
    // QVERIFY. The process is remembered either way. Start must come before the methods that reach
    // into the process, such as Output, WaitFor, Maps and Close.
    QProcess* Start(const QStringList& arguments = {}) {
        process_ = runner_.Start(false, arguments);
        return runner_.WaitFor(process_, kUp) ? process_ : nullptr;
    }

    QProcess* Process() const { return process_; }
    QByteArray& Output() { return runner_.Output(process_); }
    bool WaitFor(const QByteArray& line) { return runner_.WaitFor(process_, line); }
    QString SettingsText() const { return runner_.SettingsText(); }
    QString SettingsPath() const { return runner_.SettingsPath(); }

    // The tests write no token; the program puts one into its settings file, and it is read from
    // there. 13 is the length of "ControlToken=" and 32 that of the token. The result is empty
    // when the key is not in the file.
    QString ControlToken() const {
        const QString text = SettingsText();
        const qsizetype at = text.indexOf(QStringLiteral("ControlToken="));
        return at < 0 ? QString() : text.mid(at + 13, 32);
    }

    // Linux lists here the files mapped into the process, shared libraries loaded while it runs
    // among them. An unreadable list comes back empty, so a caller that looks for something
    // missing must first check that there is a list at all.
    QByteArray Maps() const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process_->processId()));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }

    // Closes as a desktop session's end does, the window closing first.
    bool Close() {
        ::kill(static_cast<pid_t>(process_->processId()), SIGTERM);
        // False when the program is still running after kHangMs, so a clock that hangs on its way
        // out fails the test.
        return process_->waitForFinished(kHangMs);
    }

private:
    ProgramRunner runner_;
    // Comes from runner_ and stays null until Start is called.
    QProcess* process_ = nullptr;
};

// The extra text lands in the same [Mqtt] section, directly after the broker's address. It has to
// be whole "Key=value" lines, each with its own line end.
QByteArray BrokerSettings(const TestBroker& broker, const QByteArray& more = {}) {
    return "[Mqtt]\nBroker=" + broker.Address().toUtf8() + "\n" + more;
}

}  // namespace

class MqttClockTest : public QObject {
    Q_OBJECT

private slots:
    // When this fails Qt Test runs none of the test functions, so they can count on a running
    // plain broker.
    void initTestCase() { QVERIFY(plain_.Start()); }

    // A clock that restarts publishes its state anew, retained, and says it has gone between.
    void stateIsRetainedAcrossARestart() {
        qint64 firstClockMs = 0;
        {
            // The scope ends the first clock before the second one starts under the same room id.
            Clock clock;
            QVERIFY(clock.Start({QStringLiteral("--mqtt"), plain_.Address(),
                                 QStringLiteral("--room"), QStringLiteral("hall-r"),
                                 QStringLiteral("--limit"), QStringLiteral("0:45")}));
            const QJsonObject state =
                JsonOf(PayloadOf(plain_.Receive(RoomTopic("hall-r", "state"), 1)));
            QCOMPARE(state.value(QStringLiteral("room")).toString(), QStringLiteral("hall-r"));
            QVERIFY(state.contains(QStringLiteral("remainingSeconds")));
            firstClockMs = state.value(QStringLiteral("clockMs")).toInteger();
            QVERIFY(firstClockMs > 0);
            QCOMPARE(plain_.Retained(RoomTopic("hall-r", "online")), QByteArray("true"));
            // The room was given on the command line and is kept in the settings, where the second
            // clock below is given it from the start.
            QVERIFY(clock.SettingsText().contains(QStringLiteral("Room=hall-r")));
            QVERIFY(clock.Close());
            // Read at once, with no retry: after an orderly close the broker must already hold
            // "false" by the time the process has gone.
            QCOMPARE(plain_.Retained(RoomTopic("hall-r", "online")), QByteArray("false"));
            // Retained while the clock is away.
            QVERIFY(plain_.Retained(RoomTopic("hall-r", "state")).contains("\"room\":\"hall-r\""));
        }
        Clock again(BrokerSettings(plain_, "Room=hall-r\n"));
        QVERIFY(again.Start());
        // The program can be up before it has reached the broker, and until then "false" from the
        // first run is still retained. The state is read after this has turned to "true".
        QTRY_COMPARE_WITH_TIMEOUT(plain_.Retained(RoomTopic("hall-r", "online")),
                                  QByteArray("true"), kHangMs);
        const QJsonObject state = JsonOf(plain_.Retained(RoomTopic("hall-r", "state")));
        QVERIFY(state.value(QStringLiteral("clockMs")).toInteger() >= firstClockMs);
    }

    // A clock killed outright shows offline through the broker's will.
    void aKilledClockShowsOfflineThroughItsWill() {
        Clock clock(BrokerSettings(plain_, "Room=hall-k\n"));
        QVERIFY(clock.Start());
        QTRY_COMPARE_WITH_TIMEOUT(plain_.Retained(RoomTopic("hall-k", "online")),
                                  QByteArray("true"), kHangMs);
        // On Unix this is SIGKILL, which a program cannot catch. The clock has no chance to
        // publish anything, so "false" can come only from the will it left with the broker.
        clock.Process()->kill();
        QVERIFY(clock.Process()->waitForFinished(kHangMs));
        QTRY_COMPARE_WITH_TIMEOUT(plain_.Retained(RoomTopic("hall-k", "online")),
                                  QByteArray("false"), 20000);
    }

    // Without a broker's section the clock loads neither the module nor libmosquitto; with one,
    // it does.
    void theLibraryIsLoadedOnlyWithABroker() {
        Clock without;
        QVERIFY(without.Start());
        // An empty list would satisfy the two checks below without showing anything, so it is
        // ruled out first.
        QVERIFY(!without.Maps().isEmpty());
        QVERIFY(!without.Maps().contains("libmosquitto"));
        QVERIFY(!without.Maps().contains("pavrelo-mqtt"));
        Clock with(BrokerSettings(plain_, "Room=hall-l\n"));
        QVERIFY(with.Start());
        QVERIFY(with.Maps().contains("libmosquitto"));
    }

    void commandsTakeOnlyTheControlToken_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("error");
        // The real token exists only once the clock runs, and the rows are made before that. The
        // test function puts it in place of this marker, also inside the payloads written out by
        // hand.
        const QString token = QStringLiteral("{TOKEN}");
        QTest::newRow("applied") << Command(token,
                                            {QStringLiteral("--limit"), QStringLiteral("0:45")})
                                 << true << QString();
        QTest::newRow("wrong token")
            << Command(QString(32, QLatin1Char('0')), {QStringLiteral("--next")}) << false
            << QStringLiteral("the control token is wrong");
        QTest::newRow("no token") << QByteArray(R"({"args":["--next"]})") << false
                                  << QStringLiteral("the command has no token");
        QTest::newRow("not JSON") << QByteArray("--next") << false
                                  << QStringLiteral("the command is not a JSON object");
        QTest::newRow("an array") << QByteArray(R"(["--next"])") << false
                                  << QStringLiteral("the command is not a JSON object");
        QTest::newRow("args not a list")
            << QByteArray(R"({"token":"{TOKEN}","args":"--next"})") << false
            << QStringLiteral("the command's args are not a list");
        // The 45 is a JSON number. It is refused rather than turned into text, and the valid
        // argument before it is not applied by itself.
        QTest::newRow("an arg not a text")
            << QByteArray(R"({"token":"{TOKEN}","args":["--limit",45]})") << false
            << QStringLiteral("the command's args are not all texts");
        // 17000 letters are more than the 16384 bytes of 16 KiB even before the JSON around them
        // is counted.
        QTest::newRow("too large")
            << Command(token, {QStringLiteral("--message"), QString(17000, QLatin1Char('a'))})
            << false << QStringLiteral("the command is over 16 KiB");
        // From this row on the token is right and the payload well formed; these commands are
        // refused for the option they carry.
        QTest::newRow("the web server's options")
            << Command(token, {QStringLiteral("--web"), QStringLiteral("0.0.0.0:8730")}) << false
            << QStringLiteral("the web server's own options are not taken over the web");
        QTest::newRow("the broker's options")
            << Command(token, {QStringLiteral("--no-mqtt")}) << false
            << QStringLiteral("the broker's own options are not taken over the network");
        QTest::newRow("a programme file")
            << Command(token, {QStringLiteral("--programme"), QStringLiteral("/etc/passwd")})
            << false << QStringLiteral("a programme file is not loaded over the web");
        QTest::newRow("an unknown option") << Command(token, {QStringLiteral("--shutdown")})
                                           << false << QStringLiteral("Unknown option 'shutdown'.");
    }

    // Every command is answered on the response topic with its correlation data; only one with
    // the control token is applied, and the clock runs on after any other.
    void commandsTakeOnlyTheControlToken() {
        QFETCH(QByteArray, payload);
        QFETCH(bool, applied);
        QFETCH(QString, error);
        Clock& clock = CommandedClock();
        // Rows without the marker pass through unchanged, so the wrong or missing token stays as
        // the row has it.
        payload.replace("{TOKEN}", clock.ControlToken().toUtf8());
        // Taken before the command goes out. An applied command must move the retained state away
        // from this, and a refused one must leave it.
        const QByteArray before = plain_.Retained(RoomTopic("hall-c", "state"));
        const QByteArray answer = plain_.Request(RoomTopic("hall-c", "apply"), payload, "c-42");
        // The answer comes as the payload, a bar and the correlation data. The last bar is looked
        // for, since the JSON before it could hold a bar of its own.
        const qsizetype bar = answer.lastIndexOf('|');
        QCOMPARE(answer.mid(bar + 1), QByteArray("c-42"));
        const QJsonObject reply = JsonOf(answer.left(bar));
        QCOMPARE(reply.value(QStringLiteral("ok")).toBool(), applied);
        QVERIFY2(reply.value(QStringLiteral("error")).toString().contains(error),
                 answer.constData());
        if (applied) {
            // The answer may arrive before the new state is published, so this waits for the
            // change instead of reading once.
            QTRY_VERIFY_WITH_TIMEOUT(plain_.Retained(RoomTopic("hall-c", "state")) != before,
                                     kHangMs);
            // The journal names the broker as where it came from.
            QDir journal(QFileInfo(clock.SettingsPath()).absolutePath() +
                         QStringLiteral("/journal"));
            // Each call lists and reads the day files again, so a line written a little later is
            // found by a later try.
            const auto requested = [&journal] {
                for (const QString& day : journal.entryList({QStringLiteral("*.log")})) {
                    QFile file(journal.filePath(day));
                    if (file.open(QIODevice::ReadOnly) &&
                        file.readAll().contains("\trequest\tmqtt\targs=--limit 0:45")) {
                        return true;
                    }
                }
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(requested(), kHangMs);
        } else {
            QCOMPARE(plain_.Retained(RoomTopic("hall-c", "state")), before);
        }
        QCOMPARE(clock.Process()->state(), QProcess::Running);
    }

    // Without a response topic the answer goes to the room's reply topic. The listener is
    // subscribed once a retained marker has come back to it.
    void aCommandWithoutAResponseTopicIsAnsweredOnTheReplyTopic() {
        Clock& clock = CommandedClock();
        // Published before the listener starts. The broker keeps a retained message and hands it
        // to a new subscriber, so its arrival shows that the subscription stands.
        QVERIFY(plain_.Publish(QStringLiteral("pavrelo-test/ready"), "ready", true));
        QProcess listener;
        // The listener ends by itself after two messages, the marker and the reply, or after 15
        // seconds if one of them does not come.
        listener.start(QStringLiteral("mosquitto_sub"),
                       {QStringLiteral("-p"), QString::number(plain_.Port()), QStringLiteral("-t"),
                        QStringLiteral("pavrelo-test/ready"), QStringLiteral("-t"),
                        RoomTopic("hall-c", "reply"), QStringLiteral("-C"), QStringLiteral("2"),
                        QStringLiteral("-W"), QStringLiteral("15")});
        // The command must not go out before this: a reply published while the listener is still
        // connecting could pass it by.
        QVERIFY(listener.waitForReadyRead(kHangMs));
        QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));
        QVERIFY(plain_.Publish(RoomTopic("hall-c", "apply"),
                               Command(clock.ControlToken(), {QStringLiteral("--elapsed")})));
        QVERIFY(listener.waitForFinished(kHangMs));
        // The marker's line has been read already, so what remains is the reply. The whole object
        // is compared, so a successful answer holds nothing besides "ok".
        QCOMPARE(JsonOf(listener.readAllStandardOutput()),
                 QJsonObject({{QStringLiteral("ok"), true}}));
    }

    // A broker down at the start: the clock runs without it, and publishes once it is there, and
    // again once it is back with nothing retained.
    void aBrokerDownAtTheStartAndRestarted() {
        TestBroker late;
        // The broker has its address before it is started, so the clock can be pointed at a place
        // where nothing answers yet. The restarted broker must come back at the same address for
        // the clock to find it.
        Clock clock(BrokerSettings(late, "Room=hall-d\n"));
        QVERIFY(clock.Start());
        QVERIFY(late.Start());
        QVERIFY(late.Receive(RoomTopic("hall-d", "state"), 1, 40).contains("\"room\":\"hall-d\""));
        late.Stop();
        QVERIFY(late.Start());
        // The restarted broker has kept nothing, so this state can only have been published again
        // by the clock, which was running all the while.
        QVERIFY(late.Receive(RoomTopic("hall-d", "state"), 1, 40).contains("\"room\":\"hall-d\""));
        QCOMPARE(late.Retained(RoomTopic("hall-d", "online")), QByteArray("true"));
        QCOMPARE(clock.Process()->state(), QProcess::Running);
    }

    // The broker's users and access list: a refused login is one line, without the password,
    // and the clock runs on; the right one publishes, and the file is its owner's alone.
    void aPasswordBrokerWithAnAccessList() {
        TestBroker guarded(TestBroker::TKind::Password);
        QVERIFY(guarded.Start());
        Clock wrong(BrokerSettings(guarded, "Room=hall-a\nUsername=hall-a\nPassword=not-it-9\n"));
        QVERIFY(wrong.Start());
        // Waiting for the refusal first means the output already holds the line in which a
        // password could have slipped through.
        QVERIFY(wrong.WaitFor("refuses the login"));
        QVERIFY(!wrong.Output().contains("not-it-9"));
        QCOMPARE(wrong.Output().count("refuses the login"), 1);
        QCOMPARE(wrong.Process()->state(), QProcess::Running);
        // Closed before the next clock starts, because both use the same room and the same user.
        QVERIFY(wrong.Close());

        Clock right(BrokerSettings(guarded, QByteArray("Room=hall-a\nUsername=hall-a\nPassword=") +
                                                TestBroker::kClockPassword + "\n"));
        QVERIFY(right.Start());
        QVERIFY(
            guarded.Receive(RoomTopic("hall-a", "state"), 1, 20).contains("\"room\":\"hall-a\""));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(right.SettingsPath()).constData(), &status), 0);
        // The mask keeps the permission bits and drops the file type. 0600 is reading and writing
        // for the owner alone; the test wrote this file without setting any rights itself.
        QCOMPARE(status.st_mode & 0777, 0600u);
        QVERIFY(!right.Output().contains(TestBroker::kClockPassword));
    }

    void overTlsWithTheTestsCertificateAuthority() {
        TestBroker secure(TestBroker::TKind::Tls);
        QVERIFY(secure.Start());
        // The broker's certificate is signed by the tests' own authority, so the clock is given
        // that authority's file to check it against.
        Clock clock(BrokerSettings(
            secure, "Room=hall-t\nCaFile=" + QFile::encodeName(secure.CaFile()) + "\n"));
        QVERIFY(clock.Start());
        QVERIFY(
            secure.Receive(RoomTopic("hall-t", "state"), 1, 20).contains("\"room\":\"hall-t\""));
    }

    void homeAssistantFindsTheRoom() {
        Clock clock(BrokerSettings(plain_, "Room=hall-h\nRoomName=第一講堂\nHomeAssistant=1\n"));
        QVERIFY(clock.Start());
        // The first + stands for the kind of entity and the second for its name within the room's
        // device. The four messages are the ones listed at the end of the test.
        const QList<QByteArray> lines =
            plain_.Receive(QStringLiteral("homeassistant/+/pavrelo_hall-h/+/config"), 4, 20)
                .trimmed()
                .split('\n');
        QStringList topics;
        for (const QByteArray& line : lines) {
            topics << QString::fromUtf8(line.left(line.indexOf(' ')));
            const QJsonObject config = JsonOf(PayloadOf(line));
            // Every entity reads from the one state topic and takes its availability from the
            // online topic, so the clock has no topics of its own for each entity.
            QCOMPARE(config.value(QStringLiteral("state_topic")).toString(),
                     RoomTopic("hall-h", "state"));
            QCOMPARE(config.value(QStringLiteral("availability_topic")).toString(),
                     RoomTopic("hall-h", "online"));
            QCOMPARE(
                config.value(QStringLiteral("device")).toObject().value(QStringLiteral("name")),
                QStringLiteral("第一講堂"));
        }
        // The messages may arrive in any order, so they are sorted before they are compared with a
        // list that is in sorted order too.
        topics.sort();
        // The parentheses around the list keep the commas between its braces from being taken as
        // separate arguments of the macro.
        QCOMPARE(
            topics,
            (QStringList{
                QStringLiteral("homeassistant/binary_sensor/pavrelo_hall-h/in_progress/config"),
                QStringLiteral("homeassistant/sensor/pavrelo_hall-h/item/config"),
                QStringLiteral("homeassistant/sensor/pavrelo_hall-h/remaining/config"),
                QStringLiteral("homeassistant/sensor/pavrelo_hall-h/state/config")}));
    }

    // A clock with the overview on hears two other clocks, each in its own folder, and skips
    // what is not a room's: an id that is none, a state too large.
    void theOverviewHearsTwoRooms() {
        QTemporaryDir dir;
        const TSystemTimeSource time;
        // This session lives in the test process, so its signals can be spied on directly. The
        // folder and the time source are declared before it and therefore outlive it.
        TClockSession session(
            time, WithSettings(dir, BrokerSettings(plain_, "Room=office\nOverview=1\n")),
            [] { return true; });
        // Both spies are connected before the session starts, so that no early message is missed.
        QSignalSpy states(&session.Mqtt().Overview(), &TMqttOverview::roomStateReceived);
        QSignalSpy presence(&session.Mqtt().Overview(), &TMqttOverview::roomOnlineReceived);
        QVERIFY(session.Mqtt().Start({}).isEmpty());
        Clock first(BrokerSettings(plain_, "Room=venue-1\nRoomName=大ホール\n"));
        Clock second(BrokerSettings(plain_, "Room=venue-2\n"));
        QVERIFY(first.Start());
        QVERIFY(second.Start());
        // Gives the first state recorded for a room, or an empty object while none has come. Each
        // record holds the room's id and then the raw payload.
        const auto heard = [&](const char* room) {
            for (const QList<QVariant>& state : states) {
                if (state.at(0).toString() == QLatin1String(room)) {
                    return JsonOf(state.at(1).toByteArray());
                }
            }
            return QJsonObject();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!heard("venue-1").isEmpty() && !heard("venue-2").isEmpty(),
                                 kHangMs);
        QCOMPARE(heard("venue-1").value(QStringLiteral("roomName")).toString(),
                 QStringLiteral("大ホール"));
        // Goes through the whole record and keeps the last word on a room, so a later "false"
        // replaces an earlier "true". Until something is said the value is invalid and equals
        // neither.
        const auto online = [&](const char* room) {
            QVariant last;
            for (const QList<QVariant>& said : presence) {
                if (said.at(0).toString() == QLatin1String(room)) {
                    last = said.at(1);
                }
            }
            return last;
        };
        QTRY_COMPARE_WITH_TIMEOUT(online("venue-2"), QVariant(true), kHangMs);
        // The venue's overview shows what the broker says of each room.
        const auto shown = [&](const char* room) {
            for (const TVenueRoom& venue : session.Venue().Rooms()) {
                if (venue.id == QLatin1String(room)) {
                    return venue.name;
                }
            }
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shown("venue-1"), QStringLiteral("大ホール"), kHangMs);
        // The second clock was given no RoomName, so its id stands in for the name.
        QCOMPARE(shown("venue-2"), QStringLiteral("venue-2"));
        second.Process()->kill();
        QTRY_COMPARE_WITH_TIMEOUT(online("venue-2"), QVariant(false), 20000);

        QVERIFY(plain_.Publish(QStringLiteral("pavrelo/not.a.room/state"), "{}"));
        // 17 KiB is over the 16 KiB taken for a state, so the overview must skip it although its
        // room id is a valid one.
        QVERIFY(plain_.Publish(QStringLiteral("pavrelo/venue-big/state"),
                               QByteArray(qsizetype{17} * 1024, 'x')));
        QVERIFY(
            plain_.Publish(QStringLiteral("pavrelo/venue-last/state"), R"({"room":"venue-last"})"));
        // This message was sent after the two unwanted ones. Once it has been heard, those have
        // had their turn, and their absence from the record means they were skipped.
        QTRY_VERIFY_WITH_TIMEOUT(!heard("venue-last").isEmpty(), kHangMs);
        for (const QList<QVariant>& state : states) {
            QVERIFY(state.at(0).toString() != QStringLiteral("not.a.room"));
            QVERIFY(state.at(0).toString() != QStringLiteral("venue-big"));
        }
        QCOMPARE(session.Room().State().mqtt, QStringLiteral("connected"));
    }

private:
    // Starts the shared clock on first use and hands out the same one afterwards. What an applied
    // command changes therefore stays for the tests after it, which is why each test takes its own
    // "before".
    Clock& CommandedClock() {
        if (!commanded_) {
            commanded_ = std::make_unique<Clock>(BrokerSettings(plain_, "Room=hall-c\n"));
            commanded_->Start();
            // On failure the QTRY macros leave the enclosing function with a plain return, which a
            // function returning a reference cannot have. The lambda gives them a void function to
            // leave.
            [&] {
                QTRY_COMPARE_WITH_TIMEOUT(plain_.Retained(RoomTopic("hall-c", "online")),
                                          QByteArray("true"), kHangMs);
            }();
        }
        return *commanded_;
    }

    // Declared before the shared clock, so that it is destroyed after it and the clock does not
    // lose its broker first.
    TestBroker plain_;
    std::unique_ptr<Clock> commanded_;
};

QTEST_MAIN(MqttClockTest)
#include "MqttClockTest.moc"

/*
 * Drives a whole clock session in this process on a fake wall clock and talks to its web server
 * over loopback, with HTTP requests and WebSockets. Each test builds its own session on a
 * temporary settings folder, starts the server, then changes the clock through its model, its
 * requests or the web and compares what the server answers with the session and the settings file.
 * Tokens are read back from that file, so a request made with one also proves what was stored. The
 * wall time moves only when a test moves it, so spans and times are compared exactly.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "app/ClockSession.h"
#include "core/JournalFolder.h"
#include "core/SettingsFile.h"
#include "core/WebTokens.h"
#include "model/ExamBoard.h"
#include "model/ProgrammeRunner.h"
#include "model/SettingsLocation.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/FreePort.h"
#include "weblink/WebLinkWindow.h"

namespace {

// The fake clock starts here, so expected times count from it: with the one-hour limit below the
// end is 11:00, and at 10:20:01 the span is 00:20:01.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// Tests append further sections to this text, so it must end in a newline for their headers to
// start a line of their own.
const QByteArray kHour = "[Option]\nlimith=1\nlimitm=0\n";

// Gives the permission bits with the set-id and sticky bits, the file type masked off. A path that
// cannot be read gives 0, which matches none of the modes the tests expect, so a file never made
// fails the comparison.
unsigned ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TWebOptions ListenOn(quint16 port, const std::string& host = "127.0.0.1") {
    TWebOptions options;
    options.listen = host + ":" + std::to_string(port);
    return options;
}

// A status of 0 means that no HTTP answer came at all, as when nothing listens on the port; a
// refusal by the server has its own code, such as 401.
struct TAnswer {
    int status = 0;
    QByteArray body;
};

// A running clock's parts on a fake wall clock, ticked by hand, and an HTTP client.
struct Clock {
    // The parts are built in the order the members are declared, not in the order written here:
    // the settings are written into dir before the session reads them, and the session exists
    // before its model is handed to ticks.
    explicit Clock(const QByteArray& settings = kHour)
        : time(kTen),
          appDir(WithSettings(dir, settings)),
          session(std::make_unique<TClockSession>(
              time, appDir, [] { return true; }, kQuarterTickIntervalMs, 5)),
          ticks(time, session->Model()) {
        // Waiting for the network runs the event loop, and a running timer would then tick the
        // clock at moments no test chose.
        ticks.Timer()->stop();
    }

    // Reads the file anew on each call, so it shows what a later run would find rather than what
    // the session holds in memory.
    TWebRecord Record() const {
        return LoadWebRecord((appDir + QStringLiteral("Pavrelo.ini")).toStdString());
    }

    // Goes to loopback even when the server listens on 0.0.0.0. The port must be set first, by
    // Listen or by the test itself. The path is filled in last, so percent signs in it are not
    // taken for place markers.
    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }

    // Waits for the reply at most ten seconds and takes it over from the caller, who must not use
    // it afterwards. The spy is made before the check, and the signal comes from this thread's
    // event loop, so a finish between the two cannot be missed.
    TAnswer Await(QNetworkReply* reply) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished()) {
            finished.wait(10000);
        }
        // Without a response the attribute is an invalid variant, which toInt turns into 0. The
        // body is read for refusals too, since their reason stands there.
        TAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                       reply->readAll()};
        // The manager would otherwise keep the reply until its own end; deleteLater frees it once
        // control is back in the event loop, when no signal of it is still being handled.
        reply->deleteLater();
        return answer;
    }

    TAnswer Get(const QString& path) { return Await(network.get(QNetworkRequest(Url(path)))); }

    // Posts a command line as a JSON array, such as ["--limit","0:45"]. The token goes in the
    // Authorization header and not in the address, and is the caller's choice, so a test can offer
    // the wrong one.
    TAnswer Apply(const QJsonArray& arguments, const QString& token) {
        QNetworkRequest request(Url(QStringLiteral("/api/apply")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        return Await(network.post(request, QJsonDocument(arguments).toJson()));
    }

    // Starts the server on loopback at a port picked now and keeps the port for Url. An empty
    // string means it listens; otherwise the text is the reason for the refusal.
    QString Listen() {
        port = FreePort();
        return session->Web().Start(ListenOn(port));
    }

    // Since the file is read each time, this gives the new token after a renewal; a test that
    // needs the old one must copy it beforehand.
    QString ViewToken() const { return QString::fromStdString(Record().viewToken); }
    QString ControlToken() const { return QString::fromStdString(Record().controlToken); }

    // Members are destroyed from the last to the first, so the folder and the time source outlive
    // the session that uses them. Keep these two above it.
    QTemporaryDir dir;
    FakeTimeSource time;
    QString appDir;
    // Held by pointer so that a test can end one run and start another on the same folder.
    std::unique_ptr<TClockSession> session;
    HandTicks ticks;
    QNetworkAccessManager network;
    quint16 port = 0;
};

// A page's viewer: every text message it is sent, kept in order.
struct Viewer {
    // Both the message handler and the spy are in place before the socket opens, so the first
    // status cannot slip by. The wait's result is not checked here: a refused viewer is left
    // unconnected, and tests look at the socket's state or at the statuses that came.
    Viewer(const Clock& clock, const QString& token) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QSignalSpy connected(&socket, &QWebSocket::connected);
        QUrl url = clock.Url(QStringLiteral("/api/ws?t=") + token);
        // Url gives an http address, while QWebSocket wants the ws scheme.
        url.setScheme(QStringLiteral("ws"));
        socket.open(url);
        connected.wait(10000);
    }

    // Returns the statuses received since the last call, using a ping as a marker: messages on one
    // socket keep their order, so what the server sent before it answered the ping has arrived
    // once the pong is here. An empty list therefore means that nothing was told, not that nothing
    // has come yet. Give each call its own t0, so that a late pong from an earlier call cannot end
    // the wait.
    QList<QJsonObject> StatusesBefore(qint64 t0) {
        // A state handed on is on its way to the server before the ping.
        QCoreApplication::processEvents();
        socket.sendTextMessage(QStringLiteral(R"({"type":"ping","t0":%1})").arg(t0));
        QList<QJsonObject> statuses;
        // Looks through the whole list at each poll and removes nothing, so the statuses are still
        // there to be collected after the wait.
        const auto pong = [&] {
            for (const QJsonObject& message : messages) {
                if (message.value(QStringLiteral("type")) == QStringLiteral("pong") &&
                    message.value(QStringLiteral("t0")).toInteger() == t0) {
                    return true;
                }
            }
            return false;
        };
        // A test that expects no status would take an empty list for success, so a lost pong is
        // returned as one odd object. Where one status is expected the count still fits, and the
        // checks on its fields fail instead.
        if (!QTest::qWaitFor(pong, 10000)) {
            return {{{QStringLiteral("missing"), QStringLiteral("pong")}}};
        }
        // Empties the queue, pongs and other messages included, so the next call starts afresh.
        while (!messages.isEmpty()) {
            const QJsonObject message = messages.takeFirst();
            if (message.value(QStringLiteral("type")) == QStringLiteral("status")) {
                statuses.append(message.value(QStringLiteral("status")).toObject());
            }
        }
        return statuses;
    }

    QWebSocket socket;
    QList<QJsonObject> messages;
};

}  // namespace

// QtTest runs the slots one by one. A slot whose name ends in _data only supplies rows, and the
// test it is named after runs once for each row, on a new session with its own folder.
class WebServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The first start makes both tokens and writes them at once; the page's status answers the
    // view token only.
    void theFirstListenMakesAndKeepsTheTokens() {
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Listening);
        const TWebRecord record = clock.Record();
        // The address is stored as well as the tokens, so that a later run can listen again
        // without being given one.
        QCOMPARE(QString::fromStdString(record.listen),
                 QStringLiteral("127.0.0.1:%1").arg(clock.port));
        QVERIFY(IsWebToken(record.viewToken));
        QVERIFY(IsWebToken(record.controlToken));
        QVERIFY(record.viewToken != record.controlToken);

        const TAnswer status = clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken());
        QCOMPARE(status.status, 200);
        const QJsonObject json = QJsonDocument::fromJson(status.body).object();
        QCOMPARE(json.value(QStringLiteral("caption")).toString(),
                 clock.session->Model().Caption());
        QCOMPARE(json.value(QStringLiteral("span")).toString(), clock.session->Model().Span());
        // Whoever may read the status must not learn from it the token that allows changes, so the
        // raw body is searched rather than one field.
        QVERIFY(!status.body.contains(clock.ControlToken().toLatin1()));
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + clock.ControlToken()).status, 401);

        // A later run keeps the tokens it finds.
        const TWebRecord before = clock.Record();
        // The first session must be gone before the second is made, since both use the same folder
        // and the same port.
        clock.session.reset();
        clock.session =
            std::make_unique<TClockSession>(clock.time, clock.appDir, [] { return true; });
        // Empty options name no address and ask for no new tokens, so this run has only the stored
        // record to go by, and the whole record must come out unchanged.
        QCOMPARE(clock.session->Web().Start({}), QString());
        QCOMPARE(clock.Record(), before);
    }

    // The venue's overview and its rooms ask for the view token, as the page does.
    void theVenueAsksForTheViewToken_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("page") << QStringLiteral("/venue");
        QTest::newRow("rooms") << QStringLiteral("/api/venue");
    }

    void theVenueAsksForTheViewToken() {
        QFETCH(QString, path);
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        // Four cases in turn: no token, the control token, a token of the right form that was
        // never given out, and the view token. Only the last is let in, so neither the form nor
        // the higher right is enough.
        QCOMPARE(clock.Get(path).status, 401);
        QCOMPARE(clock.Get(path + QStringLiteral("?t=") + clock.ControlToken()).status, 401);
        QCOMPARE(clock.Get(path + QStringLiteral("?t=0123456789abcdef0123456789abcdef")).status,
                 401);
        const TAnswer answer = clock.Get(path + QStringLiteral("?t=") + clock.ViewToken());
        QCOMPARE(answer.status, 200);
        QVERIFY(!answer.body.contains(clock.ViewToken().toLatin1()));
        QVERIFY(!answer.body.contains(clock.ControlToken().toLatin1()));
    }

    // Without rooms the overview says so; the rooms told the clock are listed with their spans
    // run on to the second asked at, and an off-line one with its silence.
    void theVenueListsTheRoomsTold() {
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        const QString rooms = QStringLiteral("/api/venue?t=") + clock.ViewToken();
        const TAnswer page = clock.Get(QStringLiteral("/venue?t=") + clock.ViewToken());
        QVERIFY(page.body.contains(QStringLiteral("会場の時計はありません").toUtf8()));
        QVERIFY(page.body.contains("/js/venue.js"));
        QCOMPARE(QJsonDocument::fromJson(clock.Get(rooms).body)["rooms"].toArray().size(), 0);

        // At 10:20:01 the span stands at 00:20:01, and the clock's own status then serves as the
        // state of two rooms, with a room name and the time it was sent added.
        clock.ticks.TickUntil(At(2013, 3, 1, 10, 20, 1));
        QJsonObject state = clock.session->WebFeed().Status();
        state.insert(QStringLiteral("roomName"), QStringLiteral("大ホール"));
        state.insert(QStringLiteral("clockMs"), qint64{UnixMilliseconds(clock.time.LocalNow())});
        const QByteArray payload = QJsonDocument(state).toJson(QJsonDocument::Compact);
        // The first room's clock runs 90 s ahead of this one: its span runs on from its own.
        constexpr qint64 kAheadMs = 90'000;
        // Both times are moved by the same 90 s, so the distance between them stays as it was and
        // only the room's idea of the present differs. A span run on from this clock's time would
        // come out 90 s short, 00:21:31 in place of 00:23:01.
        QJsonObject ahead = state;
        for (const QString& key : {QStringLiteral("clockMs"), QStringLiteral("anchorMs")}) {
            // Milliseconds since 1970 are about 1.36e12 in 2013, too large for toInt, hence
            // toInteger.
            ahead.insert(key, ahead.value(key).toInteger() + kAheadMs);
        }
        clock.session->Venue().TakeState(QStringLiteral("hall-1"),
                                         QJsonDocument(ahead).toJson(QJsonDocument::Compact));
        clock.session->Venue().TakeState(QStringLiteral("hall-2"), payload);
        clock.session->Venue().TakeOnline(QStringLiteral("hall-2"), false);
        // Each call makes a new request, so the retrying comparison below asks the server again
        // until both rooms have reached it.
        const auto listed = [&] {
            return QJsonDocument::fromJson(clock.Get(rooms).body)["rooms"].toArray();
        };
        QTRY_COMPARE(listed().size(), 2);
        // The time goes on without a tick, so the new spans can come only from the time of asking:
        // 00:20:01 and three minutes give 00:23:01. The off-line room's span runs on as well, and
        // the same three minutes are its silence.
        clock.time.AdvanceMs(3LL * 60'000);
        const QJsonArray answer = listed();
        QCOMPARE(answer[0]["name"].toString(), QStringLiteral("大ホール"));
        QCOMPARE(answer[0]["look"].toString(), QStringLiteral("normal"));
        QCOMPARE(answer[0]["lookWord"].toString(), QStringLiteral("通常"));
        QCOMPARE(answer[0]["caption"].toString(), clock.session->Model().Caption());
        QCOMPARE(answer[0]["span"].toString(), QStringLiteral("00:23:01"));
        QCOMPARE(answer[1]["span"].toString(), QStringLiteral("00:23:01"));
        QCOMPARE(answer[1]["look"].toString(), QStringLiteral("offline"));
        QCOMPARE(answer[1]["heardAgo"].toString(), QStringLiteral("3分前"));
    }

    // The page writes no word of its own: those beside the clock's texts come with the status,
    // the same as the audience display's.
    void statusCarriesTheDisplaysWords_data() {
        // The keys are the fields of the status's labels object. The words are written out here,
        // so a changed word or a renamed key fails its row.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::newRow("next item") << QStringLiteral("next") << QStringLiteral("次:");
        QTest::newRow("exam centre") << QStringLiteral("centre") << QStringLiteral("試験場");
        QTest::newRow("exam start") << QStringLiteral("start") << QStringLiteral("開始");
        QTest::newRow("exam finish") << QStringLiteral("finish") << QStringLiteral("終了");
        QTest::newRow("end clock") << QStringLiteral("end") << QStringLiteral("終了予定時刻");
        QTest::newRow("current clock") << QStringLiteral("current") << QStringLiteral("現在時刻");
        QTest::newRow("overtime") << QStringLiteral("overtime") << QStringLiteral("超過");
    }

    void statusCarriesTheDisplaysWords() {
        QFETCH(QString, key);
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        const TAnswer status = clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken());
        QCOMPARE(status.status, 200);
        const QJsonObject labels = QJsonDocument::fromJson(status.body)
                                       .object()
                                       .value(QStringLiteral("labels"))
                                       .toObject();
        // QTEST compares with the current row's "word" column. A missing key reads as an empty
        // string, which no row expects.
        QTEST(labels.value(key).toString(), "word");
    }

    // Started over the API at any second, the page is given the start and end with their
    // seconds, where the window keeps whole minutes.
    void startedNowTheStatusKeepsTheSeconds() {
        Clock clock;
        // The 27 seconds matter: at a whole minute the page's times and the window's would agree.
        // One hour from 10:04:27 is 11:04:27, which the model shows as 11:04.
        clock.ticks.TickUntil(At(2013, 3, 1, 10, 4, 27));
        QCOMPARE(clock.Listen(), QString());
        QCOMPARE(clock.Apply(QJsonArray{"--start", "now"}, clock.ControlToken()).status, 200);
        const QJsonObject status =
            QJsonDocument::fromJson(
                clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken()).body)
                .object();
        QCOMPARE(status.value(QStringLiteral("start")).toString(), QStringLiteral("10:04:27"));
        QCOMPARE(status.value(QStringLiteral("end")).toString(), QStringLiteral("11:04:27"));
        QCOMPARE(clock.session->Model().EndClock().clock, QStringLiteral("11:04"));
    }

    // The page is coloured as the room's display is.
    void statusCarriesTheRoomsTheme_data() {
        // The section is appended to the base settings. With none, or with a name that is not
        // known, the status must say dark.
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("theme");
        QTest::newRow("none named") << QByteArray() << QStringLiteral("dark");
        QTest::newRow("light") << QByteArray("[Audience]\nTheme=light\n")
                               << QStringLiteral("light");
        QTest::newRow("unknown") << QByteArray("[Audience]\nTheme=sepia\n")
                                 << QStringLiteral("dark");
    }

    void statusCarriesTheRoomsTheme() {
        QFETCH(QByteArray, section);
        Clock clock(kHour + section);
        QCOMPARE(clock.Listen(), QString());
        const TAnswer status = clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken());
        QCOMPARE(status.status, 200);
        QTEST(
            QJsonDocument::fromJson(status.body).object().value(QStringLiteral("theme")).toString(),
            "theme");
    }

    // An installed clock's first run has no configuration folder yet: the tokens make it.
    void theFirstListenMakesTheSettingsFolder() {
        QTemporaryDir dir;
        // A variable that is not set gives a null array and one set to nothing an empty one; the
        // difference decides below whether it is unset or put back.
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        // This folder does not exist, so the settings path falls to the configuration home. That
        // is checked before a session starts, so the test cannot write into the user's own
        // settings.
        const QString appDir = dir.path() + QStringLiteral("/no-such-folder/");
        const QString settings = SettingsFilePath(appDir);
        QVERIFY(settings.startsWith(dir.filePath(QStringLiteral("config/"))));
        {
            // The block ends the session before the file and its folder are looked at.
            FakeTimeSource time(kTen);
            TClockSession session(time, appDir, [] { return true; });
            QCOMPARE(session.Web().Start(ListenOn(FreePort())), QString());
        }
        // Put back before the last checks, since a failing check leaves the function at once and
        // later tests share this process.
        if (home.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", home);
        }
        QVERIFY(IsWebToken(LoadWebRecord(QFile::encodeName(settings).toStdString()).viewToken));
        // The comparison is exact, so any bit for the group or for others fails it, on the folder
        // as on the file.
        QCOMPARE(ModeOf(QFileInfo(settings).absolutePath()), 0700u);
        QCOMPARE(ModeOf(settings), 0600u);
    }

    // Tokens found in a file others may read are taken from them before the server serves.
    void aReadableFileWithTokensIsMadePrivate() {
        // Chosen before the clock is made, because the address has to stand in the settings file
        // that the session reads.
        const quint16 port = FreePort();
        Clock clock(kHour + QByteArray("[Web]\nListen=127.0.0.1:") + QByteArray::number(port) +
                    "\nViewToken=0123456789abcdef0123456789abcdef\n"
                    "ControlToken=fedcba9876543210fedcba9876543210\n");
        const QString settings = clock.appDir + QStringLiteral("Pavrelo.ini");
        // Sets 0644 outright, so that the test does not depend on the mode the fixture's file was
        // made with; the next check confirms the starting point.
        QVERIFY(QFile::setPermissions(
            settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(ModeOf(settings), 0644u);
        QCOMPARE(clock.session->Web().Start({}), QString());
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Listening);
        QCOMPARE(ModeOf(settings), 0600u);
        // Only the mode changes: the tokens stay, so addresses already handed out go on working.
        QCOMPARE(clock.ControlToken(), QStringLiteral("fedcba9876543210fedcba9876543210"));
    }

    // The section's connections per address reach the server: with one, a viewer holds its
    // address's only place.
    void connectionsPerAddressAsTheSectionSays() {
        Clock clock(kHour + "[Web]\nPerAddress=1\n");
        QCOMPARE(clock.Listen(), QString());
        // Starting the server rewrites the section with the new address and tokens, and the limit
        // must survive that.
        QCOMPARE(clock.Record().perAddress, 1);
        const QString status = QStringLiteral("/api/status?t=") + clock.ViewToken();
        // The plain request shows that one connection is let in and gives its place back, as the
        // viewer can connect after it. The viewer then stays connected, so the same request gets
        // 503. Without the check on its state the 503 would not show who holds the place.
        QCOMPARE(clock.Get(status).status, 200);
        Viewer viewer(clock, clock.ViewToken());
        QCOMPARE(viewer.socket.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(clock.Get(status).status, 503);
    }

    // New tokens shut out whoever held the old ones, at once and for later runs.
    void renewedTokensShutOutTheOldOnes() {
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        const QString oldView = clock.ViewToken();
        TLaunchOptions renew;
        // Only the renewal is asked for, with no address, so the server has to go on at the same
        // port: the new token is answered there and the old one refused.
        renew.web.renewTokens = true;
        QVERIFY(clock.session->Requests().Request(renew).ok);
        QVERIFY(clock.ViewToken() != oldView);
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + oldView).status, 401);
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken()).status, 200);
    }

    // A port in use leaves the clock running without the server, says why, and keeps the
    // choice for the next run; --no-web turns it off and forgets it.
    void aPortInUseIsRefusedAndOffIsOff() {
        Clock clock;
        QTcpServer holder;
        // Port 0 lets the system pick a free one, which this server then holds while the clock
        // tries to listen on it.
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        QSignalSpy changed(&clock.session->Web(), &TWebSwitch::changed);
        const QString refused = clock.session->Web().Start(ListenOn(holder.serverPort()));
        QVERIFY2(refused.contains(QStringLiteral("in use")), qPrintable(refused));
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Refused);
        QCOMPARE(clock.session->Room().State().webServer, QStringLiteral("refused"));
        QCOMPARE(clock.session->Web().Refusal(), refused);
        QVERIFY(!changed.isEmpty());
        QVERIFY(!clock.Record().listen.empty());
        // A tick after the refusal shows that the clock itself goes on without its server.
        clock.ticks.Tick();
        QVERIFY(!clock.session->Model().Span().isEmpty());

        // Read before the close, after which serverPort gives 0.
        const quint16 port = holder.serverPort();
        holder.close();
        TLaunchOptions later;
        later.web = ListenOn(port);
        const TApplyResult listened = clock.session->Requests().Request(later);
        QVERIFY2(listened.ok, listened.error.c_str());
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Listening);
        QCOMPARE(clock.session->Room().State().webServer, QStringLiteral("listening"));
        // Set by hand, since this start did not go through Listen and Url would otherwise still
        // point at port 0.
        clock.port = port;
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken()).status, 200);

        TLaunchOptions off;
        off.web.off = true;
        QVERIFY(clock.session->Requests().Request(off).ok);
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Off);
        QCOMPARE(clock.session->Room().State().webServer, QStringLiteral("off"));
        QVERIFY(clock.Record().listen.empty());
        // With nothing listening the connection itself fails, so there is no HTTP status and the
        // answer reads 0.
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken()).status, 0);
    }

    // Each row gives the arguments, the HTTP status and a part of the answer. Accepted rows leave
    // the text empty, which any body contains, so there the status and the clock's state do the
    // checking. The lengths stand about the limits: a subject of 100 characters passes and one of
    // 5000 does not, and a note of 501 is one over.
    void applyActsAsALaterStart_data() {
        QTest::addColumn<QJsonArray>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("limit") << QJsonArray{"--limit", "0:45"} << 200 << QString();
        QTest::newRow("message") << QJsonArray{"--message", "あと5分", "--flash"} << 200
                                 << QString();
        QTest::newRow("bad limit")
            << QJsonArray{"--limit", "0:75"} << 422 << QStringLiteral("--limit");
        QTest::newRow("unknown") << QJsonArray{"--format-disk"} << 422
                                 << QStringLiteral("format-disk");
        QTest::newRow("status") << QJsonArray{"--status"} << 422
                                << QStringLiteral("only options that change it");
        QTest::newRow("move the server") << QJsonArray{"--web", "0.0.0.0:8730"} << 422
                                         << QStringLiteral("not taken over the web");
        QTest::newRow("server off")
            << QJsonArray{"--no-web"} << 422 << QStringLiteral("not taken over the web");
        // The expected text speaks of the web and not of the file, so the option itself is
        // refused, whatever the file holds.
        QTest::newRow("a file") << QJsonArray{"--programme", "/etc/passwd"} << 422
                                << QStringLiteral("not loaded over the web");
        QTest::newRow("a papers file")
            << QJsonArray{"--papers", "/etc/passwd"} << 422
            << QStringLiteral("a papers file is not loaded over the web");
        QTest::newRow("a subject at the most")
            << QJsonArray{"--subject", QString(100, u's')} << 200 << QString();
        QTest::newRow("a subject too long")
            << QJsonArray{"--subject", QString(5000, u's')} << 422
            << QStringLiteral("--subject takes at most 100 characters");
        QTest::newRow("a subject with an escape")
            << QJsonArray{"--subject", QStringLiteral("A\x1b[31m")} << 422
            << QStringLiteral("--subject takes no control characters");
        QTest::newRow("a note") << QJsonArray{"--note", "受験者 入室"} << 200 << QString();
        QTest::newRow("a note too long") << QJsonArray{"--note", QString(501, u'n')} << 422
                                         << QStringLiteral("--note takes at most 500 characters");
        QTest::newRow("a note with an escape")
            << QJsonArray{"--note", QStringLiteral("a\x1b[2Jb")} << 422
            << QStringLiteral("--note takes no control characters");
        // JSON carries a NUL as an escape, so it reaches the server inside the text instead of
        // ending it.
        QTest::newRow("a message with a NUL")
            << QJsonArray{"--message", QStringLiteral("a") + QChar(u'\0')} << 422
            << QStringLiteral("--message takes no control characters");
    }

    // What a control surface posts is applied as a later start's options would be, and refused
    // with the reason; the server's own options and files of this computer are not for it, nor
    // texts for the room too long or holding control characters.
    void applyActsAsALaterStart() {
        QFETCH(QJsonArray, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        const TAnswer answer = clock.Apply(arguments, clock.ControlToken());
        QCOMPARE(answer.status, status);
        QVERIFY2(QString::fromUtf8(answer.body).contains(said), answer.body.constData());
        const TClockSettings& settings = clock.session->Model().Settings();
        // Checked both ways: the minutes are 45 exactly when the limit row was accepted. The clock
        // starts at one hour and no minutes, so a refused request that still changed the limit to
        // 45, or another option that did, would show here.
        QCOMPARE(settings.limitm == 45,
                 arguments.first() == QStringLiteral("--limit") && status == 200);
        // True when this row used the given option and was accepted. Comparing each part of the
        // clock with it also shows that the other rows left that part alone.
        const auto taken = [&](const char* option) {
            return arguments.first() == QLatin1String(option) && status == 200;
        };
        QCOMPARE(!clock.session->Message().Text().isEmpty(), taken("--message"));
        QCOMPARE(clock.session->Exam().Subject(),
                 taken("--subject") ? arguments.at(1).toString() : QString());
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Listening);
        // The same arguments with the view token get 401 even where they are wrong in themselves,
        // so the token is judged before what is asked.
        QCOMPARE(clock.Apply(arguments, clock.ViewToken()).status, 401);
    }

    // The operator's page, holding the control token alone, follows the clock (the audience
    // display and the server among it) over the viewers' socket, the token offered as a
    // subprotocol, and opens and closes the display; the control token is never taken from an
    // address.
    void theOperatorsPageFollowsAndChanges() {
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        const QString control = clock.ControlToken();
        // The page is served without a token, since the one in its address stands after "#" and
        // never reaches the server. It must therefore hold no secret itself.
        const TAnswer page = clock.Get(QStringLiteral("/control"));
        QCOMPARE(page.status, 200);
        QVERIFY(!page.body.contains(control.toLatin1()));
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + control).status, 401);

        QWebSocket socket;
        QJsonObject last;
        // Only the latest status is kept; the checks below wait for a state and do not count
        // messages.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&last](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.value(QStringLiteral("type")) == QStringLiteral("status")) {
                last = message.value(QStringLiteral("status")).toObject();
            }
        });
        QWebSocketHandshakeOptions options;
        // A browser's script cannot set an Authorization header on a WebSocket, but it can name
        // subprotocols, so the token travels as one of them beside the protocol's own name.
        options.setSubprotocols({QStringLiteral("pavrelo-control"), "bearer." + control});
        QUrl url = clock.Url(QStringLiteral("/api/ws"));
        url.setScheme(QStringLiteral("ws"));
        socket.open(QNetworkRequest(url), options);
        // Before the first status this value is undefined, which is not equal to false, so the
        // first wait ends only when a status has really arrived.
        const auto audience = [&last] { return last.value(QStringLiteral("audience")); };
        QTRY_COMPARE_WITH_TIMEOUT(audience(), QJsonValue(false), 10000);
        QCOMPARE(last.value(QStringLiteral("webServer")).toString(), QStringLiteral("listening"));

        // The change is posted over HTTP and seen over the socket, which shows that viewers are
        // told of it without asking.
        QCOMPARE(clock.Apply({"--audience"}, control).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(audience(), QJsonValue(true), 10000);
        QCOMPARE(clock.Apply({"--close-audience"}, control).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(audience(), QJsonValue(false), 10000);
        QVERIFY(!clock.session->Audience().IsOpen());
    }

    // A note over HTTP goes into the journal with the peer's address, and so does the request.
    void applyNotesInTheJournalWithThePeer() {
        Clock clock;
        QCOMPARE(clock.Listen(), QString());
        QCOMPARE(clock.Apply({"--note", "避難 開始"}, clock.ControlToken()).status, 200);
        // One character over the limit: this leaves a request entry with its refusal, but no note.
        QCOMPARE(clock.Apply({"--note", QString(501, u'n')}, clock.ControlToken()).status, 422);
        const std::string folder = clock.session->Journal().Folder();
        // The day is the fake clock's, not the real one.
        const auto entries = [&] { return ReadJournalDay(folder, "2013-03-01"); };
        // Keeps the entries from one source and joins each into a line of kind, text, arguments
        // and refusal, a field that is absent adding nothing. The accepted note gives two lines,
        // the note and then its request, the argument quoted for its space. The refused one gives
        // a single line with the reason straight after the last letter.
        const auto kindsFrom = [&](const std::string& source) {
            QStringList kinds;
            for (const TJournalEntry& entry : entries()) {
                if (entry.source == source) {
                    kinds.append(QString::fromStdString(entry.kind + ' ' + entry.Field("text") +
                                                        entry.Field("args") +
                                                        entry.Field("refused")));
                }
            }
            return kinds;
        };
        QTRY_COMPARE(kindsFrom("http 127.0.0.1"),
                     (QStringList{QStringLiteral("note 避難 開始"),
                                  QStringLiteral("request --note \"避難 開始\""),
                                  QStringLiteral("request --note ") + QString(501, u'n') +
                                      QStringLiteral("--note takes at most 500 characters")}));
    }

    // Viewers are told of changes, not of the seconds running on, which they draw themselves; a
    // second that does not follow (the wall clock set on) is a change.
    void viewersHearOfChangesNotOfSeconds() {
        Clock clock;
        clock.ticks.Tick();
        QCOMPARE(clock.Listen(), QString());
        Viewer viewer(clock, clock.ViewToken());
        // Connecting alone brings exactly one status, so a new viewer has the full state before
        // anything changes.
        QList<QJsonObject> first = viewer.StatusesBefore(1);
        QCOMPARE(first.size(), 1);
        QVERIFY2(first.first().contains(QStringLiteral("span")),
                 QJsonDocument(first.first()).toJson().constData());
        QCOMPARE(first.first().value(QStringLiteral("span")).toString(),
                 clock.session->Model().Span());

        // Thirty seconds that follow one another must bring nothing.
        clock.ticks.TickUntil(At(2013, 3, 1, 10, 0, 30));
        const QList<QJsonObject> ticked = viewer.StatusesBefore(2);
        QCOMPARE(ticked.size(), 0);

        TLaunchOptions message;
        message.message.text = "まとめてください";
        QVERIFY(clock.session->Requests().Request(message).ok);
        const QList<QJsonObject> told = viewer.StatusesBefore(3);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first()
                     .value(QStringLiteral("message"))
                     .toObject()
                     .value(QStringLiteral("text"))
                     .toString(),
                 QStringLiteral("まとめてください"));

        // From 10:00:30 the clock is set to 10:20:00 and ticked once, so the second does not
        // follow the last one. A viewer counting on by itself would be wrong, and is told 1200
        // elapsed seconds.
        clock.time.Set(At(2013, 3, 1, 10, 20, 0));
        clock.ticks.Tick();
        const QList<QJsonObject> jumped = viewer.StatusesBefore(4);
        QCOMPARE(jumped.size(), 1);
        QCOMPARE(jumped.first().value(QStringLiteral("elapsedSeconds")).toInteger(), 20 * 60);
    }

    // The running item's start and the programme's end, each against its plan, in seconds and
    // as the programme window says them; the room's display's offset only while not on time.
    void statusCarriesTheProgrammesOffsets() {
        Clock clock;
        QFile day(clock.dir.filePath(QStringLiteral("day.csv")));
        QVERIFY(day.open(QIODevice::WriteOnly));
        // A runs from 10:00 to 10:10, so B is planned for 10:10, and C has its start fixed at
        // 10:30 and ends at 10:40.
        day.write("title,duration,start\nA,0:10,\nB,0:20,\nC,0:10,10:30\n");
        day.close();
        clock.ticks.Tick();
        QCOMPARE(clock.Listen(), QString());
        TProgrammeRunner& programme = clock.session->Programme();
        QVERIFY(programme.LoadFile(day.fileName()).ok);
        QVERIFY(programme.Next().ok);
        // B starts at 10:15:18 against its plan of 10:10, which is 5 min 18 s or 318 s late. The
        // end is still expected on time, since C keeps its fixed start, so the two offsets must be
        // told apart.
        clock.ticks.TickUntil(At(2013, 3, 1, 10, 15, 18));
        QVERIFY(programme.Next().ok);
        const QString status = QStringLiteral("/api/status?t=") + clock.ViewToken();
        const auto item = [&] {
            return QJsonDocument::fromJson(clock.Get(status).body)
                .object()
                .value(QStringLiteral("item"))
                .toObject();
        };
        // Items count from one here, so B is 2. The status may follow the change a little later,
        // hence the retry; after it one answer is kept, so that the fields compared belong
        // together.
        QTRY_COMPARE(item().value(QStringLiteral("index")).toInt(), 2);
        const QJsonObject told = item();
        QCOMPARE(told.value(QStringLiteral("itemOffsetSeconds")).toInt(), 318);
        QCOMPARE(told.value(QStringLiteral("itemOffset")).toString(),
                 QStringLiteral("開始 5:18 遅れ"));
        QCOMPARE(told.value(QStringLiteral("offsetSeconds")).toInt(), 0);
        QCOMPARE(told.value(QStringLiteral("programmeEnd")).toString(),
                 QStringLiteral("終了見込み 定刻"));
        QCOMPARE(told.value(QStringLiteral("offset")).toString(), QString());
    }

    // Each paper of the sitting with its start, finish, duration, extra-time finishes and
    // whether it stands; none without an exam.
    void statusCarriesThePapers() {
        Clock clock;
        QFile hall(clock.dir.filePath(QStringLiteral("hall.csv")));
        QVERIFY(hall.open(QIODevice::WriteOnly));
        // The first paper names no start and is expected at 10:00, the clock's time. Its hour ends
        // at 11:00, and 25% more is 15 minutes, so the extra-time finish is 11:15. The second has
        // a start of its own and no allowance.
        hall.write(
            "subject,paper,duration,start,allowances\n数学,第1部,1:00,,25%\n"
            "英語,第2部,0:30,10:30,\n");
        hall.close();
        clock.ticks.Tick();
        QCOMPARE(clock.Listen(), QString());
        const QString status = QStringLiteral("/api/status?t=") + clock.ViewToken();
        const auto papers = [&] {
            return QJsonDocument::fromJson(clock.Get(status).body)
                .object()
                .value(QStringLiteral("papers"))
                .toArray();
        };
        QCOMPARE(papers(), QJsonArray());
        TExamBoard& exam = clock.session->Exam();
        QVERIFY(exam.LoadPapers(QFile::encodeName(hall.fileName()).toStdString()).ok);
        // At 10:40 the second paper, from 10:30 to 11:00, is under way and can be stopped. Papers
        // are numbered from zero here, so 1 is the second, as in the status's array.
        clock.ticks.TickUntil(At(2013, 3, 1, 10, 40, 0));
        QVERIFY(exam.StopPaper(1).ok);
        QTRY_COMPARE(papers().size(), 2);
        // Waited for separately, because both papers may be listed before the stop has reached the
        // server.
        QTRY_VERIFY(papers().at(1).toObject().value(QStringLiteral("stopped")).toBool());
        const QJsonObject first = papers().at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("subject")).toString(), QStringLiteral("数学"));
        QCOMPARE(first.value(QStringLiteral("paper")).toString(), QStringLiteral("第1部"));
        QCOMPARE(first.value(QStringLiteral("startIso")).toString(),
                 QStringLiteral("2013-03-01T10:00:00"));
        QCOMPARE(first.value(QStringLiteral("finish")).toString(), QStringLiteral("11:00"));
        QCOMPARE(first.value(QStringLiteral("finishIso")).toString(),
                 QStringLiteral("2013-03-01T11:00:00"));
        QCOMPARE(first.value(QStringLiteral("duration")).toString(), QStringLiteral("1:00"));
        QCOMPARE(first.value(QStringLiteral("stopped")).toBool(), false);
        const QJsonObject extra =
            first.value(QStringLiteral("finishes")).toArray().at(0).toObject();
        QCOMPARE(extra.value(QStringLiteral("allowance")).toString(), QStringLiteral("25%"));
        QCOMPARE(extra.value(QStringLiteral("iso")).toString(),
                 QStringLiteral("2013-03-01T11:15:00"));
        QCOMPARE(papers().at(1).toObject().value(QStringLiteral("start")).toString(),
                 QStringLiteral("10:30"));
    }

    // One address that only this computer can reach, and one that stands for all its network
    // interfaces.
    void controlAddressesHoldTheTokenInTheFragment_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("this computer") << QStringLiteral("127.0.0.1");
        QTest::newRow("the local network") << QStringLiteral("0.0.0.0");
    }

    // The control page is offered on each address the page is, the control token after "#"
    // alone, which a browser never sends; neither list holds the other's token, and neither
    // exists while the server is off.
    void controlAddressesHoldTheTokenInTheFragment() {
        QFETCH(QString, host);
        Clock clock;
        QVERIFY(clock.session->Web().ControlAddresses().isEmpty());
        clock.port = FreeNetworkPort();
        // Started directly, since Listen would bind to loopback in both rows.
        QCOMPARE(clock.session->Web().Start(ListenOn(clock.port, host.toStdString())), QString());
        const QStringList pages = clock.session->Web().PageAddresses();
        const QStringList controls = clock.session->Web().ControlAddresses();
        QVERIFY(!pages.isEmpty());
        // The two lists run in parallel, and the loop relies on it: entry i of each must name the
        // same host.
        QCOMPARE(controls.size(), pages.size());
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QUrl page(pages[i]);
            const QUrl control(controls[i]);
            QCOMPARE(control.scheme(), QStringLiteral("http"));
            QCOMPARE(control.host(), page.host());
            QCOMPARE(control.port(), int(clock.port));
            QCOMPARE(control.path(), QStringLiteral("/control"));
            QVERIFY(!control.hasQuery());
            QCOMPARE(control.fragment(), QStringLiteral("t=") + clock.ControlToken());
            // The part before "#" is what a browser would send or a server log, so the token must
            // be absent from the whole of it, not only from the query.
            QVERIFY(!controls[i].section(u'#', 0, 0).contains(clock.ControlToken()));
            QVERIFY(!controls[i].contains(clock.ViewToken()));
            QVERIFY(!pages[i].contains(clock.ControlToken()));
        }
        TLaunchOptions off;
        off.web.off = true;
        QVERIFY(clock.session->Requests().Request(off).ok);
        QVERIFY(clock.session->Web().ControlAddresses().isEmpty());
    }

    // The F6 window's switch goes through the clock's requests: the server, the settings file and
    // the room follow it, and it follows a change asked from elsewhere.
    void theF6SwitchServesThroughTheClock() {
        Clock clock;
        TMainForm& main = clock.session->Window();
        main.show();
        main.activateWindow();
        // Key events go to the active window, so the test has to wait until the window system has
        // made it so.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F6);
        QTRY_VERIFY(qobject_cast<TWebLinkWindow*>(QApplication::activeWindow()) != nullptr);
        QWidget* window = QApplication::activeWindow();
        auto* port = window->findChild<QSpinBox*>(QStringLiteral("port"));
        clock.port = FreePort();
        port->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the old number so that the typed one replaces it, and Return commits it.
        // The server must still be off afterwards: choosing a port alone starts nothing.
        QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(port, QString::number(clock.port));
        QTest::keyClick(port, Qt::Key_Return);
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Off);

        QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("thisComputer")),
                          Qt::LeftButton);
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Listening);
        QCOMPARE(QString::fromStdString(clock.Record().listen),
                 QStringLiteral("127.0.0.1:%1").arg(clock.port));
        QCOMPARE(clock.session->Room().State().webServer, QStringLiteral("listening"));
        QCOMPARE(clock.Get(QStringLiteral("/api/status?t=") + clock.ViewToken()).status, 200);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("thisComputerOnly"))->text(),
                 QStringLiteral("このコンピューターのみ"));
        // The address is a loopback one, which no other device could open, so the window offers no
        // code to scan.
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("qr")) == nullptr);

        // The move is asked for outside the window, whose port box must then show the new number
        // without being touched.
        const quint16 later = FreePort();
        TLaunchOptions moved;
        moved.web = ListenOn(later);
        QVERIFY(clock.session->Requests().Request(moved).ok);
        QCOMPARE(port->value(), int(later));

        // The same switch turns the server off, and the stored address goes with it, so a later
        // run would not listen again.
        QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("off")), Qt::LeftButton);
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Off);
        QVERIFY(clock.Record().listen.empty());
        QCOMPARE(clock.session->Room().State().webServer, QStringLiteral("off"));
    }
};

// Supplies main with the one QApplication that the tests share. The moc include after it is needed
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(WebServiceTest)
#include "WebServiceTest.moc"

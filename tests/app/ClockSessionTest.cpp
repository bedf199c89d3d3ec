#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "app/ClockSession.h"
#include "app/SingleInstance.h"
#include "model/CommandLine.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/support/ClockBusClient.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/ModalDismisser.h"
#include "tests/support/SessionFixture.h"

Q_DECLARE_METATYPE(TLaunchOptions)
Q_DECLARE_METATYPE(TRoomState)

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

struct Session : SessionFixture {
    explicit Session(const QByteArray& settings = kWarned)
        : SessionFixture(QStringLiteral("clock-session-test"), kTen, settings) {}
};

// Several things asked at once, as a later start, the bus or the web page asks them.
TLaunchOptions ExamDetails() {
    TLaunchOptions options;
    options.exam.centre = "12345";
    options.exam.subject = "数学";
    options.exam.paper = "第1問";
    return options;
}

TLaunchOptions MessageAndSubject() {
    TLaunchOptions options;
    options.message.text = "まとめてください";
    options.exam.subject = "数学";
    return options;
}

TLaunchOptions LimitAndStart() {
    TLaunchOptions options;
    options.limit = TLaunchOptions::TLimit{0, 30};
    TLaunchOptions::TStart start;
    start.hour = 10;
    start.minute = 10;
    options.start = start;
    return options;
}

TLaunchOptions NextItemAndMessage() {
    TLaunchOptions options;
    options.programme.step = TProgrammeOptions::TStep::Next;
    options.message.text = "まとめてください";
    return options;
}

TLaunchOptions SameLimit() {
    TLaunchOptions options;
    options.limit = TLaunchOptions::TLimit{1, 0};
    return options;
}

// The session's display put up over the main window and given the keyboard, as with one screen.
TAudienceDisplay* ActiveDisplay(Session& s) {
    s.session->Window().show();
    s.session->Audience().Open();
    TAudienceDisplay* display = s.session->Audience().Display();
    display->activateWindow();
    return QTest::qWaitForWindowActive(display) ? display : nullptr;
}

const char* ActiveWindowClass() {
    const QWidget* active = QApplication::activeWindow();
    return active ? active->metaObject()->className() : "";
}

}  // namespace

class ClockSessionTest : public QObject {
    Q_OBJECT

private:
    ClockBusClient client_;
    QTemporaryDir runtime_;

private slots:
    // The instance's lock lives in the runtime folder.
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path())); }

    void requestsReachTheWindowAndTheDisplay() {
        Session s;
        TClockSession& clock = *s.session;
        QCOMPARE(client_.Call(QStringLiteral("Fold")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(clock.Window().IsFolded());
        client_.Call(QStringLiteral("Unfold"));
        QVERIFY(!clock.Window().IsFolded());
        client_.Call(QStringLiteral("OpenAudience"));
        QVERIFY(clock.Audience().IsOpen());
        client_.Call(QStringLiteral("CloseAudience"));
        QVERIFY(!clock.Audience().IsOpen());
        const QString xml = client_
                                .Call(QStringLiteral("Introspect"), {},
                                      QStringLiteral("org.freedesktop.DBus.Introspectable"))
                                .arguments()
                                .value(0)
                                .toString();
        QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.pavrelo.Pavrelo.Clock\">")));
        QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.freedesktop.Application\">")));
    }

    // A dialog works on a copy of the settings: a change from outside meanwhile is refused
    // rather than lost on the dialog's OK.
    void aDialogOpenRefusesChanges() {
        Session s;
        QDBusMessage reply;
        QDBusMessage unfold;
        ModalDismisser dismiss(QStringLiteral("OKBtn"), [&](QDialog&) {
            reply = client_.Call(QStringLiteral("SetLimit"), {0u, 20u});
            unfold = client_.Call(QStringLiteral("Unfold"));
        });
        s.session->Window().findChild<QAction*>(QStringLiteral("MISsetting"))->trigger();
        QCOMPARE(dismiss.Seen(), 1);
        QCOMPARE(reply.errorMessage(), QString::fromLatin1(TClockRequests::kDialogOpen));
        QCOMPARE(unfold.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(s.session->Model().Settings().limith, 1);
        QCOMPARE(client_.Call(QStringLiteral("SetLimit"), {0u, 20u}).type(),
                 QDBusMessage::ReplyMessage);
    }

    // The dialogs' OKs go through the same handler as every other program's request, once the
    // dialog is gone: one still open would have it refused.
    void aDialogsOkIsCarriedOutByTheHandler_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("settings") << QByteArray("MISsetting");
        QTest::newRow("start time") << QByteArray("MISstime");
    }

    void aDialogsOkIsCarriedOutByTheHandler() {
        QFETCH(QByteArray, item);
        Session s;
        ModalDismisser dismiss(QStringLiteral("OKBtn"), [](QDialog& dialog) {
            if (auto* hour = dialog.findChild<QWidget*>(QStringLiteral("UDhour"))) {
                QTest::keyClick(hour, Qt::Key_Up);
            }
            if (auto* hour = dialog.findChild<QLineEdit*>(QStringLiteral("Ehour"))) {
                hour->setText(QStringLiteral("9"));
            }
        });
        s.session->Window().findChild<QAction*>(QString::fromLatin1(item))->trigger();
        QCOMPARE(dismiss.Seen(), 1);
        const TPeriodClock& clock = s.session->Model().Clock();
        if (item == "MISsetting") {
            QCOMPARE(s.session->Model().Settings().limith, 2);
            QCOMPARE(clock.EndTime(), At(2013, 3, 1, 12, 0));
        } else {
            QCOMPARE(clock.StartTime(), At(2013, 3, 1, 9, 0));
            QCOMPARE(clock.EndTime(), At(2013, 3, 1, 10, 0));
        }
    }

    void f11AndClosingTheWindowDriveTheDisplay() {
        Session s;
        TMainForm& window = s.session->Window();
        TAudiencePresence& audience = s.session->Audience();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F11);
        QPointer<TAudienceDisplay> display = audience.Display();
        QVERIFY(display != nullptr && display->isVisible());
        QCOMPARE(display->geometry(), QGuiApplication::primaryScreen()->geometry());
        window.findChild<QAction*>(QStringLiteral("MIVicon"))->trigger();
        QVERIFY(window.IsFolded());
        QVERIFY(display->isVisible());
        audience.Toggle();
        QVERIFY(!audience.IsOpen());
        audience.Toggle();
        display = audience.Display();
        window.close();
        QVERIFY(!display || !display->isVisible());
    }

    // The display opened and closed by request, as a later start or the web asks, and the room's
    // state (the web page's) saying so each time.
    void requestsOpenAndCloseTheDisplay() {
        Session s;
        TAudiencePresence& audience = s.session->Audience();
        const auto shown = [&s] {
            return s.session->WebFeed().Status().value(QStringLiteral("audience")).toBool();
        };
        const auto request = [&s](const char* option) {
            return s.session->Requests()
                .Request(
                    ParseCommandLine({QStringLiteral("pavrelo"), QLatin1String(option)}).options)
                .ok;
        };
        QVERIFY(!shown());
        QVERIFY(request("--audience"));
        QVERIFY(audience.IsOpen());
        QVERIFY(shown());
        QVERIFY(request("--close-audience"));
        QVERIFY(!audience.IsOpen());
        QVERIFY(!s.session->Room().State().audienceOpen);
        QVERIFY(!shown());
        QVERIFY(request("--close-audience"));
        QVERIFY(!audience.IsOpen());
    }

    // Texts for the room given on the command line, at the first start or a later one, are
    // refused with the reason when too long or holding control characters.
    void roomTextsOnTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("subject") << QStringList{"--subject", QString(101, u'数')}
                                 << "--subject takes at most 100 characters";
        QTest::newRow("paper") << QStringList{"--paper", QStringLiteral("1\x1b[2J")}
                               << "--paper takes no control characters";
        QTest::newRow("centre") << QStringList{"--centre", QStringLiteral("A\x7f")}
                                << "--centre takes no control characters";
        QTest::newRow("message") << QStringList{"--message", QStringLiteral("\x1b]0;title\a")}
                                 << "--message takes no control characters";
    }

    void roomTextsOnTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        Session s;
        const TCommandLine command = ParseCommandLine(QStringList{"pavrelo"} + arguments);
        QCOMPARE(command.action, TCommandLine::TAction::Run);
        const TApplyResult applied = s.session->Requests().Request(command.options);
        QVERIFY(!applied.ok);
        QCOMPARE(QString::fromStdString(applied.error), reason);
        TExamBoard& exam = s.session->Exam();
        QCOMPARE(exam.Centre() + exam.Subject() + exam.Paper(), QString());
        QVERIFY(!s.session->Message().Shown());
    }

    // A request that sets the period and its start together shows only where it lands: at
    // 10:50 of a 10:00-11:00 period a limit of 0:30 with the old start would be overtime.
    void aCombinedRequestShowsNothingOnTheWay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("state");
        QTest::newRow("limit and start")
            << QStringList{"--limit", "0:30", "--start", "now"} << "running";
        QTest::newRow("warnings and start")
            << QStringList{"--warn", "40,30", "--start", "10:50"} << "running";
        QTest::newRow("limit, warnings and start, still warned")
            << QStringList{"--limit", "0:20", "--warn", "20,15", "--start", "now"}
            << "yellow-notice";
    }

    void aCombinedRequestShowsNothingOnTheWay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, state);
        Session s;
        TClockModel& model = s.session->Model();
        s.session->Audience().Open();
        TAudienceDisplay* display = s.session->Audience().Display();
        s.ticks.TickUntil(At(2013, 3, 1, 10, 50, 2));
        s.ticks.Tick();
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        QSignalSpy looks(&model, &TClockModel::styleChanged);
        QSignalSpy cues(&model, &TClockModel::cueGiven);

        QCOMPARE(client_.Call(QStringLiteral("Apply"), {arguments}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(model.StateName(), state);
        for (const QList<QVariant>& look : looks) {
            QVERIFY(look.at(0).value<TStatusStyle>() != ssOvertime);
        }
        for (const QList<QVariant>& cue : cues) {
            QVERIFY(cue.at(0).value<TAlertCue>() != TAlertCue::End);
        }
        QVERIFY(!display->IsFlashing());
        client_.Call(QStringLiteral("Status"));  // every signal sent before this answer has arrived
        QTRY_COMPARE(recorder.changes.size(), 1);
        QCOMPARE(recorder.changes[0].value(QStringLiteral("State"), state).toString(), state);
        QVERIFY(recorder.changes[0].contains(QStringLiteral("EndTime")));
    }

    // However many things one request changes, the room is told once, with all of them; a
    // request that changes nothing it sees tells it nothing.
    void aRequestTellsTheRoomOnce_data() {
        QTest::addColumn<TLaunchOptions>("options");
        QTest::addColumn<int>("told");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("item");
        QTest::addColumn<qlonglong>("toEnd");
        const QString message = QStringLiteral("まとめてください");
        const QString subject = QStringLiteral("数学");
        QTest::newRow("examDetails") << ExamDetails() << 1 << QString() << subject
                                     << QStringLiteral("第1問") << QString() << 3600LL;
        QTest::newRow("messageAndSubject")
            << MessageAndSubject() << 1 << message << subject << QString() << QString() << 3600LL;
        QTest::newRow("limitAndStart")
            << LimitAndStart() << 1 << QString() << QString() << QString() << QString() << 2400LL;
        QTest::newRow("nextItemAndMessage") << NextItemAndMessage() << 1 << message << QString()
                                            << QString() << QStringLiteral("基調講演") << 1200LL;
        QTest::newRow("nothing") << TLaunchOptions() << 0 << QString() << QString() << QString()
                                 << QString() << 3600LL;
        QTest::newRow("sameLimit")
            << SameLimit() << 0 << QString() << QString() << QString() << QString() << 3600LL;
    }

    void aRequestTellsTheRoomOnce() {
        QFETCH(TLaunchOptions, options);
        QFETCH(int, told);
        QFETCH(QString, message);
        QFETCH(QString, subject);
        QFETCH(QString, paper);
        QFETCH(QString, item);
        QFETCH(qlonglong, toEnd);
        Session s;
        QVERIFY(s.session->Programme().LoadFile(WrittenProgramme(s.dir)).ok);
        s.ticks.Tick();
        QSignalSpy changes(&s.session->Room(), &TRoomStateBuilder::changed);

        QVERIFY(s.session->Requests().Request(options).ok);
        QCOMPARE(changes.size(), told);
        const TRoomState& state = s.session->Room().State();
        if (told > 0) {
            QCOMPARE(changes.last().first().value<TRoomState>(), state);
        }
        QCOMPARE(state.message, message);
        QCOMPARE(state.subject, subject);
        QCOMPARE(state.paper, paper);
        QCOMPARE(state.itemTitle, item);
        QCOMPARE(state.toEndSeconds, toEnd);
    }

    // A tick while a request is carried out is told with the rest of the request.
    void aTickWithinARequestIsToldWithIt() {
        Session s;
        s.ticks.Tick();
        QSignalSpy changes(&s.session->Room(), &TRoomStateBuilder::changed);
        QObject::connect(&s.session->Message(), &TPresenterMessage::changed, [&s] {
            s.time.Set(kTen + 5.0 / 86400);
            s.session->Model().Tick();
        });

        QVERIFY(s.session->Requests().Request(MessageAndSubject()).ok);
        QCOMPARE(changes.size(), 1);
        const TRoomState& state = s.session->Room().State();
        QCOMPARE(changes.last().first().value<TRoomState>(), state);
        QCOMPARE(state.elapsedSeconds, 5LL);
        QCOMPARE(state.message, QStringLiteral("まとめてください"));
        QCOMPARE(state.subject, QStringLiteral("数学"));
    }

    // Where no session bus is expected, there is no service to touch one.
    void noBusNoService() {
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QTemporaryDir dir;
        FakeTimeSource time(kTen);
        TClockSession session(time, WithSettings(dir, kWarned), [] { return true; });
        QCOMPARE(session.StartService(), nullptr);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(session.StartService() != nullptr);
    }

    // The parts go in the reverse order of their making: the display, closed as it goes,
    // still has the settings to record its screen in, and the bus forgets the clock.
    void aSessionEndedWithoutClosingLeavesNothingBehind() {
        Session s;
        QCOMPARE(QGuiApplication::screens().size(), 2);
        s.session->Audience().Open();
        QVERIFY(s.session->Audience().IsOpen());
        s.session.reset();
        const QDBusMessage reply = client_.Call(QStringLiteral("Status"));
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    }

    // The web server and all it links stay out of a clock that does not serve: every window
    // opened and every request taken, none of them is in the process.
    // Every view of the room tells the same second as the window's span, on either side of a
    // second's boundary, at the period's end and in overtime; the bus counts the remaining
    // time below zero once it is over.
    void everyViewTellsTheSameSecond_data() {
        QTest::addColumn<TDateTime>("moment");
        QTest::addColumn<bool>("showElapsed");
        QTest::addColumn<qlonglong>("elapsed");
        QTest::addColumn<qlonglong>("remaining");
        QTest::addColumn<QString>("span");
        // The room reads it without empty hours, and the time over the end with a plus.
        QTest::addColumn<QString>("roomSpan");
        QTest::newRow("justBeforeASecond")
            << At(2013, 3, 1, 10, 49, 49, 999) << false << 2989LL << 611LL << "00:10:11"
            << "10:11";
        QTest::newRow("justAfterIt")
            << At(2013, 3, 1, 10, 49, 50, 1) << true << 2990LL << 610LL << "00:49:50"
            << "49:50";
        QTest::newRow("justBeforeTheEnd")
            << At(2013, 3, 1, 10, 59, 59, 999) << false << 3599LL << 1LL << "00:00:01"
            << "0:01";
        QTest::newRow("atTheEnd") << At(2013, 3, 1, 11, 0, 0, 1) << true << 3600LL << 0LL
                                  << "01:00:00"
                                  << "1:00:00";
        QTest::newRow("inOvertime")
            << At(2013, 3, 1, 11, 2, 3, 999) << false << 3723LL << -123LL << "00:02:03"
            << "+2:03";
    }

    void everyViewTellsTheSameSecond() {
        QFETCH(TDateTime, moment);
        QFETCH(bool, showElapsed);
        QFETCH(qlonglong, elapsed);
        QFETCH(qlonglong, remaining);
        QFETCH(QString, span);
        Session s;
        TLaunchOptions shown;
        shown.showElapsed = showElapsed;
        QVERIFY(s.session->Requests().Request(shown).ok);
        s.session->Audience().Open();
        // Second by second, as the clock goes, then to the moment itself.
        constexpr TDateTime kSecond = 1.0 / 86400;
        for (int second = 1; kTen + second * kSecond < moment; ++second) {
            s.time.Set(kTen + second * kSecond);
            s.session->Model().Tick();
        }
        s.time.Set(moment);
        s.session->Model().Tick();
        s.ticks.Timer()->stop();

        QCOMPARE(s.session->Model().Span(), span);
        const auto* audienceSpan =
            s.session->Audience().Display()->findChild<QLabel*>(QStringLiteral("span"));
        QTEST(audienceSpan->text(), "roomSpan");
        const QString status =
            client_.Call(QStringLiteral("Status")).arguments().value(0).toString();
        QVERIFY2(status.contains(QLatin1Char(' ') + span), qPrintable(status));
        QCOMPARE(client_.Property(QStringLiteral("ElapsedSeconds")).toLongLong(), elapsed);
        QCOMPARE(client_.Property(QStringLiteral("RemainingSeconds")).toLongLong(), remaining);
        const QJsonObject web = s.session->WebFeed().Status();
        QCOMPARE(web.value(QStringLiteral("span")).toString(), span);
        QCOMPARE(web.value(QStringLiteral("elapsedSeconds")).toInteger(), elapsed);
        QCOMPARE(web.value(QStringLiteral("remainingSeconds")).toInteger(), std::abs(remaining));
    }

    void aClockWithoutTheServerLoadsNoneOfIt() {
        Session s;
        s.session->Audience().Open();
        TLaunchOptions message;
        message.message.text = "a";
        QVERIFY(s.session->Requests().Request(message).ok);
        QCOMPARE(s.session->Web().Start({}), QString());
        s.ticks.Tick();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* library :
             {"libQt6Network", "libssl", "libcrypto", "libqrencode", "pavrelo-web"}) {
            QVERIFY2(!mapped.contains(library), library);
        }
        QCOMPARE(s.session->Web().State(), TWebSwitch::TState::Off);
    }
    // The tool windows' keys act on the display as in the main window: the window comes up in
    // front of the display with the keyboard, its key closes it there, and pressed on the display
    // again the key closes it too.
    void toolKeysActOnTheDisplay_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("toolWindow");
        QTest::newRow("F3, the venue") << int(Qt::Key_F3) << QByteArray("TVenueWindow");
        QTest::newRow("F4, the journal") << int(Qt::Key_F4) << QByteArray("TJournalWindow");
        QTest::newRow("F6, the address") << int(Qt::Key_F6) << QByteArray("TWebLinkWindow");
        QTest::newRow("F7, the message") << int(Qt::Key_F7) << QByteArray("TMessageWindow");
        QTest::newRow("F8, the exam") << int(Qt::Key_F8) << QByteArray("TExamWindow");
        QTest::newRow("F9, the programme") << int(Qt::Key_F9) << QByteArray("TProgrammeWindow");
        QTest::newRow("F12, the console") << int(Qt::Key_F12) << QByteArray("TConsoleWindow");
    }

    void toolKeysActOnTheDisplay() {
        QFETCH(int, key);
        QFETCH(QByteArray, toolWindow);
        Session s;
        TAudienceDisplay* display = ActiveDisplay(s);
        QVERIFY(display != nullptr);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key(key));
        QTRY_COMPARE(QByteArray(ActiveWindowClass()), toolWindow);
        QWidget* tool = QApplication::activeWindow();
        QTest::keyClick(tool, Qt::Key(key));
        QVERIFY(!tool->isVisible());
        QVERIFY(display->isVisible());

        display->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(display));
        QTest::keyClick(display, Qt::Key(key));
        QTRY_VERIFY(tool->isActiveWindow());
        display->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(display));
        QTest::keyClick(display, Qt::Key(key));
        QVERIFY(!tool->isVisible());
        QVERIFY(s.session->Audience().IsOpen());
    }

    // The console is opened by the bus's own method and by a later start's --console, which
    // reaches the clock through Apply; opened, it stays open for either.
    void theConsoleOpensFromTheBus_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("ShowConsole") << "ShowConsole" << QVariantList{};
        QTest::newRow("a later start's --console")
            << "Apply" << QVariantList{QStringList{QStringLiteral("--console")}};
    }

    void theConsoleOpensFromTheBus() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        Session s;
        s.session->Window().show();
        QVERIFY(s.session->Console().Window() == nullptr);
        for (int time = 0; time < 2; ++time) {
            QCOMPARE(client_.Call(method, arguments).type(), QDBusMessage::ReplyMessage);
            QVERIFY(s.session->Console().IsOpen());
        }
        QCOMPARE(s.session->Console().Window()->windowTitle(), QStringLiteral("操作パネル"));
    }

    // The control page's code is shown from the console's button alone, over the console.
    void theConsoleShowsTheControlPagesCode() {
        Session s;
        s.session->Window().show();
        QVERIFY(s.session->ControlLink().Window() == nullptr);
        s.session->Console().Open();
        QWidget* console = s.session->Console().Window();
        auto* button = console->findChild<QPushButton*>(QStringLiteral("controlLink"));
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QStringLiteral("操作用QRコード"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(s.session->ControlLink().Window() != nullptr);
        QTRY_VERIFY(s.session->ControlLink().Window()->isVisible());
        QCOMPARE(s.session->ControlLink().Window()->screen(), console->screen());
    }

    // The room is told whether the display is up, however it opens and closes.
    void theRoomKnowsWhetherTheDisplayIsUp() {
        Session s;
        QVERIFY(!s.session->Room().State().audienceOpen);
        client_.Call(QStringLiteral("OpenAudience"));
        QVERIFY(s.session->Room().State().audienceOpen);
        s.session->Audience().Display()->close();
        QVERIFY(!s.session->Room().State().audienceOpen);
        s.session->Audience().Open();
        QVERIFY(s.session->Room().State().audienceOpen);
        client_.Call(QStringLiteral("CloseAudience"));
        QVERIFY(!s.session->Room().State().audienceOpen);
    }

    // The tool windows' keys on the display leave it its own.
    void theDisplayStillClosesOnItsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("F11") << int(Qt::Key_F11);
    }

    void theDisplayStillClosesOnItsKeys() {
        QFETCH(int, key);
        Session s;
        QVERIFY(ActiveDisplay(s) != nullptr);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key(key));
        QVERIFY(!s.session->Audience().IsOpen());
    }
};

QTEST_MAIN(ClockSessionTest)
#include "ClockSessionTest.moc"

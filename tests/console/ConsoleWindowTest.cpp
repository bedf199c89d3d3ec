/*
 * Drives the operator's console through its own widgets and checks it against the clock behind it.
 * A Clock builds a session on a fake wall clock in a temporary directory; tests click widgets
 * found by object name or hand the session a parsed command line, then read labels, button states
 * and the room's state. Time moves as a test ticks it by hand, so expected ends such as 11:03:27
 * come out exact. The lookup helpers open the console as they go, so a test that needs it closed
 * or not yet made asks the session instead.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <memory>

#include "app/ClockSession.h"
#include "console/ConsolePresence.h"
#include "model/CommandLine.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/FreePort.h"
#include "widgets/StatusLook.h"

namespace {

// The launch moment of each Clock, on a whole minute: with an hour's limit the period ends at
// 11:00, with a minute's at 10:01.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// Three minutes and 27 seconds on: a moment off the whole minute.
const TDateTime kOffMinute = At(2013, 3, 1, 10, 3, 27);
const QByteArray kHour = "[Option]\nlimith=1\nlimitm=0\n";
const QByteArray kMinute = "[Option]\nlimith=0\nlimitm=1\n";
// Zero hours and zero minutes mean no limit at all, not a period that ends at once.
const QByteArray kNoLimit = "[Option]\nlimith=0\nlimitm=0\n";
const QString kWrapUp = QStringLiteral("あと5分でまとめてください");

// The hour's limit followed by a [Web] section; address is a host and port joined by a colon.
QByteArray Listening(const QByteArray& address) {
    return kHour + "[Web]\nListen=" + address + "\n";
}

// The visible top-level window of the class, if any.
QWidget* VisibleWindow(const char* className) {
    // inherits() compares Qt's class name as text, so a data row can name the window. A window
    // closed by hiding is still listed as top-level, which is why visibility is checked as well.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits(className)) {
            return window;
        }
    }
    return nullptr;
}

// A running clock's parts on a fake wall clock, ticked by hand, with a programme of two items
// written beside its settings.
struct Clock {
    explicit Clock(const QByteArray& settings = kHour)
        : time(kTen),
          session(std::make_unique<TClockSession>(
              time, WithSettings(dir, settings), [] { return true; }, kQuarterTickIntervalMs, 5)),
          ticks(time, session->Model()) {
        // With its own timer stopped the session cannot tick while a test waits for a window to
        // become active; the tests move time through ticks instead.
        ticks.Timer()->stop();
        // One item of 20 minutes and one of 10. The file closes as the constructor returns, so its
        // text is on disk before a command line can name it.
        QFile file(dir.filePath(QStringLiteral("day.csv")));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("title,duration\n基調講演,0:20\n質疑応答,0:10\n");
        }
    }

    // A command line's options, a programme named "@programme" being the one written.
    TLaunchOptions Options(QStringList line) const {
        // Works on the copy taken by value, so the caller's list, often a data row, keeps its
        // placeholder.
        line.replaceInStrings(QStringLiteral("@programme"),
                              dir.filePath(QStringLiteral("day.csv")));
        // The parser is given the program's name first, as argv has it, and then the options.
        return ParseCommandLine(QStringList{QStringLiteral("pavrelo")} + line).options;
    }
    // Hands the parsed options to the running session without a second process. On refusal ok is
    // false and error says why.
    TApplyResult Apply(const QStringList& line) {
        return session->Requests().Request(Options(line));
    }

    // Opens the console before returning it, so the helpers below need no earlier call, and each
    // of them would reopen a console that had been closed. Pointers kept from an earlier call stay
    // good because later calls reach the same window.
    TConsoleWindow* Console() {
        session->Console().Open();
        return session->Console().Window();
    }
    // Both the object name and the type must match a child: findChild gives null otherwise, and
    // the helpers below use the result directly.
    template <typename T>
    T* Find(const char* name) {
        return Console()->findChild<T*>(QString::fromLatin1(name));
    }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    QString Label(const char* name) { return Find<QLabel>(name)->text(); }
    bool Enabled(const char* name) { return Find<QWidget>(name)->isEnabled(); }
    QString Refusal() { return Label("refusal"); }
    // Picks the entry by its data, which is the screen's name, rather than by the text shown in
    // the list.
    void ChooseScreen(const QString& name) {
        auto* screens = Find<QComboBox>("audienceScreen");
        screens->setCurrentIndex(screens->findData(name));
    }
    // A reference, so a test that compares before and after must take a copy first.
    const TRoomState& Room() const { return session->Room().State(); }

    // The order of these members matters, as they are built in it and destroyed in reverse: the
    // session uses dir and time and must not outlive them, and ticks is built from the session's
    // model.
    QTemporaryDir dir;
    FakeTimeSource time;
    std::unique_ptr<TClockSession> session;
    HandTicks ticks;
};

// What the window says of a result: nothing, or why it was refused.
QString RefusalOf(const TApplyResult& result) {
    // Builds the expected text from the command line's own error, so a test can require the window
    // to give the same reason.
    return result.ok ? QString()
                     : QStringLiteral("できません: ") + QString::fromStdString(result.error);
}

}  // namespace

class ConsoleWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each button does what its command line does, on a clock set up alike: the room sees the
    // same, the end is where it should be, and a refusal is said in the window.
    void buttonsActAsTheCommandLine_data() {
        // The setUp line runs at 10:00:00, the button and the line it is compared with at
        // 10:03:27. Whether the room changes and whether the request is refused are separate
        // columns, since a press can be accepted and still alter nothing.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("setUp");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("refused");
        // The hour counts from the press with its seconds kept: 10:03:27 becomes 11:03:27.
        QTest::newRow("今すぐ開始, to the second")
            << kHour << QStringList{} << QByteArray("startNow") << QStringList{"--start", "now"}
            << "終了 11:03:27" << true << false;
        // The minute goes on the end, whatever the moment of the press: 11:00 becomes 11:01, with
        // no trace of the 3:27 gone by.
        QTest::newRow("+1分") << kHour << QStringList{} << QByteArray("plusMinute")
                              << QStringList{"--add-minutes", "1"} << "終了 11:01" << true << false;
        QTest::newRow("−1分") << kHour << QStringList{} << QByteArray("minusMinute")
                              << QStringList{"--add-minutes", "-1"} << "終了 10:59" << true
                              << false;
        // The limit is already one minute, so the end stays at 10:01; the press counts as accepted
        // and no refusal is shown.
        QTest::newRow("−1分 on the floor of 0:01")
            << kMinute << QStringList{} << QByteArray("minusMinute")
            << QStringList{"--add-minutes", "-1"} << "終了 10:01" << false << false;
        // The restart was made in the set-up, at 10:00:00, so the end was 11:00 and the added
        // minute makes it 11:01.
        QTest::newRow("+1分 from a start to the second")
            << kHour << QStringList{"--start", "now"} << QByteArray("plusMinute")
            << QStringList{"--add-minutes", "1"} << "終了 11:01" << true << false;
        // A stop leaves the end as it was at that moment; the lost time is added on resuming, as
        // the next row shows.
        QTest::newRow("停止") << kHour << QStringList{} << QByteArray("stop")
                              << QStringList{"--stop"} << "終了 11:00" << true << false;
        // Stopped from 10:00:00 to 10:03:27, so the end of 11:00 moves on by 3:27.
        QTest::newRow("再開, the end moved on by the stop")
            << kHour << QStringList{"--stop"} << QByteArray("resume") << QStringList{"--resume"}
            << "終了 11:03:27" << true << false;
        // A loaded programme has not begun, so the first step starts item 1: 10:03:27 plus its 20
        // minutes is 10:23:27.
        QTest::newRow("次へ") << kHour << QStringList{"--programme", "@programme"}
                              << QByteArray("next") << QStringList{"--next"} << "終了 10:23:27"
                              << true << false;
        // Item 1 gets its full 20 minutes again from the press, which gives 10:23:27 and not the
        // 10:20 it would have had from the launch.
        QTest::newRow("前へ") << kHour << QStringList{"--programme", "@programme", "--item", "2"}
                              << QByteArray("previous") << QStringList{"--previous"}
                              << "終了 10:23:27" << true << false;
        // Item 1 began in the set-up at 10:00 and still ends at 10:20: a refused step leaves the
        // running item alone.
        QTest::newRow("前へ at the first item, refused")
            << kHour << QStringList{"--programme", "@programme", "--item", "1"}
            << QByteArray("previous") << QStringList{"--previous"} << "終了 10:20" << false << true;
    }

    void buttonsActAsTheCommandLine() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, setUp);
        QFETCH(QByteArray, button);
        QFETCH(QStringList, line);
        QFETCH(QString, end);
        QFETCH(bool, changes);
        QFETCH(bool, refused);
        // Two separate sessions, each with its own directory, so the button's effect and the
        // command line's cannot mix.
        Clock clicked(settings);
        Clock typed(settings);
        for (Clock* clock : {&clicked, &typed}) {
            if (!setUp.isEmpty()) {
                QVERIFY(clock->Apply(setUp).ok);
            }
            // Time moves only after the set-up has been applied; the expected ends rely on that
            // order.
            clock->ticks.TickUntil(kOffMinute);
        }
        // Opened before the snapshot, so anything that opening does to the room is not taken for
        // the button's work.
        clicked.Console();
        const TRoomState before = clicked.Room();
        clicked.Click(button.constData());
        const TApplyResult result = typed.Apply(line);
        // These two come before SameAs because a failed QCOMPARE prints both values, while SameAs
        // only tells that something differs.
        QCOMPARE(clicked.Room().statusLine, typed.Room().statusLine);
        QCOMPARE(clicked.Room().endIso, typed.Room().endIso);
        QVERIFY(clicked.Room().SameAs(typed.Room()));
        QCOMPARE(clicked.Label("end"), end);
        QCOMPARE(clicked.Refusal(), RefusalOf(result));
        // The line above would also pass if both clocks wrongly refused, or both wrongly accepted;
        // this ties the outcome to the row.
        QCOMPARE(clicked.Refusal().isEmpty(), !refused);
        QCOMPARE(!clicked.Room().SameAs(before), changes);
    }

    // The minutes need a limit, the steps a programme, the resume a stop.
    void onlyWhatTheClockCanDoIsOffered_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("setUp");
        QTest::addColumn<bool>("minutes");
        QTest::addColumn<bool>("steps");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("a limit") << kHour << QStringList{} << true << false << false;
        QTest::newRow("no limit") << kNoLimit << QStringList{} << false << false << false;
        QTest::newRow("a programme")
            << kHour << QStringList{"--programme", "@programme"} << true << true << false;
        // A stopped clock still takes minutes; the stop changes only which of the stop and resume
        // buttons is enabled.
        QTest::newRow("stopped") << kHour << QStringList{"--stop"} << true << false << true;
    }

    void onlyWhatTheClockCanDoIsOffered() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, setUp);
        QFETCH(bool, minutes);
        QFETCH(bool, steps);
        QFETCH(bool, stopped);
        Clock clock(settings);
        // Opened before the set-up, so the buttons have to follow a change made while the window
        // is up instead of reading the state once when it is built.
        clock.Console();
        if (!setUp.isEmpty()) {
            QVERIFY(clock.Apply(setUp).ok);
        }
        QCOMPARE(clock.Enabled("minusMinute"), minutes);
        QCOMPARE(clock.Enabled("plusMinute"), minutes);
        QCOMPARE(clock.Enabled("previous"), steps);
        QCOMPARE(clock.Enabled("next"), steps);
        QCOMPARE(clock.Enabled("stop"), !stopped);
        QCOMPARE(clock.Enabled("resume"), stopped);
        QCOMPARE(clock.Label("stopped"), stopped ? QStringLiteral("中断中") : QString());
    }

    // The glance shows what the room sees as it changes, whoever changed it.
    void theGlanceFollowsTheRoom() {
        Clock clock(kMinute);
        clock.Console();
        QCOMPARE(clock.Label("caption"), clock.Room().caption);
        // A time on the whole minute is written without seconds; one off it has them, as 10:01:05
        // does further down.
        QCOMPARE(clock.Label("start"), QStringLiteral("開始 10:00"));
        QCOMPARE(clock.Label("end"), QStringLiteral("終了 10:01"));
        QCOMPARE(clock.Label("item"), QStringLiteral("進行表なし"));
        QCOMPARE(clock.Label("message"), QStringLiteral("メッセージ なし"));
        QCOMPARE(clock.Label("audience"), QStringLiteral("観客用表示 閉じています"));
        QCOMPARE(clock.Label("web"), QStringLiteral("Web オフ"));
        // Looked up once and read after each change, so the glance must update this label in place
        // and not replace it.
        auto* span = clock.Find<QLabel>("span");
        QCOMPARE(span->palette().color(QPalette::Window), LookOf(ssNormal).panel);

        // The one-minute period ended at 10:01:00, so this is five seconds into overtime.
        clock.ticks.TickUntil(At(2013, 3, 1, 10, 1, 5));
        QCOMPARE(clock.Room().look, ssOvertime);
        QCOMPARE(span->text(), clock.Room().span);
        QCOMPARE(span->palette().color(QPalette::Window), LookOf(ssOvertime).panel);

        // The limit stays one minute, now counted from 10:01:05.
        QVERIFY(clock.Apply({"--start", "now"}).ok);
        QCOMPARE(clock.Label("start"), QStringLiteral("開始 10:01:05"));
        QCOMPARE(clock.Label("end"), QStringLiteral("終了 10:02:05"));
        QVERIFY(clock.Apply({"--stop"}).ok);
        QCOMPARE(clock.Label("stopped"), QStringLiteral("中断中"));
        // Compared with the look of the moment instead of a fixed one, so the stop alone explains
        // the difference; after the resume the text must be back in that look's colour.
        QVERIFY(span->palette().color(QPalette::WindowText) != LookOf(clock.Room().look).text);
        QVERIFY(clock.Apply({"--resume"}).ok);
        QCOMPARE(clock.Label("stopped"), QString());
        QCOMPARE(span->palette().color(QPalette::WindowText), LookOf(clock.Room().look).text);

        QVERIFY(clock.Apply({"--message", kWrapUp, "--flash"}).ok);
        QCOMPARE(clock.Label("message"), QStringLiteral("メッセージ (点滅) ") + kWrapUp);
        // Loading a programme starts no item: the glance says so until --next begins the first.
        QVERIFY(clock.Apply({"--programme", "@programme"}).ok);
        QCOMPARE(clock.Label("item"), QStringLiteral("項目 開始前"));
        QVERIFY(clock.Apply({"--next"}).ok);
        QCOMPARE(clock.Label("item"), QStringLiteral("項目 1/2 基調講演"));
        QCOMPARE(clock.Label("next"), QStringLiteral("次 質疑応答"));
        QCOMPARE(clock.Label("offset"), QStringLiteral("開始 定刻　終了見込み 定刻"));
        // The server is off already, so this checks that the request is still accepted and the
        // label holds.
        QVERIFY(clock.Apply({"--no-web"}).ok);
        QCOMPARE(clock.Label("web"), QStringLiteral("Web オフ"));
    }

    // The message typed is shown, flashing if ticked, and cleared, as --message, --flash and
    // --clear-message do.
    void theMessageIsShownAndCleared() {
        Clock clock;
        QLineEdit* field = clock.Find<QLineEdit>("messageText");
        // Neither button is offered yet: the field is empty and no message is up.
        QVERIFY(!clock.Enabled("messageShow"));
        QVERIFY(!clock.Enabled("messageClear"));
        field->setText(kWrapUp);
        clock.Click("messageShow");
        QCOMPARE(clock.session->Message().Text(), kWrapUp);
        QVERIFY(!clock.session->Message().Flashing());
        QCOMPARE(clock.Label("message"), QStringLiteral("メッセージ ") + kWrapUp);
        // Showing the same text again with the box ticked makes it flash. The field must keep its
        // text after a show for this to work, which is checked below.
        clock.Click("messageFlash");
        clock.Click("messageShow");
        QVERIFY(clock.session->Message().Flashing());
        QCOMPARE(clock.Label("message"), QStringLiteral("メッセージ (点滅) ") + kWrapUp);
        QCOMPARE(field->text(), kWrapUp);
        clock.Click("messageClear");
        QVERIFY(!clock.session->Message().Shown());
        QCOMPARE(clock.Label("message"), QStringLiteral("メッセージ なし"));
        QVERIFY(!clock.Enabled("messageClear"));
        // Return in the field does what the show button does. Clearing took down the message but
        // left the field's text, so there is something to show.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(clock.session->Message().Text(), kWrapUp);
    }

    // The display opens where it would itself, or on the screen chosen, moving there when it is
    // up elsewhere; and closes.
    void theDisplayOpensOnTheScreenChosenAndCloses() {
        Clock clock;
        clock.session->Window().show();
        QVERIFY(!clock.Enabled("audienceClose"));
        // Two of the three entries are the screens named below, so the test needs a platform that
        // has screens with those names.
        QCOMPARE(clock.Find<QComboBox>("audienceScreen")->count(), 3);
        // Nothing has been chosen in the list, so the display picks its own place.
        clock.Click("audienceOpen");
        QVERIFY(clock.session->Audience().IsOpen());
        QCOMPARE(clock.Label("audience"), QStringLiteral("観客用表示 表示中"));
        clock.Click("audienceClose");
        QVERIFY(!clock.session->Audience().IsOpen());
        QCOMPARE(clock.Label("audience"), QStringLiteral("観客用表示 閉じています"));
        // The first pass opens a closed display; the second finds it still open and must move it,
        // as nothing closes it in between.
        for (const QString& screen : {QStringLiteral("HDMI-1"), QStringLiteral("eDP-1")}) {
            clock.ChooseScreen(screen);
            clock.Click("audienceOpen");
            QVERIFY(clock.session->Audience().IsOpen());
            QCOMPARE(clock.session->Audience().Display()->screen()->name(), screen);
        }
        QCOMPARE(clock.Refusal(), QString());
    }

    // The server moves between this computer, the network and off on its configured port, as
    // --web and --no-web move it.
    void theWebServerSwitches() {
        const QByteArray port = QByteArray::number(FreeNetworkPort());
        Clock clock(Listening("127.0.0.1:" + port));
        // Start returns an empty string once the server listens, and the reason when it cannot.
        QCOMPARE(clock.session->Web().Start({}), QString());
        QVERIFY(clock.Find<QRadioButton>("webThisComputer")->isChecked());
        QCOMPARE(clock.Label("web"), QStringLiteral("Web 公開中 127.0.0.1:") + port);
        clock.Click("webLocalNetwork");
        // Only the address changes; the port from the settings is carried over.
        QCOMPARE(clock.session->Web().Listen(), QStringLiteral("0.0.0.0:") + port);
        // On failure the window's own reason is printed, which tells a taken port from a fault in
        // the switch.
        QVERIFY2(clock.session->Web().State() == TWebSwitch::TState::Listening,
                 qPrintable(clock.Refusal()));
        QVERIFY(clock.Find<QRadioButton>("webLocalNetwork")->isChecked());
        QCOMPARE(clock.Label("web"), QStringLiteral("Web 公開中 0.0.0.0:") + port);
        clock.Click("webOff");
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Off);
        // Once off there is no address to report, so Listen() is empty.
        QCOMPARE(clock.session->Web().Listen(), QString());
        QVERIFY(clock.Find<QRadioButton>("webOff")->isChecked());
        QCOMPARE(clock.Label("web"), QStringLiteral("Web オフ"));
        QCOMPARE(clock.Refusal(), QString());
    }

    // A port another program holds: the switch is refused, the window says why, and its buttons
    // stay on what the server does.
    void aWebSwitchRefusedIsSaid() {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        const QByteArray port = QByteArray::number(holder.serverPort());
        Clock clock(Listening("127.0.0.1:" + port));
        QVERIFY(!clock.session->Web().Start({}).isEmpty());
        QCOMPARE(clock.Label("web"), QStringLiteral("Web 公開できません 127.0.0.1:") + port);
        clock.Click("webLocalNetwork");
        QCOMPARE(clock.session->Web().State(), TWebSwitch::TState::Refused);
        QVERIFY2(clock.Refusal().startsWith(QStringLiteral("できません: ")) &&
                     clock.Refusal().contains(QStringLiteral("0.0.0.0:") + port),
                 qPrintable(clock.Refusal()));
        QCOMPARE(clock.Label("web"), QStringLiteral("Web 公開できません 0.0.0.0:") + port);
        QVERIFY(clock.Find<QRadioButton>("webLocalNetwork")->isChecked());
        // A request that succeeds clears the refusal left by the one before, even when it has
        // nothing to do with the web server.
        clock.Click("startNow");
        QCOMPARE(clock.Refusal(), QString());
    }

    // The buttons beneath open the other windows, and the display as its key would.
    void windowButtonsOpenTheirWindows_data() {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("進行表 F9") << QByteArray("openProgramme") << QByteArray("TProgrammeWindow");
        QTest::newRow("試験 F8") << QByteArray("openExam") << QByteArray("TExamWindow");
        QTest::newRow("メッセージ F7") << QByteArray("openMessage") << QByteArray("TMessageWindow");
        QTest::newRow("Webアドレス F6")
            << QByteArray("openWebLink") << QByteArray("TWebLinkWindow");
        QTest::newRow("日誌 F4") << QByteArray("openJournal") << QByteArray("TJournalWindow");
        QTest::newRow("会場一覧 F3") << QByteArray("openVenue") << QByteArray("TVenueWindow");
        QTest::newRow("観客用表示 F11")
            << QByteArray("openAudience") << QByteArray("TAudienceDisplay");
    }

    void windowButtonsOpenTheirWindows() {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, window);
        Clock clock;
        clock.session->Window().show();
        clock.Console();
        QVERIFY(VisibleWindow(window.constData()) == nullptr);
        // The second click must leave the window up: these buttons open and do not toggle, unlike
        // the keys in toolKeysActInTheConsole.
        for (int time = 0; time < 2; ++time) {
            clock.Click(button.constData());
            QVERIFY(VisibleWindow(window.constData()) != nullptr);
        }
    }

    // The operator's QR code is asked for, once a click.
    void theControlLinkIsAskedFor() {
        Clock clock;
        // The spy has to be connected before the first click. It counts on from there, so 2 at the
        // end means one signal for each click.
        QSignalSpy asked(&clock.session->ConsoleDesk(), &TConsoleDesk::controlLinkAsked);
        clock.Click("controlLink");
        QCOMPARE(asked.count(), 1);
        clock.Click("controlLink");
        QCOMPARE(asked.count(), 2);
    }

    // F12 in the main window makes the console and brings it up with the keyboard; F12 or
    // Escape in it closes it, and F12 brings the same one back.
    void closeKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("F12") << int(Qt::Key_F12);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void closeKeys() {
        QFETCH(int, key);
        Clock clock;
        TMainForm& main = clock.session->Window();
        // Asked of the session, since the Clock's Console() would make the window and defeat the
        // check.
        QVERIFY(clock.session->Console().Window() == nullptr);
        main.show();
        // The window system grants activation in its own time, so the test waits for it before
        // sending keys and again after each change of window.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F12);
        TConsoleWindow* console = clock.session->Console().Window();
        QVERIFY(console != nullptr);
        QTRY_VERIFY(console->isActiveWindow());
        // Sent to the widget that has the keyboard and not to the window, so the key must work
        // from wherever opening the console put the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!clock.session->Console().IsOpen());
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F12);
        // The same pointer as before: closing hid the console and did not delete it.
        QCOMPARE(clock.session->Console().Window(), console);
        QTRY_VERIFY(console->isActiveWindow());
    }

    // The main window's keys act in the console as there.
    void toolKeysActInTheConsole_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("F3") << int(Qt::Key_F3) << QByteArray("TVenueWindow");
        QTest::newRow("F4") << int(Qt::Key_F4) << QByteArray("TJournalWindow");
        QTest::newRow("F6") << int(Qt::Key_F6) << QByteArray("TWebLinkWindow");
        QTest::newRow("F7") << int(Qt::Key_F7) << QByteArray("TMessageWindow");
        QTest::newRow("F8") << int(Qt::Key_F8) << QByteArray("TExamWindow");
        QTest::newRow("F9") << int(Qt::Key_F9) << QByteArray("TProgrammeWindow");
        QTest::newRow("F11") << int(Qt::Key_F11) << QByteArray("TAudienceDisplay");
    }

    void toolKeysActInTheConsole() {
        QFETCH(int, key);
        QFETCH(QByteArray, window);
        Clock clock;
        clock.session->Window().show();
        TConsoleWindow* console = clock.Console();
        QVERIFY(QTest::qWaitForWindowActive(console));
        QTest::keyClick(console, Qt::Key(key));
        QTRY_VERIFY(VisibleWindow(window.constData()) != nullptr);
        // The tool window may have taken the keyboard, so the console is made active again before
        // the second press, which must close what the first one opened.
        console->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(console));
        QTest::keyClick(console, Qt::Key(key));
        QVERIFY(VisibleWindow(window.constData()) == nullptr);
    }
};

QTEST_MAIN(ConsoleWindowTest)
#include "ConsoleWindowTest.moc"

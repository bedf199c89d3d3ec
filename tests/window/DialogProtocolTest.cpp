/*
 * Drives the main window's menus, dialogs and start panel and checks what each result sets off,
 * and in what order. A test triggers an action; the dialog runs its own event loop inside that
 * call, where a ModalDismisser set up beforehand runs the test's callback and closes it.
 * Afterwards the test looks at three records: the window operations noted by RecordingModel, the
 * requests noted by the fixture, and the labels and settings themselves. The dismisser must exist
 * before the trigger, as the trigger returns only when the dialog is gone.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QtTest>

#include "tests/support/ModalDismisser.h"
#include "tests/support/WindowFixture.h"
#include "window/HelpViewer.h"

namespace {

// The start is shown as 10:23, and the default limit of one hour puts the end at 11:23.
const TDateTime kLaunch = At(2013, 3, 1, 10, 23, 45);

// A clock model that notes the window operations the dialogs' results set off.
class RecordingModel : public TClockModel {
public:
    using TClockModel::TClockModel;

    // Each override notes its name before it calls the base, so an operation that sets off another
    // stands ahead of it in the list.
    void LayoutPanels() override {
        calls << QStringLiteral("LayoutPanels");
        TClockModel::LayoutPanels();
    }
    void ShowStartClock(TDateTime start) override {
        calls << QStringLiteral("ShowStartClock");
        TClockModel::ShowStartClock(start);
    }
    void ResetIcons() override {
        // Noted under another word than the method's name; the expected lists below use "Replan"
        // for this call.
        calls << QStringLiteral("Replan");
        TClockModel::ResetIcons();
    }

    QStringList calls;
};

// A window with its form and model at hand. The references are bound from the fixture, which must
// therefore be declared, and so built, before them.
struct Window {
    explicit Window(const QByteArray& settings = {})
        : fixture(kLaunch, settings), form(*fixture.form), model(*fixture.model) {
        // Forgets what building the window set off, so that the tests see only the calls of their
        // own step.
        model.calls.clear();
    }
    QTimer* Timer() { return fixture.Timer(); }
    template <typename T = QWidget>
    T* Find(const char* name) {
        // Gives null when no child has this name and type, so a misspelt name shows up as a crash
        // or a failed check.
        return form.findChild<T*>(QString::fromLatin1(name));
    }

    BasicWindowFixture<TMainForm, RecordingModel> fixture;
    TMainForm& form;
    RecordingModel& model;
};

}  // namespace

class DialogProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void eachMenuItemOpensItsDialog_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("main settings") << QByteArray("MISsetting") << "TSettingForm";
        QTest::newRow("tray settings") << QByteArray("PMIsetting") << "TSettingForm";
        QTest::newRow("main start time") << QByteArray("MISstime") << "TTimeAlterForm";
        QTest::newRow("tray start time") << QByteArray("PMIstime") << "TTimeAlterForm";
        QTest::newRow("main about") << QByteArray("MIHversion") << "TVersionForm";
        QTest::newRow("tray about") << QByteArray("PMIversion") << "TVersionForm";
    }

    void eachMenuItemOpensItsDialog() {
        QFETCH(QByteArray, item);
        QFETCH(QString, dialog);
        Window w;
        QMenu* trayMenu = w.form.TrayIcon()->contextMenu();
        QVERIFY(trayMenu != nullptr);
        // Starts with the failing value: should the callback never run, the check further down
        // fails instead of passing unnoticed.
        bool trayMenuWhileOpen = true;
        QWidget* owner = nullptr;
        // With no button named, the dialog is closed without OK. The callback runs while it is
        // still open, the only time at which the missing tray menu and the dialog's parent can be
        // seen.
        ModalDismisser dismisser(QString(), [&](QDialog& open) {
            trayMenuWhileOpen = w.form.TrayIcon()->contextMenu() != nullptr;
            owner = open.parentWidget();
        });
        QAction* action = w.Find<QAction>(item.constData());
        // Triggering a disabled action does nothing, so without this check a missing dialog would
        // be harder to explain.
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(dismisser.Seen(), 1);
        QCOMPARE(dismisser.SeenClass(), dialog);
        QCOMPARE(owner, &w.form);
        QVERIFY(!trayMenuWhileOpen);
        // The very same menu must come back once the dialog is gone, not merely some menu.
        QCOMPARE(w.form.TrayIcon()->contextMenu(), trayMenu);
        QVERIFY(w.model.calls.isEmpty());  // closed without OK: nothing applied
    }

    // Whatever the tray host does with the menu it was given, no command of it can start
    // while a dialog runs: no second dialog, no help, no exit under the open dialog.
    void trayCommandsDoNothingWhileADialogRuns_data() {
        QTest::addColumn<QByteArray>("command");
        for (const char* command :
             {"PMIview", "PMIsetting", "PMIstime", "PMIhelp", "PMIversion", "PMIexit"}) {
            QTest::newRow(command) << QByteArray(command);
        }
    }

    void trayCommandsDoNothingWhileADialogRuns() {
        QFETCH(QByteArray, command);
        Window w;
        w.form.show();
        QAction* action = w.Find<QAction>(command.constData());
        bool enabledWhileOpen = true;
        QWidget* modalAfterCommand = nullptr;
        QDialog* openDialog = nullptr;
        ModalDismisser dismisser(QStringLiteral("CancelBtn"), [&](QDialog& open) {
            openDialog = &open;
            // The command is tried although it should be disabled. Pending events are then run, so
            // that a window opened with a delay would also be there when the active modal widget
            // is read.
            enabledWhileOpen = action->isEnabled();
            action->trigger();
            QCoreApplication::processEvents();
            modalAfterCommand = QApplication::activeModalWidget();
        });
        w.Find<QAction>("MISsetting")->trigger();
        QCOMPARE(dismisser.Seen(), 1);
        QVERIFY(!enabledWhileOpen);
        // A second dialog would have become the active modal widget in place of the settings
        // dialog.
        QCOMPARE(modalAfterCommand, openDialog);
        QVERIFY(w.form.isVisible());
        // A help window need not be modal, so the check above could miss it; the top-level windows
        // are searched for a visible one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY(!(qobject_cast<THelpViewer*>(widget) && widget->isVisible()));
        }
        // The block ends with the dialog: the command can be used again.
        QVERIFY(action->isEnabled());
    }

    void settingsOkReplansThenLaysOut() {
        Window w;
        ModalDismisser dismisser(QStringLiteral("OKBtn"));
        w.Find<QAction>("MISsetting")->trigger();
        // The whole list is compared, so the order counts, and an extra call such as
        // ShowStartClock would fail the test.
        QCOMPARE(w.model.calls, (QStringList{"Replan", "LayoutPanels"}));
    }

    void settingsOkAppliesTheNewLimit() {
        Window w;
        ModalDismisser dismisser(QStringLiteral("OKBtn"), [](QDialog& dialog) {
            // One step up takes the limit from 1 to 2 hours, so the end becomes 10:23 + 2:00 =
            // 12:23. The click clears the box for the current time, whose panel must then go and
            // leave a lower window.
            QTest::keyClick(dialog.findChild<QWidget*>(QStringLiteral("UDhour")), Qt::Key_Up);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("CBcurtime")),
                              Qt::LeftButton);
        });
        w.Find<QAction>("MISsetting")->trigger();
        QCOMPARE(w.model.Settings().limith, 2);
        QCOMPARE(w.Find<QLabel>("Lendtime")->text(), QStringLiteral("12:23"));
        // The window is never shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether this panel itself was hidden.
        QVERIFY(w.Find<QWidget>("Pcurrent")->isHidden());
        QCOMPARE(w.form.centralWidget()->height(), 177);
    }

    // A dialog's OK asks its change of the clock's requests, as any other program does, once
    // the dialog is gone: the program's handler refuses every request while one is open. A
    // cancel asks nothing.
    void eachDialogAsksItsChangeOfTheRequests_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("asked");
        QTest::newRow("settings OK") << QByteArray("MISsetting") << "OKBtn" << true;
        QTest::newRow("settings cancelled") << QByteArray("PMIsetting") << "CancelBtn" << false;
        QTest::newRow("start time OK") << QByteArray("MISstime") << "OKBtn" << true;
        QTest::newRow("start time cancelled") << QByteArray("PMIstime") << "CancelBtn" << false;
    }

    void eachDialogAsksItsChangeOfTheRequests() {
        QFETCH(QByteArray, item);
        QFETCH(QString, button);
        QFETCH(bool, asked);
        Window w;
        ModalDismisser dismisser(button, [](QDialog& dialog) {
            // One callback serves both dialogs: findChild gives null where the field does not
            // exist, and that edit is left out. The edits are made before a cancel too, so a
            // cancel has something to throw away.
            if (auto* hour = dialog.findChild<QWidget*>(QStringLiteral("UDhour"))) {
                QTest::keyClick(hour, Qt::Key_Up);
            }
            if (auto* hour = dialog.findChild<QLineEdit*>(QStringLiteral("Ehour"))) {
                hour->setText(QStringLiteral("9"));
            }
        });
        w.Find<QAction>(item.constData())->trigger();
        const QList<ModelRequests::Noted>& noted = w.fixture.requests.noted;
        QCOMPARE(noted.size(), asked ? 1 : 0);
        // After a cancel the edited values must not have got through: the limit is still 1 hour
        // and the start 10:23.
        if (!asked) {
            QCOMPARE(w.model.Settings().limith, 1);
            QCOMPARE(w.Find<QLabel>("Lstarttime")->text(), QStringLiteral("10:23"));
            return;
        }
        QVERIFY(!noted.first().dialogOpen);
        // Built as a whole and compared with ==, so an option that the dialog had no business
        // setting also fails the test.
        TLaunchOptions expected;
        expected.origin.source = "dialog";
        if (item == "MISsetting") {
            QVERIFY(noted.first().options.settingsEdit);
            QCOMPARE(noted.first().options.settingsEdit->limith, 2);
            QCOMPARE(w.model.Settings().limith, 2);
            // Taken over from the request, as the edit carries more settings than the one checked
            // above. The comparison below then covers the remaining options.
            expected.settingsEdit = noted.first().options.settingsEdit;
        } else {
            // Only the hour was typed: 10:23 becomes 9:23, with the seconds at zero.
            expected.startAt = At(2013, 3, 1, 9, 23);
            QCOMPARE(w.model.Clock().StartTime(), *expected.startAt);
        }
        QVERIFY(noted.first().options == expected);
    }

    // The view menu and the span's click change the clock through the same door.
    void viewCommandsAreAskedOfTheRequests_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<std::optional<bool>>("showElapsed");
        QTest::addColumn<std::optional<bool>>("twelveHour");
        // An empty optional means that the request must leave that option unset, which differs
        // from asking for false.
        QTest::newRow("remaining")
            << QByteArray("MIVremain") << std::optional(false) << std::optional<bool>();
        QTest::newRow("elapsed") << QByteArray("MIVpast") << std::optional(true)
                                 << std::optional<bool>();
        QTest::newRow("12-hour clock")
            << QByteArray("MIVt12") << std::optional<bool>() << std::optional(true);
        QTest::newRow("24-hour clock")
            << QByteArray("MIVt24") << std::optional<bool>() << std::optional(false);
        // No menu item stands for a click on the span itself. It switches from elapsed to
        // remaining, as elapsed is shown at the start.
        QTest::newRow("span clicked")
            << QByteArray() << std::optional(false) << std::optional<bool>();
    }

    void viewCommandsAreAskedOfTheRequests() {
        QFETCH(QByteArray, item);
        QFETCH(std::optional<bool>, showElapsed);
        QFETCH(std::optional<bool>, twelveHour);
        Window w;
        if (item.isEmpty()) {
            QTest::mouseClick(w.Find<QWidget>("Lprtime"), Qt::LeftButton);
        } else {
            w.Find<QAction>(item.constData())->trigger();
        }
        TLaunchOptions expected;
        expected.showElapsed = showElapsed;
        expected.twelveHour = twelveHour;
        // Also holds for the rows that ask for what is already set, elapsed time and the 24-hour
        // clock: they still make one request.
        QCOMPARE(w.fixture.requests.noted.size(), 1);
        QVERIFY(w.fixture.requests.noted.first().options == expected);
        // An option that was not asked for must keep its default: elapsed time shown, 24-hour
        // clock.
        QCOMPARE(w.model.Settings().ShowElapsed, showElapsed.value_or(true));
        QCOMPARE(w.model.Settings().TwelveHour, twelveHour.value_or(false));
    }

    void startTimeOkRedrawsTheStartBeforeReplanning() {
        Window w;
        ModalDismisser dismisser(QStringLiteral("OKBtn"), [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("Ehour"))->setText(QStringLiteral("9"));
        });
        w.Find<QAction>("MISstime")->trigger();
        // The start is redrawn before the plan that depends on it. With the start at 9:23 the end
        // is 9:23 + 1:00 = 10:23 and the span 10:23:45 - 9:23:00 = 01:00:45.
        QCOMPARE(w.model.calls, (QStringList{"ShowStartClock", "Replan"}));
        QCOMPARE(w.Find<QLabel>("Lstarttime")->text(), QStringLiteral("09:23"));
        QCOMPARE(w.Find<QLabel>("Lendtime")->text(), QStringLiteral("10:23"));
        QCOMPARE(w.Find<QLabel>("Lprtime")->text(), QStringLiteral("01:00:45"));
    }

    void startTimeOkWithoutChangeStillReplans() {
        Window w;
        ModalDismisser dismisser(QStringLiteral("OKBtn"));
        w.Find<QAction>("PMIstime")->trigger();
        // OK counts as a change even when the fields were left alone: the same two calls follow in
        // the same order.
        QCOMPARE(w.model.calls, (QStringList{"ShowStartClock", "Replan"}));
    }

    void cancelledSettingsDialogKeepsItsPlace() {
        Window w("[Option]\nLeft=40\nTop=50\n");
        QPoint openedAt;
        ModalDismisser dismisser(QStringLiteral("CancelBtn"), [&](QDialog& dialog) {
            openedAt = dialog.pos();  // the outer edge of its frame
            // Moved before Cancel is pressed, so the place to be remembered differs from the one
            // loaded.
            dialog.move(300, 200);
        });
        w.Find<QAction>("PMIsetting")->trigger();
        QCOMPARE(openedAt, QPoint(40, 50));
        // Cancel applies no setting, yet the dialog's last place is kept in the settings below.
        QVERIFY(w.model.calls.isEmpty());
        QCOMPARE(w.model.Settings().SettingLeft, 300);
        QCOMPARE(w.model.Settings().SettingTop, 200);
        // Closing the window writes the settings file, so the file can be read only after this.
        w.form.close();
        QFile file(w.fixture.dir.filePath(QStringLiteral("Pavrelo.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("[Option]\nLeft=300\nTop=200\n"));
    }

    void clockTicksBehindAnOpenDialog() {
        Window w;
        // With an interval of 0 the timer fires whenever the event loop is idle, so the test need
        // not wait for real seconds to pass.
        w.Timer()->start(0);
        bool shownWhileOpen = false;
        ModalDismisser dismisser(QStringLiteral("OKBtn"), [&](QDialog&) {
            // Moves the fake time from 10:23:45 to 10:23:50. The 5000 below is different: the
            // longest real wait, in milliseconds, for the label to follow while the dialog is
            // open.
            w.fixture.time.AdvanceMs(5000);
            shownWhileOpen = QTest::qWaitFor(
                [&] { return w.Find<QLabel>("Lcurrenttime")->text() == "10:23:50"; }, 5000);
        });
        w.Find<QAction>("MIHversion")->trigger();
        QVERIFY(shownWhileOpen);
    }

    void doubleClickOnTheStartPanel_data() {
        // Names the widget that gets the double-click; empty means whichever widget lies under the
        // pointer.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QPoint>("pointer");  // in the start panel
        QTest::addColumn<bool>("opens");
        // The hot area takes in both corners, (3, 3) and (124, 76). One pixel further, at x = 125
        // or y = 77, the panel no longer opens the dialog.
        QTest::newRow("top left of the hot area") << QByteArray("Pstend") << QPoint(3, 3) << true;
        QTest::newRow("bottom right of the hot area")
            << QByteArray("Pstend") << QPoint(124, 76) << true;
        QTest::newRow("right of it") << QByteArray("Pstend") << QPoint(125, 40) << false;
        QTest::newRow("below it") << QByteArray("Pstend") << QPoint(40, 77) << false;
        // The pointer is outside the hot area here, so it is the widget that opens the dialog. The
        // same holds for the date and the start time, but not for the end time.
        QTest::newRow("caption") << QByteArray("Lst") << QPoint(200, 5) << true;
        QTest::newRow("right of the caption, outside the hot area")
            << QByteArray() << QPoint(128, 18) << false;
        QTest::newRow("on the caption's text") << QByteArray() << QPoint(20, 18) << true;
        QTest::newRow("date") << QByteArray("Lstartdate") << QPoint(200, 5) << true;
        QTest::newRow("start time") << QByteArray("Lstarttime") << QPoint(200, 5) << true;
        QTest::newRow("end time") << QByteArray("Lendtime") << QPoint(200, 60) << false;
    }

    void doubleClickOnTheStartPanel() {
        QFETCH(QByteArray, target);
        QFETCH(QPoint, pointer);
        QFETCH(bool, opens);
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QWidget* panel = w.Find<QWidget>("Pstend");
        // For a named target the click event carries that widget's centre. The rows for the panel
        // therefore differ only in where the cursor stands, and the cursor must really be moved.
        QCursor::setPos(panel->mapToGlobal(pointer));
        // Makes sure that the platform did move the cursor; otherwise the result would say nothing
        // about the pointer's place.
        QCOMPARE(panel->mapFromGlobal(QCursor::pos()), pointer);
        ModalDismisser dismisser(QStringLiteral("CancelBtn"));
        if (target.isEmpty()) {
            // Whatever lies under the pointer takes the double-click.
            QWidget* under = panel->childAt(pointer) != nullptr ? panel->childAt(pointer) : panel;
            // Where no child lies at the point, the panel itself is clicked. The position is
            // converted because the event needs it in the coordinates of the widget that gets it.
            QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFrom(panel, pointer));
        } else {
            QTest::mouseDClick(w.Find<QWidget>(target.constData()), Qt::LeftButton);
        }
        QCOMPARE(dismisser.Seen(), opens ? 1 : 0);
    }

    void halfDayWordOpensTheDialogOnlyWhenShown() {
        Window w;
        w.form.show();
        ModalDismisser dismisser(QStringLiteral("CancelBtn"));
        // Chosen first, as the half-day word belongs to the 12-hour clock.
        w.Find<QAction>("MIVt12")->trigger();
        QTest::mouseDClick(w.Find<QWidget>("Lsampm"), Qt::LeftButton);
        QCOMPARE(dismisser.Seen(), 1);
    }
};

QTEST_MAIN(DialogProtocolTest)
#include "DialogProtocolTest.moc"

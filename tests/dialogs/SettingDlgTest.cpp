/*
 * Tests the settings dialog by opening it on a known record, working its controls through
 * DialogDriver and reading back three things. The control texts show what the user sees, Working()
 * follows each change at once, and Result() is checked as the confirmed outcome after OK, Cancel
 * or closing. Most tests start from Record() and change only the fields they need, so expected
 * values can be worked out from it.
 */
#include <QLabel>
#include <QtTest>

#include "dialogs/SettingDlg.h"
#include "tests/dialogs/DialogDriver.h"

namespace {

const QString kLaunchText = QStringLiteral("2013/03/01 10:23:45");

// The controls that follow the CBwarning tick. CBwarning itself is left out, as it must stay
// enabled to turn the block on again.
const char* const kWarningBlock[] = {"Lyellow", "Ewy",  "UDwy", "Lwy",      "Lred",
                                     "Ewr",     "UDwr", "Lwr",  "GBwarning"};

// Fields not set here keep the defaults of TClockSettings, and the tests count on curtime,
// stentime, stendate and psttime being on. The four positions have distinct values, so a swapped
// or overwritten one shows up when whole records are compared.
TClockSettings Record() {
    TClockSettings settings;
    settings.limith = 2;
    settings.limitm = 15;
    settings.warning = false;
    settings.warnyllw = 12;
    settings.warnred = 4;
    settings.curdate = false;
    settings.ShowElapsed = false;
    settings.TwelveHour = true;
    settings.SettingLeft = 11;
    settings.SettingTop = 22;
    settings.MainLeft = 33;
    settings.MainTop = 44;
    return settings;
}

}  // namespace

class SettingDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheRecord() {
        TClockSettings settings = Record();
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("環境設定"));
        QCOMPARE(d.Text("Ehour"), QStringLiteral("2"));
        QCOMPARE(d.Text("Eminite"), QStringLiteral("15"));
        QCOMPARE(d.Text("Ewy"), QStringLiteral("12"));
        QCOMPARE(d.Text("Ewr"), QStringLiteral("4"));
        QVERIFY(!d.Find<QCheckBox>("CBwarning")->isChecked());
        for (const char* name : kWarningBlock) {
            // The name is the failure message, telling which control of the loop was wrong.
            QVERIFY2(!d.Enabled(name), name);
        }
        QVERIFY(d.Enabled("CBwarning"));
        QVERIFY(d.Find<QCheckBox>("CBcurtime")->isChecked());
        QVERIFY(!d.Find<QCheckBox>("CBcurdate")->isChecked());
        QCOMPARE(d.Find<QLabel>("Linvtime")->text(), QStringLiteral("2013/03/01 10:23:45"));
        QVERIFY(d.Find<QLineEdit>("Ehour")->isReadOnly());
        QCOMPARE(d.Find<QLineEdit>("Ehour")->maxLength(), 2);
        // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter in another
        // control could then press one.
        QVERIFY(!d.Find<QPushButton>("OKBtn")->isDefault());
        QVERIFY(!d.Find<QPushButton>("OKBtn")->autoDefault());
        QVERIFY(!d.Find<QPushButton>("CancelBtn")->autoDefault());

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(QApplication::focusWidget(), d.Find("OKBtn"));
        QCOMPARE(d.Find("OKBtn")->nextInFocusChain(), d.Find("CancelBtn"));
    }

    // The tick acts on the working copy and the block at once, without OK. Unticking disables the
    // block but keeps its numbers, so Ewy still reads 12.
    void warningTickEnablesTheWarningBlock() {
        TClockSettings settings = Record();
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        d.Tick("CBwarning");
        QVERIFY(dialog.Working().warning);
        for (const char* name : kWarningBlock) {
            QVERIFY2(d.Enabled(name), name);
        }
        d.Tick("CBwarning");
        for (const char* name : kWarningBlock) {
            QVERIFY2(!d.Enabled(name), name);
        }
        QCOMPARE(d.Text("Ewy"), QStringLiteral("12"));
    }

    // From 71:30, one hour more would be 72:30, so the minutes drop to 0 and stay there while the
    // hours are 72; a further hour step is held as well. Going back to 71 does not restore the 30
    // minutes: two minute steps then give 71:02, which OK confirms.
    void limitNeverExceeds72Hours() {
        TClockSettings settings = Record();
        settings.limith = 71;
        settings.limitm = 30;
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        d.StepUp("UDhour");
        QCOMPARE(d.Text("Ehour"), QStringLiteral("72"));
        QCOMPARE(d.Text("Eminite"), QStringLiteral("0"));
        QCOMPARE(dialog.Working().limitm, 0);
        d.StepUp("UDminute", 3);
        QCOMPARE(d.Text("Eminite"), QStringLiteral("0"));
        QCOMPARE(dialog.Working().limitm, 0);
        d.StepUp("UDhour");
        QCOMPARE(d.Text("Ehour"), QStringLiteral("72"));
        d.StepDown("UDhour");
        d.StepUp("UDminute", 2);
        QCOMPARE(dialog.Working().limith, 71);
        QCOMPARE(dialog.Working().limitm, 2);
        d.Press("OKBtn");
        QCOMPARE(dialog.Result().limith, 71);
        QCOMPARE(dialog.Result().limitm, 2);
    }

    // Here the arrow keys go to the edit boxes, not to their up-down controls, and must follow the
    // same 72-hour rule. For example, Up in Ehour turns 71:30 into 72:00.
    void arrowKeysInTheLimitBoxes_data() {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("newHours");
        QTest::addColumn<int>("newMinutes");
        QTest::newRow("up to 72 hours") << QByteArray("Ehour") << Qt::Key_Up << 71 << 30 << 72 << 0;
        QTest::newRow("down from 72 hours")
            << QByteArray("Ehour") << Qt::Key_Down << 72 << 0 << 71 << 0;
        QTest::newRow("minutes held at 72 hours")
            << QByteArray("Eminite") << Qt::Key_Up << 72 << 0 << 72 << 0;
        QTest::newRow("minutes down")
            << QByteArray("Eminite") << Qt::Key_Down << 2 << 15 << 2 << 14;
    }

    void arrowKeysInTheLimitBoxes() {
        QFETCH(QByteArray, box);
        QFETCH(Qt::Key, key);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, newHours);
        QFETCH(int, newMinutes);
        TClockSettings settings = Record();
        settings.limith = hours;
        settings.limitm = minutes;
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        d.Key(box.constData(), key);
        QCOMPARE(d.Text("Ehour"), QString::number(newHours));
        QCOMPARE(d.Text("Eminite"), QString::number(newMinutes));
        QCOMPARE(dialog.Working().limith, newHours);
        QCOMPARE(dialog.Working().limitm, newMinutes);
    }

    // The saved yellow is the larger of the two values and red stays as entered: 3 and 5 save 5,
    // 10 and 5 save 10, and 7 and 7 save 7.
    void okRaisesYellowToRed_data() {
        QTest::addColumn<int>("yellow");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("savedYellow");
        QTest::newRow("yellow later than red") << 3 << 5 << 5;
        QTest::newRow("yellow earlier than red") << 10 << 5 << 10;
        QTest::newRow("equal") << 7 << 7 << 7;
    }

    void okRaisesYellowToRed() {
        QFETCH(int, yellow);
        QFETCH(int, red);
        QFETCH(int, savedYellow);
        TClockSettings settings = Record();
        // The warning must be on, or the block would be disabled and ignore the keys. Both values
        // start at 1, so a target of 3 takes two steps up.
        settings.warning = true;
        settings.warnyllw = 1;
        settings.warnred = 1;
        TClockSettings confirmed;
        {
            // The first form lives only in this block; its confirmed record is copied out to open
            // a second form, which must show the raised yellow.
            TSettingForm dialog(nullptr, settings, kLaunchText);
            DialogDriver d(dialog);
            d.StepUp("UDwy", yellow - 1);
            d.StepUp("UDwr", red - 1);
            d.Press("OKBtn");
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            confirmed = dialog.Result();
        }
        QCOMPARE(confirmed.warnyllw, savedYellow);
        QCOMPARE(confirmed.warnred, red);
        TSettingForm again(nullptr, confirmed, kLaunchText);
        QCOMPARE(DialogDriver(again).Text("Ewy"), QString::number(savedYellow));
    }

    // Two steps down take the limit from 2:15 to 0:15, so zero hours must be accepted. The whole
    // record is compared, which shows that ShowElapsed, TwelveHour and the positions come through
    // OK unchanged. Yellow at 12 is already above red at 4, so turning the warning on does not
    // alter it.
    void okWritesTheTenOptionsOnly() {
        TClockSettings settings = Record();
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        d.StepDown("UDhour", 2);
        d.Tick("CBwarning");
        d.Tick("CBstentime");
        d.Tick("CBpsttime");
        d.Press("OKBtn");
        TClockSettings expected = Record();
        expected.limith = 0;
        expected.warning = true;
        expected.stentime = false;
        expected.psttime = false;
        QCOMPARE(dialog.Result(), expected);
    }

    // A disabled date box keeps its tick and its stored value: stendate stays true in the result
    // although stentime is now false, so the choice is still there when the time is turned on
    // again.
    void stentimeDisablesItsDateWithoutChangingTheTick() {
        TClockSettings settings = Record();
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        d.Tick("CBstentime");
        QVERIFY(!d.Enabled("CBstendate"));
        QVERIFY(!d.Enabled("Gstendate"));
        QVERIFY(d.Find<QCheckBox>("CBstendate")->isChecked());
        d.Tick("CBcurtime");
        QVERIFY(!d.Enabled("CBcurdate"));
        d.Press("OKBtn");
        QVERIFY(!dialog.Result().stentime);
        QVERIFY(dialog.Result().stendate);
        QVERIFY(!dialog.Result().curtime);
    }

    void cancelAndCloseBoxWriteNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }

    void cancelAndCloseBoxWriteNothing() {
        QFETCH(bool, closeBox);
        TClockSettings settings = Record();
        TSettingForm dialog(nullptr, settings, kLaunchText);
        DialogDriver d(dialog);
        // QDialog turns close() into a rejection only while it is visible, so the form has to be
        // shown first.
        dialog.show();
        d.StepUp("UDhour");
        // This has to come before the step on UDwy, which is disabled until the warning is ticked.
        d.Tick("CBwarning");
        // Nine steps take yellow from 12 to 3, below red at 4, so there is also a pending value
        // that OK would have raised.
        d.StepDown("UDwy", 9);
        d.Tick("CBcurtime");
        if (closeBox) {
            dialog.close();
        } else {
            d.Press("CancelBtn");
        }
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Compared with a fresh record, so any of the four edits reaching the result would fail
        // here.
        QCOMPARE(dialog.Result(), Record());
    }
};

// Creates the application object the dialogs need and runs each private slot as a test, those with
// a matching _data slot once per row.
QTEST_MAIN(SettingDlgTest)
#include "SettingDlgTest.moc"

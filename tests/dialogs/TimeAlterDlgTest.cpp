/*
 * Drives the start-time dialog through its boxes, up-downs and buttons and compares what it shows
 * and which start it hands back. A case builds TTimeAlterForm from a start, a launch time and a
 * clock and wraps it in a DialogDriver, which finds the controls by object name. Input goes in by
 * TypeMoment, Type, Key or setText, Shown reads the five up-down positions back, and after OK or
 * Cancel ChosenStart gives the outcome. Slots ending in _data supply the rows that the slot of the
 * same name fetches by column name.
 */
#include <QtTest>

#include "dialogs/TimeAlterDlg.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/dialogs/DialogDriver.h"

namespace {

// The launch keeps its 45 seconds, while the start and the typed moments are whole minutes. The
// one-day window is measured from the launch, so those seconds decide the cases at its edge.
const TDateTime kLaunch = At(2013, 3, 1, 10, 23, 45);
const TDateTime kStart = At(2013, 3, 1, 10, 23);
// The clock at the dialog's opening reads another day, so that its fallbacks show.
const FakeTimeSource kOpened(At(2014, 1, 2, 14, 42, 7));

// With no field for seconds, a start picked in the dialog falls on a whole minute.
struct Fields {
    int year, month, day, hour, minute;
};

// Reads the up-downs and not the texts of the boxes, so an ignored text leaves the result as it
// was, whatever the box holds by then.
Fields Shown(DialogDriver& d) {
    return {d.Position("UDyear"), d.Position("UDmonth"), d.Position("UDday"), d.Position("UDhour"),
            d.Position("UDminute")};
}

// QCOMPARE needs this for two Fields. It stands in the namespace of the struct so that
// argument-dependent lookup finds it from within QtTest's templates.
bool operator==(const Fields& a, const Fields& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute;
}

// QCOMPARE calls this to print both sides of a mismatch and frees the text with delete[], which
// suits the array that QTest::toString allocates. kStart would print as 2013-3-1 10:23, without
// leading zeros.
char* toString(const Fields& f) {
    return QTest::toString(QStringLiteral("%1-%2-%3 %4:%5")
                               .arg(f.year)
                               .arg(f.month)
                               .arg(f.day)
                               .arg(f.hour)
                               .arg(f.minute));
}

// The year and month go in before the day because they set the day's upper limit: with February
// 2013 showing it is 28, and a 31 typed then would lie beyond it.
void TypeMoment(DialogDriver& d, const Fields& f) {
    d.Type("Eyear", QString::number(f.year));
    d.Type("Emonth", QString::number(f.month));
    d.Type("Eday", QString::number(f.day));
    d.Type("Ehour", QString::number(f.hour));
    d.Type("Eminute", QString::number(f.minute));
}

}  // namespace

// Lets Fields travel in a QVariant, which addColumn<Fields> and QFETCH rely on. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fields)

class TimeAlterDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheStart() {
        TTimeAlterForm dialog(nullptr, kStart, kLaunch, kOpened);
        DialogDriver d(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("開始時刻調整"));
        QCOMPARE(Shown(d), (Fields{2013, 3, 1, 10, 23}));
        QCOMPARE(d.Text("Eyear"), QStringLiteral("2013"));
        QCOMPARE(d.Text("Eminute"), QStringLiteral("23"));
        QCOMPARE(d.Find<TUpDown>("UDyear")->Min(), 2012);
        QCOMPARE(d.Find<TUpDown>("UDday")->Max(), 31);
        QCOMPARE(d.Find<QLineEdit>("Eyear")->maxLength(), 4);
        QCOMPARE(d.Find<QLineEdit>("Emonth")->maxLength(), 2);
        // 32767 is QLineEdit's default, so the minute box has no limit of its own; that is how 123
        // and 99999999999 get into it in typedTexts.
        QCOMPARE(d.Find<QLineEdit>("Eminute")->maxLength(), 32767);
        dialog.show();
        // A widget gets the focus once its window is up, so the check below has to come after this
        // wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(QApplication::focusWidget(), d.Find("OKBtn"));
    }

    void oneDayWindowAroundTheLaunch_data() {
        QTest::addColumn<TDateTime>("launch");
        QTest::addColumn<Fields>("typed");
        QTest::addColumn<TDateTime>("expected");
        // February 2013 has 28 days, so the 28th is the day before. 10:24:00 there lies 23 h 59
        // min 15 s before the launch at 10:23:45 and is taken.
        QTest::newRow("a day before, a minute inside")
            << kLaunch << Fields{2013, 2, 28, 10, 24} << At(2013, 2, 28, 10, 24);
        // One minute earlier the distance is 24 h 0 min 45 s, more than a day, and the old start
        // stays.
        QTest::newRow("a day and 45 s before") << kLaunch << Fields{2013, 2, 28, 10, 23} << kStart;
        // 10:23:00 on the next day is 23 h 59 min 15 s after the launch. It is taken, as the
        // window reaches into the future too.
        QTest::newRow("a day after, 15 s inside")
            << kLaunch << Fields{2013, 3, 2, 10, 23} << At(2013, 3, 2, 10, 23);
        QTest::newRow("in the future")
            << kLaunch << Fields{2013, 3, 1, 18, 5} << At(2013, 3, 1, 18, 5);
        // With a launch on the whole minute, a typed moment can be exactly 24 hours away. That
        // edge belongs to the window on both sides; one minute more falls outside.
        QTest::newRow("exactly a day after")
            << At(2013, 3, 1, 10, 23) << Fields{2013, 3, 2, 10, 23} << At(2013, 3, 2, 10, 23);
        QTest::newRow("exactly a day before")
            << At(2013, 3, 1, 10, 23) << Fields{2013, 2, 28, 10, 23} << At(2013, 2, 28, 10, 23);
        QTest::newRow("a day and a minute after")
            << At(2013, 3, 1, 10, 23) << Fields{2013, 3, 2, 10, 24} << kStart;
        QTest::newRow("a year away") << kLaunch << Fields{2014, 3, 1, 10, 23} << kStart;
    }

    // A moment outside the window is still shown in the fields, and OK still ends the dialog as
    // accepted. The refusal shows in ChosenStart alone, which keeps the old start.
    void oneDayWindowAroundTheLaunch() {
        QFETCH(TDateTime, launch);
        QFETCH(Fields, typed);
        QFETCH(TDateTime, expected);
        TTimeAlterForm dialog(nullptr, kStart, launch, kOpened);
        DialogDriver d(dialog);
        TypeMoment(d, typed);
        QCOMPARE(Shown(d), typed);
        d.Press("OKBtn");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenStart(), expected);
    }

    // Fields left as they opened must give the same start back; the launch's 45 seconds must not
    // find their way into it.
    void okWithoutChangeKeepsTheStart() {
        TTimeAlterForm dialog(nullptr, kStart, kLaunch, kOpened);
        DialogDriver(dialog).Press("OKBtn");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenStart(), kStart);
    }

    void dayFollowsTheMonth_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("february");
        QTest::addColumn<QByteArray>("stepped");  // where the arrow keys are pressed
        QTest::newRow("common year") << 2013 << 28 << QByteArray("UDmonth");
        QTest::newRow("leap year") << 2016 << 29 << QByteArray("UDmonth");
        QTest::newRow("common year, keys in the box") << 2013 << 28 << QByteArray("Emonth");
        QTest::newRow("leap year, keys in the box") << 2016 << 29 << QByteArray("Emonth");
    }

    // One Up from 31 January lands in February, where the day, its box and its limit drop to 28 or
    // 29 together. Going back to January raises the limit to 31 again but not the day: the earlier
    // 31 is not remembered.
    void dayFollowsTheMonth() {
        QFETCH(int, year);
        QFETCH(int, february);
        QFETCH(QByteArray, stepped);
        TTimeAlterForm dialog(nullptr, At(year, 1, 31, 9, 0), At(year, 1, 31, 9, 30), kOpened);
        DialogDriver d(dialog);
        QCOMPARE(d.Position("UDday"), 31);
        d.Key(stepped.constData(), Qt::Key_Up);
        QCOMPARE(d.Position("UDmonth"), 2);
        QCOMPARE(d.Position("UDday"), february);
        QCOMPARE(d.Text("Eday"), QString::number(february));
        QCOMPARE(d.Find<TUpDown>("UDday")->Max(), february);
        d.Key(stepped.constData(), Qt::Key_Down);
        QCOMPARE(d.Position("UDmonth"), 1);
        QCOMPARE(d.Position("UDday"), february);
        QCOMPARE(d.Find<TUpDown>("UDday")->Max(), 31);
    }

    void yearChangeFitsTheDay_data() {
        QTest::addColumn<bool>("typed");  // false: Up pressed in the box
        QTest::newRow("typed") << true;
        QTest::newRow("Up in the box") << false;
    }

    // 29 February exists in 2016 but not in 2017, so a change of the year alone must pull the day
    // to 28, whether the year comes as text or by one step.
    void yearChangeFitsTheDay() {
        QFETCH(bool, typed);
        TTimeAlterForm dialog(nullptr, At(2016, 2, 29, 9, 0), At(2016, 2, 29, 9, 30), kOpened);
        DialogDriver d(dialog);
        if (typed) {
            d.Type("Eyear", QStringLiteral("2017"));
        } else {
            d.Key("Eyear", Qt::Key_Up);
        }
        QCOMPARE(d.Position("UDyear"), 2017);
        QCOMPARE(d.Position("UDday"), 28);
        QCOMPARE(d.Find<TUpDown>("UDday")->Max(), 28);
    }

    // In these rows the last year offered is 2050 or the year after the launch's, whichever is
    // later: 2013 gives 2050, 2050 gives 2051 and 2060 gives 2061.
    void lastYearFollowsTheLaunch_data() {
        QTest::addColumn<TDateTime>("launch");
        QTest::addColumn<Fields>("opened");
        QTest::addColumn<int>("lastYear");
        QTest::addColumn<Fields>("typed");
        QTest::addColumn<Fields>("shown");
        QTest::addColumn<TDateTime>("newStart");
        QTest::newRow("launched in 2013, 2051 ignored")
            << kLaunch << Fields{2013, 3, 1, 10, 23} << 2050 << Fields{2051, 3, 1, 10, 23}
            << Fields{2013, 3, 1, 10, 23} << kStart;
        // Midnight is half an hour after this launch, so a limit fixed at 2050 would put a start
        // well inside the one-day window out of reach.
        QTest::newRow("launched at the end of 2050, into 2051")
            << At(2050, 12, 31, 23, 30) << Fields{2050, 12, 31, 23, 30} << 2051
            << Fields{2051, 1, 1, 0, 0} << Fields{2051, 1, 1, 0, 0} << At(2051, 1, 1, 0, 0);
        QTest::newRow("launched in 2060")
            << At(2060, 6, 15, 12, 0, 30) << Fields{2060, 6, 15, 12, 0} << 2061
            << Fields{2060, 6, 15, 11, 5} << Fields{2060, 6, 15, 11, 5} << At(2060, 6, 15, 11, 5);
        // Counted from the start's year, 2059, the limit would be 2060; the 2061 shows that the
        // launch's year decides.
        QTest::newRow("started in 2059, launched in 2060, 2060 typed")
            << At(2060, 1, 1, 0, 10) << Fields{2059, 12, 31, 23, 50} << 2061
            << Fields{2060, 1, 1, 0, 5} << Fields{2060, 1, 1, 0, 5} << At(2060, 1, 1, 0, 5);
        // The refused year leaves 2060 in place and the other four fields are typed as they were,
        // so the same start comes back.
        QTest::newRow("launched in 2060, 2062 ignored")
            << At(2060, 6, 15, 12, 0) << Fields{2060, 6, 15, 12, 0} << 2061
            << Fields{2062, 6, 15, 12, 0} << Fields{2060, 6, 15, 12, 0} << At(2060, 6, 15, 12, 0);
    }

    // The dialog opens on the start in "opened"; the typed moment is then taken or not.
    void lastYearFollowsTheLaunch() {
        QFETCH(TDateTime, launch);
        QFETCH(Fields, opened);
        QFETCH(int, lastYear);
        QFETCH(Fields, typed);
        QFETCH(Fields, shown);
        QFETCH(TDateTime, newStart);
        const TDateTime start =
            At(opened.year, opened.month, opened.day, opened.hour, opened.minute);
        TTimeAlterForm dialog(nullptr, start, launch, kOpened);
        DialogDriver d(dialog);
        QCOMPARE(Shown(d), opened);
        QCOMPARE(d.Find<TUpDown>("UDyear")->Max(), lastYear);
        TypeMoment(d, typed);
        QCOMPARE(Shown(d), shown);
        d.Press("OKBtn");
        QCOMPARE(dialog.ChosenStart(), newStart);
    }

    // A number outside the box's range leaves the field as it was, while a text that does not
    // convert to a number takes the field's value from the opening clock, which reads 2014 and
    // 14:42.
    void typedTexts_data() {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typedByKeys");  // false: the whole text at once, as a paste
        QTest::addColumn<Fields>("expected");
        const Fields unchanged{2013, 3, 1, 10, 23};
        QTest::newRow("year too short") << QByteArray("Eyear") << "201" << false << unchanged;
        QTest::newRow("year one digit") << QByteArray("Eyear") << "2" << false << unchanged;
        QTest::newRow("year past 2050") << QByteArray("Eyear") << "2051" << false << unchanged;
        QTest::newRow("year taken")
            << QByteArray("Eyear") << "2014" << false << Fields{2014, 3, 1, 10, 23};
        // abcd fills the year box's four characters and gives the clock's 2014, while the shorter
        // 201 and 2 change nothing.
        QTest::newRow("year not a number")
            << QByteArray("Eyear") << "abcd" << false << Fields{2014, 3, 1, 10, 23};
        QTest::newRow("month 13") << QByteArray("Emonth") << "13" << false << unchanged;
        QTest::newRow("month taken")
            << QByteArray("Emonth") << "4" << false << Fields{2013, 4, 1, 10, 23};
        QTest::newRow("day 0") << QByteArray("Eday") << "0" << false << unchanged;
        QTest::newRow("day 32") << QByteArray("Eday") << "32" << false << unchanged;
        QTest::newRow("hour 24") << QByteArray("Ehour") << "24" << false << unchanged;
        QTest::newRow("hour taken")
            << QByteArray("Ehour") << "7" << false << Fields{2013, 3, 1, 7, 23};
        QTest::newRow("minute 60") << QByteArray("Eminute") << "60" << false << unchanged;
        QTest::newRow("minute 123") << QByteArray("Eminute") << "123" << false << unchanged;
        // Eleven digits overflow a 32-bit int, so the conversion fails and the clock's 42 comes
        // in; 123 does convert and is merely out of range.
        QTest::newRow("minute beyond 32 bits")
            << QByteArray("Eminute") << "99999999999" << false << Fields{2013, 3, 1, 10, 42};
        // The x is kept out as it is typed and the 9 remains. This needs real keys, as setText is
        // not held to the checks that typed input meets.
        QTest::newRow("letters keep out")
            << QByteArray("Ehour") << "x9" << true << Fields{2013, 3, 1, 9, 23};
    }

    void typedTexts() {
        QFETCH(QByteArray, box);
        QFETCH(QString, text);
        QFETCH(bool, typedByKeys);
        QFETCH(Fields, expected);
        TTimeAlterForm dialog(nullptr, kStart, kLaunch, kOpened);
        DialogDriver d(dialog);
        if (typedByKeys) {
            d.Type(box.constData(), text);
        } else {
            // Replaces the content in one change, so the dialog meets the finished text and no
            // half-typed ones.
            d.Find<QLineEdit>(box.constData())->setText(text);
        }
        QCOMPARE(Shown(d), expected);
    }

    void cancelAndCloseBoxKeepTheStart_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }

    // The typed hour makes it 9:23, which lies within a day of the launch, so OK would have taken
    // it. That the start stays at 10:23 is therefore due to the way the dialog is left.
    void cancelAndCloseBoxKeepTheStart() {
        QFETCH(bool, closeBox);
        TTimeAlterForm dialog(nullptr, kStart, kLaunch, kOpened);
        DialogDriver d(dialog);
        dialog.show();
        d.Type("Ehour", QStringLiteral("9"));
        if (closeBox) {
            dialog.close();
        } else {
            d.Press("CancelBtn");
        }
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.ChosenStart(), kStart);
    }
};

// QTEST_MAIN sets up the QApplication that widgets need and runs the private slots. Q_OBJECT is
// used in a .cpp file here, so the moc output has to be included below the class.
QTEST_MAIN(TimeAlterDlgTest)
#include "TimeAlterDlgTest.moc"

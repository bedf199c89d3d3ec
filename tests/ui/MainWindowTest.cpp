/*
 * Drives the main window through its actions, mouse events and hand-made ticks, and checks what
 * the labels, panels, cursors and settings file then hold. Each test builds its own WindowFixture,
 * whose fake clock starts at kLaunch and whose settings text stands in for a saved file. Most
 * windows are never shown, so events are sent to the widgets directly. Time moves only when a test
 * calls Tick, which keeps the expected texts exact.
 */
#include <QAction>
#include <QApplication>
#include <QTextBrowser>
#include <QtTest>

#include "FormStyle.h"
#include "HelpViewer.h"
#include "MessageBoxCatcher.h"
#include "WindowFixture.h"

namespace {

// The 45 seconds matter: the start counts from the full minute, 15:07:00, so a new window already
// shows 00:00:45 elapsed, and a one-hour limit leaves 00:59:15.
const TDateTime kLaunch = At(2013, 3, 1, 15, 7, 45);

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    // The filter is not owned by the widget; Qt drops it from the widget when the counter is
    // destroyed.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other tests, so each window is built with the substitution
    // already made.
    void initTestCase() { SubstituteDesignedFonts(); }

    void creationWithoutSettingsFile() {
        // With no settings text the fixture writes no file at all, so the values below are the
        // defaults.
        WindowFixture f(kLaunch);
        QCOMPARE(f.form->geometry().topLeft(), QPoint(0, 0));
        const TClockSettings& s = f.form->Settings();
        QCOMPARE(s.limith, 1);
        QVERIFY(s.ShowElapsed);
        QCOMPARE(s.LaunchText, std::string("2013/03/01 15:07:45"));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Pavrelo"));
        QCOMPARE(f.form->centralWidget()->size(), QSize(286, 273));

        QCOMPARE(f.Text("Lst"), QStringLiteral("開始時刻"));
        QCOMPARE(f.Text("Len"), QStringLiteral("終了予定時刻"));
        QCOMPARE(f.Text("Lcurtime"), QStringLiteral("現在時刻"));
        QCOMPARE(f.Text("Lstartdate"), QStringLiteral("2013/03/01"));
        QCOMPARE(f.Text("Lstarttime"), QStringLiteral("15:07"));
        QCOMPARE(f.Text("Lfromto"), QStringLiteral("～"));
        QCOMPARE(f.Text("Lenddate"), QStringLiteral("2013/03/01"));
        QCOMPARE(f.Text("Lendtime"), QStringLiteral("16:07"));
        QCOMPARE(f.Text("Lcurdate"), QStringLiteral("2013/03/01"));
        QCOMPARE(f.Text("Lcurrenttime"), QStringLiteral("15:07:45"));
        QCOMPARE(f.Text("Lpr"), QStringLiteral("経過時間"));
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:00:45"));
        // Shown() goes by isHidden(), which tells whether a widget was itself hidden. isVisible()
        // would be false for every label here, as the window is not on screen.
        QVERIFY(!f.Shown("Lsampm") && !f.Shown("Lcampm") && !f.Shown("Leampm"));
        QVERIFY(f.Find<QAction>("MIVpast")->isChecked());
        QVERIFY(f.Find<QAction>("MIVt24")->isChecked());
        QCOMPARE(f.Find("Lprtime")->font().pixelSize(), 53);
        QCOMPARE(f.Find("Lprtime")->font().family(), QStringLiteral("ＭＳ ゴシック"));
    }

    void creationReadsTheSettingsFile() {
        // The minutes are out of range on purpose: 75 is read as 0 and not carried into the hours.
        // The end is thus 15:07 plus two hours, 17:07, shown as 05:07 in the afternoon, with
        // 01:59:15 left at 15:07:45. The negative Top is kept as it is.
        WindowFixture f(kLaunch,
                        "[Form]\nLeft=120\nTop=-40\n[Option]\nlimith=2\nlimitm=75\nshowpast=0\n"
                        "t12=1\n");
        QCOMPARE(f.form->geometry().topLeft(), QPoint(120, -40));
        QCOMPARE(f.form->Settings().limitm, 0);
        QCOMPARE(f.Text("Lendtime"), QStringLiteral("05:07"));
        QCOMPARE(f.Text("Leampm"), QStringLiteral("午後"));
        QCOMPARE(f.Text("Lpr"), QStringLiteral("残り時間"));
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("01:59:15"));
        QVERIFY(f.Find<QAction>("MIVremain")->isChecked());
        QVERIFY(f.Find<QAction>("MIVt12")->isChecked());
        QVERIFY(f.Shown("Lsampm") && f.Shown("Lcampm") && f.Shown("Leampm"));
    }

    void layoutPanels_data() {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QList<int>>("tops");  // -1 for a hidden panel
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("startDate");
        QTest::addColumn<bool>("currentDate");
        // Shown panels stack without gaps, with heights of 81, 96 and 96. The tops are therefore
        // 0, 81 and 177 and the total is 273; without the first panel the others move up to 0 and
        // 96 and the total is 192.
        QTest::newRow("all") << QByteArray("stentime=1\ncurtime=1\npsttime=1\n")
                             << QList<int>{0, 81, 177} << 273 << true << true;
        QTest::newRow("no start/end")
            << QByteArray("stentime=0\n") << QList<int>{-1, 0, 96} << 192 << true << true;
        QTest::newRow("span only")
            << QByteArray("stentime=0\ncurtime=0\n") << QList<int>{-1, -1, 0} << 96 << true << true;
        QTest::newRow("no current")
            << QByteArray("curtime=0\n") << QList<int>{0, -1, 81} << 177 << true << true;
        QTest::newRow("no span") << QByteArray("psttime=0\n") << QList<int>{0, 81, -1} << 177
                                 << true << true;
        QTest::newRow("none") << QByteArray("stentime=0\ncurtime=0\npsttime=0\n")
                              << QList<int>{-1, -1, -1} << 0 << true << true;
        // Hiding the date labels leaves the panels' places and the total height unchanged.
        QTest::newRow("no dates") << QByteArray("stendate=0\ncurdate=0\n") << QList<int>{0, 81, 177}
                                  << 273 << false << false;
    }

    void layoutPanels() {
        QFETCH(QByteArray, flags);
        QFETCH(QList<int>, tops);
        QFETCH(int, height);
        QFETCH(bool, startDate);
        QFETCH(bool, currentDate);
        // Flags a row leaves out keep their defaults, so each row names only what it changes, and
        // each must end its lines with a newline.
        WindowFixture f(kLaunch, "[Option]\n" + flags);
        const char* panels[] = {"Pstend", "Pcurrent", "Ppast"};
        for (int i = 0; i < 3; ++i) {
            QWidget* panel = f.Find<QWidget>(panels[i]);
            QCOMPARE(!panel->isHidden(), tops[i] >= 0);
            if (tops[i] >= 0) {
                QCOMPARE(panel->y(), tops[i]);
            }
        }
        QCOMPARE(f.form->centralWidget()->height(), height);
        QCOMPARE(f.Shown("Lstartdate"), startDate);
        QCOMPARE(f.Shown("Lenddate"), startDate);
        QCOMPARE(f.Shown("Lcurdate"), currentDate);
    }

    // Switching the format must update the labels at once, as no tick is made in between. The two
    // actions also have to exclude each other, so both check marks are looked at.
    void twelveAndTwentyFourHourClock() {
        WindowFixture f(kLaunch);
        f.Find<QAction>("MIVt12")->trigger();
        QVERIFY(f.form->Settings().TwelveHour);
        QVERIFY(f.Find<QAction>("MIVt12")->isChecked());
        QVERIFY(!f.Find<QAction>("MIVt24")->isChecked());
        QCOMPARE(f.Text("Lcurrenttime"), QStringLiteral("03:07:45"));
        QCOMPARE(f.Text("Lcampm"), QStringLiteral("午後"));
        QCOMPARE(f.Text("Lstarttime"), QStringLiteral("03:07"));
        QCOMPARE(f.Text("Lendtime"), QStringLiteral("04:07"));
        QVERIFY(f.Shown("Lsampm") && f.Shown("Lcampm") && f.Shown("Leampm"));

        f.Find<QAction>("MIVt24")->trigger();
        QVERIFY(!f.form->Settings().TwelveHour);
        QCOMPARE(f.Text("Lcurrenttime"), QStringLiteral("15:07:45"));
        QVERIFY(!f.Shown("Lsampm") && !f.Shown("Lcampm") && !f.Shown("Leampm"));
    }

    void noLimit() {
        // A limit of zero hours and zero minutes means there is no end, so nothing can remain:
        // showpast=0 in the file is overridden and elapsed time is shown.
        WindowFixture f(kLaunch, "[Option]\nlimith=0\nlimitm=0\nshowpast=0\nt12=1\n");
        for (const char* name : {"Lfromto", "Len", "Lenddate", "Lendtime", "Leampm"}) {
            QVERIFY2(!f.Shown(name), name);
        }
        QVERIFY(f.Shown("Lstarttime") && f.Shown("Lsampm") && f.Shown("Lcampm"));
        QVERIFY(!f.Find<QAction>("MIVpast")->isEnabled());
        QVERIFY(!f.Find<QAction>("MIVremain")->isEnabled());
        QVERIFY(f.form->Settings().ShowElapsed);

        QLabel* span = f.Find("Lprtime");
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(span, &enter);
        QCOMPARE(span->cursor().shape(), Qt::ArrowCursor);
        // With a limit this click would switch the view; here it must change nothing, and the
        // arrow cursor above gives no hint of a switch.
        QTest::mouseClick(span, Qt::LeftButton);
        QVERIFY(f.form->Settings().ShowElapsed);
        QCOMPARE(f.Text("Lpr"), QStringLiteral("経過時間"));
    }

    void viewTogglesByMenuAndClick() {
        WindowFixture f(kLaunch);
        f.Find<QAction>("MIVremain")->trigger();
        QVERIFY(!f.form->Settings().ShowElapsed);
        QCOMPARE(f.Text("Lpr"), QStringLiteral("残り時間"));
        // The limit is one hour from 15:07:00, and 45 seconds of it are gone.
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:59:15"));

        QLabel* span = f.Find("Lprtime");
        // The click goes the opposite way to the menu action above, so the action's check mark has
        // to follow a change it did not cause.
        QTest::mouseClick(span, Qt::LeftButton);
        QVERIFY(f.form->Settings().ShowElapsed);
        QVERIFY(f.Find<QAction>("MIVpast")->isChecked());
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:00:45"));

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(span, &enter);
        QCOMPARE(span->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(span, &leave);
        QCOMPARE(span->cursor().shape(), Qt::ArrowCursor);
    }

    void handCursorOverTheStartTime_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("hand");
        // The rows sit on both sides of the edges: x from 3 to 124 and y from 3 to 76 give the
        // hand, while 2 and 125 across and 77 down do not.
        QTest::newRow("top left corner") << QPoint(3, 3) << true;
        QTest::newRow("bottom right corner") << QPoint(124, 76) << true;
        QTest::newRow("right edge") << QPoint(125, 40) << false;
        QTest::newRow("bottom edge") << QPoint(40, 77) << false;
        QTest::newRow("left margin") << QPoint(2, 40) << false;
    }

    void handCursorOverTheStartTime() {
        QFETCH(QPoint, at);
        QFETCH(bool, hand);
        WindowFixture f(kLaunch);
        QWidget* panel = f.Find<QWidget>("Pstend");
        QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QCOMPARE(panel->cursor().shape() == Qt::PointingHandCursor, hand);
        // The start labels always show the hand; the end labels never inherit it.
        QCOMPARE(f.Find("Lstarttime")->cursor().shape(), Qt::PointingHandCursor);
        // A Qt widget without a cursor of its own takes its parent's, so this has to hold also in
        // the rows where the panel has just turned to the hand.
        QCOMPARE(f.Find("Lfromto")->cursor().shape(), Qt::ArrowCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);
        QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
    }

    void closingSavesTheSettings() {
        // The file asks for remaining time but sets no limit, so the saved text must carry the
        // corrected showpast=1 and not the value that was read.
        WindowFixture f(kLaunch, "[Option]\nlimith=0\nlimitm=0\nshowpast=0\n");
        f.form->setGeometry(QRect(QPoint(210, 33), f.form->size()));
        f.Find<QAction>("MIVt12")->trigger();
        f.Find<QAction>("MIFexit")->trigger();
        const QString text = f.SettingsText();
        QVERIFY2(text.contains(QStringLiteral("[Form]\nLeft=210\nTop=33\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nt12=1\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nshowpast=1\n")), qPrintable(text));
        QVERIFY(!f.form->findChild<QTimer*>(QStringLiteral("TMmain"))->isActive());
    }

    void failedSaveShowsTheMessage() {
        WindowFixture f(kLaunch);
        // A folder bearing the settings file's name cannot be opened for writing, which makes the
        // save fail even for root. It is made after the fixture, so loading is not affected.
        QDir(f.dir.path()).mkdir(QStringLiteral("Pavrelo.ini"));
        // Made ahead of close(), because the modal box blocks there until its timer accepts it.
        MessageBoxCatcher message;
        f.form->close();
        QCOMPARE(message.Text(), f.dir.filePath(QStringLiteral("Pavrelo.ini")) +
                                     QStringLiteral(" に書き込めません"));
    }

    void helpOpensOneViewerAndClosesWithTheWindow() {
        WindowFixture f(kLaunch);
        f.form->show();
        f.Find<QAction>("MIHhelp")->trigger();
        f.Find<QAction>("PMIhelp")->trigger();
        // QPointer turns null when its object is deleted, which is how the end of the test can
        // tell a deleted viewer from a merely closed one.
        QList<QPointer<THelpViewer>> viewers;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<THelpViewer*>(widget); viewer && viewer->isVisible()) {
                viewers.append(viewer);
            }
        }
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers[0]->windowTitle(), QStringLiteral("Pavrelo ヘルプ"));
        QVERIFY(viewers[0]->findChild<QTextBrowser*>()->toPlainText().contains(
            QStringLiteral("経過時間")));
        f.form->close();
        // No event loop is running that would carry out a deferred deletion, so it is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(viewers[0].isNull());
    }

    void eachSecondRepaintsTheBigLabelsOnce() {
        WindowFixture f(kLaunch);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        // Paints still pending from showing the window are worked off before the counters are
        // attached.
        QCoreApplication::processEvents();
        PaintCounter span(f.Find("Lprtime"));
        PaintCounter current(f.Find("Lcurrenttime"));
        PaintCounter startTime(f.Find("Lstarttime"));
        // Forty ticks of 250 ms make ten seconds, from 15:07:45 to 15:07:55, so about ten repaints
        // are due for each label with seconds. Repainting on every tick would give about forty.
        for (int i = 0; i < 40; ++i) {
            f.Tick();
            QCoreApplication::processEvents();
        }
        // One paint more or less is allowed for.
        QVERIFY2(span.paints >= 9 && span.paints <= 11, qPrintable(QString::number(span.paints)));
        QVERIFY2(current.paints >= 9 && current.paints <= 11,
                 qPrintable(QString::number(current.paints)));
        // The minute stays 15:07 throughout, and the start label must not be repainted along with
        // its neighbours.
        QCOMPARE(startTime.paints, 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

/*
 * Checks the main window from creation to closing: label texts, panel layout, the 12-hour and
 * elapsed or remaining views, cursors, placement, saving, help and repainting. Each test builds a
 * WindowFixture, with optional settings text, at a fixed launch time, so the expected texts can be
 * worked out by hand. Input goes in through menu actions or events sent straight to a widget, and
 * results are read from labels, the model's settings or the saved file. Most checks need no
 * visible window; those that depend on real painting or top-level windows show it first.
 */
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include "tests/support/MessageBoxCatcher.h"
#include "tests/support/WindowFixture.h"
#include "widgets/FormStyle.h"
#include "window/HelpViewer.h"

namespace {

// An afternoon time, so the 12-hour and 24-hour texts differ: 15:07 against 03:07.
const TDateTime kLaunch = At(2013, 3, 1, 15, 7, 45);

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    // As an event filter, the counter sees events before the widget does, and it counts from this
    // moment on.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False passes the event on; true would swallow it and the widget would not be painted.
        return false;
    }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the font substitutes are in place before a
    // window is created.
    void initTestCase() { SubstituteDesignedFonts(); }

    void creationWithoutSettingsFile() {
        WindowFixture f(kLaunch);
        QCOMPARE(f.form->geometry().topLeft(), QPoint(0, 0));
        const TClockSettings& s = f.model->Settings();
        QCOMPARE(s.limith, 1);
        QVERIFY(s.ShowElapsed);
        QCOMPARE(f.model->Clock().LaunchText(), std::string("2013/03/01 15:07:45"));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Pavrelo"));
        QCOMPARE(f.form->centralWidget()->size(), QSize(286, 273));

        QCOMPARE(f.Text("Lst"), QStringLiteral("開始時刻"));
        QCOMPARE(f.Text("Len"), QStringLiteral("終了予定時刻"));
        QCOMPARE(f.Text("Lcurtime"), QStringLiteral("現在時刻"));
        QCOMPARE(f.Text("Lstartdate"), QStringLiteral("2013/03/01"));
        QCOMPARE(f.Text("Lstarttime"), QStringLiteral("15:07"));
        QCOMPARE(f.Text("Lfromto"), QStringLiteral("～"));
        QCOMPARE(f.Text("Lenddate"), QStringLiteral("2013/03/01"));
        // The default limit of one hour is added to the start, 15:07.
        QCOMPARE(f.Text("Lendtime"), QStringLiteral("16:07"));
        QCOMPARE(f.Text("Lcurdate"), QStringLiteral("2013/03/01"));
        QCOMPARE(f.Text("Lcurrenttime"), QStringLiteral("15:07:45"));
        QCOMPARE(f.Text("Lpr"), QStringLiteral("経過時間"));
        // The start counts from 15:07:00, without the launch seconds, so 45 seconds have already
        // elapsed at 15:07:45.
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:00:45"));
        QVERIFY(!f.Shown("Lsampm") && !f.Shown("Lcampm") && !f.Shown("Leampm"));
        QVERIFY(f.Find<QAction>("MIVpast")->isChecked());
        QVERIFY(f.Find<QAction>("MIVt24")->isChecked());
        QCOMPARE(f.Find("Lprtime")->font().pixelSize(), 53);
        // family() gives the name that was asked for, even where a substitute font does the
        // drawing.
        QCOMPARE(f.Find("Lprtime")->font().family(), QStringLiteral("ＭＳ ゴシック"));
    }

    void creationReadsTheSettingsFile() {
        WindowFixture f(kLaunch,
                        "[Form]\nLeft=120\nTop=-40\n[Option]\nlimith=2\nlimitm=75\nshowpast=0\n"
                        "t12=1\n");
        QCOMPARE(f.form->geometry().topLeft(), QPoint(120, -40));
        // Minutes of 75 are out of range and read as 0, which leaves a limit of exactly two hours.
        // The end is thus 17:07, shown as 05:07, and the time left is 2:00:00 - 0:00:45 =
        // 01:59:15.
        QCOMPARE(f.model->Settings().limitm, 0);
        QCOMPARE(f.Text("Lendtime"), QStringLiteral("05:07"));
        QCOMPARE(f.Text("Leampm"), QStringLiteral("午後"));
        QCOMPARE(f.Text("Lpr"), QStringLiteral("残り時間"));
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("01:59:15"));
        QVERIFY(f.Find<QAction>("MIVremain")->isChecked());
        QVERIFY(f.Find<QAction>("MIVt12")->isChecked());
        QVERIFY(f.Shown("Lsampm") && f.Shown("Lcampm") && f.Shown("Leampm"));
    }

    // Visible panels stack without gaps, in the order start/end, current, span, with heights of
    // 81, 96 and 96; together they make 273. With the first one hidden, the others move up to 0
    // and 96, and the height is 192. Flags a row leaves out keep their defaults. The date columns
    // stay true even where the panel around the date is hidden.
    void layoutPanels_data() {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QList<int>>("tops");  // -1 for a hidden panel
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("startDate");
        QTest::addColumn<bool>("currentDate");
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
        QTest::newRow("no dates") << QByteArray("stendate=0\ncurdate=0\n") << QList<int>{0, 81, 177}
                                  << 273 << false << false;
    }

    void layoutPanels() {
        QFETCH(QByteArray, flags);
        QFETCH(QList<int>, tops);
        QFETCH(int, height);
        QFETCH(bool, startDate);
        QFETCH(bool, currentDate);
        WindowFixture f(kLaunch, "[Option]\n" + flags);
        const char* panels[] = {"Pstend", "Pcurrent", "Ppast"};
        for (int i = 0; i < 3; ++i) {
            QWidget* panel = f.Find<QWidget>(panels[i]);
            // isHidden() tells whether the panel itself was hidden. isVisible() would be false for
            // every panel here, because the window is never shown.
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

    void twelveAndTwentyFourHourClock() {
        WindowFixture f(kLaunch);
        f.Find<QAction>("MIVt12")->trigger();
        QVERIFY(f.model->Settings().TwelveHour);
        QVERIFY(f.Find<QAction>("MIVt12")->isChecked());
        // Choosing one of the two items has to uncheck the other.
        QVERIFY(!f.Find<QAction>("MIVt24")->isChecked());
        QCOMPARE(f.Text("Lcurrenttime"), QStringLiteral("03:07:45"));
        QCOMPARE(f.Text("Lcampm"), QStringLiteral("午後"));
        QCOMPARE(f.Text("Lstarttime"), QStringLiteral("03:07"));
        QCOMPARE(f.Text("Lendtime"), QStringLiteral("04:07"));
        QVERIFY(f.Shown("Lsampm") && f.Shown("Lcampm") && f.Shown("Leampm"));

        f.Find<QAction>("MIVt24")->trigger();
        QVERIFY(!f.model->Settings().TwelveHour);
        QCOMPARE(f.Text("Lcurrenttime"), QStringLiteral("15:07:45"));
        QVERIFY(!f.Shown("Lsampm") && !f.Shown("Lcampm") && !f.Shown("Leampm"));
    }

    void noLimit() {
        // Zero hours and zero minutes together mean no limit. There is then no end to show and no
        // time left to count, so the stored showpast=0 gives way to the elapsed view, and the view
        // items are disabled.
        WindowFixture f(kLaunch, "[Option]\nlimith=0\nlimitm=0\nshowpast=0\nt12=1\n");
        for (const char* name : {"Lfromto", "Len", "Lenddate", "Lendtime", "Leampm"}) {
            QVERIFY2(!f.Shown(name), name);
        }
        QVERIFY(f.Shown("Lstarttime") && f.Shown("Lsampm") && f.Shown("Lcampm"));
        QVERIFY(!f.Find<QAction>("MIVpast")->isEnabled());
        QVERIFY(!f.Find<QAction>("MIVremain")->isEnabled());
        QVERIFY(f.model->Settings().ShowElapsed);

        QLabel* span = f.Find("Lprtime");
        // Enter is sent by hand, as no real pointer moves here. Without a limit a click has
        // nothing to switch, so the span must not show the hand cursor either.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(span, &enter);
        QCOMPARE(span->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(span, Qt::LeftButton);
        QVERIFY(f.model->Settings().ShowElapsed);
        QCOMPARE(f.Text("Lpr"), QStringLiteral("経過時間"));
    }

    void viewTogglesByMenuAndClick() {
        WindowFixture f(kLaunch);
        f.Find<QAction>("MIVremain")->trigger();
        QVERIFY(!f.model->Settings().ShowElapsed);
        QCOMPARE(f.Text("Lpr"), QStringLiteral("残り時間"));
        // The one-hour limit less the 45 seconds already elapsed.
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:59:15"));

        QLabel* span = f.Find("Lprtime");
        QTest::mouseClick(span, Qt::LeftButton);
        QVERIFY(f.model->Settings().ShowElapsed);
        QVERIFY(f.Find<QAction>("MIVpast")->isChecked());
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:00:45"));

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(span, &enter);
        QCOMPARE(span->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(span, &leave);
        QCOMPARE(span->cursor().shape(), Qt::ArrowCursor);
    }

    // P a press inside the display, R a release inside, O a release outside, D the second
    // press of a double-click.
    void spanDisplayTogglesOncePerClick_data() {
        // Qt reports the second press of a double-click as a event type of its own, in place of an
        // ordinary press. A double-click therefore has to count as one toggle, while two separate
        // clicks count as two.
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("toggles");
        QTest::newRow("click") << "PR" << 1;
        QTest::newRow("two clicks") << "PRPR" << 2;
        QTest::newRow("double-click") << "PRDR" << 1;
        QTest::newRow("pressed, released outside") << "PO" << 0;
    }

    void spanDisplayTogglesOncePerClick() {
        QFETCH(QString, events);
        QFETCH(int, toggles);
        WindowFixture f(kLaunch);
        QWidget* span = f.Find<QWidget>("Lprtime");
        // MIVpast starts out checked and flips with each change of view, so the number of toggled
        // signals is the number of toggles. The end state alone could not tell two toggles from
        // none.
        QSignalSpy views(f.Find<QAction>("MIVpast"), &QAction::toggled);
        const QPoint inside(10, 10);
        const QPoint outside(span->width() + 20, 10);
        for (const QChar event : events) {
            const QEvent::Type type = event == u'P'   ? QEvent::MouseButtonPress
                                      : event == u'D' ? QEvent::MouseButtonDblClick
                                                      : QEvent::MouseButtonRelease;
            const QPoint at = event == u'O' ? outside : inside;
            // Qt's list of held buttons leaves out the one just released, so a release carries
            // none.
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent mouse(type, at, span->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(span, &mouse);
        }
        QCOMPARE(views.count(), toggles);
        // The elapsed view is the starting one, so an even number of toggles ends there again.
        QCOMPARE(f.model->Settings().ShowElapsed, toggles % 2 == 0);
        QCOMPARE(f.Text("Lpr"),
                 toggles % 2 == 0 ? QStringLiteral("経過時間") : QStringLiteral("残り時間"));
    }

    // A position that leaves part of the window on a screen is kept, even with negative
    // coordinates. One that would put it wholly outside every screen is replaced, and the window
    // then has to fit completely inside the primary screen's available area.
    void windowIsPlacedByItsStoredPosition_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("keptAsStored");
        QTest::newRow("on the screen") << QPoint(40, 60) << true;
        QTest::newRow("partly off the screen") << QPoint(-100, -20) << true;
        QTest::newRow("left of every screen") << QPoint(-5000, 100) << false;
        QTest::newRow("below and right of every screen") << QPoint(9000, 9000) << false;
    }

    void windowIsPlacedByItsStoredPosition() {
        QFETCH(QPoint, stored);
        QFETCH(bool, keptAsStored);
        WindowFixture f(
            kLaunch,
            QStringLiteral("[Form]\nLeft=%1\nTop=%2\n").arg(stored.x()).arg(stored.y()).toUtf8());
        const QPoint placed = f.form->pos();
        if (keptAsStored) {
            QCOMPARE(placed, stored);
        } else {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY2(screen.contains(QRect(placed, f.form->size())),
                     qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
        }
        // Closing saves the position actually used, so a replaced one does not come back at the
        // next start.
        f.form->close();
        QVERIFY(f.SettingsText().contains(
            QStringLiteral("[Form]\nLeft=%1\nTop=%2\n").arg(placed.x()).arg(placed.y())));
    }

    // The points sit on both sides of the hot area's edges: x from 3 to 124 and y from 3 to 76 are
    // inside, while 2, 125 and 77 are outside.
    void handCursorOverTheStartTime_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("hand");
        QTest::newRow("top left corner") << QPoint(3, 3) << true;
        QTest::newRow("bottom right corner") << QPoint(124, 76) << true;
        QTest::newRow("right edge") << QPoint(125, 40) << false;
        QTest::newRow("bottom edge") << QPoint(40, 77) << false;
        QTest::newRow("left margin") << QPoint(2, 40) << false;
        QTest::newRow("on the caption") << QPoint(20, 18) << true;
        QTest::newRow("right of the caption, outside the hot area") << QPoint(128, 18) << false;
    }

    void handCursorOverTheStartTime() {
        QFETCH(QPoint, at);
        QFETCH(bool, hand);
        WindowFixture f(kLaunch);
        QWidget* panel = f.Find<QWidget>("Pstend");
        QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        // The cursor a user sees is that of the topmost child at the point, or the panel's own
        // where there is none. A child without a cursor of its own inherits the panel's.
        QWidget* under = panel->childAt(at) != nullptr ? panel->childAt(at) : panel;
        QCOMPARE(under->cursor().shape() == Qt::PointingHandCursor, hand);
        // The start labels always show the hand; the end labels never inherit it.
        QCOMPARE(f.Find("Lstarttime")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(f.Find("Lfromto")->cursor().shape(), Qt::ArrowCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);
        QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
    }

    void closingSavesTheSettings() {
        // With no limit, the elapsed view is forced at loading, so the file goes in with
        // showpast=0 and has to come out with showpast=1.
        WindowFixture f(kLaunch, "[Option]\nlimith=0\nlimitm=0\nshowpast=0\n");
        f.form->setGeometry(QRect(QPoint(210, 33), f.form->size()));
        f.Find<QAction>("MIVt12")->trigger();
        // Started just so that the last check can show that closing stops it.
        f.Timer()->start(1000);
        f.Find<QAction>("MIFexit")->trigger();
        const QString text = f.SettingsText();
        QVERIFY2(text.contains(QStringLiteral("[Form]\nLeft=210\nTop=33\n")), qPrintable(text));
        // The line breaks on both sides make this match a whole line and not the tail of a longer
        // key or value.
        QVERIFY2(text.contains(QStringLiteral("\nt12=1\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nshowpast=1\n")), qPrintable(text));
        QVERIFY(!f.Timer()->isActive());
    }

    void failedSaveShowsTheMessage() {
        WindowFixture f(kLaunch);
        // A folder that bears the settings file's name makes the save fail for every user, root
        // included, with no change of permissions.
        QDir(f.dir.path()).mkdir(QStringLiteral("Pavrelo.ini"));
        MessageBoxCatcher message;
        f.form->close();
        QCOMPARE(message.Text(), f.dir.filePath(QStringLiteral("Pavrelo.ini")) +
                                     QStringLiteral(" に書き込めません"));
    }

    void helpOpensOneViewerAndClosesWithTheWindow() {
        WindowFixture f(kLaunch);
        f.form->show();
        f.Find<QAction>("MIHhelp")->trigger();
        // The second request comes from the tray's action and must reuse the viewer that is
        // already open.
        f.Find<QAction>("PMIhelp")->trigger();
        // A QPointer turns null when its object is deleted, so it can still be asked after the
        // window has closed.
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
        // Deletions asked for with deleteLater() wait for the event loop, which does not run here,
        // so they are carried out explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(viewers[0].isNull());
    }

    void eachSecondRepaintsTheBigLabelsOnce() {
        WindowFixture f(kLaunch);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        // Lets the first paints finish before the counters are installed, so that they are not
        // counted.
        QCoreApplication::processEvents();
        PaintCounter span(f.Find("Lprtime"));
        PaintCounter current(f.Find("Lcurrenttime"));
        PaintCounter startTime(f.Find("Lstarttime"));
        for (int i = 0; i < 40; ++i) {
            f.Tick();
            // Repaint requests are merged until events are handled. Handling them after each tick
            // keeps a needless repaint from hiding behind a needed one.
            QCoreApplication::processEvents();
        }
        // At one paint a second, forty ticks giving about ten paints means four ticks to a second,
        // so a tick that leaves the text unchanged must not repaint. The margin of one allows for
        // where the seconds fall.
        QVERIFY2(span.paints >= 9 && span.paints <= 11, qPrintable(QString::number(span.paints)));
        QVERIFY2(current.paints >= 9 && current.paints <= 11,
                 qPrintable(QString::number(current.paints)));
        QCOMPARE(startTime.paints, 0);
    }
};

// The test class with its Q_OBJECT stands in a .cpp file, so moc's output has to be included after
// it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

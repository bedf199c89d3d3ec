/*
 * Checks how the main window shows the state of the period: colours, window and tray icons,
 * folding into the tray, warning balloons, accessible texts and the tray hint. Each test builds
 * its own WindowFixture, sets or runs its clock, and compares what the widgets show and which
 * signals came out with fixed expectations. Signal spies are attached before the ticks they are to
 * count, since a spy records only what is emitted after it is made.
 */
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

#include "desktop/BalloonNotifier.h"
#include "tests/support/WindowFixture.h"
#include "widgets/StateIconEngine.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// The period starts at ten, so the limit of one hour puts its end at 11:00, the yellow warning at
// 10:50 and the red one at 10:55. Many of the times used below are chosen around these three
// moments.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

// Goes on to a QImage because two images can be compared by content, which QPixmap does not offer.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(24, 24).toImage();
}

// The state's own picture of that size, through an icon of its own.
QImage StatePicture(int index) {
    return Picture(QIcon(TStateIconEngine::PicturePath(index, 24)));
}

}  // namespace

class MainWindowTrayTest : public QObject {
    Q_OBJECT

private slots:
    void stylesFollowTheAlertState_data() {
        QTest::addColumn<TDateTime>("at");
        QTest::addColumn<TDateTime>("movedStart");  // 0 keeps the planned start
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("normal") << At(2013, 3, 1, 10, 10) << 0.0 << QColor(Qt::white)
                                << QColor(Qt::black) << 1;
        // The start is moved to 10:30, so at 10:10 the period has not begun.
        QTest::newRow("waiting") << At(2013, 3, 1, 10, 10) << At(2013, 3, 1, 10, 30)
                                 << QColor(Qt::white) << QColor(Qt::blue) << 2;
        // Five seconds into the yellow stretch: 9 minutes 55 seconds remain.
        QTest::newRow("yellow") << At(2013, 3, 1, 10, 50, 5) << 0.0 << QColor(Qt::white)
                                << QColor(224, 192, 0) << 3;
        QTest::newRow("red") << At(2013, 3, 1, 10, 55, 5) << 0.0 << QColor(Qt::white)
                             << QColor(Qt::red) << 4;
        // Overtime is told by the panel's colour; the text is black again, as in the normal look.
        QTest::newRow("overtime") << At(2013, 3, 1, 11, 30) << 0.0 << QColor(255, 200, 200)
                                  << QColor(Qt::black) << 5;
    }

    void stylesFollowTheAlertState() {
        QFETCH(TDateTime, at);
        QFETCH(TDateTime, movedStart);
        QFETCH(QColor, panel);
        QFETCH(QColor, text);
        QFETCH(int, icon);
        WindowFixture f(kTen, kWarned);
        // The exact comparison holds because 0.0 comes straight from the table, with no arithmetic
        // on the way.
        if (movedStart != 0.0) {
            f.model->Apply(StartAt(movedStart));
        }
        // The clock jumps to the moment, so the look has to come right from a single tick, without
        // the earlier states having been passed through.
        f.time.Set(at);
        f.Tick();
        QCOMPARE(f.Find<QWidget>("Ppast")->palette().color(QPalette::Window), panel);
        QCOMPARE(f.Find("Lprtime")->palette().color(QPalette::WindowText), text);
        QCOMPARE(f.form->StateIconIndex(), icon);
        // A picture that fails to load gives a null image, and two null images are equal, so
        // without this check the icon comparisons below could pass with no picture at all.
        QVERIFY(!StatePicture(icon).isNull());
        // Picture 1 is held against picture 2 and the others against picture 1; if they were
        // alike, matching icons would not prove the state.
        QVERIFY(StatePicture(icon) != StatePicture(icon == 1 ? 2 : 1));
        QCOMPARE(Picture(f.form->windowIcon()), StatePicture(icon));
        QCOMPARE(Picture(f.form->TrayIcon()->icon()), StatePicture(icon));
    }

    void replanPutsTheFirstIconBackBeforeItsTick() {
        WindowFixture f(kTen, kWarned);
        f.time.Set(At(2013, 3, 1, 10, 50, 5));
        f.Tick();
        QCOMPARE(f.form->StateIconIndex(), 3);
        f.model->ResetIcons();
        // Read with no tick in between: the reset itself has to change the icons.
        QCOMPARE(f.form->StateIconIndex(), 1);
        QCOMPARE(Picture(f.form->TrayIcon()->icon()), StatePicture(1));
        QCOMPARE(Picture(f.form->windowIcon()), StatePicture(1));
        Replan(*f.model);
        QCOMPARE(f.form->StateIconIndex(), 3);  // its tick applies the yellow look again
    }

    void noLimitOvertimeKeepsTheNormalLook() {
        // With a limit of zero the end falls on the start, so five minutes later the state is
        // overtime, yet the panel stays white, the icon stays 1 and the display shows the elapsed
        // 00:05:00.
        WindowFixture f(kTen, "[Option]\nlimith=0\nlimitm=0\n");
        f.TickUntil(At(2013, 3, 1, 10, 5));
        QCOMPARE(f.model->Clock().State(), asOvertime);
        QCOMPARE(f.Find<QWidget>("Ppast")->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(f.form->StateIconIndex(), 1);
        QCOMPARE(f.Text("Lprtime"), QStringLiteral("00:05:00"));
    }

    void foldingIntoTheTrayAndBack() {
        WindowFixture f(kTen);
        f.form->show();
        // Window and tray icon take turns: exactly one of them is visible before folding, while
        // folded and after coming back.
        QVERIFY(!f.form->TrayIcon()->isVisible());
        f.Find<QAction>("MIVicon")->trigger();
        QVERIFY(!f.form->isVisible());
        QVERIFY(f.form->TrayIcon()->isVisible());
        QVERIFY(f.form->IsFolded());
        QCOMPARE(f.form->TrayIcon()->contextMenu()->objectName(), QStringLiteral("PMpavrelo"));
        f.Find<QAction>("PMIview")->trigger();
        QVERIFY(f.form->isVisible());
        QVERIFY(!f.form->TrayIcon()->isVisible());
    }

    // Where no tray is there to fold into (stock GNOME, some Wayland sessions), folding
    // minimises the window, and the warnings still go out while it is minimised.
    void foldingWithoutATrayMinimises() {
        WindowFixture f(kTen, kWarned, false);
        f.form->show();
        auto* notifier = f.form->findChild<TBalloonNotifier*>();
        QSignalSpy shown(notifier, &TBalloonNotifier::shown);
        QSignalSpy withdrawn(notifier, &TBalloonNotifier::withdrawn);
        f.Find<QAction>("MIVicon")->trigger();
        QVERIFY(f.form->isMinimized());
        QVERIFY(!f.form->TrayIcon()->isVisible());
        QVERIFY(f.form->IsFolded());
        f.TickUntil(At(2013, 3, 1, 10, 50));
        QCOMPARE(shown.count(), 1);
        f.form->showNormal();
        QVERIFY(!f.form->IsFolded());
        QCOMPARE(withdrawn.count(), 1);  // taken back as the window comes back
        f.form->showMinimized();         // minimised by hand is not folded
        // The red warning falls due at 10:55, but a balloon needs a folded window, so the count
        // stays at the one from 10:50.
        f.TickUntil(At(2013, 3, 1, 10, 55));
        QCOMPARE(shown.count(), 1);
    }

    void unfoldingWithdrawsAShowingWarning() {
        WindowFixture f(kTen, kWarned);
        f.form->show();
        f.Find<QAction>("MIVicon")->trigger();
        auto* notifier = f.form->findChild<TBalloonNotifier*>();
        QSignalSpy withdrawn(notifier, &TBalloonNotifier::withdrawn);
        // Stops at the tick that begins the notice, so the balloon is still up when the window
        // returns. After 80 more ticks it would have been withdrawn anyway, and the count would
        // say nothing about unfolding.
        f.TickUntil(At(2013, 3, 1, 10, 50));
        QCOMPARE(f.model->Clock().State(), asYellowNotice);
        f.Find<QAction>("PMIview")->trigger();
        QCOMPARE(withdrawn.count(), 1);
    }

    void balloonRisesOnlyWhileFoldedAndIsWithdrawnAfter80Ticks_data() {
        QTest::addColumn<bool>("folded");
        QTest::newRow("folded") << true;
        QTest::newRow("shown") << false;
    }

    void balloonRisesOnlyWhileFoldedAndIsWithdrawnAfter80Ticks() {
        QFETCH(bool, folded);
        WindowFixture f(kTen, kWarned);
        f.form->show();
        if (folded) {
            f.Find<QAction>("MIVicon")->trigger();
        }
        auto* notifier = f.form->findChild<TBalloonNotifier*>();
        QSignalSpy shown(notifier, &TBalloonNotifier::shown);
        QSignalSpy withdrawn(notifier, &TBalloonNotifier::withdrawn);
        f.TickUntil(At(2013, 3, 1, 10, 50));
        QCOMPARE(f.model->Clock().State(), asYellowNotice);
        QCOMPARE(shown.count(), folded ? 1 : 0);
        if (folded) {
            QCOMPARE(shown.at(0).at(0).toString(),
                     QStringLiteral("終了予定時刻まで10分を切りました！"));
        }
        // The notice outlasts 79 further ticks; the 80th ends it and takes the state from
        // asYellowNotice to asYellow.
        for (int i = 0; i < 79; ++i) {
            f.Tick();
        }
        QCOMPARE(withdrawn.count(), 0);
        f.Tick();
        QCOMPARE(f.model->Clock().State(), asYellow);
        // Both rows expect one: the signal also comes when the window was never folded and no
        // balloon was shown.
        QCOMPARE(withdrawn.count(), 1);
        f.Tick();
        QCOMPARE(withdrawn.count(), 1);  // an empty balloon is not withdrawn again
    }

    void panelsAndClocksAreNamedAndDescribed_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("start/end panel") << "Pstend"
                                         << "開始時刻と終了予定時刻";
        QTest::newRow("current panel") << "Pcurrent"
                                       << "現在時刻";
        QTest::newRow("span panel") << "Ppast"
                                    << "経過時間／残り時間";
        QTest::newRow("start clock") << "Lstarttime"
                                     << "開始時刻";
        QTest::newRow("end clock") << "Lendtime"
                                   << "終了予定時刻";
        QTest::newRow("current clock") << "Lcurrenttime"
                                       << "現在時刻";
        QTest::newRow("span display") << "Lprtime"
                                      << "経過時間／残り時間";
    }

    void panelsAndClocksAreNamedAndDescribed() {
        QFETCH(QString, objectName);
        QFETCH(QString, accessibleName);
        WindowFixture f(kTen, kWarned);
        f.Tick();
        // The temporary Latin-1 copy lives until the end of this statement, long enough for the
        // lookup.
        const QWidget* widget = f.Find<QWidget>(objectName.toLatin1().constData());
        QCOMPARE(widget->accessibleName(), accessibleName);
        QVERIFY(!widget->accessibleDescription().isEmpty());
        QVERIFY(widget->accessibleDescription() != accessibleName);
    }

    void alertStatesAreAnnouncedOnce() {
        WindowFixture f(kTen, kWarned);
        QWidget* panel = f.Find<QWidget>("Ppast");
        f.Tick();
        // Taken before any alert, to be compared once the warnings are over.
        const QString plainDescription = panel->accessibleDescription();
        QSignalSpy announced(f.form.get(), &TMainForm::alertAnnounced);
        // Runs past 10:50, 10:55 and 11:00, so all three alerts fall within the spy's life.
        f.TickUntil(At(2013, 3, 1, 11, 0, 30));
        QStringList texts;
        for (const QList<QVariant>& arguments : announced) {
            texts << arguments.at(0).toString();
        }
        // The last announcement also stands as the panel's description. If nothing was announced
        // the index is -1, for which value() gives an empty string instead of failing an
        // assertion.
        QCOMPARE(panel->accessibleDescription(), texts.value(texts.size() - 1));
        // Yellow, red and overtime, each once: not every second.
        QCOMPARE(texts, (QStringList{QStringLiteral("注意: 終了予定時刻が近づいています"),
                                     QStringLiteral("注意: 終了予定時刻が迫っています"),
                                     QStringLiteral("終了予定時刻を過ぎました")}));
        // At 10:10 fifty minutes remain, so the description returns to the plain one, and that
        // return is not announced: the count stays at 3.
        f.time.Set(At(2013, 3, 1, 10, 10));  // the clock set back: running again, no warning
        Replan(*f.model);
        QCOMPARE(panel->accessibleDescription(), plainDescription);
        QCOMPARE(announced.count(), 3);
    }

    void trayHintFollowsTheSpan() {
        WindowFixture f(kTen, "[Option]\nlimith=1\nlimitm=5\nshowpast=0\n");
        // The end is 11:05, so 1:02:30 remains; the hint drops the seconds and shows 01:02.
        f.time.Set(At(2013, 3, 1, 10, 2, 30));
        f.Tick();
        QCOMPARE(f.form->TrayIcon()->toolTip(), QStringLiteral("Pavrelo\n残り時間: 01:02"));
        // 2 minutes 10 seconds past the end, shown as +00:02.
        f.time.Set(At(2013, 3, 1, 11, 7, 10));
        f.Tick();
        QCOMPARE(f.form->TrayIcon()->toolTip(), QStringLiteral("Pavrelo\n残り時間: +00:02"));
        // Switches from remaining to elapsed time: 1:07:10 since ten o'clock gives 01:07, without
        // a sign.
        f.Find<QAction>("MIVpast")->trigger();
        f.Tick();
        QCOMPARE(f.form->TrayIcon()->toolTip(), QStringLiteral("Pavrelo\n経過時間: 01:07"));
    }
};

// The Q_OBJECT class is defined in this source, so its moc output is included after it; without
// that its meta-object code would be missing at link time.
QTEST_MAIN(MainWindowTrayTest)
#include "MainWindowTrayTest.moc"

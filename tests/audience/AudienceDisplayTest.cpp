/*
 * Checks the window an audience sees: the screen it opens on, how it closes, its pointer, its
 * flash at the end and its texts. Some tests drive a bare TAudienceDisplay directly; the later
 * ones use AudienceFixture, where a change to the clock model or the programme has to reach the
 * display through TAudiencePresence. Qt Test runs the private slots as tests, and a slot ending in
 * _data supplies the rows for its namesake. Labels are found by object name, so renaming one in
 * the display breaks these tests.
 */
#include <QSignalSpy>
#include <QtTest>

#include "audience/AudienceDisplay.h"
#include "audience/AudiencePresence.h"
#include "audience/RoomSpan.h"
#include "desktop/AudienceScreen.h"
#include "model/ClockModel.h"
#include "model/ProgrammeRunner.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"
#include "widgets/ClockLabel.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// One hour from kTen, so the end is at 11:00. The look turns yellow ten minutes before it, at
// 10:50, and red five minutes before it, at 10:55.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";
const TRoomLook kOvertime = RoomLookOf(TAudienceTheme::Dark, ssOvertime);

QColor PanelOf(const QWidget* display) {
    return display->palette().color(QPalette::Window);
}

// The label is used without a null check, so the display must have a QLabel named "span" from the
// moment it is built.
QColor SpanColourOf(const QWidget* display) {
    return display->findChild<QLabel*>(QStringLiteral("span"))
        ->palette()
        .color(QPalette::WindowText);
}

QString TextOf(const QWidget* display, const char* name) {
    return display->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Every colour the display's panel takes, in order, however quickly it changes.
class PaletteRecorder : public QObject {
public:
    // The display is borrowed, not owned. Colours are recorded from here on, so a test creates the
    // recorder after the looks it does not want in the list.
    explicit PaletteRecorder(QWidget* display) : display_(display) {
        display->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Qt sends PaletteChange once the new palette is in place, so PanelOf already reads the
        // new colour. A change that leaves the panel's colour alone, such as one to the text's,
        // adds no entry.
        if (event->type() == QEvent::PaletteChange &&
            (colours.isEmpty() || colours.last() != PanelOf(display_))) {
            colours.append(PanelOf(display_));
        }
        // False passes the event on, so the display still reacts to its own palette change.
        return false;
    }

    QList<QColor> colours;

private:
    QWidget* display_;
};

// The display's presence on a clock model, beside a stand-in for the main window; flashes take
// 5 ms a step.
struct AudienceFixture {
    explicit AudienceFixture(const QByteArray& settings)
        : clock(kTen, settings),
          parts(*clock.model, *clock.store),
          audience(parts.room, clock.store->Audience(), &mainWindow, 5) {}

    // Members are built in this order whatever the initialiser list says: parts refers to clock,
    // and audience to all three before it. They are destroyed in reverse, so the presence goes
    // before what it refers to.
    ClockFixture clock;
    RoomParts parts;
    QWidget mainWindow;
    TAudiencePresence audience;
};

}  // namespace

class AudienceDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // The rows set out the order of choice: the remembered screen if it is attached, else the
    // first one that is not the main window's, else the main window's own.
    void screenIsChosen_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("mainScreen");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("chosen");
        const QStringList two{"eDP-1", "HDMI-1"};
        QTest::newRow("remembered and attached") << "eDP-1"
                                                 << "eDP-1" << two << "eDP-1";
        QTest::newRow("nothing remembered: the projector") << ""
                                                           << "eDP-1" << two << "HDMI-1";
        QTest::newRow("main window on the projector") << ""
                                                      << "HDMI-1" << two << "eDP-1";
        // DP-2 is not in the list, so the choice falls back as if nothing were remembered: eDP-1
        // holds the main window, which leaves HDMI-1.
        QTest::newRow("remembered one detached") << "DP-2"
                                                 << "eDP-1" << two << "HDMI-1";
        // The remembered screen is gone and no second one is left, so the display has to share
        // eDP-1 with the main window.
        QTest::newRow("one screen") << "HDMI-1"
                                    << "eDP-1" << QStringList{"eDP-1"} << "eDP-1";
        // DP-2 and DP-3 are both free of the main window; the earlier in the list wins.
        QTest::newRow("three screens") << ""
                                       << "DP-1" << QStringList{"DP-1", "DP-2", "DP-3"} << "DP-2";
    }

    void screenIsChosen() {
        QFETCH(QString, remembered);
        QFETCH(QString, mainScreen);
        QFETCH(QStringList, screens);
        QFETCH(QString, chosen);
        QCOMPARE(ChooseAudienceScreen(remembered, mainScreen, screens), chosen);
    }

    void closesOnEscapeF11AndDoubleClick_data() {
        QTest::addColumn<int>("key");  // 0: a double-click
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("F11") << int(Qt::Key_F11);
        QTest::newRow("double-click") << 0;
    }

    void closesOnEscapeF11AndDoubleClick() {
        QFETCH(int, key);
        auto* display = new TAudienceDisplay();
        // The display has no owner here and must delete itself after closing. QPointer turns null
        // when that happens, which a plain pointer could not show.
        QPointer<TAudienceDisplay> alive(display);
        QSignalSpy closed(display, &TAudienceDisplay::closed);
        display->ShowOn(QGuiApplication::primaryScreen());
        // An ordinary key must leave the display open; without this check a display that closed on
        // any key would pass too.
        QTest::keyClick(display, Qt::Key_A);
        QVERIFY(display->isVisible());
        if (key != 0) {
            QTest::keyClick(display, Qt::Key(key));
        } else {
            // The double-click lands on the span's label and not on the display itself, because
            // labels lie over the display where a user would click.
            QTest::mouseDClick(display->findChild<QLabel*>(QStringLiteral("span")), Qt::LeftButton);
        }
        QCOMPARE(closed.count(), 1);
        // The signal has been counted by now, but the deletion may wait for the event loop, so
        // this check polls.
        QTRY_VERIFY(alive.isNull());
    }

    void pointerHidesAtRestAndReturnsOnAMove() {
        // The pointer's rest is cut to 200 ms to keep the test short.
        TAudienceDisplay display(200);
        display.ShowOn(QGuiApplication::primaryScreen());
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QTRY_COMPARE(display.cursor().shape(), Qt::BlankCursor);
        // A move over the span, as the window system hands it to the label beneath the pointer.
        QWidget* span = display.findChild<QLabel*>(QStringLiteral("span"));
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), span->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(span, &move);
        // sendEvent returns after the event is handled, so the arrow must be back at once. The
        // wait that follows shows that the move started a new rest.
        QCOMPARE(display.cursor().shape(), Qt::ArrowCursor);
        QTRY_COMPARE(display.cursor().shape(), Qt::BlankCursor);
        display.close();
    }

    void flashSwapsThreeTimesThenShowsTheLook_data() {
        QTest::addColumn<TAudienceTheme>("theme");
        QTest::newRow("dark") << TAudienceTheme::Dark;
        QTest::newRow("light") << TAudienceTheme::Light;
    }

    void flashSwapsThreeTimesThenShowsTheLook() {
        QFETCH(TAudienceTheme, theme);
        TAudienceDisplay display(TAudienceDisplay::kPointerRestMs, 5);
        // Two looks are applied one after the other, so the flash has to take its colours from the
        // latest one and not from the red look before it.
        display.ApplyLook(RoomLookOf(theme, ssRed));
        const TRoomLook overtime = RoomLookOf(theme, ssOvertime);
        display.ApplyLook(overtime);
        // Created after both looks, so the list holds the flash's colours and nothing earlier.
        PaletteRecorder panels(&display);
        display.Flash();
        QTRY_VERIFY(!display.IsFlashing());
        const QColor swapped = overtime.digits;
        const QColor field = overtime.field;
        // Three swaps make six colours: the panel takes the digits' colour and returns to the
        // field's, three times over. The last entry is the field, so the display ends in its
        // proper look.
        QCOMPARE(panels.colours, (QList<QColor>{swapped, field, swapped, field, swapped, field}));
        QCOMPARE(SpanColourOf(&display), overtime.digits);
    }

    void spanFillsTheScreenWithoutLeavingIt_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("item");  // a programme's running item; empty: none
        QTest::newRow("640x480") << QSize(640, 480) << "00:12:34"
                                 << "";
        QTest::newRow("4:3") << QSize(1024, 768) << "00:12:34"
                             << "";
        QTest::newRow("16:9") << QSize(1920, 1080) << "00:12:34"
                              << "";
        QTest::newRow("21:9") << QSize(2560, 1080) << "00:12:34"
                              << "";
        QTest::newRow("4K") << QSize(3840, 2160) << "00:12:34"
                            << "";
        QTest::newRow("portrait") << QSize(768, 1024) << "00:12:34"
                                  << "";
        QTest::newRow("programme, 4:3") << QSize(1024, 768) << "00:12:34"
                                        << "基調講演";
        QTest::newRow("programme, 16:9") << QSize(1920, 1080) << "00:12:34"
                                         << "基調講演";
        QTest::newRow("programme, portrait") << QSize(768, 1024) << "00:12:34"
                                             << "基調講演";
        // Twenty repeats of five characters make a title of 100, far wider than 1024 pixels at a
        // readable size, so the display has to fit it in.
        QTest::newRow("programme, a long title")
            << QSize(1024, 768) << "00:12:34" << QString(QStringLiteral("時計の話、").repeated(20));
    }

    // Bounds the span from both sides. At 1024x768 it may be 1024 wide and 384 high, and must
    // reach either 85% of the width, about 870, or 45% of the height, about 346. One limit is
    // enough, since a wide screen stops the span by its height and a portrait one by its width.
    void spanFillsTheScreenWithoutLeavingIt() {
        QFETCH(QSize, size);
        QFETCH(QString, span);
        QFETCH(QString, item);
        TAudienceDisplay display;
        display.ShowSpan(span);
        if (!item.isEmpty()) {
            display.ShowProgramme(item, QStringLiteral("質疑応答"), QStringLiteral("3:20 遅れ"));
        }
        display.ShowEnd(QStringLiteral("午後"), QStringLiteral("11:30"), true);
        display.ShowCurrent(QStringLiteral("午後"), QStringLiteral("10:12:34"));
        display.resize(size);
        display.show();
        // The layout and the font sizes are settled once the window is exposed; measuring earlier
        // could read sizes from before the resize.
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        const auto* spanLabel = display.findChild<QLabel*>(QStringLiteral("span"));
        const QFontMetrics metrics(spanLabel->font());
        const int textWidth = metrics.horizontalAdvance(span);
        QVERIFY2(textWidth <= size.width(), qPrintable(QString::number(textWidth)));
        QVERIFY(metrics.height() <= size.height() / 2);
        // The programme's lines take height from the span, so less is asked of it: at 768 high,
        // about 261 instead of 346.
        const qreal tallest = item.isEmpty() ? 0.45 : 0.34;
        QVERIFY2(textWidth >= size.width() * 0.85 || metrics.height() >= size.height() * tallest,
                 "the span takes the room it has");
        if (!item.isEmpty()) {
            const auto* title = display.findChild<QLabel*>(QStringLiteral("itemTitle"));
            QVERIFY(title->isVisible());
            // The text is measured as the label holds it, so a long title has to be shortened or
            // set smaller before it gets there.
            QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= size.width());
            display.grab().save(QStringLiteral("audience-programme-%1x%2.png")
                                    .arg(size.width())
                                    .arg(size.height()));
        }
        for (const QLabel* label : display.findChildren<QLabel*>()) {
            // A label's geometry is relative to its parent. Moving it by the parent's origin on
            // the display makes it comparable with the display's own rectangle. Hidden labels are
            // checked as well.
            const QRect shown =
                label->geometry().translated(label->parentWidget()->mapTo(&display, QPoint()));
            QVERIFY2(display.rect().contains(shown), qPrintable(label->text()));
        }
    }

    void displayOpensOnThePresentAndFlashesOnlyIfAllowed_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("flashes");
        QTest::newRow("flash allowed") << kWarned << true;
        // The added group turns the flash off and leaves the period and its warnings as they are,
        // so both rows differ in nothing else.
        QTest::newRow("flash turned off") << kWarned + "[Audience]\nEndFlash=0\n" << false;
    }

    void displayOpensOnThePresentAndFlashesOnlyIfAllowed() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, flashes);
        AudienceFixture f(settings);
        // The clock stands one second before the end before the display exists, so the first texts
        // and colours must come from the model's present state, not from a later change.
        f.clock.time.Set(At(2013, 3, 1, 10, 59, 59));
        f.clock.Tick();
        f.audience.Open();
        TAudienceDisplay* display = f.audience.Display();
        QCOMPARE(TextOf(display, "span"), QStringLiteral("59:59"));
        QCOMPARE(SpanColourOf(display), RoomLookOf(TAudienceTheme::Dark, ssRed).digits);
        PaletteRecorder panels(display);
        // Passes the end at 11:00:00 and goes two seconds into overtime.
        f.clock.TickUntil(At(2013, 3, 1, 11, 0, 2));
        QTRY_VERIFY(!display->IsFlashing());
        QCOMPARE(PanelOf(display), kOvertime.field);
        // The overtime digits' colour appears on the panel just while it is swapped, so finding it
        // in the list means that the display flashed. The panel ends in the overtime field either
        // way.
        QCOMPARE(panels.colours.contains(kOvertime.digits), flashes);
        // Applying the same settings makes the model plan again while it is already past the end;
        // the display must tell that from reaching the end.
        f.clock.model->Apply(SettingsEdit(f.clock.model->Settings()));
        f.clock.Tick();
        QVERIFY2(!display->IsFlashing(), "a replan in overtime is no new end");
    }

    // What the model shows reaches the display, whoever changed it.
    void displayShowsWhatTheModelHolds() {
        AudienceFixture f(kWarned);
        f.audience.Open();
        TAudienceDisplay* display = f.audience.Display();
        QCOMPARE(TextOf(display, "caption"), QStringLiteral("経過時間"));
        QCOMPARE(TextOf(display, "endClock"), QStringLiteral("11:00"));
        f.clock.time.Set(At(2013, 3, 1, 10, 50, 5));
        f.clock.Tick();
        // The expected texts are read from the model, so the display is held to what the model
        // says and not to a second copy of its formatting.
        QCOMPARE(TextOf(display, "span"), WithoutEmptyHours(f.clock.model->Span()));
        QCOMPARE(TextOf(display, "currentClock"), f.clock.model->CurrentClock().clock);
        QCOMPARE(SpanColourOf(display), RoomLookOf(TAudienceTheme::Dark, ssYellow).digits);
        f.clock.model->Apply(ShowElapsed(false));
        QCOMPARE(TextOf(display, "caption"), QStringLiteral("残り時間"));
        // From 10:50:05 to 11:00:00 is 9:55. No tick comes between Apply and this check, so the
        // change itself has to refresh the display.
        QCOMPARE(TextOf(display, "span"), QStringLiteral("9:55"));
        // Started on a command at any second, the room sees the end's seconds too.
        TLaunchOptions now;
        now.start = TLaunchOptions::TStart{.now = true};
        QVERIFY(f.clock.model->Apply(now).ok);
        // The hour now runs from 10:50:05 and ends at 11:50:05. The model's own end clock leaves
        // the seconds out, and the display adds them.
        QCOMPARE(TextOf(display, "endClock"), QStringLiteral("11:50:05"));
        QCOMPARE(f.clock.model->EndClock().clock, QStringLiteral("11:50"));
    }

    // While a programme runs the room sees the item and the one after it, how late the item
    // started and when the programme will end once either is not on time; before and after, the
    // display is as it always was.
    void programmeLinesFollowTheRunningItem() {
        AudienceFixture f(kWarned);
        TProgrammeRunner& programme = f.parts.programme;
        f.audience.Open();
        TAudienceDisplay* display = f.audience.Display();
        // Both labels are looked up once and kept, so the display must show and hide the same two
        // objects all through the programme.
        const auto* title = display->findChild<QLabel*>(QStringLiteral("itemTitle"));
        const auto* next = display->findChild<QLabel*>(QStringLiteral("nextItem"));
        const QString path = f.clock.dir.filePath(QStringLiteral("day.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Durations are hours and minutes: twenty minutes for the first item and ten for the
        // second, so the programme should end at 10:30.
        file.write("title,duration\n基調講演,0:20\n質疑応答,0:10\n");
        // Closing writes out what is still buffered, so the runner reads the whole file.
        file.close();
        QVERIFY(programme.LoadFile(path).ok);
        // Loading alone shows nothing; the lines appear once Next starts an item.
        QVERIFY(!title->isVisibleTo(display) && !next->isVisibleTo(display));

        f.clock.Tick();
        QVERIFY(programme.Next().ok);
        QCOMPARE(title->text(), QStringLiteral("基調講演"));
        QCOMPARE(next->text(), QStringLiteral("次: 質疑応答"));
        f.clock.TickUntil(At(2013, 3, 1, 10, 23, 20));
        // A next title too long for the line gives way to the offsets.
        QCOMPARE(next->toolTip(), QStringLiteral("次: 質疑応答　終了見込み 3:20 遅れ"));
        // Just the next title may be cut: the words before it and the offset after it must both
        // survive.
        QVERIFY2(next->text().startsWith(QStringLiteral("次: ")) &&
                     next->text().endsWith(QStringLiteral("　終了見込み 3:20 遅れ")),
                 qPrintable(next->text()));
        QVERIFY(programme.Next().ok);
        // The second item started at 10:23:20 instead of 10:20, so its start is late as well. It
        // is the last one, so no next title is shown.
        QCOMPARE(next->text(), QStringLiteral("開始 3:20 遅れ　終了見込み 3:20 遅れ"));
        QVERIFY(title->isVisibleTo(display) && next->isVisibleTo(display));

        programme.Unload();
        QVERIFY(!title->isVisibleTo(display) && !next->isVisibleTo(display));
    }
};

QTEST_MAIN(AudienceDisplayTest)
#include "AudienceDisplayTest.moc"

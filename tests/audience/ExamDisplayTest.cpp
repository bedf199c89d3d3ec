/*
 * Checks the display's examination layout: when it replaces the usual one, which times, notices
 * and marks it shows, and whether its texts can be read from afar. ExamFixture joins a clock, an
 * examination board and the audience's presence, so the tests change the board or move the clock
 * and then look at the labels on the display. The helpers above the tests turn those labels into
 * plain texts and rectangles in the display's coordinates. A display pointer is good until that
 * display closes; after that, Open has to be called again.
 */
#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "audience/AudienceDisplay.h"
#include "audience/AudiencePresence.h"
#include "audience/RoomSpan.h"
#include "core/Allowance.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"

namespace {

using TSync = TExamBoard::TSync;

// With the period of 1:30 the end is at 10:30, and the allowances count on from there.
const TDateTime kNine = At(2026, 1, 17, 9, 0, 0);
// An examination of 1:30 from nine, warned 10 and 5 minutes before its end.
const QByteArray kExamPeriod = "[Option]\nlimith=1\nlimitm=30\nwarning=1\nwarnyllw=10\nwarnred=5\n";
// The line lands in the same [Option] group, which is the last one in kExamPeriod; a group added
// after it would take this key instead.
const QByteArray kTwelveHour = kExamPeriod + "t12=1\n";
const QString kStopped = QStringLiteral("中断中");
const QString kNotice = QStringLiteral("この PC の時計は同期されていません");
const QString kSubject = QStringLiteral("数学 I・数学A");
const QString kPaper = QStringLiteral("第2部 記述式");

// Texts smaller than these shares of the height are not read from the back of a hall.
constexpr qreal kReadableShare = 0.03;
// On a screen 768 high the times need at least 31 pixels (30.72), and other texts 24 (23.04).
constexpr qreal kTimesReadableShare = 0.04;

// The first count of eight allowances of both kinds.
std::vector<TAllowance> Allowances(int count) {
    const std::vector<TAllowance> all =
        ParseAllowances("25%,50%,+15,+30,10%,33%,+45,100%").value.value();
    // The count must lie between 0 and 8, as the iterators run past the list beyond that. The
    // first two are 25% and 50%, which several expected times rest on.
    return {all.begin(), all.begin() + count};
}

// The clock, its examination board, and the room's display following both beside a stand-in
// for the main window.
struct ExamFixture {
    explicit ExamFixture(const QByteArray& settings = kExamPeriod)
        : clock(kNine, settings),
          parts(*clock.model, *clock.store),
          audience(parts.room, clock.store->Audience(), &mainWindow) {}

    // Opens the display and hands it out. The presence keeps charge of it, so the pointer must not
    // be deleted or used after a close.
    TAudienceDisplay* Open() {
        audience.Open();
        return audience.Display();
    }

    ClockFixture clock;
    RoomParts parts;
    // A shorthand for the board inside parts, so it has to be declared after it.
    TExamBoard& exam = parts.exam;
    QWidget mainWindow;
    TAudiencePresence audience;
};

// Labels sit in different parents, so their own geometries cannot be compared. This gives a
// widget's rectangle in the display's coordinates; the display must be an ancestor of the widget.
QRect OnDisplay(const QWidget* widget, const QWidget* display) {
    return QRect(widget->mapTo(display, QPoint()), widget->size());
}

// The labels the room sees: shown, with a text.
QList<QLabel*> ShownLabels(const QWidget* display) {
    QList<QLabel*> shown;
    for (QLabel* label : display->findChildren<QLabel*>()) {
        // isVisibleTo tells whether the label would show if the display did, so it works before
        // the window is exposed. Empty labels are left out because they have no text to read or to
        // overlap.
        if (label->isVisibleTo(display) && !label->text().isEmpty()) {
            shown.append(label);
        }
    }
    return shown;
}

QStringList ShownTexts(const QWidget* display) {
    QStringList texts;
    for (const QLabel* label : ShownLabels(display)) {
        texts.append(label->text());
    }
    return texts;
}

// The clocks beside each word of the times, in the order the room reads them.
QStringList ShownTimeLines(const QWidget* display) {
    // Words and clocks are separate labels with no link between them, and the clocks go by three
    // names, so the lines have to be put together by position.
    QList<QLabel*> words = display->findChildren<QLabel*>(QStringLiteral("examTimeWord"));
    QList<QLabel*> clocks = display->findChildren<QLabel*>(QStringLiteral("examTimeClock")) +
                            display->findChildren<QLabel*>(QStringLiteral("examStart")) +
                            display->findChildren<QLabel*>(QStringLiteral("examFinish"));
    const auto byPlace = [display](const QLabel* a, const QLabel* b) {
        const QPoint p = a->mapTo(display, QPoint());
        const QPoint q = b->mapTo(display, QPoint());
        // Compares the tops first and then the left edges: a label at y 10, x 500 comes before one
        // at y 40, x 20. Labels in a row need the same top to be read from left to right.
        return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
    };
    const auto hidden = [display](const QLabel* label) { return !label->isVisibleTo(display); };
    // Times that are not in use may still have their labels, hidden; they would otherwise pair up
    // with words and add lines.
    words.removeIf(hidden);
    clocks.removeIf(hidden);
    std::sort(words.begin(), words.end(), byPlace);
    std::sort(clocks.begin(), clocks.end(), byPlace);
    QStringList lines;
    for (const QLabel* word : words) {
        const QRect wordPlace = OnDisplay(word, display);
        // Takes the first clock that spans the word's middle and starts to its right. The clocks
        // are in reading order, so with two columns a word at x 600 passes over the clock at x 400
        // and gets the nearest one after it.
        const auto beside = std::find_if(clocks.begin(), clocks.end(), [&](const QLabel* clock) {
            const QRect place = OnDisplay(clock, display);
            return place.top() <= wordPlace.center().y() &&
                   wordPlace.center().y() <= place.bottom() && place.left() > wordPlace.left();
        });
        // A word with no clock beside it gives no line, so a comparison of the lines or their
        // number will fail.
        if (beside != clocks.end()) {
            lines.append(word->text() + u' ' + (*beside)->text());
        }
    }
    return lines;
}

bool ShowsExamLayout(const QWidget* display) {
    return display->findChild<QWidget*>(QStringLiteral("examLayout"))->isVisibleTo(display);
}

}  // namespace

// Lets TSync travel through the test table's columns. The macro specialises a Qt template, so it
// stands outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(TSync)

class ExamDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // As the program does, so that the texts are measured in the fonts the room sees.
    void initTestCase() { SubstituteDesignedFonts(); }

    void examLayoutReadsFromTheBackOfTheHall_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("allowances");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("screenshot");
        // Four repeats make a subject too long for one line at full size on the 4:3 screen.
        const QString long_subject =
            QStringLiteral("情報処理技術者試験 応用情報技術者試験 ").repeated(4);
        QTest::newRow("16:9") << QSize(1920, 1080) << kExamPeriod << kSubject << 2 << false
                              << "exam-1920x1080.png";
        QTest::newRow("4:3") << QSize(1024, 768) << kExamPeriod << kSubject << 2 << false
                             << "exam-1024x768.png";
        QTest::newRow("eight allowances, stopped, 16:9")
            << QSize(1920, 1080) << kExamPeriod << kSubject << 8 << true
            << "exam-eight-1920x1080.png";
        QTest::newRow("eight allowances, stopped, 4:3")
            << QSize(1024, 768) << kExamPeriod << kSubject << 8 << true
            << "exam-eight-1024x768.png";
        QTest::newRow("eight allowances on the 12-hour clock, 4:3")
            << QSize(1024, 768) << kTwelveHour << kSubject << 8 << false
            << "exam-twelve-hour-1024x768.png";
        QTest::newRow("a long subject, 4:3") << QSize(1024, 768) << kExamPeriod << long_subject << 2
                                             << false << "exam-long-subject-1024x768.png";
    }

    // Every text is inside the screen, whole, apart from the others and large enough to read,
    // and the span is the largest of them, as large as the rest leaves room for.
    void examLayoutReadsFromTheBackOfTheHall() {
        QFETCH(QSize, size);
        QFETCH(QByteArray, settings);
        QFETCH(QString, subject);
        QFETCH(int, allowances);
        QFETCH(bool, stopped);
        QFETCH(QString, screenshot);
        ExamFixture f(settings);
        QVERIFY(f.exam.SetDetails(QStringLiteral("12345"), subject, kPaper).ok);
        QVERIFY(f.exam.SetAllowances(Allowances(allowances)).ok);
        // An unsynchronised clock adds its notice, so the layout is measured with that text on it
        // as well.
        f.exam.SetSync(TSync::No);
        f.clock.TickUntil(At(2026, 1, 17, 9, 47, 26));
        if (stopped) {
            // The stop comes before the display opens, so the mark has to be taken from the
            // board's state.
            QVERIFY(f.exam.Stop().ok);
        }
        TAudienceDisplay* display = f.Open();
        // A full-screen window keeps the size of its screen, so the display is made an ordinary
        // window before it is resized.
        display->showNormal();
        display->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        // The window system may apply the new size later, so this polls until it has.
        QTRY_COMPARE(display->size(), size);
        // Qt posts layout requests instead of laying out at once. Delivering them here settles the
        // labels' places before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(ShowsExamLayout(display));
        // The start and the finish make two lines, and an allowance adds one more: ten lines for
        // eight allowances.
        QCOMPARE(ShownTimeLines(display).size(), 2 + allowances);
        QCOMPARE(ShownTexts(display).contains(kStopped), stopped);

        const QList<QLabel*> shown = ShownLabels(display);
        const auto* span = display->findChild<QLabel*>(QStringLiteral("examSpan"));
        // The other texts are measured against the span, which would mean nothing if it were
        // hidden.
        QVERIFY(shown.contains(span));
        // Starting from the opposite edges lets the first label set both values. Together they
        // give the height that the texts take up.
        int top = size.height();
        int bottom = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QLabel* label = shown[i];
            const QRect place = OnDisplay(label, display);
            const QString name = label->text();
            QVERIFY2(display->rect().contains(place), qPrintable(name));
            const QFontMetrics metrics(label->font());
            // The text is measured in the label's own font against the room inside its margins, so
            // a text that would be cut off fails even when its label is in place.
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width() &&
                         metrics.height() <= label->contentsRect().height(),
                     qPrintable(name + QStringLiteral(": its text fits its label")));
            QVERIFY2(label->font().pixelSize() >= size.height() * kReadableShare,
                     qPrintable(name + QStringLiteral(": readable")));
            if (label != span) {
                // The span must be at least twice as large as any other text: with a span of 200
                // pixels, nothing else may be over 100.
                QVERIFY2(label->font().pixelSize() * 2 <= span->font().pixelSize(),
                         qPrintable(name + QStringLiteral(": the span leads")));
            }
            // Starting after i compares each pair once and keeps a label from being compared with
            // itself.
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                QVERIFY2(!place.intersects(OnDisplay(shown[j], display)),
                         qPrintable(name + QStringLiteral(" over ") + shown[j]->text()));
            }
            top = std::min(top, place.top());
            bottom = std::max(bottom, place.bottom());
        }
        for (const QString name : {"examStart", "examFinish", "examCurrentClock"}) {
            const QFont font = display->findChild<QLabel*>(name)->font();
            QVERIFY2(font.pixelSize() >= size.height() * kTimesReadableShare, qPrintable(name));
        }
        const int spanWidth = span->fontMetrics().horizontalAdvance(span->text());
        // The span is as large as it can be when it fills the width or the texts fill the height:
        // at 1920x1080, a span 1632 wide or a block 972 high.
        QVERIFY2(spanWidth >= size.width() * 0.85 || bottom - top >= size.height() * 0.9,
                 "the span takes the room the rest leaves");
        QVERIFY(display->grab().save(screenshot));
    }

    void layoutFollowsTheDetails() {
        ExamFixture f;
        TAudienceDisplay* display = f.Open();
        QVERIFY(!ShowsExamLayout(display));
        QVERIFY(display->findChild<QWidget*>(QStringLiteral("usualLayout"))->isVisibleTo(display));

        QVERIFY(f.exam.SetAllowances(Allowances(2)).ok);
        QVERIFY(ShowsExamLayout(display));
        QVERIFY(!display->findChild<QWidget*>(QStringLiteral("usualLayout"))->isVisibleTo(display));
        // Reads the model and the board anew at each call, so the same lambda gives the expected
        // lines before and after the stop.
        const auto finishLines = [&f] {
            QStringList lines{QStringLiteral("開始 ") + f.clock.model->StartClock().clock,
                              QStringLiteral("終了 ") + f.clock.model->EndClock().clock};
            for (const TExamBoard::TFinish& finish : f.exam.Finishes()) {
                lines.append(finish.label + u' ' + finish.clock);
            }
            return lines;
        };
        QCOMPARE(ShownTimeLines(display), finishLines());
        // Half of 1:30 is 45 minutes, so 10:30 becomes 11:15.
        QCOMPARE(ShownTimeLines(display).constLast(), QStringLiteral("50%延長 11:15"));

        QVERIFY(f.exam.SetDetails(QStringLiteral("12345"), kSubject, kPaper).ok);
        for (const QString& text : {kSubject, kPaper, QStringLiteral("試験場 12345")}) {
            QVERIFY2(ShownTexts(display).contains(text), qPrintable(text));
        }
        // A stop of five minutes moves every finish on by as much.
        f.clock.TickUntil(At(2026, 1, 17, 9, 10, 0));
        QVERIFY(f.exam.Stop().ok);
        f.clock.TickUntil(At(2026, 1, 17, 9, 15, 0));
        QVERIFY(f.exam.Resume().ok);
        QCOMPARE(ShownTimeLines(display), finishLines());
        // Stopped from 9:10 to 9:15, so 11:15 becomes 11:20, and the main finish moves to 10:35.
        QCOMPARE(ShownTimeLines(display).constLast(), QStringLiteral("50%延長 11:20"));
        QCOMPARE(display->findChild<QLabel*>(QStringLiteral("examSpan"))->text(),
                 WithoutEmptyHours(f.clock.model->Span()));
        QCOMPARE(display->findChild<QLabel*>(QStringLiteral("examCurrentClock"))->text(),
                 f.clock.model->CurrentClock().clock);

        // The span in the panel's looks: yellow ten minutes before the end the stop moved on.
        f.clock.TickUntil(At(2026, 1, 17, 10, 26, 0));
        // At 10:26 the moved end at 10:35 is nine minutes away, which is yellow. Measured from the
        // old end at 10:30 it would be four minutes, and red, so this also shows that the warnings
        // move with the stop.
        QCOMPARE(f.clock.model->Style(), ssYellow);
        const QLabel* span = display->findChild<QLabel*>(QStringLiteral("examSpan"));
        const TRoomLook yellow = RoomLookOf(TAudienceTheme::Dark, ssYellow);
        QCOMPARE(span->palette().color(QPalette::WindowText), yellow.digits);
        QCOMPARE(span->palette().color(QPalette::Window), yellow.field);

        // Either the allowances or the details are enough for the examination layout; it goes when
        // both are empty.
        QVERIFY(f.exam.SetAllowances({}).ok);
        QVERIFY2(ShowsExamLayout(display), "the details alone keep the exam layout");
        QCOMPARE(ShownTimeLines(display).size(), 2);
        QVERIFY(f.exam.SetDetails({}, {}, {}).ok);
        QVERIFY(!ShowsExamLayout(display));
        // The usual layout must be up to date as it returns, with no tick in between.
        QCOMPARE(display->findChild<QLabel*>(QStringLiteral("span"))->text(),
                 WithoutEmptyHours(f.clock.model->Span()));
    }

    void stoppedIsShownInEitherLayout_data() {
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("usual layout") << false << "stopped-usual-1024x768.png";
        QTest::newRow("exam layout") << true << "stopped-exam-1024x768.png";
    }

    void stoppedIsShownInEitherLayout() {
        QFETCH(bool, details);
        QFETCH(QString, screenshot);
        ExamFixture f;
        if (details) {
            QVERIFY(f.exam.SetDetails(QStringLiteral("12345"), kSubject, kPaper).ok);
        }
        TAudienceDisplay* display = f.Open();
        QCOMPARE(ShowsExamLayout(display), details);
        f.clock.TickUntil(At(2026, 1, 17, 9, 10, 0));
        QVERIFY(!ShownTexts(display).contains(kStopped));

        QVERIFY(f.exam.Stop().ok);
        QVERIFY(ShownTexts(display).contains(kStopped));
        QTest::keyClick(display, Qt::Key_Escape);
        // Waits until the presence has let go of the closed display, so that the next Open makes a
        // new one; the old pointer is of no use from here.
        QTRY_VERIFY(!f.audience.IsOpen());
        display = f.Open();
        QVERIFY2(ShownTexts(display).contains(kStopped), "a display opened during the stop");
        display->showNormal();
        display->resize(1024, 768);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QLabel*> shown = ShownLabels(display);
        // The two layouts may use different labels for the mark, so it is found by its text.
        const auto mark = std::find_if(shown.begin(), shown.end(), [](const QLabel* label) {
            return label->text() == kStopped;
        });
        QVERIFY(mark != shown.end());
        const QRect place = OnDisplay(*mark, display);
        QVERIFY(display->rect().contains(place));
        for (const QLabel* other : shown) {
            // The mark is skipped when it meets itself in the list, since a rectangle intersects
            // itself.
            QVERIFY2(other == *mark || !place.intersects(OnDisplay(other, display)),
                     qPrintable(other->text()));
        }
        QVERIFY(display->grab().save(screenshot));

        QVERIFY(f.exam.Resume().ok);
        QVERIFY(!ShownTexts(display).contains(kStopped));
    }

    void noticeOnlyWhileTheClockIsNotSynchronised_data() {
        QTest::addColumn<TSync>("sync");
        QTest::addColumn<bool>("notice");
        // An unknown state is no reason for a notice; it takes a definite No.
        QTest::newRow("unknown") << TSync::Unknown << false;
        QTest::newRow("synchronised") << TSync::Yes << false;
        QTest::newRow("not synchronised") << TSync::No << true;
    }

    // From each state to another and back, the notice follows.
    void noticeOnlyWhileTheClockIsNotSynchronised() {
        QFETCH(TSync, sync);
        QFETCH(bool, notice);
        ExamFixture f;
        QVERIFY(f.exam.SetDetails(QStringLiteral("12345"), kSubject, kPaper).ok);
        f.exam.SetSync(sync);
        TAudienceDisplay* display = f.Open();
        QCOMPARE(ShownTexts(display).contains(kNotice), notice);
        // Moves to a state that must show the opposite: No goes to Yes, and both Yes and Unknown
        // go to No. The step back then covers the return, Unknown included.
        f.exam.SetSync(sync == TSync::No ? TSync::Yes : TSync::No);
        QCOMPARE(ShownTexts(display).contains(kNotice), !notice);
        f.exam.SetSync(sync);
        QCOMPARE(ShownTexts(display).contains(kNotice), notice);
    }
};

QTEST_MAIN(ExamDisplayTest)
#include "ExamDisplayTest.moc"

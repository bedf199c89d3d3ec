/*
 * Checks the presenter's message on the display: where it sits, how it is broken into lines, how
 * the span makes room for it and how it flashes. MessageFixture joins the clock, the examination
 * board and the message to a presence, so a Show or Clear on the message has to reach the open
 * display, or one opened later. Both layouts have a message label of their own and are held to the
 * same rules. PaletteRecorder notes the label's background colours, since they change too quickly
 * to be polled.
 */
#include <QLabel>
#include <QtTest>

#include "audience/AudienceDisplay.h"
#include "audience/AudiencePresence.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"

namespace {

const TDateTime kNine = At(2026, 1, 17, 9, 0, 0);
const QByteArray kHour = "[Option]\nlimith=1\nlimitm=0\n";
const QString kWrapUp = QStringLiteral("あと5分でまとめてください");
const QString kLong = QStringLiteral("質疑応答は次の休憩の後に回します。");

// Texts smaller than this share of the height are not read from the back of a hall.
constexpr qreal kReadableShare = 0.03;

// The clock, its examination board and the message, and the room's display following all
// three beside a stand-in for the main window; the message flashes 5 ms a step.
struct MessageFixture {
    // The flash at the end keeps its usual step; it is passed just to reach the parameter after
    // it, the message's step.
    MessageFixture()
        : clock(kNine, kHour),
          parts(*clock.model, *clock.store),
          audience(parts.room, clock.store->Audience(), &mainWindow, TAudienceDisplay::kFlashStepMs,
                   5) {}

    TAudienceDisplay* Open() {
        audience.Open();
        return audience.Display();
    }

    // The order matters: parts needs the clock, exam and message refer into parts, and audience
    // uses the clock, parts and the main window. Destruction runs the other way, so the presence
    // goes first.
    ClockFixture clock;
    RoomParts parts;
    TExamBoard& exam = parts.exam;
    TPresenterMessage& message = parts.message;
    QWidget mainWindow;
    TAudiencePresence audience;
};

QRect OnDisplay(const QWidget* widget, const QWidget* display) {
    return QRect(widget->mapTo(display, QPoint()), widget->size());
}

// The labels the room sees: shown, with a text.
QList<QLabel*> ShownLabels(const QWidget* display) {
    QList<QLabel*> shown;
    for (QLabel* label : display->findChildren<QLabel*>()) {
        if (label->isVisibleTo(display) && !label->text().isEmpty()) {
            shown.append(label);
        }
    }
    return shown;
}

// Gives null when the display has no label of that name; the tests use the result without checking
// it.
QLabel* Find(const QWidget* display, const QString& name) {
    return display->findChild<QLabel*>(name);
}

// Every colour the label's background takes, in order, however quickly it changes.
class PaletteRecorder : public QObject {
public:
    // The label is borrowed. The list starts with the first change after this point, not with the
    // colour the label has now.
    explicit PaletteRecorder(QWidget* label) : label_(label) { label->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        const QColor colour = label_->palette().color(QPalette::Window);
        // The new palette is already set when PaletteChange arrives. Changes that leave the
        // background alone, such as one to the text's colour, are skipped, so neighbours in the
        // list differ.
        if (event->type() == QEvent::PaletteChange &&
            (colours.isEmpty() || colours.last() != colour)) {
            colours.append(colour);
        }
        return false;
    }

    QList<QColor> colours;

private:
    QWidget* label_;
};

}  // namespace

class MessageDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // As the program does, so that the texts are measured in the fonts the room sees.
    void initTestCase() { SubstituteDesignedFonts(); }

    void messageReadsBeneathTheSpan_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("exam");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("screenshot");
        // The division rounds down, so the text is made of whole repeats of the 17 characters and
        // stays within the longest message allowed.
        const QString tooLong = kLong.repeated(TPresenterMessage::kMaxLength / kLong.size());
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
            const QString dimensions = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            // Two sizes, two layouts and two messages make eight rows, with pictures named like
            // message-long-exam-1024x768.png.
            for (const bool exam : {false, true}) {
                const QString layout = exam ? QStringLiteral("exam") : QStringLiteral("usual");
                QTest::addRow("%s, %s", qPrintable(layout), qPrintable(dimensions))
                    << size << exam << kWrapUp << 1
                    << QStringLiteral("message-%1-%2.png").arg(layout, dimensions);
                QTest::addRow("%s, %s, too long for two lines", qPrintable(layout),
                              qPrintable(dimensions))
                    << size << exam << tooLong << 2
                    << QStringLiteral("message-long-%1-%2.png").arg(layout, dimensions);
            }
        }
    }

    // The message sits beneath the span, readable, inside the screen and apart from every other
    // text; the span stays the largest of them.
    void messageReadsBeneathTheSpan() {
        QFETCH(QSize, size);
        QFETCH(bool, exam);
        QFETCH(QString, message);
        QFETCH(int, lines);
        QFETCH(QString, screenshot);
        MessageFixture f;
        if (exam) {
            // Details and allowances bring up the examination layout, and they are set before the
            // display opens.
            QVERIFY(f.exam.SetDetails(QStringLiteral("12345"), QStringLiteral("数学"), {}).ok);
            QVERIFY(f.exam.SetAllowances(ParseAllowances("25%,+15").value.value()).ok);
        }
        f.clock.TickUntil(At(2026, 1, 17, 9, 47, 26));
        QVERIFY(f.message.Show(message, false).ok);
        TAudienceDisplay* display = f.Open();
        // Leaves full screen so that the resize takes effect; the posted layout requests are then
        // delivered so that the places measured below are final.
        display->showNormal();
        display->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QTRY_COMPARE(display->size(), size);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const QString prefix = exam ? QStringLiteral("exam") : QString();
        // The examination layout's labels carry a prefix: "span" becomes "examSpan" and "message"
        // becomes "examMessage". The usual layout uses the plain names.
        const auto named = [&prefix](const char* name) {
            const QString plain = QString::fromLatin1(name);
            return prefix.isEmpty() ? plain : prefix + plain.at(0).toUpper() + plain.mid(1);
        };
        QLabel* span = Find(display, named("span"));
        QLabel* shownMessage = Find(display, named("message"));
        const QList<QLabel*> shown = ShownLabels(display);
        QVERIFY(shown.contains(span));
        QVERIFY(shown.contains(shownMessage));
        // The display breaks the message itself and puts the line breaks into the label's text, so
        // the lines can be counted here.
        const QStringList shownLines = shownMessage->text().split(u'\n');
        QCOMPARE(shownLines.size(), lines);
        // An ellipsis marks a message that was cut. The short one must be whole, and the long one
        // must end in the mark on its last line.
        QCOMPARE(shownLines.join(QString()).endsWith(u'…'), message != kWrapUp);
        QVERIFY(message.startsWith(shownLines.first()));
        const QRect messagePlace = OnDisplay(shownMessage, display);
        // QRect's bottom is the last row inside it, so a label directly beneath the span starts
        // one row further down.
        QVERIFY2(messagePlace.top() >= OnDisplay(span, display).bottom(), "beneath the span");
        QVERIFY2(shownMessage->font().pixelSize() >= size.height() * kReadableShare, "readable");

        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QLabel* label = shown[i];
            const QRect place = OnDisplay(label, display);
            const QString name = label->text();
            QVERIFY2(display->rect().contains(place), qPrintable(name));
            const QFontMetrics metrics(label->font());
            const QStringList lines = label->text().split(u'\n');
            // A font's advance treats the text as a single line, so the lines are measured one at
            // a time.
            for (const QString& line : lines) {
                QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(),
                         qPrintable(name + QStringLiteral(": its text fits its label")));
            }
            // All lines together must fit: two lines of 40 pixels need a label at least 80 high
            // inside its margins.
            QVERIFY2(metrics.height() * lines.size() <= label->contentsRect().height(),
                     qPrintable(name + QStringLiteral(": its lines fit its label")));
            if (label != span) {
                QVERIFY2(label->font().pixelSize() < span->font().pixelSize(),
                         qPrintable(name + QStringLiteral(": the span leads")));
            }
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                QVERIFY2(!place.intersects(OnDisplay(shown[j], display)),
                         qPrintable(name + QStringLiteral(" over ") + shown[j]->text()));
            }
        }
        QVERIFY(display->grab().save(screenshot));
    }

    // On a wide screen the span is as high as it may be: the message takes some of its room.
    // Taken off, it leaves the display as it was before it, the span at its size.
    void displayFollowsTheMessage() {
        MessageFixture f;
        TAudienceDisplay* display = f.Open();
        display->showNormal();
        display->resize(2560, 1080);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QLabel* span = Find(display, QStringLiteral("span"));
        QLabel* message = Find(display, QStringLiteral("message"));
        QLabel* examMessage = Find(display, QStringLiteral("examMessage"));
        // The span's size with no message, which must come back once the message is cleared.
        const int spanPixels = span->font().pixelSize();
        QVERIFY(!message->isVisibleTo(display));

        const QString twoLines = kLong.repeated(3);
        QVERIFY(f.message.Show(twoLines, false).ok);
        QVERIFY(message->isVisibleTo(display));
        // With the added line breaks taken out the text is complete, so this message fits without
        // being cut.
        QCOMPARE(message->text().remove(u'\n'), twoLines);
        QVERIFY2(span->font().pixelSize() < spanPixels, "the span makes room");
        // The hidden layout gets the message too, so it is ready if the display changes over to
        // it.
        QCOMPARE(examMessage->text().remove(u'\n'), twoLines);

        f.message.Clear();
        QVERIFY(!message->isVisibleTo(display));
        QCOMPARE(span->font().pixelSize(), spanPixels);
        QVERIFY(!ShownLabels(display).contains(message));

        QVERIFY(f.message.Show(kWrapUp, false).ok);
        f.audience.Close();
        display = f.Open();
        // The message is shown before the close, so the new display has to read it from the model
        // as it opens.
        QCOMPARE(Find(display, QStringLiteral("message"))->text().remove(u'\n'), kWrapUp);
        QVERIFY2(!display->IsMessageFlashing(), "a message not asked to flash");
    }

    // The message stands in a band of its own, filled with the texts' colour; a flashing one
    // turns to the field's colour within its frame and back, in either layout, until it is
    // cleared or no longer asked to flash; the field itself stays as it is.
    void flashingSwapsColoursUntilStopped() {
        MessageFixture f;
        TAudienceDisplay* display = f.Open();
        QLabel* message = Find(display, QStringLiteral("message"));
        QLabel* examMessage = Find(display, QStringLiteral("examMessage"));
        const QColor panel = RoomLookOf(TAudienceTheme::Dark, ssNormal).field;
        const QColor text = RoomLookOf(TAudienceTheme::Dark, ssNormal).text;
        // Installed before the message is shown, so the first colour of the flash is caught.
        PaletteRecorder colours(message);
        QVERIFY(f.message.Show(kWrapUp, true).ok);
        QVERIFY(display->IsMessageFlashing());
        QTRY_VERIFY(colours.colours.size() >= 5);
        // At rest the band has the texts' colour, so a flash begins with the field's and
        // alternates from there. The flash goes on while the test waits, so the list may be
        // longer; its first five entries are compared.
        QCOMPARE(colours.colours.mid(0, 5), (QList<QColor>{panel, text, panel, text, panel}));
        // The labels of both layouts change together, the hidden one included.
        QCOMPARE(examMessage->palette().color(QPalette::Window),
                 message->palette().color(QPalette::Window));
        QCOMPARE(display->palette().color(QPalette::Window), panel);

        // The same text shown again without flashing must stop the flash and leave the band in its
        // resting colours, whichever step it had reached.
        QVERIFY(f.message.Show(kWrapUp, false).ok);
        QVERIFY(!display->IsMessageFlashing());
        QCOMPARE(message->palette().color(QPalette::Window), text);
        QCOMPARE(message->palette().color(QPalette::WindowText), panel);

        // Starts the flash again, so that Clear is tested on a message that is still flashing.
        QVERIFY(f.message.Show(kWrapUp, true).ok);
        QVERIFY(display->IsMessageFlashing());
        f.message.Clear();
        QVERIFY(!display->IsMessageFlashing());
        // Both bands return to rest although the message is hidden, so a later message does not
        // start out swapped.
        QCOMPARE(message->palette().color(QPalette::Window), text);
        QCOMPARE(examMessage->palette().color(QPalette::Window), text);
        QVERIFY(!message->isVisibleTo(display));
    }
};

QTEST_MAIN(MessageDisplayTest)
#include "MessageDisplayTest.moc"

/*
 * Checks how the audience display looks to the room, measuring colours from a grabbed image and
 * text positions from font metrics, across both themes, every phase in kPhases, two screen sizes
 * and two layouts. Phases() fills the data table, and ShownPhase() turns the current row into a
 * PhaseDisplay, which keeps the widget beside the look expected of it. The free functions find a
 * label's text in the label's own coordinates; OnDisplay() then moves that rectangle into the
 * display's, where it can be held against the image or other labels. Each window has to be exposed
 * before it is grabbed or measured. The remaining tests follow the digits' font, the growth of the
 * span, its wording, and the theme's way from the settings to the display.
 */
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "audience/AudienceDisplay.h"
#include "audience/AudiencePresence.h"
#include "audience/LayoutParts.h"
#include "audience/RoomLook.h"
#include "audience/RoomSpan.h"
#include "model/ClockModel.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"

// Lets the theme travel as a column of QTest's data tables, through addColumn and QFETCH. The
// macro has to stand outside every namespace.
Q_DECLARE_METATYPE(TAudienceTheme)

namespace {

const QString kMessage = QStringLiteral("あと5分でまとめてください");

// A phase of the period as the room sees it.
struct TPhase {
    // Becomes part of the row's tag and so of the screenshot's file name; two phases of one name
    // would overwrite each other's pictures.
    const char* name;
    TStatusStyle style;
    // The caption and the span are UTF-8 and are handed over as fixed texts, so no clock has to
    // run to reach a phase.
    const char* caption;
    const char* span;
    bool stopped;
    bool flash;
};

// "stopped" shares its style, caption and span with "yellow" and differs by the flag alone, as
// "flash" differs from "overtime" by its flag and its span.
const TPhase kPhases[] = {
    {"normal", ssNormal, "経過時間", "8:26", false, false},
    {"waiting", ssWaiting, "残り時間", "1:00:00", false, false},
    {"yellow", ssYellow, "残り時間", "9:55", false, false},
    {"red", ssRed, "残り時間", "4:59", false, false},
    {"overtime", ssOvertime, "超過", "+0:07", false, false},
    {"stopped", ssYellow, "残り時間", "9:55", true, false},
    {"flash", ssOvertime, "超過", "+0:00", false, true},
};

// Relative luminance and contrast, as WCAG 2 has them.
double Linear(int channel) {
    const double c = channel / 255.0;
    // Near black the curve is a straight line, above it a power. Channel 10 gives 0.039 and takes
    // the line, channel 11 gives 0.043 and takes the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb rgb) {
    return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments doesn't matter. The result
    // runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05).
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The two colours most of the rectangle is painted in, the most common first: the field a text
// stands on, then the text's own where its strokes are solid.
std::pair<QRgb, QRgb> DominantColours(const QImage& image, const QRect& rect) {
    std::map<QRgb, int> counts;
    // Clipped to the image, since a text rectangle may reach past its edge and pixel() must not be
    // asked for a point outside.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The alpha is forced to opaque, so that pixels of one colour are counted together
            // whatever their alpha byte holds.
            ++counts[image.pixel(x, y) | 0xff000000U];
        }
    }
    std::vector<std::pair<int, QRgb>> byCount;
    byCount.reserve(counts.size());
    for (const auto& [colour, count] : counts) {
        byCount.emplace_back(count, colour);
    }
    // Sorting the reversed range puts the highest count first; equal counts fall back on the
    // larger colour value, which keeps the result the same from run to run.
    std::sort(byCount.rbegin(), byCount.rend());
    if (byCount.size() < 2) {
        // A rectangle of one colour gives that colour twice, and an empty one gives zero twice.
        // The contrast is then 1, so a text that was not painted fails its check instead of
        // passing unseen.
        return {byCount.empty() ? 0 : byCount[0].second, byCount.empty() ? 0 : byCount[0].second};
    }
    return {byCount[0].second, byCount[1].second};
}

QString Hex(QRgb rgb) {
    return QColor(rgb).name();
}

// The labels the room sees: shown, with a text.
QList<const QLabel*> ShownTexts(const QWidget* display) {
    QList<const QLabel*> shown;
    for (const QLabel* label : display->findChildren<QLabel*>()) {
        // Visibility is asked relative to the display, so labels of the layout not in use drop out
        // because their parent is hidden.
        if (label->isVisibleTo(display) && !label->text().isEmpty()) {
            shown.append(label);
        }
    }
    return shown;
}

QRect OnDisplay(const QWidget* display, const QWidget* widget, const QRect& rect) {
    // The rectangle is in the widget's coordinates; adding where the widget's top left corner
    // falls on the display makes it comparable across labels, however deeply they are nested.
    return rect.translated(widget->mapTo(display, QPoint()));
}

// Where the label's text is drawn, as its alignment puts it in its contents.
QRect TextBounds(const QLabel* label) {
    // Measured with the label's alignment as flags and no bounding rectangle, so the size is what
    // the whole text needs, even where the label is too small for it.
    const QSize text =
        label->fontMetrics().boundingRect(QRect(), int(label->alignment()), label->text()).size();
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text,
                               label->contentsRect());
}

// Where its ink falls: each line's glyphs, from the top of its line.
QRect InkBounds(const QLabel* label) {
    // Font metrics alone would count the empty space above and below the glyphs. The tight
    // rectangles leave it out, so large lines may stand close without being taken to overlap.
    const QFontMetrics metrics = label->fontMetrics();
    const QRect laid = TextBounds(label);
    QRect ink;
    const QStringList lines = label->text().split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect glyphs = metrics.tightBoundingRect(lines[i]);
        // Each line is aligned by itself within the text's block, because a short line of a
        // centred text starts further right than a long one. The height of 1 is a filler, as just
        // the left edge is used.
        const int left = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                             QSize(metrics.horizontalAdvance(lines[i]), 1), laid)
                             .left();
        // tightBoundingRect() measures from the baseline, with negative tops above it, so the
        // ascent brings the first line down into place. The third line, index 2, lies two line
        // spacings lower.
        ink |= glyphs.translated(
            left, laid.top() + metrics.ascent() + static_cast<int>(i) * metrics.lineSpacing());
    }
    return ink;
}

// A display in one phase of one theme, at the size, with everything beside the span it can show:
// a programme's item and the next, or an examination's details, the end and current times and
// the message.
struct PhaseDisplay {
    PhaseDisplay(TAudienceTheme theme, const TPhase& phase, QSize size, bool examLayout)
        // A flash step longer than the test holds the flash's first look.
        : display(TAudienceDisplay::kPointerRestMs, phase.flash ? 3600000 : 333), exam(examLayout) {
        display.ShowCaption(QString::fromUtf8(phase.caption));
        display.ShowSpan(QString::fromUtf8(phase.span));
        display.ShowEnd(QString(), QStringLiteral("11:30"), true);
        display.ShowStart(QString(), QStringLiteral("10:00"));
        display.ShowCurrent(QString(), QStringLiteral("10:50:05"));
        display.ShowStopped(phase.stopped);
        display.ShowMessage(kMessage, false);
        if (examLayout) {
            display.ShowExam({QStringLiteral("12345"),
                              QStringLiteral("数学"),
                              QStringLiteral("第1問"),
                              {{QStringLiteral("25%延長"), QStringLiteral("12:15")}}});
        } else {
            display.ShowProgramme(QStringLiteral("基調講演"), QStringLiteral("質疑応答"),
                                  QStringLiteral("3:20 遅れ"));
        }
        look = RoomLookOf(theme, phase.style);
        // The look goes on before Flash(), since the expected look of a flash is the swapped form
        // of this one: the field in the digits' colour and the digits in the field's.
        display.ApplyLook(look);
        if (phase.flash) {
            display.Flash();
            look = Swapped(look);
        }
        display.resize(size);
        display.show();
    }

    const QLabel* Span() const {
        // Both layouts have a span label of their own. The choice follows what the display really
        // shows, not the exam flag the test passed in.
        return display.findChild<QLabel*>(
            display.findChild<QWidget*>(QStringLiteral("examLayout"))->isVisibleTo(&display)
                ? QStringLiteral("examSpan")
                : QStringLiteral("span"));
    }

    TAudienceDisplay display;
    bool exam;
    // What the pixels are compared with, already swapped for a flashing phase.
    TRoomLook look;
};

}  // namespace

class RoomLookTest : public QObject {
    Q_OBJECT

private:
    // Each phase in both themes, in either layout, on a 16:9 and a 4:3 screen.
    static void Phases() {
        // The column names have to match the variables QFETCH reads in ShownPhase(). Two themes,
        // seven phases, two sizes and two layouts make 56 rows for each test that uses the table.
        QTest::addColumn<TAudienceTheme>("theme");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("exam");
        for (const TAudienceTheme theme : {TAudienceTheme::Dark, TAudienceTheme::Light}) {
            for (int phase = 0; phase < int(std::size(kPhases)); ++phase) {
                for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
                    for (const bool exam : {false, true}) {
                        // The tag has to be unique, as the screenshot is named after it. The size
                        // and the " exam" ending keep rows of one phase apart.
                        QTest::addRow("%s %s %dx%d%s", AudienceThemeName(theme),
                                      kPhases[phase].name, size.width(), size.height(),
                                      exam ? " exam" : "")
                            << theme << phase << size << exam;
                    }
                }
            }
        }
    }

    static QString ShotFolder() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/room-looks");
    }

    // The display of the row's theme, phase, size and layout.
    static std::unique_ptr<PhaseDisplay> ShownPhase() {
        // QFETCH reads the row of the test now running, so this can be called just from tests
        // whose data slot fills the table through Phases().
        QFETCH(TAudienceTheme, theme);
        QFETCH(int, phase);
        QFETCH(QSize, size);
        QFETCH(bool, exam);
        return std::make_unique<PhaseDisplay>(theme, kPhases[phase], size, exam);
    }

private slots:
    // The screenshots stay beside the test, to be looked at.
    void initTestCase() { QVERIFY(QDir().mkpath(ShotFolder())); }

    // Measured from the pixels: the span's digits at 7:1 or more against the field they stand
    // on, every other text at 4.5:1 or more against its own.
    void textsKeepTheirContrast_data() { Phases(); }

    void textsKeepTheirContrast() {
        const std::unique_ptr<PhaseDisplay> shown = ShownPhase();
        PhaseDisplay& f = *shown;
        // Layout and fonts are settled once the window is exposed; a grab or a measurement taken
        // earlier could see other sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&f.display));
        const QImage shot = f.display.grab().toImage();
        // Label rectangles are used directly as pixel positions in the image. That holds while one
        // widget unit is one pixel and the window kept the size it was given, which this
        // comparison secures.
        QCOMPARE(shot.size(), f.display.size());
        QVERIFY(
            shot.save(QStringLiteral("%1/%2.png")
                          .arg(ShotFolder(),
                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'))));

        const QLabel* span = f.Span();
        const auto [field, digits] =
            DominantColours(shot, OnDisplay(&f.display, span, TextBounds(span)));
        // The measured colours are first held against the look, so that a good contrast between
        // two wrong colours doesn't pass.
        QCOMPARE(Hex(field), f.look.field.name());
        QCOMPARE(Hex(digits), f.look.digits.name());
        QVERIFY2(Contrast(field, digits) >= 7,
                 qPrintable(QString::number(Contrast(field, digits))));

        for (const QLabel* label : ShownTexts(&f.display)) {
            if (label == span) {
                continue;
            }
            // The ground is taken from the pixels around each text, since a text may stand on a
            // ground other than the display's field.
            const auto [ground, ink] =
                DominantColours(shot, OnDisplay(&f.display, label, TextBounds(label)));
            const double contrast = Contrast(ground, ink);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 %2 on %3: %4")
                                                     .arg(label->text(), Hex(ink), Hex(ground))
                                                     .arg(contrast)));
        }
    }

    // Every text whole within its label and the screen, none over another, the message's band
    // clear of the lines beside it, and the running item larger than the next.
    void textsNeitherCutNorOverlap_data() { Phases(); }

    void textsNeitherCutNorOverlap() {
        const std::unique_ptr<PhaseDisplay> shown = ShownPhase();
        PhaseDisplay& f = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&f.display));
        QList<std::pair<QString, QRect>> drawn;
        for (const QLabel* label : ShownTexts(&f.display)) {
            const QRect text = InkBounds(label);
            QVERIFY2(label->contentsRect().contains(text),
                     qPrintable(QStringLiteral("%1: %2x%3 in %4x%5")
                                    .arg(label->text())
                                    .arg(text.width())
                                    .arg(text.height())
                                    .arg(label->contentsRect().width())
                                    .arg(label->contentsRect().height())));
            // The part "essage" matches a name with either "message" or "Message" in it. For such
            // a label the whole painted band counts, not just its ink, as the band would cover a
            // neighbour.
            const bool band = label->objectName().contains(QStringLiteral("essage"));
            const QRect shown = OnDisplay(&f.display, label, band ? label->rect() : text);
            QVERIFY2(f.display.rect().contains(shown), qPrintable(label->text()));
            // Each text is held against those before it, so every pair is compared once.
            // Rectangles that merely lie side by side do not intersect.
            for (const auto& [other, rect] : drawn) {
                QVERIFY2(!rect.intersects(shown), qPrintable(label->text() + u'/' + other));
            }
            drawn.append({label->text(), shown});
        }
        // The item's title and the next item belong to the programme, which PhaseDisplay fills in
        // when the row has no exam layout.
        if (!f.exam) {
            const auto* title = f.display.findChild<QLabel*>(QStringLiteral("itemTitle"));
            const auto* next = f.display.findChild<QLabel*>(QStringLiteral("nextItem"));
            QVERIFY(title->font().pixelSize() > next->font().pixelSize());
        }
    }

    // The display's own family, resolved to the packaged font, with tabular digits so that the
    // span stands still, and a zero with nothing through its middle, as a slashed or dotted
    // zero has.
    void digitsAreInThePlainZeroedGothic() {
        const QFont font = GothicAt(200);
        // QFontInfo tells the font actually found, where QFont would repeat the name asked for. A
        // missing font file therefore shows here.
        QCOMPARE(QFontInfo(font).family(), kRoomFamily);
        const QFontMetrics metrics(font);
        for (const QChar digit : QStringLiteral("123456789")) {
            QCOMPARE(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(u'0'));
        }
        // Twice the zero's width leaves room on both sides, so that the centred glyph is not
        // clipped and its box is found whole.
        QImage zero(metrics.horizontalAdvance(u'0') * 2, metrics.height(), QImage::Format_RGB32);
        zero.fill(Qt::white);
        QPainter painter(&zero);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(zero.rect(), Qt::AlignCenter, QStringLiteral("0"));
        painter.end();
        QRect ink;
        for (int y = 0; y < zero.height(); ++y) {
            for (int x = 0; x < zero.width(); ++x) {
                // Half grey counts as ink when the glyph's box is sought, which leaves the faint
                // antialiased rim out of it.
                if (qGray(zero.pixel(x, y)) < 128) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        // Guards the check below: without a glyph of real size, the middle would be blank for want
        // of a zero. It also makes the middle box at least 8 by 16 pixels.
        QVERIFY(ink.width() > 40 && ink.height() > 80);
        // The middle fifth of the glyph's box, where a slash or a dot would cross.
        const QRect middle(ink.center() - QPoint(ink.width() / 10, ink.height() / 10),
                           QSize(ink.width() / 5, ink.height() / 5));
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x) {
                // Stricter than the 128 above, so even a thin, half-tinted stroke across the
                // middle is found. A box of 100 by 150 is searched over its central 20 by 30
                // pixels.
                QVERIFY2(qGray(zero.pixel(x, y)) > 200, "ink in the zero's middle");
            }
        }
    }

    // Fewer digits leave the span more width, and it grows into it.
    void shorterSpansGrow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("16:9") << QSize(1920, 1080);
        QTest::newRow("4:3") << QSize(1024, 768);
    }

    void shorterSpansGrow() {
        QFETCH(QSize, size);
        TAudienceDisplay display;
        display.resize(size);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        const auto* span = display.findChild<QLabel*>(QStringLiteral("span"));
        int before = 0;
        // The texts go from seven characters to five to four, so each should come out at least as
        // large as the one before. Equal sizes pass, for when the height and not the width sets
        // the limit.
        for (const QString& text :
             {QStringLiteral("1:02:03"), QStringLiteral("+1:02"), QStringLiteral("8:26")}) {
            display.ShowSpan(text);
            const int pixels = span->font().pixelSize();
            QVERIFY2(pixels >= before, qPrintable(text));
            before = pixels;
            const int width = span->fontMetrics().horizontalAdvance(text);
            QVERIFY(width <= size.width());
            // The span has to fill the screen one way or the other. On 1920 by 1080 that means a
            // text at least 1632 pixels wide, or a font at least 486 high.
            QVERIFY2(width >= size.width() * 0.85 ||
                         span->fontMetrics().height() >= size.height() * 0.45,
                     qPrintable(text));
        }
        // Back to the longest text: the font has to shrink again, so the size follows the text now
        // shown and is not just raised.
        display.ShowSpan(QStringLiteral("1:02:03"));
        QVERIFY(span->font().pixelSize() < before);
    }

    // The room's reading of the clock's span: the model's "00:08:26" becomes "8:26", and the
    // time over the end "超過" / "+0:07".
    void spansLeaveOutEmptyHours_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<QString>("shownCaption");
        QTest::addColumn<QString>("shownSpan");
        const QString remaining = QStringLiteral("残り時間");
        const QString elapsed = QStringLiteral("経過時間");
        const QString over = QStringLiteral("超過");
        // A plain string literal enters the row as a QString, which suits these columns.
        QTest::newRow("minutes") << remaining << "00:08:26" << false << remaining << "8:26";
        QTest::newRow("seconds") << remaining << "00:00:07" << false << remaining << "0:07";
        QTest::newRow("ten minutes") << remaining << "00:10:11" << false << remaining << "10:11";
        QTest::newRow("an hour") << elapsed << "01:02:03" << false << elapsed << "1:02:03";
        QTest::newRow("many hours") << elapsed << "27:00:00" << false << elapsed << "27:00:00";
        QTest::newRow("nothing yet") << elapsed << "00:00:00" << false << elapsed << "0:00";
        // The caption handed in says remaining time, but overtime replaces it with its own and
        // puts a plus before the span.
        QTest::newRow("overtime") << remaining << "00:00:07" << true << over << "+0:07";
        QTest::newRow("an hour over") << remaining << "01:00:05" << true << over << "+1:00:05";
        QTest::newRow("no span") << elapsed << "" << false << elapsed << "";
        // A text that cannot be read as hours, minutes and seconds is passed through as it came,
        // as the empty one is.
        QTest::newRow("not a span") << elapsed << "--:--" << false << elapsed << "--:--";
    }

    void spansLeaveOutEmptyHours() {
        QFETCH(QString, caption);
        QFETCH(QString, span);
        QFETCH(bool, overtime);
        const TRoomSpan shown = RoomSpanOf(caption, span, overtime);
        QTEST(shown.caption, "shownCaption");
        QTEST(shown.span, "shownSpan");
    }

    // The settings' theme reaches the display the presence opens.
    void presenceTakesTheSettingsTheme_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<TAudienceTheme>("theme");
        QTest::newRow("none named") << QByteArray() << TAudienceTheme::Dark;
        QTest::newRow("light") << QByteArray("[Audience]\nTheme=light\n") << TAudienceTheme::Light;
        QTest::newRow("dark") << QByteArray("[Audience]\nTheme=dark\n") << TAudienceTheme::Dark;
    }

    void presenceTakesTheSettingsTheme() {
        QFETCH(QByteArray, section);
        QFETCH(TAudienceTheme, theme);
        // A period of one hour from 10:00 with warnings at 10 and 5 minutes. The row's section is
        // appended after [Option], so an empty one leaves the settings without a theme.
        ClockFixture clock(
            At(2013, 3, 1, 10, 0, 0),
            "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n" + section);
        RoomParts parts(*clock.model, *clock.store);
        QWidget mainWindow;
        TAudiencePresence audience(parts.room, clock.store->Audience(), &mainWindow);
        audience.Open();
        QCOMPARE(audience.Display()->Look(), RoomLookOf(theme, ssNormal));
        // At 10:55 five minutes of the hour are left, which is just the red warning. The theme has
        // to last through the change of style, not just the opening.
        clock.time.Set(At(2013, 3, 1, 10, 55, 0));
        clock.Tick();
        QCOMPARE(audience.Display()->Look(), RoomLookOf(theme, ssRed));
    }
};

// QTEST_MAIN runs each private slot as a test and pairs it with the slot of the same name ending
// in _data. The moc output is included because the Q_OBJECT class lives in a .cpp.
QTEST_MAIN(RoomLookTest)
#include "RoomLookTest.moc"

/*
 * Compares the clock label with a plain QLabel and watches how much of it is repainted when its
 * text changes. For looks, both kinds of label are rendered off screen with the same settings and
 * their pictures matched with a pixel's tolerance. For repainting, a real window is shown and left
 * to settle, an event filter then gathers the painted areas, and the new text is set. The result
 * is compared exactly with a second window that had the new text from the start, so leftovers of
 * the old text would show.
 */
#include <QtTest>

#include "widgets/ClockLabel.h"

namespace {

// A panel holding one label of a big clock's size and font height in pixels.
template <typename Label>
QImage Rendered(const QString& text, const QColor& textColour, const QColor& panelColour,
                const QSize& size, int pixels, Qt::Alignment alignment) {
    // Both kinds of label go through the same steps, so a difference between two pictures comes
    // from the label class alone.
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, panelColour);
    panel.setPalette(palette);
    panel.resize(286, 96);
    Label label(&panel);
    label.setGeometry(QRect(QPoint(50, 31), size));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(pixels);
    label.setFont(font);
    label.setAlignment(alignment);
    QPalette labelPalette = label.palette();
    labelPalette.setColor(QPalette::WindowText, textColour);
    label.setPalette(labelPalette);
    label.setText(text);
    // The panel is grabbed with its child and never shown. One common pixel format lets the
    // pictures be compared value by value.
    return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// All three channels must be less than half the range apart: greys of 100 and 180 match, black and
// white, 255 apart, do not.
bool Near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) < 128 && qAbs(qGreen(a) - qGreen(b)) < 128 &&
           qAbs(qBlue(a) - qBlue(b)) < 128;
}

// Pixels of one picture with nothing like them within a pixel's reach in the other: glyphs
// drawn a fraction of a pixel apart differ only in the shading of their edges.
int Unmatched(const QImage& a, const QImage& b) {
    // Counts one way only. A thin stroke that a lacks goes unnoticed here, since the blank pixels
    // of a find blank neighbours in b, so callers compare both ways round.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const QPoint near(x + dx, y + dy);
                    // At the borders some neighbours lie outside the picture, five of the nine at
                    // a corner, and must not be read.
                    matched = b.valid(near) && Near(a.pixel(x, y), b.pixel(near));
                }
            }
            count += matched ? 0 : 1;
        }
    }
    return count;
}

// Gathers the areas of a widget repainted while it watches.
class RepaintWatch : public QObject {
public:
    // Only paints after this point are gathered, so the watch must be made once the window's first
    // painting is over.
    explicit RepaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion repainted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The region is the part the widget is asked to redraw, which may be far less than its
            // whole area.
            repainted += static_cast<QPaintEvent*>(event)->region();
        }
        // The event is passed on; returning true would swallow it, and the label would never
        // paint.
        return QObject::eventFilter(watched, event);
    }
};

// A shown panel with a clock label in a fixed-width font, as the screen shows it.
struct ShownClock {
    QWidget panel;
    // The panel owns the label and deletes it. It is declared first because the label needs it as
    // a parent.
    TClockLabel* label = new TClockLabel(&panel);

    ShownClock(const QString& text, Qt::Alignment alignment) {
        panel.setAutoFillBackground(true);
        panel.resize(286, 96);
        label->setGeometry(20, 20, 250, 55);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(40);
        label->setFont(font);
        label->setAlignment(alignment);
        label->setText(text);
        // Showing only asks for the window; the tests must wait for its exposure before they look
        // at the screen.
        panel.show();
    }
    QImage OnScreen() const {
        // Taken from the screen and not from the widget: grabbing the widget would paint it anew
        // and hide any stale pixels left by a partial repaint.
        return panel.screen()
            ->grabWindow(panel.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

class ClockLabelTest : public QObject {
    Q_OBJECT

private slots:
    void looksLikeAPlainLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("panelColour");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<Qt::Alignment>("alignment");
        const QSize big(224, 55);
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("clock, black on white")
            << "10:23:45" << QColor(Qt::black) << QColor(Qt::white) << big << 53 << left;
        QTest::newRow("span, dark yellow")
            << "00:09:59" << QColor(224, 192, 0) << QColor(Qt::white) << big << 53 << left;
        QTest::newRow("overtime, black on pink")
            << "00:00:01" << QColor(Qt::black) << QColor(255, 200, 200) << big << 53 << left;
        // Characters other than digits and colons must look as in a plain label too.
        QTest::newRow("other text")
            << "午後 3:07" << QColor(Qt::blue) << QColor(Qt::white) << big << 53 << left;
        QTest::newRow("start clock")
            << "10:23" << QColor(Qt::black) << QColor(Qt::white) << QSize(75, 27) << 27 << left;
        QTest::newRow("end clock")
            << "16:37" << QColor(Qt::black) << QColor(Qt::white) << QSize(75, 28) << 27 << left;
        // The label has room to spare, so a wrong alignment would move the glyphs much further
        // than the one pixel tolerated. The bare flag is converted because a value must have its
        // column's type.
        QTest::newRow("centred, wider than its text")
            << "10:23:45" << QColor(Qt::red) << QColor(Qt::white) << QSize(236, 80) << 30
            << Qt::Alignment(Qt::AlignCenter);
        QTest::newRow("right-aligned")
            << "10:23" << QColor(Qt::black) << QColor(Qt::white) << QSize(200, 40) << 27
            << (Qt::AlignRight | Qt::AlignVCenter);
    }

    void looksLikeAPlainLabel() {
        QFETCH(QString, text);
        QFETCH(QColor, textColour);
        QFETCH(QColor, panelColour);
        QFETCH(QSize, size);
        QFETCH(int, pixels);
        QFETCH(Qt::Alignment, alignment);
        const QImage plain =
            Rendered<QLabel>(text, textColour, panelColour, size, pixels, alignment);
        const QImage fast =
            Rendered<TClockLabel>(text, textColour, panelColour, size, pixels, alignment);
        QCOMPARE(fast.size(), plain.size());
        QCOMPARE(Unmatched(fast, plain), 0);
        QCOMPARE(Unmatched(plain, fast), 0);
        // Guards against pictures that match because no text was drawn: another text must give
        // another picture.
        QVERIFY(fast != Rendered<TClockLabel>(QStringLiteral("11:53:45"), textColour, panelColour,
                                              size, pixels, alignment));
    }

    void followsChangesOfColour() {
        QWidget panel;
        panel.setAutoFillBackground(true);
        panel.resize(286, 96);
        TClockLabel label(&panel);
        label.setGeometry(50, 31, 224, 55);
        label.setText(QStringLiteral("00:00:00"));
        // Makes the label paint in its old colour first, so that anything it keeps from that
        // painting would show up as stale after the change.
        panel.grab();
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label.setPalette(palette);
        const QImage image = panel.grab().toImage();
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y) {
            for (int x = 0; x < image.width() && !red; ++x) {
                // Edge pixels are blends with the background; a pixel inside a stroke has the pure
                // colour.
                red = image.pixelColor(x, y) == QColor(Qt::red);
            }
        }
        QVERIFY(red);
    }

    // A second's change repaints the glyphs that differ, and the screen ends up exactly as if the
    // label had been given the new text to begin with.
    void repaintsOnlyTheGlyphsThatChange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<int>("glyphsRepainted");  // 0: the whole label
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        const Qt::Alignment centred = Qt::AlignCenter;
        QTest::newRow("last digit") << "00:12:34"
                                    << "00:12:35" << left << 1;
        // Five of the eight characters differ; the leading 0 and both colons stay.
        QTest::newRow("minutes carry") << "00:59:59"
                                       << "01:00:00" << left << 5;
        QTest::newRow("centred, last digit") << "10:23:45"
                                             << "10:23:46" << centred << 1;
        // A glyph more moves the centred text by half a glyph's width, so all eight positions
        // count.
        QTest::newRow("centred, one glyph more") << "9:59:59"
                                                 << "10:00:00" << centred << 8;
        // The number is an upper bound: eight glyphs are the whole of the old, longer text.
        QTest::newRow("right-aligned, one glyph fewer")
            << "10:00:00"
            << "9:59:59" << Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter) << 8;
        QTest::newRow("to a text that is no clock") << "00:00:01"
                                                    << "--:--" << left << 0;
        QTest::newRow("from a text that is no clock") << "--:--"
                                                      << "00:00:01" << left << 0;
    }

    void repaintsOnlyTheGlyphsThatChange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Qt::Alignment, alignment);
        QFETCH(int, glyphsRepainted);
        ShownClock shown(from, alignment);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.panel));
        // Lets the paints still pending from the showing finish, or they would be counted as
        // repaints for the new text.
        QCoreApplication::processEvents();
        RepaintWatch watch(shown.label);

        TClockLabel::ShowText(shown.label, to);
        // A repaint is only requested when the text is set and happens later in the event loop,
        // hence the wait.
        QTRY_VERIFY(!watch.repainted.isEmpty());

        QCOMPARE(shown.label->text(), to);
        if (glyphsRepainted == 0) {
            QCOMPARE(watch.repainted.boundingRect(), shown.label->rect());
        } else {
            const QFontMetricsF metrics(shown.label->font());
            // Rounded up, with a column to spare for a glyph that starts between two pixels: an
            // advance of 24.1 allows 26 columns.
            const int glyphArea =
                (qCeil(metrics.horizontalAdvance(u'0')) + 1) * qCeil(metrics.height());
            int area = 0;
            // The rectangles of a region never overlap, so the sum counts each pixel once.
            for (const QRect& rect : watch.repainted) {
                area += rect.width() * rect.height();
            }
            QVERIFY2(area <= glyphsRepainted * glyphArea,
                     qPrintable(QStringLiteral("repainted %1 pixels").arg(area)));
        }
        ShownClock fresh(to, alignment);
        QVERIFY(QTest::qWaitForWindowExposed(&fresh.panel));
        // No tolerance here: the same text, font and geometry must give the same pixels.
        QCOMPARE(shown.OnScreen(), fresh.OnScreen());
    }

    void sameTextRepaintsNothing() {
        ShownClock shown(QStringLiteral("00:12:34"), Qt::AlignLeft | Qt::AlignVCenter);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.panel));
        QCoreApplication::processEvents();
        RepaintWatch watch(shown.label);
        TClockLabel::ShowText(shown.label, QStringLiteral("00:12:34"));
        // There is no event to wait for, so the pending ones are processed and the watch must
        // still be empty.
        QCoreApplication::processEvents();
        QVERIFY(watch.repainted.isEmpty());
    }
};

QTEST_MAIN(ClockLabelTest)
#include "ClockLabelTest.moc"

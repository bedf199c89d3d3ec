/*
 * Checks that glyph sets are shared by look, freed with their last holder, and drawn opaque in the
 * colours asked for. The tests get their sets through For and compare the pointers it returns, so
 * sharing is seen as identity and not as equal content.
 */
#include <QtTest>

#include "widgets/GlyphSet.h"

namespace {

// Builds a new value each time, so sharing has to rest on equal looks and not on one object passed
// twice.
TGlyphSet::TLook BlackOnWhite() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(53);
    return {font, Qt::black, Qt::white, 1};
}

}  // namespace

Q_DECLARE_METATYPE(TGlyphSet::TLook)

class GlyphSetTest : public QObject {
    Q_OBJECT

private slots:
    void labelsDrawingAlikeShareOneSet_data() {
        QTest::addColumn<TGlyphSet::TLook>("other");
        QTest::addColumn<bool>("shared");
        TGlyphSet::TLook look = BlackOnWhite();
        QTest::newRow("same look") << look << true;
        look.color = QColor(224, 192, 0);
        QTest::newRow("other colour") << look << false;
        // Starting again from the base look keeps each row to a single difference.
        look = BlackOnWhite();
        look.background = QColor(255, 200, 200);
        QTest::newRow("other background") << look << false;
        look = BlackOnWhite();
        look.font.setPixelSize(27);
        QTest::newRow("other size") << look << false;
        look = BlackOnWhite();
        look.ratio = 2;
        QTest::newRow("doubled scale") << look << false;
    }

    void labelsDrawingAlikeShareOneSet() {
        QFETCH(TGlyphSet::TLook, other);
        QFETCH(bool, shared);
        const std::shared_ptr<TGlyphSet> first = TGlyphSet::For(BlackOnWhite());
        const std::shared_ptr<TGlyphSet> second = TGlyphSet::For(other);
        QCOMPARE(first == second, shared);
        QVERIFY(second->Look() == other);
    }

    // A set no label draws with any more is freed, and the next label gets a fresh one.
    void aSetLastsWhileALabelHoldsIt() {
        std::shared_ptr<TGlyphSet> held = TGlyphSet::For(BlackOnWhite());
        // Has a glyph drawn, so that the set is not empty when it is let go.
        held->Glyph(u'0');
        const std::weak_ptr<TGlyphSet> watched = held;
        held.reset();
        // Holds only if nothing behind For keeps an owning pointer to the set.
        QVERIFY(watched.expired());
        QVERIFY(TGlyphSet::For(BlackOnWhite()) != nullptr);
    }

    void glyphsAreOpaqueInTheLooksColours() {
        TGlyphSet::TLook look = BlackOnWhite();
        look.color = Qt::red;
        look.ratio = 2;
        const std::shared_ptr<TGlyphSet> set = TGlyphSet::For(look);
        const QPixmap& glyph = set->Glyph(u'8');
        // At a ratio of 2 the pixmap has twice the pixels each way, so sizes are compared in
        // device-independent units.
        QCOMPARE(glyph.deviceIndependentSize().toSize(),
                 TGlyphSet::Size(QFontMetricsF(look.font), u'8'));
        const QImage image = glyph.toImage();
        QVERIFY(!image.hasAlphaChannel() || image.pixelColor(0, 0).alpha() == 255);
        // The corner lies outside the strokes of the 8 and shows the background.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y) {
            for (int x = 0; x < image.width() && !red; ++x) {
                red = image.pixelColor(x, y) == QColor(Qt::red);
            }
        }
        QVERIFY(red);
        // The same address means that a second request reuses the stored pixmap, and that the
        // reference taken above still holds.
        QCOMPARE(&set->Glyph(u'8'), &glyph);
    }
};

QTEST_MAIN(GlyphSetTest)
#include "GlyphSetTest.moc"

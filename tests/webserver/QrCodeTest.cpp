/*
 * Draws QR codes through QrCodeImage and reads the images back pixel by pixel, so it checks the
 * code's geometry and not the text it holds. IsDark turns a pixel into a module, and HasFinderAt
 * and QuietZoneIsLight build on it. The other two tests compare widths as the text grows, and
 * expect a null image once the text cannot fit.
 */
#include <QtTest>

#include "webserver/QrCode.h"

namespace {

constexpr int kQuietZone = 4;

bool IsDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// A finder pattern with its top left module at (x, y): a dark 7×7 ring, a light ring inside
// it, a dark 3×3 centre.
bool HasFinderAt(const QImage& image, int x, int y) {
    for (int dy = 0; dy < 7; ++dy) {
        for (int dx = 0; dx < 7; ++dx) {
            // The distance from the centre, counted in rings: 0 and 1 are the dark centre, 2 the
            // light ring, 3 the dark border. The module at (1, 3) gives max(2, 0) = 2, so it has
            // to be light.
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            const bool dark = ring != 2;
            if (IsDark(image, x + dx, y + dy) != dark) {
                return false;
            }
        }
    }
    return true;
}

bool QuietZoneIsLight(const QImage& image) {
    const int side = image.width();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inZone = x < kQuietZone || y < kQuietZone || x >= side - kQuietZone ||
                                y >= side - kQuietZone;
            if (inZone && IsDark(image, x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class QrCodeTest : public QObject {
    Q_OBJECT

private slots:
    void drawsACode_data();
    void drawsACode();
    void longerTextNeverGivesASmallerCode();
    void tooLongTextGivesNone();
};

void QrCodeTest::drawsACode_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << "a";
    QTest::newRow("page address")
        << "http://192.168.10.20:8730/?t=0123456789abcdef0123456789abcdef";
    QTest::newRow("IPv6 page address")
        << "http://[fe80::1234:5678:9abc:def0]:8730/?t=0123456789abcdef0123456789abcdef";
    QTest::newRow("Japanese") << "残り時間 あと5分でまとめてください";
}

void QrCodeTest::drawsACode() {
    QFETCH(QString, text);
    const QImage image = QrCodeImage(text);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
    // A version v code is 4v + 17 modules wide, one pixel each, with the quiet zone on both
    // sides.
    const int modules = image.width() - 2 * kQuietZone;
    QCOMPARE((modules - 17) % 4, 0);
    const int version = (modules - 17) / 4;
    // This also guards the finder checks below: from version 1 up there are at least 21 modules a
    // side, so the 7×7 windows in the corners lie inside the image and apart from each other. An
    // image 29 pixels wide gives 21 modules, version 1.
    QVERIFY2(version >= 1 && version <= 40, qPrintable(QString::number(version)));
    QVERIFY(QuietZoneIsLight(image));
    QVERIFY(HasFinderAt(image, kQuietZone, kQuietZone));
    QVERIFY(HasFinderAt(image, kQuietZone + modules - 7, kQuietZone));
    QVERIFY(HasFinderAt(image, kQuietZone, kQuietZone + modules - 7));
    // The bottom right corner has no finder pattern, which is how a scanner tells which way up the
    // code is.
    QVERIFY(!HasFinderAt(image, kQuietZone + modules - 7, kQuietZone + modules - 7));
}

void QrCodeTest::longerTextNeverGivesASmallerCode() {
    int side = 0;
    // The steps land exactly on 1000, which is 1 + 27 × 37.
    for (int length = 1; length <= 1000; length += 37) {
        const QImage image = QrCodeImage(QString(length, QLatin1Char('x')));
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= side);
        side = image.width();
    }
    // The longest of them needs a version well above the first.
    QVERIFY(side > QrCodeImage(QStringLiteral("x")).width());
}

void QrCodeTest::tooLongTextGivesNone() {
    // A lower-case x needs byte mode, which holds at most 2953 bytes in the largest version.
    QVERIFY(QrCodeImage(QString(4000, QLatin1Char('x'))).isNull());
}

QTEST_APPLESS_MAIN(QrCodeTest)
#include "QrCodeTest.moc"

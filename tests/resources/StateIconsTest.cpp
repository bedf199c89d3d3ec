#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPixmapCache>
#include <QSystemTrayIcon>
#include <QtTest>

#include "widgets/StateIconEngine.h"
#include "window/TrayPresence.h"

namespace {

// The sides the engine draws from; the build must have rendered exactly these.
constexpr const auto& kSides = TStateIconEngine::kSides;

// As an icon hands a picture out.
QImage Premultiplied(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// The state icons as built in: a picture of each state at each side in pixels, and the icons
// the tray and the window show, made of them. Run at single and at double scale.
class StateIconsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const qreal scale = qApp->devicePixelRatio();
        QVERIFY2(scale == 1 || scale == 2, "runs at single or double scale");
    }

    void exactlyThePicturesAreBuiltIn() {
        QStringList expected;
        for (int index = 1; index <= 5; ++index) {
            for (int side : kSides) {
                expected << QStringLiteral("Icon_%1-%2.png").arg(index).arg(side);
            }
        }
        QStringList held = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("Icon_*")});
        expected.sort();
        held.sort();
        QCOMPARE(held, expected);  // and no drawing to render at run time
    }

    void pictureFillsItsSideOnAClearGround_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("side");
        for (int index = 1; index <= 5; ++index) {
            for (int side : kSides) {
                QTest::addRow("icon %d at %d", index, side) << index << side;
            }
        }
    }

    void pictureFillsItsSideOnAClearGround() {
        QFETCH(int, index);
        QFETCH(int, side);
        const QImage picture(TStateIconEngine::PicturePath(index, side));
        QCOMPARE(picture.size(), QSize(side, side));
        QVERIFY(picture.hasAlphaChannel());
        const int last = side - 1;
        for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            QCOMPARE(qAlpha(picture.pixel(corner)), 0);  // outside the rounded square
        }
        QCOMPARE(qAlpha(picture.pixel(side / 2, side / 2)), 255);
        int blended = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int alpha = qAlpha(picture.pixel(x, y));
                blended += alpha > 0 && alpha < 255 ? 1 : 0;
            }
        }
        QVERIFY(blended > 0);  // smoothed edges
        QVERIFY(picture != QImage(TStateIconEngine::PicturePath(index % 5 + 1, side)));
    }

    // A picture is decoded when a size asks for it, once, and shared by the tray and the window.
    void picturesAreDecodedAsAsked() {
        QMainWindow window;
        TTrayPresence tray(&window, {}, [] { return true; });
        QPixmapCache::clear();
        QPixmap held;
        for (int index = 1; index <= 5; ++index) {
            tray.SetStateIcon(index);
        }
        QVERIFY(!QPixmapCache::find(TStateIconEngine::PicturePath(5, 32), &held));
        const QPixmap shown = window.windowIcon().pixmap(QSize(32, 32), 1.0);
        QVERIFY(QPixmapCache::find(TStateIconEngine::PicturePath(5, 32), &held));
        QCOMPARE(held.cacheKey(), shown.cacheKey());
        QCOMPARE(tray.Icon()->icon().pixmap(QSize(32, 32), 1.0).cacheKey(), held.cacheKey());
        for (int side : kSides) {
            QCOMPARE(QPixmapCache::find(TStateIconEngine::PicturePath(5, side), &held), side == 32);
        }
    }

    void iconShowsThePictureOfTheSizeAsked_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        for (int size : {16, 22, 32, 256}) {
            for (qreal scale : {1.0, 2.0}) {
                QTest::addRow("%d at %gx", size, scale) << size << scale;
            }
        }
    }

    // The very picture of that many pixels, not a larger one scaled down.
    void iconShowsThePictureOfTheSizeAsked() {
        QFETCH(int, size);
        QFETCH(qreal, scale);
        const int side = qRound(size * scale);
        QMainWindow window;
        TTrayPresence tray(&window, {}, [] { return true; });
        for (int index = 1; index <= 5; ++index) {
            tray.SetStateIcon(index);
            QImage picture = Premultiplied(QImage(TStateIconEngine::PicturePath(index, side)));
            picture.setDevicePixelRatio(scale);
            for (const QIcon& icon : {tray.Icon()->icon(), window.windowIcon()}) {
                const QPixmap pixmap = icon.pixmap(QSize(size, size), scale);
                QCOMPARE(pixmap.size(), QSize(side, side));
                QCOMPARE(pixmap.devicePixelRatio(), scale);
                QCOMPARE(pixmap.toImage(), picture);
            }
        }
    }

    void noSvgIconEngineIsLoaded() {
        QMainWindow window;
        TTrayPresence tray(&window, {}, [] { return true; });
        for (int index = 1; index <= 5; ++index) {
            tray.SetStateIcon(index);
            for (int side : kSides) {
                QVERIFY(!window.windowIcon().pixmap(side).isNull());
            }
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Gui"));
        QVERIFY(!mapped.contains("iconengines/libqsvgicon"));
    }
};

QTEST_MAIN(StateIconsTest)
#include "StateIconsTest.moc"

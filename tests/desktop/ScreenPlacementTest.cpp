/*
 * Checks PlaceOnScreens on plain rectangles, with no display or application object: a stored
 * window and a list of screens go in, the top-left corner to use comes out. A window that shows on
 * a screen, even by one pixel, keeps its place; one that shows on none moves to the nearest.
 */
#include <QtTest>

#include "desktop/ScreenPlacement.h"

namespace {

const QSize kWindow(300, 320);
// A laptop panel with a projector to its right, their tops not aligned.
const QList<QRect> kTwoScreens{QRect(0, 0, 1366, 768), QRect(1366, -200, 1920, 1080)};

}  // namespace

class ScreenPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placeOnScreens_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("inside the first") << QPoint(40, 60) << QPoint(40, 60);
        QTest::newRow("inside the second") << QPoint(2000, -150) << QPoint(2000, -150);
        QTest::newRow("across both") << QPoint(1200, 100) << QPoint(1200, 100);
        // At 300 by 320, a window stored here covers the screen's pixel (0, 0) and no other.
        QTest::newRow("mostly off, one pixel on") << QPoint(-299, -319) << QPoint(-299, -319);
        QTest::newRow("left of both") << QPoint(-3000, 100) << QPoint(0, 100);
        QTest::newRow("above the first") << QPoint(100, -900) << QPoint(100, 0);
        // The second screen ends at x = 1366 + 1920 = 3286, so the window stops at 2986, flush
        // with that edge.
        QTest::newRow("right of the second (a third monitor gone)")
            << QPoint(3800, 500) << QPoint(3286 - 300, 500);
        QTest::newRow("below the second") << QPoint(2000, 5000) << QPoint(2000, 880 - 320);
        QTest::newRow("below both, nearer the first")
            << QPoint(100, 2000) << QPoint(100, 768 - 320);
    }

    void placeOnScreens() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, placed);
        QCOMPARE(PlaceOnScreens(QRect(stored, kWindow), kTwoScreens), placed);
    }

    // Aligning the far edges would give (640 - 800, 480 - 700) = (-160, -220), so the near edges
    // have to win.
    void aWindowLargerThanItsScreenKeepsItsTopLeftOnIt() {
        QCOMPARE(
            PlaceOnScreens(QRect(QPoint(5000, 5000), QSize(800, 700)), {QRect(0, 0, 640, 480)}),
            QPoint(0, 0));
    }

    void noScreenKnownLeavesThePositionAlone() {
        QCOMPARE(PlaceOnScreens(QRect(QPoint(-5000, 7), kWindow), {}), QPoint(-5000, 7));
    }
};

QTEST_APPLESS_MAIN(ScreenPlacementTest)
#include "ScreenPlacementTest.moc"

#include <QGuiApplication>
#include <QWidget>
#include <QtTest>

#include "desktop/FramePlacement.h"
#include "tests/desktop/FakeWindowManager.h"

namespace {

const QPoint kFrame(40, 60);
const QSize kSize(286, 200);
// Left, top, right, bottom: a title bar and thin edges.
const QMargins kExtents(4, 23, 5, 6);
// The private display's one screen, with no panel.
const QRect kScreen(0, 0, 1024, 768);

}  // namespace

// Runs on an X display of its own (x-display.sh), with a fake window manager.
class FramePlacementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(windowManager_.IsConnected());
    }

    // The window goes by its client area at once, and by its frame once the window manager has
    // said what frame it draws, whenever that answer comes: an answer that comes only once the
    // window is shown still moves it, where a placing that waited a while for it would have given
    // up.
    void placedAtOnceThenMovedByTheFrame_data() {
        QTest::addColumn<bool>("shownFirst");
        QTest::addColumn<bool>("placedBefore");
        QTest::newRow("answered before it is shown") << false << false;
        QTest::newRow("answered once shown") << true << false;
        QTest::newRow("placed elsewhere before") << false << true;
    }

    void placedAtOnceThenMovedByTheFrame() {
        QFETCH(bool, shownFirst);
        QFETCH(bool, placedBefore);
        QWidget window;
        window.resize(kSize);
        if (placedBefore) {
            PlaceFrameAt(&window, QPoint(300, 200));
        }
        PlaceFrameAt(&window, kFrame);
        QCOMPARE(window.geometry(), QRect(kFrame, kSize));
        if (shownFirst) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }

        const auto id = static_cast<xcb_window_t>(window.winId());
        QTRY_VERIFY(windowManager_.Asked(id));
        windowManager_.Frame(id, kExtents);
        QTRY_COMPARE(window.geometry(),
                     QRect(kFrame + QPoint(kExtents.left(), kExtents.top()), kSize));
    }

    // A stored frame that touches the screen stays exactly where it was stored, even where the
    // frame the window manager draws goes past the edge; one off the screen ends wholly on it by
    // that frame, and meanwhile allows for a frame of the usual size.
    void aStoredFrameStaysOrComesWhollyOnTheScreen_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QMargins>("extents");
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<bool>("wholeMeanwhile");
        const QMargins thin(1, 20, 1, 1);
        const QMargins thick(10, 40, 10, 10);
        QTest::newRow("on the screen") << QPoint(40, 60) << thin << QPoint(40, 60) << true;
        QTest::newRow("on the screen, its frame past the corner")
            << QPoint(900, 700) << thin << QPoint(900, 700) << false;
        QTest::newRow("right of and below it, a thin frame")
            << QPoint(5000, 3000) << thin << QPoint(1024 - 286 - 2, 768 - 200 - 21) << true;
        QTest::newRow("right of and below it, a usual frame")
            << QPoint(5000, 3000) << kExtents << QPoint(1024 - 286 - 9, 768 - 200 - 29) << true;
        QTest::newRow("right of and below it, a frame thicker than most")
            << QPoint(5000, 3000) << thick << QPoint(1024 - 286 - 20, 768 - 200 - 50) << false;
        QTest::newRow("right of and below it, no frame")
            << QPoint(5000, 3000) << QMargins() << QPoint(1024 - 286, 768 - 200) << true;
        QTest::newRow("left of and above it")
            << QPoint(-3000, -2000) << thin << QPoint(0, 0) << true;
        QTest::newRow("below it only")
            << QPoint(100, 3000) << thin << QPoint(100, 768 - 200 - 21) << true;
        QTest::newRow("right of it only")
            << QPoint(1500, 300) << kExtents << QPoint(1024 - 286 - 9, 300) << true;
    }

    void aStoredFrameStaysOrComesWhollyOnTheScreen() {
        QFETCH(QPoint, stored);
        QFETCH(QMargins, extents);
        QFETCH(QPoint, corner);
        QFETCH(bool, wholeMeanwhile);
        QWidget window;
        window.resize(kSize);
        PlaceStoredFrame(&window, stored.x(), stored.y());
        if (corner == stored) {
            QCOMPARE(window.geometry(), QRect(stored, kSize));
        } else {
            QVERIFY2(kScreen.contains(window.geometry()), "the client area meanwhile");
        }
        QCOMPARE(kScreen.contains(window.geometry().marginsAdded(extents)), wholeMeanwhile);

        const auto id = static_cast<xcb_window_t>(window.winId());
        QTRY_VERIFY(windowManager_.Asked(id));
        windowManager_.Frame(id, extents);
        const QRect client(corner + QPoint(extents.left(), extents.top()), kSize);
        QTRY_COMPARE(window.geometry(), client);
        if (corner != stored) {
            QVERIFY2(kScreen.contains(client.marginsAdded(extents)), "the frame at last");
        }
    }

private:
    FakeWindowManager windowManager_;
};

QTEST_MAIN(FramePlacementTest)
#include "FramePlacementTest.moc"

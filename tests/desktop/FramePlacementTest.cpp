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

private:
    FakeWindowManager windowManager_;
};

QTEST_MAIN(FramePlacementTest)
#include "FramePlacementTest.moc"

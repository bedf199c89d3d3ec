#include <QBrush>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include "core/DateTime.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/support/ToolWindowFixture.h"
#include "venue/VenuePresence.h"
#include "venue/VenueTableModel.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);

// A room's state as its clock publishes it, at this clock's ten o'clock, counting up.
QByteArray State(const QString& name, const QString& style, qint64 elapsed) {
    return QStringLiteral(
               R"({"roomName":"%1","style":"%2","caption":"経過時間","showsElapsed":true,)"
               R"("anchorMs":%3,"clockMs":%3,"elapsedSeconds":%4,"elapsedStep":1,)"
               R"("remainingSeconds":0,"remainingStep":0,"end":"11:00","stopped":false})")
        .arg(name, style)
        .arg(UnixMilliseconds(kTen))
        .arg(elapsed)
        .toUtf8();
}

struct VenueParts {
    FakeTimeSource time{kTen};
    TVenueRooms rooms{time};
};

struct VenueFixture : VenueParts, ToolWindowFixture<TVenuePresence> {
    VenueFixture() : ToolWindowFixture(rooms) {}

    QTableView* View() const { return Find<QTableView>("rooms"); }
    QString Cell(int row, int column) const {
        return View()->model()->index(row, column).data().toString();
    }
    QColor Background(int row) const {
        return View()->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }
};

}  // namespace

class VenueWindowTest : public QObject {
    Q_OBJECT

private slots:
    // F3 in the main window opens the overview, saying there is no room yet; F3 or Escape in
    // it closes it, and the seconds stop with it.
    void opensByItsKeyAndCloses_data() { VenueFixture::AddCloseKeyRows(); }

    void opensByItsKeyAndCloses() {
        QFETCH(int, key);
        VenueFixture f;
        QVERIFY(f.OpensFirstTime());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("会場一覧"));
        QVERIFY(f.Find<QLabel>("empty")->isVisible());
        QCOMPARE(f.Label("empty"), QStringLiteral("会場の時計はありません"));
        QVERIFY(!f.View()->isVisible());
        QVERIFY(f.window->IsRunningOn());
        QVERIFY(f.ClosesByAndReopens(static_cast<Qt::Key>(key)));
        QVERIFY(f.MainWindowKeyCloses());
        QVERIFY(!f.window->IsRunningOn());
    }

    // One row a room, in the order of their ids and in their looks; a room that comes while the
    // window is open takes its row at once.
    void roomsShowInRowsInTheirLooks() {
        VenueFixture f;
        f.rooms.TakeState(QStringLiteral("b-hall"), State(QStringLiteral("B棟"), "red", 3300));
        QVERIFY(f.OpenWindow());
        QVERIFY(f.View()->isVisible());
        QVERIFY(!f.Find<QLabel>("empty")->isVisible());
        f.rooms.TakeState(QStringLiteral("a-hall"), State(QStringLiteral("A棟"), "overtime", 3605));
        QCOMPARE(f.View()->model()->rowCount(), 2);
        QCOMPARE(f.Cell(0, TVenueTableModel::kName), QStringLiteral("A棟"));
        QCOMPARE(f.Cell(0, TVenueTableModel::kLook), QStringLiteral("超過"));
        QCOMPARE(f.Background(0), QColor(255, 200, 200));
        QCOMPARE(f.Cell(1, TVenueTableModel::kName), QStringLiteral("B棟"));
        QCOMPARE(f.Cell(1, TVenueTableModel::kSpan), QStringLiteral("00:55:00"));
        f.rooms.TakeOnline(QStringLiteral("b-hall"), false);
        QCOMPARE(f.Background(1), QColor(224, 224, 224));
        QCOMPARE(f.Cell(1, TVenueTableModel::kLook), QStringLiteral("オフライン 今"));
    }

    // While shown the spans run on each second by themselves, read from the window's one timer.
    void theSpansRunOnWhileShown() {
        VenueFixture f;
        f.rooms.TakeState(QStringLiteral("hall"), State(QStringLiteral("ホール"), "normal", 60));
        QVERIFY(f.OpenWindow());
        QCOMPARE(f.Cell(0, TVenueTableModel::kSpan), QStringLiteral("00:01:00"));
        QSignalSpy read(f.View()->model(), &QAbstractItemModel::dataChanged);
        f.time.AdvanceMs(5000);
        QTRY_VERIFY(!read.isEmpty());
        QCOMPARE(f.View()->model()->index(0, TVenueTableModel::kSpan).data().toString(),
                 QStringLiteral("00:01:05"));
        QVERIFY(f.View()->viewport()->visibleRegion().boundingRect().height() > 0);
    }
};

QTEST_MAIN(VenueWindowTest)
#include "VenueWindowTest.moc"

/*
 * Runs a room's clock and a venue overview side by side in one process and checks what the
 * overview's table shows for the room. State travels one way: the clock model is ticked by hand,
 * the web feed turns it into a status object, the name and clock time are added, and the JSON
 * bytes go into the rooms, which the table model reads. The room and the overview have separate
 * fake clocks, so a test moves the one it means to and leaves the other standing. Time that passes
 * at the overview reaches the table through an explicit call to run on, since no timer is waited
 * for here.
 */
#include <QBrush>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "core/DateTime.h"
#include "model/VenueRooms.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"
#include "venue/VenueTableModel.h"
#include "web/WebStatusFeed.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// An hour's limit with warnings at 10 and 5 minutes left: from ten o'clock, yellow begins at
// 10:50, red at 10:55 and overtime after 11:00.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

// A room's clock of an hour from ten with its warnings, the state its web status makes, and the
// overview on a machine of its own, whose clock the test sets apart from the room's.
struct Venue {
    // The initialisers rely on the order of the fields below: the parts take the room's model and
    // store, and the feed takes the parts' room state.
    Venue() : room(kTen, kWarned), parts(*room.model, *room.store), feed(parts.room, true) {}

    // The room's state as its clock would publish it: its status, its name and its time.
    QJsonObject State(const QString& name = QStringLiteral("大ホール")) const {
        QJsonObject state = feed.Status();
        state.insert(QStringLiteral("roomName"), name);
        // The time comes from the room's fake clock, not the overview's; the overview needs it to
        // count on from the room's second. The braces pick the 64-bit integer form of the JSON
        // value and refuse a narrowing conversion.
        state.insert(QStringLiteral("clockMs"), qint64{UnixMilliseconds(room.time.LocalNow())});
        return state;
    }

    static QByteArray Json(const QJsonObject& state) {
        return QJsonDocument(state).toJson(QJsonDocument::Compact);
    }

    // Goes through JSON bytes, so the overview's parsing and checks are exercised along with the
    // display. Calling it again with the same id updates that room's row instead of adding one.
    void Publish(const QString& id = QStringLiteral("hall-1")) {
        rooms.TakeState(id, Json(State()));
    }

    QString Cell(int row, int column) const {
        return table.data(table.index(row, column)).toString();
    }
    QColor Background(int row) const {
        // A role that gives no brush would come out as a default QBrush, whose colour is black.
        return table.data(table.index(row, 0), Qt::BackgroundRole).value<QBrush>().color();
    }
    QColor Foreground(int row) const {
        return table.data(table.index(row, 0), Qt::ForegroundRole).value<QBrush>().color();
    }

    // Order matters from here down: each field is built from those above it and destroyed before
    // them, so the table goes before its rooms, and the feed before the parts and the clock.
    ClockFixture room;
    RoomParts parts;
    TWebStatusFeed feed;
    FakeTimeSource here{kTen};
    TVenueRooms rooms{here};
    TVenueTableModel table{rooms};
};

// Takes the state by value, so the caller's object stays as it was and can serve for further rows.
// A field already there is replaced, otherwise it is added.
QByteArray WithField(QJsonObject state, const QString& key, const QJsonValue& value) {
    state.insert(key, value);
    return Venue::Json(state);
}

}  // namespace

// QtTest feeds each test the rows of the slot that has its name with _data added. No test shares a
// Venue with another, so rooms and clock times don't carry over.
class VenueRoomsTest : public QObject {
    Q_OBJECT

private slots:
    // A room's state as its clock's status makes it shows in its row: the name, the look, the
    // caption and span, the end.
    void aRoomsStateShowsInItsRow() {
        Venue venue;
        // Ticks are 250 ms from ten sharp, so the loop stops exactly on 10:20:01, which is 1201
        // seconds elapsed: 00:20:01.
        venue.room.TickUntil(At(2013, 3, 1, 10, 20, 1));
        venue.here.Set(At(2013, 3, 1, 10, 20, 1, 300));
        // The spy must be there before the publishing, as the row is inserted during that call.
        QSignalSpy inserted(&venue.table, &QAbstractItemModel::rowsInserted);
        venue.Publish();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(venue.table.rowCount(), 1);
        QCOMPARE(venue.Cell(0, TVenueTableModel::kName), QStringLiteral("大ホール"));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kLook), QStringLiteral("通常"));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kCaption), venue.room.model->Caption());
        QCOMPARE(venue.Cell(0, TVenueTableModel::kSpan), QStringLiteral("00:20:01"));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kEnd),
                 venue.feed.Status().value(QStringLiteral("end")).toString());
        // Guards the comparison above, which would also hold if the feed and the table both gave
        // an empty end.
        QVERIFY(!venue.Cell(0, TVenueTableModel::kEnd).isEmpty());
        QCOMPARE(venue.Background(0), QColor(Qt::white));
        QCOMPARE(venue.Foreground(0), QColor(Qt::black));
    }

    // Between two states the span counts on from the room's own clock time, one step a second,
    // wherever this machine's clock stands: here 90 s ahead of the room's.
    void theSpanCountsOnFromTheRoomsClock_data() {
        QTest::addColumn<int>("laterMs");
        QTest::addColumn<QString>("span");
        // At 900 ms this machine goes from 31.250 to 32.150 s, into its next second, while the
        // room only reaches 1.900 s. The span must therefore stay; counting by this machine's
        // seconds would show 00:20:02 too early.
        QTest::newRow("same second") << 900 << "00:20:01";
        QTest::newRow("next second") << 1000 << "00:20:02";
        QTest::newRow("a minute on") << 60'000 << "00:21:01";
    }

    void theSpanCountsOnFromTheRoomsClock() {
        QFETCH(int, laterMs);
        QFETCH(QString, span);
        Venue venue;
        venue.room.TickUntil(At(2013, 3, 1, 10, 20, 1));
        // The state is sent at the very start of the room's second.
        venue.room.time.Set(At(2013, 3, 1, 10, 20, 1));
        venue.here.Set(At(2013, 3, 1, 10, 21, 31, 250));
        venue.Publish();
        // Made after the publishing, so only the changes announced by the run-on are counted. The
        // row of 900 ms expects an announcement too, although its span stays the same.
        QSignalSpy changed(&venue.table, &QAbstractItemModel::dataChanged);
        venue.here.AdvanceMs(laterMs);
        venue.table.RunOn();
        QVERIFY(!changed.isEmpty());
        QCOMPARE(venue.Cell(0, TVenueTableModel::kSpan), span);
    }

    // Each look of the room's clock has its word and its colours.
    void eachLookHasItsWordAndColours_data() {
        QTest::addColumn<TDateTime>("moment");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::newRow("yellow") << At(2013, 3, 1, 10, 50, 0) << false << "黄" << QColor(Qt::white)
                                << QColor(224, 192, 0);
        QTest::newRow("red") << At(2013, 3, 1, 10, 55, 30) << false << "赤" << QColor(Qt::white)
                             << QColor(Qt::red);
        QTest::newRow("overtime") << At(2013, 3, 1, 11, 0, 5) << false << "超過"
                                  << QColor(255, 200, 200) << QColor(Qt::black);
        // The same moment as the yellow row, so it also shows that being stopped takes precedence
        // over the warning colour.
        QTest::newRow("stopped") << At(2013, 3, 1, 10, 50, 0) << true << "中断中"
                                 << QColor(Qt::white) << QColor(112, 112, 112);
    }

    void eachLookHasItsWordAndColours() {
        QFETCH(TDateTime, moment);
        QFETCH(bool, stopped);
        QFETCH(QString, word);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        Venue venue;
        venue.room.TickUntil(moment);
        venue.here.Set(moment);
        // The stopped field is overwritten in the published state, in the rows with false as well;
        // the model itself is never stopped and its clock runs up to the moment.
        venue.rooms.TakeState(QStringLiteral("hall-1"),
                              WithField(venue.State(), QStringLiteral("stopped"), stopped));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kLook), word);
        QCOMPARE(venue.Background(0), background);
        QCOMPARE(venue.Foreground(0), foreground);
    }

    // The programme's item with its offsets and the paper with its finishes.
    void itemAndPaperShow() {
        Venue venue;
        QJsonObject state = venue.State();
        // The item and the paper are put in by hand, since the fixture loads no programme and no
        // examination. Index 2 of count 5 becomes "2/5" before the title, and the two offsets are
        // joined by two spaces.
        state.insert(
            QStringLiteral("item"),
            QJsonObject{{QStringLiteral("index"), 2},
                        {QStringLiteral("count"), 5},
                        {QStringLiteral("title"), QStringLiteral("基調講演")},
                        {QStringLiteral("itemOffset"), QStringLiteral("開始 5:18 遅れ")},
                        {QStringLiteral("programmeEnd"), QStringLiteral("終了見込み 定刻")}});
        state.insert(
            QStringLiteral("exam"),
            QJsonObject{
                {QStringLiteral("subject"), QStringLiteral("数学")},
                {QStringLiteral("paper"), QStringLiteral("第1部")},
                {QStringLiteral("finishes"),
                 QJsonArray{QJsonObject{{QStringLiteral("label"), QStringLiteral("25%延長")},
                                        {QStringLiteral("finish"), QStringLiteral("12:15")}}}}});
        venue.rooms.TakeState(QStringLiteral("hall-1"), Venue::Json(state));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kItem), QStringLiteral("2/5 基調講演"));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kOffsets),
                 QStringLiteral("開始 5:18 遅れ  終了見込み 定刻"));
        QCOMPARE(venue.Cell(0, TVenueTableModel::kExam),
                 QStringLiteral("数学 第1部 25%延長 12:15"));
    }

    // What is not a room's state is skipped whole, and the room keeps the state it had.
    void junkIsSkipped_data() {
        QTest::addColumn<QByteArray>("payload");
        const Venue venue;
        const QJsonObject state = venue.State();
        QTest::newRow("not JSON") << QByteArray("{\"caption\": ");
        QTest::newRow("an array") << QByteArray("[1,2,3]");
        QTest::newRow("empty") << QByteArray();
        // The padding alone is 16,384 characters, so the rest of the state takes it over the
        // limit. It is otherwise sound JSON, so only its length can have it refused.
        QTest::newRow("over 16 KiB") << WithField(state, QStringLiteral("pad"),
                                                  QString(qsizetype{16} * 1024, QLatin1Char('x')));
        QTest::newRow("caption a number") << WithField(state, QStringLiteral("caption"), 3);
        QTest::newRow("showsElapsed a text")
            << WithField(state, QStringLiteral("showsElapsed"), QStringLiteral("yes"));
        QTest::newRow("anchor a text")
            << WithField(state, QStringLiteral("anchorMs"), QStringLiteral("now"));
        // 9.2e18 still fits a signed 64-bit integer, which ends near 9.22e18, so converting it
        // would succeed. It takes a range check to refuse it, before arithmetic such as seconds
        // times 1000 overflows.
        QTest::newRow("a span past any clock's")
            << WithField(state, QStringLiteral("elapsedSeconds"), 9.2e18);
        QTest::newRow("an anchor past any clock's")
            << WithField(state, QStringLiteral("anchorMs"), -9.2e18);
        QTest::newRow("a step of two") << WithField(state, QStringLiteral("elapsedStep"), 2);
        QTest::newRow("item an array") << WithField(state, QStringLiteral("item"), QJsonArray{});
        QTest::newRow("finishes a text")
            << WithField(state, QStringLiteral("exam"),
                         QJsonObject{{QStringLiteral("finishes"), QStringLiteral("12:15")}});
        QTest::newRow("roomName a number") << WithField(state, QStringLiteral("roomName"), 7);
        // A missing field is a separate case from one of the wrong type, so the anchor is taken
        // out of a copy of the state.
        QJsonObject anchorless = state;
        anchorless.remove(QStringLiteral("anchorMs"));
        QTest::newRow("no anchor") << Venue::Json(anchorless);
    }

    void junkIsSkipped() {
        QFETCH(QByteArray, payload);
        Venue venue;
        // First the payload comes for a room not yet known, which must not make a row. After a
        // good state it comes again, and must neither signal a change nor alter the caption or
        // name; a payload taken in part would show there.
        venue.rooms.TakeState(QStringLiteral("hall-2"), payload);
        QCOMPARE(venue.table.rowCount(), 0);
        venue.Publish(QStringLiteral("hall-2"));
        const QString caption = venue.Cell(0, TVenueTableModel::kCaption);
        QSignalSpy changed(&venue.rooms, &TVenueRooms::roomChanged);
        venue.rooms.TakeState(QStringLiteral("hall-2"), payload);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(venue.Cell(0, TVenueTableModel::kCaption), caption);
        QCOMPARE(venue.Cell(0, TVenueTableModel::kName), QStringLiteral("大ホール"));
    }

    // A room is known by an id topics can carry: letters, digits, '-' and '_', up to 32.
    void roomIdsAreChecked_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("taken");
        QTest::newRow("letters and digits") << "Hall2" << true;
        QTest::newRow("dash and underscore") << "east-wing_3" << true;
        QTest::newRow("32 long") << QString(32, QLatin1Char('a')) << true;
        QTest::newRow("33 long") << QString(33, QLatin1Char('a')) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Japanese") << "大ホール" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("wildcard") << "+" << false;
        QTest::newRow("space") << "a b" << false;
    }

    void roomIdsAreChecked() {
        QFETCH(QString, id);
        QFETCH(bool, taken);
        Venue venue;
        // Both ways in are tried with the id: a bad one must make no row through either, and a
        // good one must make a single row, not two.
        venue.Publish(id);
        venue.rooms.TakeOnline(id, true);
        QCOMPARE(venue.table.rowCount(), taken ? 1 : 0);
    }

    // 500 rooms are kept in the order of their ids; the 501st is not taken, and those kept go
    // on changing.
    void roomsPastTheFiveHundredthAreSkipped() {
        Venue venue;
        const QByteArray state = Venue::Json(venue.State());
        // Counting down makes the ids arrive in reverse, so the order checked below can't come
        // from the order of arrival. Padding to three digits, as in "r007", makes text order agree
        // with number order.
        for (int room = 500; room > 0; --room) {
            venue.rooms.TakeState(QStringLiteral("r%1").arg(room, 3, 10, QLatin1Char('0')), state);
        }
        QCOMPARE(venue.table.rowCount(), 500);
        QCOMPARE(venue.rooms.Rooms().first().id, QStringLiteral("r001"));
        QCOMPARE(venue.rooms.Rooms().last().id, QStringLiteral("r500"));
        // One id would sort after all those kept and the other before them, and they come by the
        // two different calls, so the limit must hold for both.
        venue.rooms.TakeState(QStringLiteral("r501"), state);
        venue.rooms.TakeOnline(QStringLiteral("r000"), true);
        QCOMPARE(venue.table.rowCount(), 500);
        QSignalSpy changed(&venue.rooms, &TVenueRooms::roomChanged);
        venue.rooms.TakeOnline(QStringLiteral("r250"), false);
        QCOMPARE(changed.count(), 1);
        // The signal carries the row counted from zero: r001 is row 0, so r250 is row 249.
        QCOMPARE(changed.first().first().toInt(), 249);
    }

    // A room gone off line is greyed, with how long ago it was last heard from, counting on;
    // back on line it has its look again.
    void anOfflineRoomIsGreyedWithItsSilence() {
        Venue venue;
        venue.Publish();
        // 3 minutes 10 seconds are said as 3 minutes, rounded down. The silence is counted from
        // the last state: the off-line notice that follows doesn't start it afresh.
        venue.here.AdvanceMs(3 * 60'000 + 10'000);
        venue.rooms.TakeOnline(QStringLiteral("hall-1"), false);
        QCOMPARE(venue.Cell(0, TVenueTableModel::kLook), QStringLiteral("オフライン 3分前"));
        QCOMPARE(venue.Background(0), QColor(224, 224, 224));
        QCOMPARE(venue.Foreground(0), QColor(128, 128, 128));
        venue.here.AdvanceMs(2LL * 60'000);
        venue.table.RunOn();
        QCOMPARE(venue.Cell(0, TVenueTableModel::kLook), QStringLiteral("オフライン 5分前"));
        // No new state is sent, so the look must come from the one kept. Run on by 5 minutes 10
        // seconds, it is still well short of the warnings.
        venue.rooms.TakeOnline(QStringLiteral("hall-1"), true);
        QCOMPARE(venue.Cell(0, TVenueTableModel::kLook), QStringLiteral("通常"));
        QCOMPARE(venue.Background(0), QColor(Qt::white));
    }

    // How long ago, as the overview says it.
    void silencesAreSaidInTheirUnit_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << 0 << "今";
        QTest::newRow("seconds") << 42 << "42秒前";
        // 239 seconds, one short of four minutes, so rounding to the nearest minute would fail
        // here.
        QTest::newRow("minutes") << 3 * 60 + 59 << "3分前";
        QTest::newRow("hours") << 2 * 3600 + 5 << "2時間前";
        QTest::newRow("days") << 86'400 * 3 << "3日前";
    }

    void silencesAreSaidInTheirUnit() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        TVenueRoom room;
        // Only the difference between the two times matters, so the base is arbitrary.
        room.heardMs = 1'000'000;
        QCOMPARE(TVenueRooms::HeardAgoAt(room, room.heardMs + seconds * 1000LL), text);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output has to be included after the class is
// defined; without it the program would not link.
QTEST_MAIN(VenueRoomsTest)
#include "VenueRoomsTest.moc"

/*
 * Drives a clock model with a settable time and checks what TRoomStateBuilder makes of it. Ticks
 * and calls on the programme, the message, the examination and the builder's own setters go in;
 * one state comes out, read through State() and carried as the argument of the changed signal. A
 * spy counts those signals, so a test clears it once its setup is done and then compares both how
 * often the room was told and what it was told. Hold and Release put off the telling, and the
 * batch tests follow a state through nested holds.
 */
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "model/RoomStateBuilder.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/RoomFixture.h"

// The spy keeps signal arguments as QVariant, and the tests take the state back out with
// value<TRoomState>(), which needs the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(TRoomState)

namespace {

// The tests count seconds from this moment. A TDateTime is a number of days, so 1.0 / 86400 added
// to it is one second.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// One hour in all, yellow from ten minutes before the end and red from five. From ten o'clock that
// puts yellow at 10:50, red at 10:55 and the end at 11:00.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

// A clock of an hour from ten with its warnings, and what the room sees of it, each change
// recorded.
struct RoomFixture {
    RoomFixture() : clock(kTen, kWarned), parts(*clock.model, *clock.store) {}

    // The order of these members matters, since they are built from top to bottom: the parts take
    // the clock's model and store, and the spy connects to the room inside the parts. Destruction
    // runs the other way, so the spy goes first and the clock last.
    ClockFixture clock;
    RoomParts parts;
    QSignalSpy changes{&parts.room, &TRoomStateBuilder::changed};
};

}  // namespace

class RoomStateBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // A tick is told once, with everything it changed, and only when the room sees something
    // new: the quarter ticks within one second tell nothing.
    void aTickIsToldOnceAndOnlyWithAChange_data() {
        QTest::addColumn<TDateTime>("moment");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("span");
        QTest::addColumn<qlonglong>("spanSeconds");
        QTest::addColumn<qlonglong>("toEnd");
        QTest::addColumn<bool>("overtime");
        // The limit is 3600 seconds, so the two numbers of a row add up to it: 10:20:01 is 1201
        // seconds in and leaves 2399.
        QTest::newRow("running") << At(2013, 3, 1, 10, 20, 1) << "running" << int(ssNormal)
                                 << "00:20:01" << 1201LL << 2399LL << false;
        // Exactly 600 seconds are left here, so the warning's own first second already counts as
        // yellow.
        QTest::newRow("yellow") << At(2013, 3, 1, 10, 50, 0) << "yellow-notice" << int(ssYellow)
                                << "00:50:00" << 3000LL << 600LL << false;
        QTest::newRow("red") << At(2013, 3, 1, 10, 55, 30) << "red" << int(ssRed) << "00:55:30"
                             << 3330LL << 270LL << false;
        // Past the limit the time to the end turns negative while the span goes on counting: 3605
        // seconds in gives 3600 - 3605 = -5.
        QTest::newRow("overtime") << At(2013, 3, 1, 11, 0, 5) << "overtime" << int(ssOvertime)
                                  << "01:00:05" << 3605LL << -5LL << true;
    }

    void aTickIsToldOnceAndOnlyWithAChange() {
        QFETCH(TDateTime, moment);
        QFETCH(QString, stateName);
        QFETCH(int, look);
        QFETCH(QString, span);
        QFETCH(qlonglong, spanSeconds);
        QFETCH(qlonglong, toEnd);
        QFETCH(bool, overtime);
        RoomFixture f;
        f.clock.TickUntil(moment);
        f.changes.clear();
        // A second tick at a moment already shown must stay silent, although the model has ticked.
        f.clock.Tick();
        QCOMPARE(f.changes.size(), 0);
        // Stepping a second ahead and back again gives two visible changes, and the last of them
        // is the state of the row's own moment. Without the detour there would be no recorded
        // signal to compare with the row.
        f.clock.time.Set(moment + 1.0 / 86400);
        f.clock.model->Tick();
        f.clock.time.Set(moment);
        f.clock.model->Tick();
        QCOMPARE(f.changes.size(), 2);
        const TRoomState state = f.changes.last().first().value<TRoomState>();
        // The state sent with the signal and the one asked for afterwards must be the same, so a
        // listener may use either.
        QCOMPARE(state, f.parts.room.State());
        QCOMPARE(state.stateName, stateName);
        QCOMPARE(int(state.look), look);
        QCOMPARE(state.span, span);
        QCOMPARE(state.spanSeconds, spanSeconds);
        QCOMPARE(state.toEndSeconds, toEnd);
        QCOMPARE(state.overtime, overtime);
        QCOMPARE(state.current.clock, f.clock.model->CurrentClock().clock);
        QCOMPARE(state.takenAt, moment);
    }

    // Between ticks each change of the programme, the examination, the message or the web
    // server is told at once, and only when it shows.
    void changesBetweenTicksAreToldAtOnce() {
        RoomFixture f;
        const QString path = f.clock.dir.filePath(QStringLiteral("day.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("title,duration\n基調講演,0:20\n質疑応答,0:10\n");
        file.close();
        f.clock.Tick();
        QVERIFY(f.parts.programme.LoadFile(path).ok);
        QVERIFY(f.parts.programme.Next().ok);
        // Next begins the first item, so the state holds that item, the one after it, and a status
        // made of its place, the number of items and its title.
        QCOMPARE(f.parts.room.State().itemTitle, QStringLiteral("基調講演"));
        QCOMPARE(f.parts.room.State().nextTitle, QStringLiteral("質疑応答"));
        QCOMPARE(f.parts.room.State().itemStatus, QStringLiteral("1/2 基調講演"));
        // An edit turns the programme though the room may see the same.
        const int turns = f.parts.room.State().programmeTurns;
        f.parts.programme.Edit(f.parts.programme.Programme());
        // The counter goes up even for an edit that puts the same programme back, so equal titles
        // alone do not mean that nothing was turned.
        QCOMPARE(f.parts.room.State().programmeTurns, turns + 1);

        f.changes.clear();
        QVERIFY(f.parts.message.Show(QStringLiteral("まとめてください"), true).ok);
        QCOMPARE(f.changes.size(), 1);
        QCOMPARE(f.parts.room.State().message, QStringLiteral("まとめてください"));
        QVERIFY(f.parts.room.State().messageFlashing);
        // Showing the same text with the same flashing again succeeds, but the count stays at 1
        // because the room sees nothing new.
        QVERIFY(f.parts.message.Show(QStringLiteral("まとめてください"), true).ok);
        QCOMPARE(f.changes.size(), 1);

        QVERIFY(f.parts.exam
                    .SetDetails(QStringLiteral("12345"), QStringLiteral("数学"),
                                QStringLiteral("第1問"))
                    .ok);
        QVERIFY(f.parts.room.State().examShown);
        QCOMPARE(f.parts.room.State().subject, QStringLiteral("数学"));
        f.parts.exam.SetSync(TExamBoard::TSync::No);
        QCOMPARE(f.parts.room.State().syncName, QStringLiteral("no"));

        f.changes.clear();
        f.parts.room.SetWebServer(QStringLiteral("listening"));
        // The second call repeats the value, so the pair is told once. The audience switch below
        // keeps the same rule.
        f.parts.room.SetWebServer(QStringLiteral("listening"));
        QCOMPARE(f.changes.size(), 1);
        QCOMPARE(f.parts.room.State().webServer, QStringLiteral("listening"));

        f.changes.clear();
        f.parts.room.SetAudienceOpen(true);
        f.parts.room.SetAudienceOpen(true);
        QCOMPARE(f.changes.size(), 1);
        QVERIFY(f.parts.room.State().audienceOpen);
    }

    // Whatever changes while the builder is held, a tick among it, is told once when the
    // outermost hold ends, and nothing when the room sees the same.
    void aBatchIsToldOnceAtItsEnd_data() {
        // Depth is the number of nested holds, and told is the number of signals expected after
        // the last of them is released.
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("changing");
        QTest::addColumn<bool>("ticking");
        QTest::addColumn<int>("told");
        QTest::newRow("messageAndExam") << 1 << true << false << 1;
        QTest::newRow("nested") << 2 << true << false << 1;
        QTest::newRow("withATick") << 1 << true << true << 1;
        // No part changes in this row, but the tick moves the elapsed time from 0 to 5 seconds,
        // which the room can see.
        QTest::newRow("aTickAlone") << 2 << false << true << 1;
        QTest::newRow("nothing") << 2 << false << false << 0;
    }

    void aBatchIsToldOnceAtItsEnd() {
        QFETCH(int, depth);
        QFETCH(bool, changing);
        QFETCH(bool, ticking);
        QFETCH(int, told);
        RoomFixture f;
        f.clock.Tick();
        f.changes.clear();
        // A copy rather than a reference, so that it still holds the old values when the builder's
        // state moves on.
        const TRoomState before = f.parts.room.State();
        for (int i = 0; i < depth; ++i) {
            f.parts.room.Hold();
        }
        if (changing) {
            QVERIFY(f.parts.message.Show(QStringLiteral("まとめてください"), false).ok);
            QVERIFY(f.parts.exam
                        .SetDetails(QStringLiteral("12345"), QStringLiteral("数学"),
                                    QStringLiteral("第1問"))
                        .ok);
        }
        if (ticking) {
            f.clock.time.Set(kTen + 5.0 / 86400);
            f.clock.model->Tick();
        }
        // The checks come before each Release. With a depth of 2 the second pass shows that the
        // inner release told nothing, and that State() itself stays old during a hold, not just
        // the signal.
        for (int i = 0; i < depth; ++i) {
            QCOMPARE(f.changes.size(), 0);
            QVERIFY(f.parts.room.State().SameAs(before));
            f.parts.room.Release();
        }
        QCOMPARE(f.changes.size(), told);
        const TRoomState& after = f.parts.room.State();
        if (told > 0) {
            QCOMPARE(f.changes.last().first().value<TRoomState>(), after);
        }
        QCOMPARE(after.message, changing ? QStringLiteral("まとめてください") : QString());
        QCOMPARE(after.subject, changing ? QStringLiteral("数学") : QString());
        QCOMPARE(after.paper, changing ? QStringLiteral("第1問") : QString());
        QCOMPARE(after.elapsedSeconds, ticking ? 5LL : 0LL);
    }

    // The end is a moment the room is told of; a plan made again in overtime is no new end.
    // An item that begins by itself at a tick turns the programme on that tick: the room is told
    // once, with the new item, its clock and the next one together.
    void anItemBeginningByItselfIsToldWithItsTick() {
        RoomFixture f;
        QFile file(f.clock.dir.filePath(QStringLiteral("day.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A is begun by hand and lasts five minutes; B and C are linked, so each begins when the
        // time of the one before is up. B is therefore due at 10:05:00.
        file.write("title,duration,start\nA,0:05,\nB,0:10,linked\nC,0:02,linked\n");
        file.close();
        QVERIFY(f.parts.programme.LoadFile(file.fileName()).ok);
        QVERIFY(f.parts.programme.Next().ok);
        // Half a second before B is due. Clearing the spy here leaves the step across 10:05:00 as
        // the one visible change in the stretch that follows.
        f.clock.TickUntil(At(2013, 3, 1, 10, 4, 59, 500));
        f.changes.clear();

        f.clock.TickUntil(At(2013, 3, 1, 10, 5, 0, 250));
        QCOMPARE(f.changes.size(), 1);
        const TRoomState told = f.changes.first().first().value<TRoomState>();
        QCOMPARE(told.itemTitle, QStringLiteral("B"));
        QCOMPARE(told.nextTitle, QStringLiteral("C"));
        // At a quarter of a second into B its clock still reads zero: the item's span starts anew
        // and does not carry on from A's five minutes.
        QCOMPARE(told.span, QStringLiteral("00:00:00"));
        QVERIFY(told.SameAs(f.parts.room.State()));
    }

    void eachEndIsCounted() {
        RoomFixture f;
        // Two seconds past the one hour limit, so the end has been passed and counted once.
        f.clock.TickUntil(At(2013, 3, 1, 11, 0, 2));
        QCOMPARE(f.parts.room.State().ends, 1);
        // Puts the settings in force over themselves while the clock is in overtime. The next tick
        // finds the limit passed as before, and the count must stay at 1.
        f.clock.model->Apply(SettingsEdit(f.clock.model->Settings()));
        f.clock.Tick();
        QCOMPARE(f.parts.room.State().ends, 1);
    }
};

// The test class is defined in this source file, so moc's output for it is included below; without
// it the class would have no meta-object from which the runner takes its list of slots.
QTEST_MAIN(RoomStateBuilderTest)
#include "RoomStateBuilderTest.moc"

/*
 * Tests the clock's D-Bus service from a caller's side: methods are called and properties read
 * through a bus client, and the outcome is compared with the models behind the service. Each test
 * builds its own TRunningClock, which registers the service, and lets it go at the end. A call
 * passes from the client to TClockService, then to ModelRequests, which applies it to the model,
 * programme, exam board and message or refuses it. Tests of announcements set up a ChangeRecorder
 * before the change they wait for, and poll for its entries because signals arrive through the
 * event loop. Time moves just when a test sets or ticks the fixture's clock, so every expected
 * second can be worked out by hand.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QtTest>

#include "bus/ClockService.h"
#include "model/ClockRequests.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"
#include "model/RoomText.h"
#include "tests/support/ClockBusClient.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/JournalEntries.h"
#include "tests/support/RoomFixture.h"

namespace {

// The fixture's clock starts here, so times in the tests are counted from 10:00.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// One hour with warnings at 10 and 5 minutes: from 10:00 the period ends at 11:00, turns yellow at
// 10:50 and red at 10:55.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

// Requests carried out on the model as the running program would, with what is the windows'
// noted instead; or all refused, as while a dialog is open.
class ModelRequests : public TClockRequests {
public:
    ModelRequests(TClockModel& model, TProgrammeRunner& programme, TExamBoard& exam,
                  TPresenterMessage& message)
        : model_(model), programme_(programme), exam_(exam), message_(message) {}

    TApplyResult Request(const TLaunchOptions& options) override {
        // Noted before anything can refuse it, so the list holds refused requests as well as those
        // carried out.
        asked.append(options);
        if (refusing) {
            return {false, kRefusal};
        }
        if (options.note) {
            // The note is checked ahead of every change, so a request with a bad note leaves the
            // models untouched. A good one is not stored here beyond its place in asked.
            if (TApplyResult note = CheckNote(QString::fromStdString(*options.note)); !note.ok) {
                return note;
            }
        }
        // The programme moves before the other options are applied, and a refused move ends the
        // request before the model has been changed.
        if (options.programme.Asked()) {
            TApplyResult moved = programme_.Request(options.programme);
            if (!moved.ok) {
                return moved;
            }
        }
        // The exam and message steps below each run just while the result is still good, so the
        // first refusal is the one the caller is told.
        TApplyResult result = model_.Apply(options);
        if (result.ok && options.exam.Asked()) {
            result = exam_.Request(options.exam);
        }
        // A text to show takes precedence over a wish to clear, should a request carry both.
        if (result.ok && options.message.text) {
            result =
                message_.Show(QString::fromStdString(*options.message.text), options.message.flash);
        } else if (result.ok && options.message.clear) {
            message_.Clear();
        }
        // The flags stand in for the windows and add up: a successful request can set them, and
        // one that doesn't mention them leaves them as they were. Folding and the audience display
        // are undone through Unfold() and CloseAudience().
        folded = folded || (result.ok && options.folded);
        audienceOpen = audienceOpen || (result.ok && options.audience);
        consoleOpen = consoleOpen || (result.ok && options.console);
        return result;
    }
    TApplyResult Unfold() override {
        if (refusing) {
            return {false, kRefusal};
        }
        folded = false;
        return {};
    }
    TApplyResult CloseAudience() override {
        if (refusing) {
            return {false, kRefusal};
        }
        audienceOpen = false;
        return {};
    }

    // Compared word for word with the bus error in refusedRequestsAnswerWithTheReason(), to show
    // that the reason reaches the caller unaltered.
    static constexpr const char* kRefusal = "refused for the test";
    // Set by a test to make all three entry points answer with kRefusal, leaving the models and
    // flags alone.
    bool refusing = false;
    bool folded = false;
    bool audienceOpen = false;
    bool consoleOpen = false;
    // In the order of arrival, with the origin the service gave each request;
    // requestsSayWhereTheyCameFrom() reads it by index.
    QList<TLaunchOptions> asked;

private:
    TClockModel& model_;
    TProgrammeRunner& programme_;
    TExamBoard& exam_;
    TPresenterMessage& message_;
};

// Every change announced, the later value of a property over the earlier.
QVariantMap Merged(const QList<QVariantMap>& changes) {
    QVariantMap merged;
    for (const QVariantMap& changed : changes) {
        // One change may reach the client as several signals, and tests shouldn't depend on how
        // they are split. From {ItemIndex: 0} and then {ItemIndex: 1, NextTitle: C}, the result is
        // ItemIndex 1 and NextTitle C.
        merged.insert(changed);
    }
    return merged;
}

// Three items of twenty minutes without start times. Begun at 10:00, B is due at 10:20 and C at
// 10:40.
const QByteArray kThreeTalks = "title,duration\nA,0:20\nB,0:20\nC,0:20\n";
// The first paper leaves its start empty and takes the period's, 10:00 to 11:00. The second names
// 10:30 and runs to 12:00.
const QByteArray kTwoPapers =
    "subject,paper,duration,start,allowances\n"
    "数学,第1部,1:00,,25%\n英語,第2部,1:30,10:30,\n";

// Each paper's subject, start, finish and whether it stands, as the bus tells them.
QStringList PapersOf(const QVariant& property) {
    QList<QVariantMap> papers;
    // An array of maps arrives from the bus still packed in a QDBusArgument and has to be streamed
    // out into a typed list before it can be read.
    property.value<QDBusArgument>() >> papers;
    QStringList told;
    for (const QVariantMap& paper : papers) {
        // One line for each paper, with the duration between the finish and the state, so that a
        // whole sitting can be compared as a list of strings.
        told << QStringList{paper.value("subject").toString(), paper.value("start").toString(),
                            paper.value("finish").toString(), paper.value("duration").toString(),
                            paper.value("stopped").toBool() ? "stopped" : "running"}
                    .join(' ');
    }
    return told;
}

}  // namespace

// The running clock on a session bus of the test's own, called from a second connection as
// another program would call it.
class ClockServiceTest : public QObject {
    Q_OBJECT

private:
    // The clock's service exported on the test's bus, as the running program exports it.
    struct TRunningClock {
        explicit TRunningClock(const QByteArray& settings = kWarned)
            : clock(kTen, settings),
              parts(*clock.model, *clock.store),
              requests(*clock.model, programme, exam, message),
              service(parts.room, requests) {
            // The object goes on the bus before the name is claimed, so whoever sees the name
            // finds the clock behind it. A path holds one object at a time, so two running clocks
            // cannot exist side by side.
            QDBusConnection bus = QDBusConnection::sessionBus();
            QVERIFY(bus.registerObject(kClockPath, &service));
            QVERIFY(bus.registerService(kClockService));
        }
        // The name is given up so that the next test's clock can claim it again. The object leaves
        // the bus by itself when the service, a QObject, is destroyed.
        ~TRunningClock() { QDBusConnection::sessionBus().unregisterService(kClockService); }

        QString Write(const QByteArray& text) const {
            // Every call writes the same file in the clock's folder, replacing what was there;
            // papers are written through it as well. The path is absolute, as the service demands
            // of files.
            QString path = clock.dir.filePath(QStringLiteral("programme.csv"));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // The file closes as the function returns, so the whole text is written before the
            // caller can use the path.
            file.write(text);
            return path;
        }

        // Members are built in this order, whatever the initialiser list says. The references need
        // parts, requests needs the references, and service needs requests; moving one up would
        // hand out something not yet built. Destruction runs backwards, so the service goes before
        // what it refers to.
        ClockFixture clock;
        RoomParts parts;
        TProgrammeRunner& programme = parts.programme;
        TExamBoard& exam = parts.exam;
        TPresenterMessage& message = parts.message;
        ModelRequests requests;
        TClockService service;
    };

    // Shared by all the tests, while each of them has a clock of its own.
    ClockBusClient client_;

private slots:
    void commandsActAsTheUsersWould() {
        TRunningClock clock;
        const TClockModel& form = *clock.clock.model;
        // The bus carries the type of each argument, so these literals are unsigned, while
        // AddMinutes below is given a signed number because it may be negative.
        QCOMPARE(client_.Call(QStringLiteral("SetLimit"), {0u, 30u}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(form.Settings().limitm, 30);
        QCOMPARE(client_.Property(QStringLiteral("EndTime")).toString(),
                 QStringLiteral("2013-03-01T10:30:00"));
        client_.Call(QStringLiteral("SetWarnings"), {12u, 4u});
        QVERIFY(form.Settings().warning);
        // The limit is now 30 minutes and the end 10:30, so a yellow warning of 12 minutes falls
        // at 10:18.
        QCOMPARE(form.Clock().YellowTime(), At(2013, 3, 1, 10, 18));
        client_.Call(QStringLiteral("SetStart"), {QStringLiteral("9:50")});
        QCOMPARE(form.Clock().StartTime(), At(2013, 3, 1, 9, 50));
        // The time is set and then ticked, so the clock has taken in 10:03:30 before StartNow is
        // asked for.
        clock.clock.time.Set(At(2013, 3, 1, 10, 3, 30));
        clock.clock.Tick();
        client_.Call(QStringLiteral("StartNow"));
        QCOMPARE(form.Clock().StartTime(), At(2013, 3, 1, 10, 3, 30));
        // The limit of 30 minutes is kept and counted from the new start: 10:03:30 becomes
        // 10:33:30.
        QCOMPARE(client_.Property(QStringLiteral("EndTime")).toString(),
                 QStringLiteral("2013-03-01T10:33:30"));
        // Taking a minute off moves the end alone, from 10:33:30 to 10:32:30. The start has to
        // stay, which is checked below.
        client_.Call(QStringLiteral("AddMinutes"), {-1});
        QCOMPARE(client_.Property(QStringLiteral("EndTime")).toString(),
                 QStringLiteral("2013-03-01T10:32:30"));
        QCOMPARE(form.Clock().StartTime(), At(2013, 3, 1, 10, 3, 30));
        client_.Call(QStringLiteral("ShowRemaining"));
        QCOMPARE(form.Caption(), QStringLiteral("残り時間"));
        // Apply takes options as a command line would give them, several at once; both have to
        // take effect.
        client_.Call(QStringLiteral("Apply"), {QStringList{"--elapsed", "--12h"}});
        QCOMPARE(form.Caption(), QStringLiteral("経過時間"));
        QVERIFY(form.Settings().TwelveHour);

        client_.Call(QStringLiteral("Fold"));
        QVERIFY(clock.requests.folded);
        client_.Call(QStringLiteral("Unfold"));
        QVERIFY(!clock.requests.folded);
        client_.Call(QStringLiteral("OpenAudience"));
        QVERIFY(clock.requests.audienceOpen);
        client_.Call(QStringLiteral("CloseAudience"));
        QVERIFY(!clock.requests.audienceOpen);
        // The console and the audience display are separate wishes: opening one must not set the
        // flag of the other.
        QVERIFY(!clock.requests.consoleOpen);
        QCOMPARE(client_.Call(QStringLiteral("ShowConsole")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(clock.requests.consoleOpen);
        QVERIFY(!clock.requests.audienceOpen);
    }

    void refusalsChangeNothing_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("limit out of range")
            << "SetLimit" << QVariantList{73u, 0u} << "out of range";
        // The yellow warning comes first in the arguments. Yellow at 5 minutes and red at 10 would
        // turn the clock red before it turned yellow.
        QTest::newRow("red before yellow")
            << "SetWarnings" << QVariantList{5u, 10u} << "red before yellow";
        // The clock stands at 10:00 on 1 March, so this start lies 24 hours and one minute ahead.
        QTest::newRow("start too far")
            << "SetStart" << QVariantList{"2013-03-02T10:01"} << "more than one day";
        QTest::newRow("start not a time") << "SetStart" << QVariantList{"soon"} << "--start wants";
        QTest::newRow("minutes out of range")
            << "AddMinutes" << QVariantList{61} << "--add-minutes 61 is out of range";
        // The limit ahead of the unknown option is good by itself. It must not be applied either,
        // as the list is refused as a whole.
        QTest::newRow("unknown option")
            << "Apply" << QVariantList{QStringList{"--limit", "0:20", "--bogus"}} << "bogus";
        // Asks for an answer rather than a change, which Apply does not take.
        QTest::newRow("status is no change")
            << "Apply" << QVariantList{QStringList{"--status"}} << "only options";
    }

    void refusalsChangeNothing() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, reason);
        TRunningClock clock;
        // Settings and start are kept from before the call, as the start is not part of the
        // settings and has to be compared separately.
        const TClockSettings before = clock.clock.model->Settings();
        const TDateTime start = clock.clock.model->Clock().StartTime();
        const QDBusMessage reply = client_.Call(method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
        QVERIFY2(reply.errorMessage().contains(reason), qPrintable(reply.errorMessage()));
        QVERIFY(clock.clock.model->Settings() == before);
        QCOMPARE(clock.clock.model->Clock().StartTime(), start);
    }

    // What the program refuses (a dialog open, say) is answered with its reason.
    void refusedRequestsAnswerWithTheReason_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        // The call would succeed on a willing program, so the refusal can come from nowhere but
        // ModelRequests.
        QTest::newRow("change") << "SetLimit" << QVariantList{0u, 20u};
        QTest::newRow("unfold") << "Unfold" << QVariantList{};
        QTest::newRow("close the display") << "CloseAudience" << QVariantList{};
        QTest::newRow("open the console") << "ShowConsole" << QVariantList{};
    }

    void refusedRequestsAnswerWithTheReason() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        TRunningClock clock;
        clock.requests.refusing = true;
        const QDBusMessage reply = client_.Call(method, arguments);
        QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
        QCOMPARE(reply.errorMessage(), QString::fromLatin1(ModelRequests::kRefusal));
        // The limit would have become 20 minutes, with no hours, had the request got through.
        QCOMPARE(clock.clock.model->Settings().limith, 1);
    }

    void stateIsAnnouncedWhenItChangesOnly() {
        TRunningClock clock;
        // Listening starts before the first tick, so that the step from reset to running is
        // recorded.
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        ClockFixture& w = clock.clock;
        QCOMPARE(client_.Property(QStringLiteral("State")).toString(), QStringLiteral("reset"));
        w.Tick();
        QTRY_COMPARE(recorder.changes.size(), 1);
        // Taken out of the list, so the counts below start again from nothing.
        QCOMPARE(recorder.changes.takeFirst(),
                 (QVariantMap{{QStringLiteral("State"), QStringLiteral("running")}}));
        w.TickUntil(At(2013, 3, 1, 10, 49, 50));
        // 49 minutes and 50 seconds of the hour have gone and 10 minutes 10 are left. These values
        // can be read at any time but are not announced as they run, hence the empty list after
        // it.
        QCOMPARE(client_.Property(QStringLiteral("ElapsedSeconds")).toLongLong(), 49 * 60 + 50);
        QCOMPARE(client_.Property(QStringLiteral("RemainingSeconds")).toLongLong(), 10 * 60 + 10);
        QCOMPARE(recorder.changes.size(), 0);

        // One second past the warning the state is the notice; by 10:50:30 it has settled to plain
        // yellow. Each step is announced once.
        w.TickUntil(At(2013, 3, 1, 10, 50, 1));
        QTRY_COMPARE(recorder.changes.size(), 1);
        QCOMPARE(recorder.changes[0],
                 (QVariantMap{{QStringLiteral("State"), QStringLiteral("yellow-notice")}}));
        w.TickUntil(At(2013, 3, 1, 10, 50, 30));
        QTRY_COMPARE(recorder.changes.size(), 2);
        QCOMPARE(recorder.changes[1].value(QStringLiteral("State")).toString(),
                 QStringLiteral("yellow"));

        client_.Call(QStringLiteral("SetLimit"), {2u, 0u});
        QTRY_COMPARE(recorder.changes.size(), 3);
        // With a limit of two hours the end moves to 12:00 and more than an hour is left, so the
        // clock is back to running. Both values come in the same signal.
        QCOMPARE(recorder.changes[2],
                 (QVariantMap{{QStringLiteral("State"), QStringLiteral("running")},
                              {QStringLiteral("EndTime"), QStringLiteral("2013-03-01T12:00:00")}}));
        w.TickUntil(At(2013, 3, 1, 10, 52, 0));
        // The call is a round trip over the bus, so a signal sent before its answer should have
        // come in by the time the entries are counted.
        client_.Call(QStringLiteral("Status"));
        QCOMPARE(recorder.changes.size(), 3);
    }

    void programmeIsRunFromOutside() {
        TRunningClock clock;
        const TClockModel& model = *clock.clock.model;
        // An index of -1 means that no item is running. It stays so after loading, when the first
        // title is merely the next one.
        QCOMPARE(client_.Property(QStringLiteral("ItemIndex")).toInt(), -1);
        QCOMPARE(client_.Call(QStringLiteral("LoadProgramme"), {clock.Write(kThreeTalks)}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(client_.Property(QStringLiteral("ItemCount")).toUInt(), 3u);
        QCOMPARE(client_.Property(QStringLiteral("NextTitle")).toString(), QStringLiteral("A"));
        QCOMPARE(client_.Property(QStringLiteral("ItemIndex")).toInt(), -1);

        clock.clock.Tick();
        client_.Call(QStringLiteral("Next"));
        QCOMPARE(client_.Property(QStringLiteral("ItemIndex")).toInt(), 0);
        QCOMPARE(client_.Property(QStringLiteral("ItemTitle")).toString(), QStringLiteral("A"));
        // The running item's duration has become the period's limit, twenty minutes in place of
        // the hour.
        QCOMPARE(model.Settings().limitm, 20);
        // GoToItem counts from zero, so 2 is the third and last item, after which no title
        // follows.
        client_.Call(QStringLiteral("GoToItem"), {2u});
        QCOMPARE(client_.Property(QStringLiteral("NextTitle")).toString(), QString());
        client_.Call(QStringLiteral("Previous"));
        QCOMPARE(client_.Property(QStringLiteral("ItemTitle")).toString(), QStringLiteral("B"));
        // The option counts from one, unlike GoToItem: item 1 is index 0.
        client_.Call(QStringLiteral("Apply"), {QStringList{"--item", "1"}});
        QCOMPARE(client_.Property(QStringLiteral("ItemIndex")).toInt(), 0);
        // The elapsed time is zero because the item has just started; the place in the programme
        // is given from one, "1/3".
        QCOMPARE(client_.Call(QStringLiteral("Status")).arguments().value(0).toString(),
                 QStringLiteral("経過時間 00:00:00 1/3 A"));
    }

    void programmeRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("relative file")
            << "LoadProgramme" << QVariantList{"talks.csv"} << "absolute path";
        QTest::newRow("relative file in a command line")
            << "Apply" << QVariantList{QStringList{"--programme=talks.csv"}} << "absolute path";
        // Index 3 would be the fourth item of three. The reason speaks of items counted from one,
        // as people do.
        QTest::newRow("no such item") << "GoToItem" << QVariantList{3u} << "from 1 to 3";
        // The largest unsigned 32-bit number: adding one to it in 32 bits would wrap round to 0,
        // so it shows that the index is refused and not turned into a small one.
        QTest::newRow("a huge item") << "GoToItem" << QVariantList{4294967295u} << "from 1 to 3";
        QTest::newRow("previous before any item")
            << "Previous" << QVariantList{} << "no item is running";
        QTest::newRow("a move with a limit")
            << "Apply" << QVariantList{QStringList{"--next", "--limit", "0:30"}}
            << "cannot be given together";
    }

    void programmeRefusals() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, reason);
        TRunningClock clock;
        // Loaded directly into the programme, so that the one call on the bus is the one to be
        // refused.
        QVERIFY(clock.programme.LoadFile(clock.Write(kThreeTalks)).ok);
        const QDBusMessage reply = client_.Call(method, arguments);
        QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
        QVERIFY2(reply.errorMessage().contains(reason), qPrintable(reply.errorMessage()));
        QCOMPARE(clock.programme.RunningIndex(), -1);
        QCOMPARE(clock.programme.Count(), 3);
    }

    // An item that runs over moves the offset each second; other programs hear of it once a
    // minute, and of a new item at once.
    void programmeChangesAreAnnouncedNotEachSecond() {
        TRunningClock clock;
        ClockFixture& w = clock.clock;
        QVERIFY(clock.programme.LoadFile(clock.Write(kThreeTalks)).ok);
        w.Tick();
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        // The item starts on time at 10:00. Its announcements are awaited and then cleared, so
        // what follows comes from the ticking alone.
        client_.Call(QStringLiteral("Next"));
        QTRY_VERIFY(Merged(recorder.changes).contains(QStringLiteral("NextTitle")));
        QCOMPARE(Merged(recorder.changes).value(QStringLiteral("ItemIndex")).toInt(), 0);
        QCOMPARE(Merged(recorder.changes).value(QStringLiteral("NextTitle")).toString(),
                 QStringLiteral("B"));
        recorder.changes.clear();

        w.TickUntil(At(2013, 3, 1, 10, 22, 30));
        // The item was due to end at 10:20, so at 10:22:30 the programme is 150 seconds late. The
        // property gives the exact value when asked.
        QCOMPARE(client_.Property(QStringLiteral("OffsetSeconds")).toInt(), 150);
        QList<int> offsets;
        for (const QVariantMap& changed : recorder.changes) {
            if (changed.contains(QStringLiteral("OffsetSeconds"))) {
                offsets.append(changed.value(QStringLiteral("OffsetSeconds")).toInt());
            }
        }
        // Only the full minutes were announced, at 60 and 120 seconds late. The 30 seconds since
        // then are not told until the next minute.
        QCOMPARE(offsets, (QList<int>{60, 120}));
    }

    // The running item's start against its plan is told at once as the item starts, beside the
    // programme's end; it stays as the item runs on.
    void itemOffsetIsAnnouncedAsTheItemStarts_data() {
        // The moment at which the second item, B, is started; its plan says 10:20.
        QTest::addColumn<TDateTime>("second");
        QTest::addColumn<int>("offset");
        // 10:25:30 is 330 seconds after the plan, and 10:15:00 is 300 seconds before it, which
        // makes the offset negative.
        QTest::newRow("late") << At(2013, 3, 1, 10, 25, 30) << 330;
        QTest::newRow("early") << At(2013, 3, 1, 10, 15, 0) << -300;
    }

    void itemOffsetIsAnnouncedAsTheItemStarts() {
        QFETCH(TDateTime, second);
        QFETCH(int, offset);
        TRunningClock clock;
        ClockFixture& w = clock.clock;
        QVERIFY(clock.programme.LoadFile(clock.Write(kThreeTalks)).ok);
        w.Tick();
        // The first item starts on its plan, so its offset is zero and any later value belongs to
        // the second one.
        client_.Call(QStringLiteral("Next"));
        QCOMPARE(client_.Property(QStringLiteral("ItemOffsetSeconds")).toInt(), 0);
        w.TickUntil(second);
        // Set up after the ticking, so the first item's overrun is not among the changes looked
        // at.
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        client_.Call(QStringLiteral("Next"));
        QTRY_VERIFY(Merged(recorder.changes).contains(QStringLiteral("ItemOffsetSeconds")));
        QCOMPARE(Merged(recorder.changes).value(QStringLiteral("ItemOffsetSeconds")).toInt(),
                 offset);
        QCOMPARE(client_.Property(QStringLiteral("ItemOffsetSeconds")).toInt(), offset);
        QCOMPARE(client_.Property(QStringLiteral("OffsetSeconds")).toInt(), offset);
        recorder.changes.clear();

        // A TDateTime counts in days, so 90 / 86400 is 90 seconds. B is still within its twenty
        // minutes and its offset has to stand still.
        w.TickUntil(second + 90.0 / 86400);
        QCOMPARE(client_.Property(QStringLiteral("ItemOffsetSeconds")).toInt(), offset);
        client_.Call(QStringLiteral("Status"));
        QVERIFY(!Merged(recorder.changes).contains(QStringLiteral("ItemOffsetSeconds")));
    }

    // The examination from outside: details, allowances with their finishes, a stop and a
    // resume, each announced once; the clock's trust as the system tells it.
    void examIsRunFromOutside() {
        TRunningClock clock;
        clock.clock.Tick();
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        // Nothing has told the board yet whether the system's clock is synchronised; SetSync()
        // does so at the end of the test.
        QCOMPARE(client_.Property(QStringLiteral("ClockSynchronized")).toString(),
                 QStringLiteral("unknown"));
        client_.Call(QStringLiteral("SetExamDetails"), {"12345", "数学", "第1部"});
        QCOMPARE(clock.exam.Subject(), QStringLiteral("数学"));
        client_.Call(QStringLiteral("SetAllowances"), {QStringList{"25%", "+15"}});
        QTRY_VERIFY(!recorder.changes.isEmpty());
        const QDBusArgument finishes =
            client_.Property(QStringLiteral("Finishes")).value<QDBusArgument>();
        TNamedMoments read;
        finishes >> read;
        // A quarter of the hour is 15 minutes, so both allowances finish at 11:15. They stay two
        // entries, told apart by their names.
        QCOMPARE(read,
                 (TNamedMoments{{"25%", "2013-03-01T11:15:00"}, {"+15", "2013-03-01T11:15:00"}}));

        clock.clock.TickUntil(At(2013, 3, 1, 10, 20, 0, 100));
        // The details and allowances have been announced by now; clearing them leaves the stop as
        // the first entry.
        recorder.changes.clear();
        QCOMPARE(client_.Call(QStringLiteral("Stop")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(recorder.changes.size(), 1);
        QCOMPARE(recorder.changes[0].value(QStringLiteral("Stopped")).toBool(), true);
        QCOMPARE(recorder.changes[0].value(QStringLiteral("StoppedSeconds")).toUInt(), 0u);
        clock.clock.TickUntil(At(2013, 3, 1, 10, 25, 0, 100));
        // The length of the stop can be read as it grows, but the count of changes below stays at
        // one, so it is not announced second by second.
        QCOMPARE(client_.Property(QStringLiteral("StoppedSeconds")).toUInt(), 300u);
        // The spans stand while the clock does.
        QCOMPARE(client_.Property(QStringLiteral("ElapsedSeconds")).toLongLong(), 20 * 60);
        QCOMPARE(client_.Property(QStringLiteral("RemainingSeconds")).toLongLong(), 40 * 60);
        QCOMPARE(recorder.changes.size(), 1);
        client_.Call(QStringLiteral("Resume"));
        // The resume tells the new end and finishes, and that the clock runs after 300 s.
        QVariantMap resumed;
        // The first entry is left out because the stop's own signal also holds StoppedSeconds,
        // with 0, and would end the wait too early. The merge is done anew on every poll until the
        // resume has arrived.
        QTRY_VERIFY((resumed = Merged(recorder.changes.mid(1))).contains("StoppedSeconds"));
        QCOMPARE(resumed.value(QStringLiteral("Stopped")).toBool(), false);
        QCOMPARE(resumed.value(QStringLiteral("StoppedSeconds")).toUInt(), 300u);
        // The end has moved by the 300 seconds of the stop, from 11:00 to 11:05, so the elapsed
        // and remaining times read the same as before it.
        QCOMPARE(resumed.value(QStringLiteral("EndTime")).toString(),
                 QStringLiteral("2013-03-01T11:05:00"));
        QVERIFY(resumed.contains(QStringLiteral("Finishes")));
        QCOMPARE(client_.Property(QStringLiteral("ElapsedSeconds")).toLongLong(), 20 * 60);
        QCOMPARE(client_.Property(QStringLiteral("RemainingSeconds")).toLongLong(), 40 * 60);

        recorder.changes.clear();
        // Set on the board itself, as the running system would report it. The single entry shows
        // that nothing else is announced along with it.
        clock.exam.SetSync(TExamBoard::TSync::No);
        QCOMPARE(client_.Property(QStringLiteral("ClockSynchronized")).toString(),
                 QStringLiteral("no"));
        QTRY_COMPARE(recorder.changes.size(), 1);
        QCOMPARE(recorder.changes[0],
                 (QVariantMap{{QStringLiteral("ClockSynchronized"), QStringLiteral("no")}}));
    }

    void papersAreRunFromOutside() {
        TRunningClock clock;
        clock.clock.Tick();
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        QVERIFY(PapersOf(client_.Property(QStringLiteral("Papers"))).isEmpty());
        QCOMPARE(client_.Call(QStringLiteral("LoadPapers"), {clock.Write(kTwoPapers)}).type(),
                 QDBusMessage::ReplyMessage);
        const QStringList loaded{"数学 2013-03-01T10:00:00 2013-03-01T11:00:00 1:00 running",
                                 "英語 2013-03-01T10:30:00 2013-03-01T12:00:00 1:30 running"};
        QCOMPARE(PapersOf(client_.Property(QStringLiteral("Papers"))), loaded);
        QTRY_VERIFY(Merged(recorder.changes).contains(QStringLiteral("Papers")));
        // The period now ends with the paper that finishes last, the second one at 12:00.
        QCOMPARE(client_.Property(QStringLiteral("EndTime")).toString(),
                 QStringLiteral("2013-03-01T12:00:00"));

        clock.clock.TickUntil(At(2013, 3, 1, 10, 10, 0, 100));
        recorder.changes.clear();
        // Papers are counted from zero here, so this is the first one; the other is left running.
        QCOMPARE(client_.Call(QStringLiteral("StopPaper"), {0u}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_VERIFY(Merged(recorder.changes).contains(QStringLiteral("Papers")));
        QCOMPARE(PapersOf(client_.Property(QStringLiteral("Papers"))).constFirst(),
                 QStringLiteral("数学 2013-03-01T10:00:00 2013-03-01T11:00:00 1:00 stopped"));
        // A standing paper's finish moves on by itself, and is told with the resume.
        const int told = static_cast<int>(recorder.changes.size());
        clock.clock.TickUntil(At(2013, 3, 1, 10, 12, 0, 100));
        // A round trip over the bus, giving any signal caused by the two minutes of ticking the
        // chance to arrive before the count.
        client_.Call(QStringLiteral("Status"));
        QCOMPARE(recorder.changes.size(), told);
        client_.Call(QStringLiteral("ResumePaper"), {0u});
        QTRY_COMPARE(recorder.changes.size(), told + 1);
        // Stopped at 10:10 and resumed at 10:12, the paper finishes two minutes later, at 11:02,
        // while its duration stays 1:00.
        QCOMPARE(PapersOf(recorder.changes.constLast().value(QStringLiteral("Papers"))).value(0),
                 QStringLiteral("数学 2013-03-01T10:00:00 2013-03-01T11:02:00 1:00 running"));
    }

    void paperRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("relative file") << "LoadPapers" << QVariantList{"hall.csv"} << "absolute";
        QTest::newRow("relative file in a command line")
            << "Apply" << QVariantList{QStringList{"--papers=hall.csv"}}
            << "the papers file wants an absolute path";
        // Index 2 is the third paper, and the reason counts from one: "not 3". In the same way
        // index 7 below is reported as 8.
        QTest::newRow("no such paper") << "StopPaper" << QVariantList{2u} << "has 2 papers, not 3";
        QTest::newRow("no such paper to resume")
            << "ResumePaper" << QVariantList{7u} << "has 2 papers, not 8";
        // The second paper starts at 10:30 and the clock stands at 10:00.
        QTest::newRow("a paper not started") << "StopPaper" << QVariantList{1u} << "not started";
        // The path is absolute and so passes the check for that; it is the reading that fails, and
        // the reason names the file.
        QTest::newRow("a bad file")
            << "Apply" << QVariantList{QStringList{"--papers=/no/such/hall.csv"}} << "/no/such";
    }

    // Refused with the reason; the sitting stays as it was.
    void paperRefusals() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, reason);
        TRunningClock clock;
        clock.clock.Tick();
        // Loaded directly into the board, with a check that it worked: an empty sitting would
        // refuse these calls for other reasons.
        QVERIFY(clock.exam.LoadPapers(clock.Write(kTwoPapers).toStdString()).ok);
        const QList<TExamBoard::TPaperRow> before = clock.exam.Papers();
        const QDBusMessage reply = client_.Call(method, arguments);
        QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
        QVERIFY2(reply.errorMessage().contains(reason), qPrintable(reply.errorMessage()));
        QCOMPARE(clock.exam.Papers(), before);
    }

    void examRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("reason");
        // Refused for the pair of options, which contradict each other.
        QTest::newRow("resume a running clock")
            << "Apply" << QVariantList{QStringList{"--resume", "--stop"}}
            << "cannot be given together";
        // The good allowance stands before the bad one. The test checks that none was taken, not
        // even the first.
        QTest::newRow("a bad allowance")
            << "SetAllowances" << QVariantList{QStringList{"25%", "lots"}} << "lots";
        QTest::newRow("stop before the start") << "Stop" << QVariantList{} << "not started";
        QTest::newRow("a stop with a start")
            << "Apply" << QVariantList{QStringList{"--start", "now", "--stop"}}
            << "cannot be given together";
    }

    void examRefusals() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, reason);
        TRunningClock clock;
        // The period waits for its start.
        clock.clock.model->Apply(StartAt(At(2013, 3, 1, 11, 0)));
        const QDBusMessage reply = client_.Call(method, arguments);
        QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
        QVERIFY2(reply.errorMessage().contains(reason), qPrintable(reply.errorMessage()));
        QCOMPARE(clock.clock.model->Clock().StartTime(), At(2013, 3, 1, 11, 0));
        QVERIFY(!clock.exam.Stopped());
        QVERIFY(clock.exam.Record().allowances.empty());
    }

    // What the room is shown is refused from outside when it is too long or holds control
    // characters, with the reason, and nothing changes.
    void roomTextRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("reason");
        // The bracket ends the hexadecimal escape, so the text is the digit 1, one control
        // character and then plain characters.
        const QString escape = QStringLiteral("1\x1b[2J");
        // 101 characters are one more than the limit. The reason names the command line's option
        // even though a bus method was called.
        QTest::newRow("a subject too long")
            << "SetExamDetails" << QVariantList{QString(), QString(101, u'x'), QString()}
            << "--subject takes at most 100 characters";
        QTest::newRow("a centre too long")
            << "SetExamDetails" << QVariantList{QString(101, u'x'), QString(), QString()}
            << "--centre takes at most 100 characters";
        QTest::newRow("a paper with an escape")
            << "SetExamDetails" << QVariantList{QString(), QString(), escape}
            << "--paper takes no control characters";
        // A bus string cannot hold a NUL at all; the eight-bit controls are controls too.
        QTest::newRow("a centre with a C1 control")
            << "SetExamDetails" << QVariantList{QStringLiteral("A\u009b31m"), QString(), QString()}
            << "--centre takes no control characters";
        QTest::newRow("a paper too long applied")
            << "Apply" << QVariantList{QStringList{"--paper", QString(101, u'x')}}
            << "--paper takes at most 100 characters";
        QTest::newRow("a message with an escape") << "ShowMessage" << QVariantList{escape, false}
                                                  << "--message takes no control characters";
        QTest::newRow("a note too long") << "AddNote" << QVariantList{QString(501, u'x')}
                                         << "--note takes at most 500 characters";
        QTest::newRow("a note with an escape")
            << "AddNote" << QVariantList{escape} << "--note takes no control characters";
        // Blanks alone count as no text.
        QTest::newRow("an empty note")
            << "AddNote" << QVariantList{QStringLiteral("  ")} << "--note wants a text";
        QTest::newRow("a note with a bell applied")
            << "Apply" << QVariantList{QStringList{"--note", QStringLiteral("a\ab")}}
            << "--note takes no control characters";
        QTest::newRow("a message with a bell applied")
            << "Apply" << QVariantList{QStringList{"--message", QStringLiteral("a\ab")}}
            << "--message takes no control characters";
    }

    void roomTextRefusals() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, reason);
        TRunningClock clock;
        const QDBusMessage reply = client_.Call(method, arguments);
        QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
        // Compared in full, unlike the other refusal tests, as these reasons are short and hold no
        // varying part from outside.
        QCOMPARE(reply.errorMessage(), reason);
        // The three texts joined are empty just when each one is, so a single comparison covers
        // them.
        QCOMPARE(clock.exam.Centre() + clock.exam.Subject() + clock.exam.Paper(), QString());
        QVERIFY(!clock.message.Shown());
    }

    // A message reaches the presenter from outside, and goes, each change announced.
    void messageIsShownAndClearedFromOutside() {
        TRunningClock clock;
        ChangeRecorder recorder(client_);
        QVERIFY(recorder.listening);
        QCOMPARE(client_.Call(QStringLiteral("ShowMessage"), {"あと5分で  まとめてください", true})
                     .type(),
                 QDBusMessage::ReplyMessage);
        // The two blanks between the words have become one, and the bus property below tells the
        // tidied text.
        QCOMPARE(clock.message.Text(), QStringLiteral("あと5分で まとめてください"));
        QVERIFY(clock.message.Flashing());
        QCOMPARE(client_.Property(QStringLiteral("Message")).toString(), clock.message.Text());
        QTRY_COMPARE(recorder.changes.size(), 1);
        QCOMPARE(recorder.changes[0],
                 (QVariantMap{{QStringLiteral("Message"), clock.message.Text()}}));

        // One character over the limit of 200. The message already shown has to survive the
        // refusal.
        const QDBusMessage tooLong =
            client_.Call(QStringLiteral("ShowMessage"), {QString(201, u'x'), false});
        QCOMPARE(tooLong.errorName(), QString::fromLatin1(TClockService::kRefused));
        QCOMPARE(clock.message.Text(), QStringLiteral("あと5分で まとめてください"));

        client_.Call(QStringLiteral("Apply"), {QStringList{"--clear-message"}});
        QVERIFY(!clock.message.Shown());
        // The count of two also shows that the refused message in between was not announced.
        QTRY_COMPARE(recorder.changes.size(), 2);
        // A cleared message is announced as an empty text, so that listeners can take it down.
        QCOMPARE(recorder.changes[1].value(QStringLiteral("Message")).toString(), QString());
    }

    // The journal is told where each request came from: the method that asked, and the options
    // as given when they came as a later start's command line.
    void requestsSayWhereTheyCameFrom() {
        TRunningClock clock;
        // Exactly at the limit. Each of these characters takes three bytes in UTF-8, 1500 in all,
        // so its being accepted shows that characters are counted and not bytes.
        const QString note = QString(500, u'注');
        QCOMPARE(client_.Call(QStringLiteral("AddNote"), {note}).type(),
                 QDBusMessage::ReplyMessage);
        client_.Call(QStringLiteral("SetLimit"), {0u, 45u});
        client_.Call(QStringLiteral("Apply"),
                     {QStringList{"--note", "受験者 入室", "--limit", "0:50"}});
        QCOMPARE(clock.requests.asked.size(), 3);
        QCOMPARE(clock.requests.asked[0].note, std::optional<std::string>(note.toStdString()));
        // A method's origin carries its own name and no options, since none were given.
        QVERIFY(clock.requests.asked[0].origin == (TRequestOrigin{"bus", {}, "AddNote"}));
        QVERIFY(clock.requests.asked[1].origin == (TRequestOrigin{"bus", {}, "SetLimit"}));
        QCOMPARE(clock.requests.asked[2].note, std::optional<std::string>("受験者 入室"));
        // Apply counts as a command line, and its options are kept in the order and spelling they
        // came in.
        QVERIFY(clock.requests.asked[2].origin ==
                (TRequestOrigin{
                    "command-line", {"--note", "受験者 入室", "--limit", "0:50"}, "Apply"}));
    }

    void statusLineFollowsTheModel() {
        TRunningClock clock;
        // Switched to the remaining time, so the line shows 11:00 less 10:50:05, that is 9:55.
        clock.clock.model->Apply(ShowElapsed(false));
        clock.clock.time.Set(At(2013, 3, 1, 10, 50, 5));
        clock.clock.Tick();
        const QDBusMessage reply = client_.Call(QStringLiteral("Status"));
        QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("残り時間 00:09:55 yellow"));
        client_.Call(QStringLiteral("Stop"));
        QCOMPARE(client_.Call(QStringLiteral("Status")).arguments().value(0).toString(),
                 QStringLiteral("残り時間 00:09:55 yellow stopped"));
        // Stop and resume fall on the same second, so the remaining time is unchanged and just the
        // word at the end goes.
        client_.Call(QStringLiteral("Resume"));
        QCOMPARE(client_.Call(QStringLiteral("Status")).arguments().value(0).toString(),
                 QStringLiteral("残り時間 00:09:55 yellow"));
    }

    void writeReport_data() {
        QTest::addColumn<QString>("file");  // in the clock's folder, or as given when absolute
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("keepsJournal");
        QTest::addColumn<QString>("refusal");  // empty when the report is written
        QTest::addColumn<QByteArray>("begins");
        // An empty date asks for today. The csv has to open with the UTF-8 byte order mark.
        QTest::newRow("csv of today") << QStringLiteral("day.csv") << QString() << true << QString()
                                      << QByteArray("\xEF\xBB\xBF\xE6\x97\xA5");
        QTest::newRow("pdf of a day") << QStringLiteral("day.pdf") << QStringLiteral("2013-02-28")
                                      << true << QString() << QByteArray("%PDF");
        QTest::newRow("a relative path") << QStringLiteral("relative.csv") << QString() << true
                                         << QStringLiteral("absolute path") << QByteArray();
        QTest::newRow("another suffix") << QStringLiteral("day.txt") << QString() << true
                                        << QStringLiteral(".pdf か .csv") << QByteArray();
        // The day after the clock's own, for which the journal holds no entry.
        QTest::newRow("a day not kept")
            << QStringLiteral("day.csv") << QStringLiteral("2013-03-02") << true
            << QStringLiteral("2013-03-02 の日誌はありません") << QByteArray();
        QTest::newRow("no day") << QStringLiteral("day.csv") << QStringLiteral("1 March") << true
                                << QStringLiteral("YYYY-MM-DD") << QByteArray();
        QTest::newRow("no journal") << QStringLiteral("day.csv") << QString() << false
                                    << QStringLiteral("keeps no journal") << QByteArray();
    }

    // The report is written from the clock's journal, the caller answered once the file is
    // there, or refused with the reason and no file.
    void writeReport() {
        QFETCH(QString, file);
        QFETCH(QString, date);
        QFETCH(bool, keepsJournal);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, begins);
        TRunningClock clock;
        // One entry an hour before the clock's time, on 1 March, and one 24 hours before, on 28
        // February, so both days asked for in the good rows have something to report.
        TMemoryJournalDays journal =
            DaysOf({Note(kTen - Span(1), "受験者が入室"), Note(kTen - Span(24), "前日")});
        // The service writes no reports until it is given a journal, which is the case the row "no
        // journal" needs.
        if (keepsJournal) {
            clock.service.ReportFrom(journal, clock.clock.time);
        }
        // The relative name has to reach the service as it is; every other one is placed in the
        // clock's folder.
        const QString path =
            file == QStringLiteral("relative.csv") ? file : clock.clock.dir.filePath(file);
        const QDBusMessage reply = client_.Call(QStringLiteral("WriteReport"), {path, date});
        QFile written(clock.clock.dir.filePath(file));
        if (refusal.isEmpty()) {
            // The file is opened straight after the reply, without waiting, so it has to be
            // complete before the caller is answered.
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY(written.readAll().startsWith(begins));
        } else {
            QCOMPARE(reply.errorName(), QString::fromLatin1(TClockService::kRefused));
            QVERIFY2(reply.errorMessage().contains(refusal), qPrintable(reply.errorMessage()));
            // A refusal leaves nothing behind, not even an empty file.
            QVERIFY(!written.exists());
        }
    }

    void introspectionDescribesTheInterface() {
        TRunningClock clock;
        // Introspection belongs to a standard interface of D-Bus, so its name is given in place of
        // the clock's own.
        const QString xml = client_
                                .Call(QStringLiteral("Introspect"), {},
                                      QStringLiteral("org.freedesktop.DBus.Introspectable"))
                                .arguments()
                                .value(0)
                                .toString();
        QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.pavrelo.Pavrelo.Clock\">")));
        QVERIFY(xml.contains(QStringLiteral("<method name=\"SetLimit\">")));
        QVERIFY(xml.contains(QStringLiteral("EmitsChangedSignal")));
        // The type "i" is a signed number, which an item started ahead of its plan needs. The
        // element closes itself, so the property carries no annotation of its own.
        QVERIFY(xml.contains(
            QStringLiteral(R"(<property access="read" type="i" name="ItemOffsetSeconds"/>)")));
    }
};

// The tests need the session bus that their clock and client both connect to. The moc output
// follows here because the class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(ClockServiceTest)
#include "ClockServiceTest.moc"

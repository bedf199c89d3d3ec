/*
 * Drives a clock session on a fake time source and compares the journal it writes, entry by entry,
 * with the text expected. Each test moves the time by hand, sends requests over the bus, through
 * the console's button or straight to the session's handlers, then reads the day back from the
 * journal's folder. Entries are flattened to one line each, so a comparison checks order, source
 * and chosen fields together. The time stands still between ticks, so several requests share one
 * stamp and only their order tells them apart.
 */
#include <QPushButton>
#include <QtTest>

#include "core/JournalFolder.h"
#include "core/StatusText.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/desktop/FakeNotificationServer.h"
#include "tests/support/ClockBusClient.h"
#include "tests/support/FreePort.h"
#include "tests/support/SessionFixture.h"

namespace {

const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// A limit of 1:00 with warnings at 10 and 5 minutes left, which the expected periods and warning
// times below rest on.
const QByteArray kWarned = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";

// The running clock's parts exported on the test's bus, and its journal's day read back.
struct Session : SessionFixture {
    Session() : SessionFixture(QStringLiteral("journal-session-test"), kTen, kWarned) {}

    // The time is set before the tick, so what the tick sets off is stamped with the new moment.
    void TickAt(TDateTime moment) {
        time.Set(moment);
        ticks.Tick();
    }

    // Reads a single fixed day, so a test must keep its moments within 2013-03-01 for its entries
    // to be found.
    std::vector<TJournalEntry> Entries() const {
        return ReadJournalDay(session->Journal().Folder(), "2013-03-01");
    }
};

// An entry as the test reads it: the time of day, the kind, the source and the fields asked for.
QString Shown(const TJournalEntry& entry, const QStringList& keys) {
    // The first 11 characters, "2013-03-01T", are cut off, which leaves "10:00:00".
    QStringList parts{QString::fromStdString(IsoText(entry.at)).mid(11),
                      QString::fromStdString(entry.kind), QString::fromStdString(entry.source)};
    for (const QString& key : keys) {
        // A field the entry lacks is left out, while one that is present but empty still shows, as
        // in "args=". Fields follow the order of the keys asked for, not that of the entry.
        if (entry.fields.contains(key.toStdString())) {
            parts.append(key + QLatin1Char('=') +
                         QString::fromStdString(entry.Field(key.toStdString())));
        }
    }
    // An empty source still takes its place in the join, which is why the web entries are expected
    // with two spaces after "web".
    return parts.join(QLatin1Char(' '));
}

QStringList Shown(const std::vector<TJournalEntry>& entries, const QStringList& keys) {
    QStringList shown;
    for (const TJournalEntry& entry : entries) {
        shown.append(Shown(entry, keys));
    }
    return shown;
}

}  // namespace

// The running clock's journal, written by its own sources as the clock is driven through its
// request paths: the bus, the web's apply, the dialogs' handler, the programme.
class JournalSessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    ClockBusClient client_;

private slots:
    // Runs once before the first test, so every session here sees the private runtime folder.
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path())); }

    void thePeriodItsWarningsEndStopsAndMessages() {
        Session s;
        const QStringList keys{"start", "end",   "limit", "look", "seconds",
                               "text",  "flash", "call",  "args", "sync"};
        client_.Call(QStringLiteral("SetLimit"), {0u, 12u});
        // The limit of 0:12 ends the period at 10:12, so 10:02 leaves the 10 minutes of the yellow
        // warning and 10:07 the 5 of the red one.
        s.TickAt(At(2013, 3, 1, 10, 2, 0));
        s.TickAt(At(2013, 3, 1, 10, 7, 0));
        client_.Call(QStringLiteral("Stop"));
        s.TickAt(At(2013, 3, 1, 10, 8, 30));
        client_.Call(QStringLiteral("Resume"));
        // The stop from 10:07:00 to 10:08:30 moves the end by 90 seconds, from 10:12:00 to
        // 10:13:30; this tick is one second past it.
        s.TickAt(At(2013, 3, 1, 10, 13, 31));
        client_.Call(QStringLiteral("ShowMessage"), {QStringLiteral("まとめてください"), true});
        client_.Call(QStringLiteral("ClearMessage"));
        // Set on the session directly rather than over the bus, so a trust entry from the clock is
        // expected with no request after it.
        s.session->Exam().SetSync(TClockSync::No);
        client_.Call(QStringLiteral("AddNote"), {QStringLiteral("受験者が入室")});
        s.TickAt(At(2013, 3, 1, 10, 15, 0));
        // A new start first closes the overtime, 10:13:30 to 10:15:00 or 90 seconds, then opens a
        // period that keeps the limit of 0:12.
        client_.Call(QStringLiteral("StartNow"));
        const QStringList expected{
            "10:00:00 period launch start=2013-03-01T10:00:00 end=2013-03-01T11:00:00 limit=1:00",
            "10:00:00 period bus start=2013-03-01T10:00:00 end=2013-03-01T10:12:00 limit=0:12",
            "10:00:00 request bus call=SetLimit args=",
            "10:02:00 warning clock look=yellow",
            "10:07:00 warning clock look=red",
            "10:07:00 stop bus",
            "10:07:00 request bus call=Stop args=",
            "10:08:30 resume bus seconds=90",
            "10:08:30 request bus call=Resume args=",
            "10:13:31 end clock end=2013-03-01T10:13:30",
            "10:13:31 message bus text=まとめてください flash=1",
            "10:13:31 request bus call=ShowMessage args=",
            "10:13:31 message-clear bus",
            "10:13:31 request bus call=ClearMessage args=",
            "10:13:31 trust clock sync=no",
            "10:13:31 note bus text=受験者が入室",
            "10:13:31 request bus call=AddNote args=",
            "10:15:00 overtime clock end=2013-03-01T10:13:30 seconds=90",
            "10:15:00 period bus start=2013-03-01T10:15:00 end=2013-03-01T10:27:00 limit=0:12",
            "10:15:00 request bus call=StartNow args=",
        };
        // Reads the journal again until it matches or the wait runs out. A mismatch leaves the
        // test here, so the entries taken below exist.
        QTRY_COMPARE(Shown(s.Entries(), keys), expected);
        QCOMPARE(s.Entries().back().trust, std::string("no"));
        // The first entry keeps the trust it was written with, before the sync was set to No.
        QCOMPARE(s.Entries().front().trust, std::string("unknown"));
    }

    // What the console's buttons change is its doing, with no request of its own recorded.
    void theConsolesStartIsItsOwn() {
        Session s;
        s.session->Window().show();
        s.session->Console().Open();
        s.TickAt(At(2013, 3, 1, 10, 4, 27));
        QWidget* console = s.session->Console().Window();
        // The button is found by its object name, which must stay "startNow" for the click to
        // reach it.
        QTest::mouseClick(console->findChild<QPushButton*>(QStringLiteral("startNow")),
                          Qt::LeftButton);
        const QStringList expected{
            "10:00:00 period launch start=2013-03-01T10:00:00 end=2013-03-01T11:00:00 limit=1:00",
            "10:04:27 period console start=2013-03-01T10:04:27 end=2013-03-01T11:04:27 limit=1:00",
        };
        QTRY_COMPARE(Shown(s.Entries(), {"start", "end", "limit", "args"}), expected);
    }

    void theProgrammeTheExamTheWebAndItsPeer() {
        Session s;
        const QStringList keys{"index",    "title", "seconds", "subject", "paper",
                               "finishes", "state", "address", "args",    "text"};
        TLaunchOptions load;
        load.programme.file = WrittenProgramme(s.dir).toStdString();
        load.programme.step = TProgrammeOptions::TStep::Next;
        load.origin.source = "command-line";
        load.origin.arguments = {"--programme", "day.csv", "--next"};
        QVERIFY(s.session->Requests().Request(load).ok);
        s.TickAt(At(2013, 3, 1, 10, 5, 0));
        client_.Call(QStringLiteral("SetExamDetails"),
                     {QStringLiteral("12345"), QStringLiteral("数学"), QStringLiteral("第1問")});
        client_.Call(QStringLiteral("SetAllowances"), {QStringList{"+15"}});
        // Ends the first item after 300 seconds and starts the second. Its period ends at 10:15,
        // so the +15 allowance finishes at 10:30, and with 10 minutes left a warning is due at
        // once.
        client_.Call(QStringLiteral("Next"));
        const QString port = QString::number(FreePort());
        TLaunchOptions web;
        web.web.listen = "127.0.0.1:" + port.toStdString();
        QVERIFY(s.session->Requests().Request(web).ok);
        QCOMPARE(s.session->Web().ApplyArguments({"--note", "避難"}, "192.0.2.7"), QString());
        s.TickAt(At(2013, 3, 1, 10, 15, 1));
        // Cleared first, so that the request to switch off does not also carry the listening
        // address.
        web.web = {};
        web.web.off = true;
        QVERIFY(s.session->Requests().Request(web).ok);
        const QString listen = "address=127.0.0.1:" + port;
        const QStringList expected{
            "10:00:00 period launch",
            "10:00:00 period command-line",
            "10:00:00 item-start command-line index=1 title=基調講演",
            "10:00:00 request command-line args=--programme day.csv --next",
            "10:05:00 paper-start bus subject=数学 paper=第1問 finishes=",
            "10:05:00 request bus args=",
            "10:05:00 request bus args=",
            "10:05:00 period bus",
            "10:05:00 paper-start bus subject=数学 paper=第1問 finishes=+15=2013-03-01T10:30:00",
            "10:05:00 warning clock",
            "10:05:00 item-end bus index=1 title=基調講演 seconds=300",
            "10:05:00 item-start bus index=2 title=質疑応答",
            "10:05:00 request bus args=",
            "10:05:00 web  state=listening " + listen,
            "10:05:00 note http 192.0.2.7 text=避難",
            "10:05:00 request http 192.0.2.7 args=--note 避難",
            "10:15:01 end clock",
            "10:15:01 paper-finish clock subject=数学 paper=第1問 finishes=+15=2013-03-01T10:30:00",
            "10:15:01 web  state=off address=",
        };
        QTRY_COMPARE(Shown(s.Entries(), keys), expected);
    }

    // A journal whose folder cannot be made (a file has its name) is told once, as a desktop
    // notification, and the clock runs on with its requests.
    void aJournalThatCannotBeWrittenIsToldOnce() {
        FakeNotificationServer notifications;
        QVERIFY(notifications.Register());
        QTemporaryDir dir;
        FakeTimeSource time(kTen);
        const QString appDir = WithSettings(dir, kWarned);
        // Must exist before the session is built, hence a session made here by hand instead of the
        // fixture's.
        QFile blocker(appDir + QStringLiteral("journal"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        TClockSession session(
            time, appDir, [] { return true; }, kQuarterTickIntervalMs, 5);
        TLaunchOptions note;
        note.note = "受験者が入室";
        note.limit = TLaunchOptions::TLimit{0, 30};
        QVERIFY(session.Requests().Request(note).ok);
        QCOMPARE(session.Model().Settings().limitm, 30);
        QTRY_COMPARE(notifications.notified.size(), 1);
        QCOMPARE(notifications.notified[0].summary, QStringLiteral("記録を書き込めません"));
        QVERIFY2(notifications.notified[0].body.contains(appDir + QStringLiteral("journal/")),
                 qPrintable(notifications.notified[0].body));
        QVERIFY(session.Requests().Request(note).ok);
        // Gives a second notification time to arrive, so that the count below would show it.
        QVERIFY(notifications.RoundTrip());
        QCOMPARE(notifications.notified.size(), 1);
        QCOMPARE(session.Journal().Written(), 0);
    }

    // Each line is on the disk once written: a clock killed then, its journal never closed,
    // leaves every entry to be read again.
    void aKillBetweenEntriesLosesNothing() {
        auto s = std::make_unique<Session>();
        for (int note = 1; note <= 20; ++note) {
            client_.Call(QStringLiteral("AddNote"), {QString::number(note)});
        }
        TJournal& journal = s->session->Journal();
        // launch period, and a note with its request each time
        QTRY_COMPARE(journal.Written(), 41);
        // Read while the session is still alive, so nothing its destruction might write out can
        // help. One launch entry and two for each of 20 notes make 41.
        const std::vector<TJournalEntry> read = s->Entries();
        QCOMPARE(read.size(), std::size_t{41});
        QCOMPARE(read.back().Field("call"), std::string("AddNote"));
        // The request follows the note it caused, so the last note is next to last.
        QCOMPARE(read[read.size() - 2].Field("text"), std::string("20"));
    }
};

QTEST_MAIN(JournalSessionTest)
#include "JournalSessionTest.moc"

/*
 * Argument lists go through ParseCommandLine, and the outcome is checked as a whole: the action
 * chosen, the text to print, the exit code and the options. Expected options are built by changing
 * a default TLaunchOptions, so a field set without being asked for fails the comparison as surely
 * as one left out. The groups of rows follow the actions: run, fail, print and end, write a
 * report, query the status. WithAbsoluteProgramme, which rewrites the arguments handed to a clock
 * already running, is tested apart from the parser. The application version set in initTestCase is
 * the one piece of state the tests share.
 */
#include "model/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

// Lets the options travel as a column of test data. It has to stand outside any namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(TLaunchOptions)

namespace {

using TAction = TCommandLine::TAction;

// Puts the program's path first, as in a real argument list; the parser takes the options from the
// second entry on.
QStringList Line(const QStringList& options) {
    return QStringList{QStringLiteral("/usr/bin/pavrelo")} + options;
}

// Gives readable text for a failed comparison. The verdict itself comes from the == of the
// options, never from this text, so its form can change freely.
QString Describe(const TLaunchOptions& o) {
    QStringList parts;
    // Presence is what is tested, not the value: a limit of 0:00 was asked for and is printed as
    // "limit 0:0", while no limit option prints nothing.
    if (o.limit) {
        parts << QStringLiteral("limit %1:%2").arg(o.limit->hours).arg(o.limit->minutes);
    }
    if (o.warnings) {
        parts << QStringLiteral("warn %1,%2").arg(o.warnings->yellow).arg(o.warnings->red);
    }
    if (o.start) {
        // A start given as a time alone has zeros for its date, so 10:00 reads "start (undated)
        // 0-0-0 10:0".
        parts << QStringLiteral("start %1%2-%3-%4 %5:%6")
                     .arg(o.start->dated ? QString() : QStringLiteral("(undated) "))
                     .arg(o.start->year)
                     .arg(o.start->month)
                     .arg(o.start->day)
                     .arg(o.start->hour)
                     .arg(o.start->minute);
    }
    // Three states: not asked for, true and false. The first test is for presence and the second,
    // with the star, for the value; without the star, --remaining would read as elapsed.
    if (o.showElapsed) {
        parts << (*o.showElapsed ? QStringLiteral("elapsed") : QStringLiteral("remaining"));
    }
    if (o.twelveHour) {
        parts << (*o.twelveHour ? QStringLiteral("12h") : QStringLiteral("24h"));
    }
    if (o.folded) {
        parts << QStringLiteral("folded");
    }
    // A dash stands for an address not given, so --no-web alone reads "web - off".
    if (o.web.Asked()) {
        parts << QStringLiteral("web %1%2%3")
                     .arg(QString::fromStdString(o.web.listen.value_or("-")))
                     .arg(o.web.off ? QStringLiteral(" off") : QString())
                     .arg(o.web.renewTokens ? QStringLiteral(" renew") : QString());
    }
    if (o.audience) {
        parts << QStringLiteral("audience");
    }
    if (o.console) {
        parts << QStringLiteral("console");
    }
    if (o.closeAudience) {
        parts << QStringLiteral("close audience");
    }
    if (o.programme.file) {
        parts << QStringLiteral("programme ") + QString::fromStdString(*o.programme.file);
    }
    // The step is printed as its number in the enum and the item as stored, counted from zero:
    // --item 3 shows item 2.
    if (o.programme.step != TProgrammeOptions::TStep::None) {
        parts << QStringLiteral("step %1 item %2")
                     .arg(static_cast<int>(o.programme.step))
                     .arg(o.programme.item);
    }
    if (o.exam.Asked()) {
        // The four texts are filled in by a single call, so a "%1" inside one of them isn't taken
        // for a place to fill by the next. The two flags then go to the lowest numbers left, %5
        // and %6.
        parts << QStringLiteral("exam %1 %2 %3 %4 stop %5 resume %6")
                     .arg(o.exam.allowances
                              ? QString::fromStdString(FormatAllowances(*o.exam.allowances))
                              : QStringLiteral("-"),
                          QString::fromStdString(o.exam.centre.value_or("-")),
                          QString::fromStdString(o.exam.subject.value_or("-")),
                          QString::fromStdString(o.exam.paper.value_or("-")))
                     .arg(o.exam.stop)
                     .arg(o.exam.resume);
    }
    if (o.message.Asked()) {
        parts << QStringLiteral("message '%1' flash %2 clear %3")
                     .arg(QString::fromStdString(o.message.text.value_or("-")))
                     .arg(o.message.flash)
                     .arg(o.message.clear);
    }
    if (o.note) {
        parts << QStringLiteral("note '%1'").arg(QString::fromStdString(*o.note));
    }
    // Default options come out as "[]", which makes an unexpected or missing option easy to spot
    // beside them.
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Takes a plain function pointer, so the lambdas in the rows can't capture anything; whatever they
// need they must work out inside.
TLaunchOptions Options(void (*set)(TLaunchOptions&)) {
    TLaunchOptions options;
    set(options);
    return options;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots. The version must be set by then, since the
    // --version rows expect exactly "Pavrelo 9.8".
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("9.8")); }

    void runs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TLaunchOptions>("expected");
        // Tells whether the options alter the clock's own settings or times. Limit, warnings,
        // start, added minutes, span and dial do; the window options and a programme or a move in
        // it do not, as the rows below pin down.
        QTest::addColumn<bool>("changesClock");

        QTest::newRow("nothing") << Line({}) << TLaunchOptions{} << false;
        QTest::newRow("limit") << Line({"--limit", "1:30"}) << Options([](TLaunchOptions& o) {
            o.limit = {{1, 30}};
        }) << true;
        // 0:00 is kept as a value of its own, the wish for no limit, and not as an option left
        // out. It therefore still counts as a change to the clock.
        QTest::newRow("no limit, with =")
            << Line({"--limit=0:00"}) << Options([](TLaunchOptions& o) {
                   o.limit = {{0, 0}};
               })
            << true;
        QTest::newRow("warn") << Line({"--warn", "10,5"}) << Options([](TLaunchOptions& o) {
            o.warnings = {{10, 5}};
        }) << true;
        QTest::newRow("start at a time")
            << Line({"--start", "10:00"}) << Options([](TLaunchOptions& o) {
                   // The leading false marks a time without a date, and year, month and day stay
                   // zero. The next row gives a full moment, with true and its date filled in.
                   o.start = {{false, 0, 0, 0, 10, 0}};
               })
            << true;
        QTest::newRow("start at a moment")
            << Line({"--start", "2013-03-01T09:05"}) << Options([](TLaunchOptions& o) {
                   o.start = {{true, 2013, 3, 1, 9, 5}};
               })
            << true;
        QTest::newRow("a minute more")
            << Line({"--add-minutes", "1"}) << Options([](TLaunchOptions& o) { o.addMinutes = 1; })
            << true;
        // The value starts with a dash and must still be read as the value of --add-minutes, not
        // as an option named 1.
        QTest::newRow("a minute less, as the next argument")
            << Line({"--add-minutes", "-1"})
            << Options([](TLaunchOptions& o) { o.addMinutes = -1; }) << true;
        // The lower end of the range is allowed; 61, one past the upper end, is among the
        // refusals.
        QTest::newRow("an hour less, with =")
            << Line({"--add-minutes=-60"}) << Options([](TLaunchOptions& o) { o.addMinutes = -60; })
            << true;
        QTest::newRow("elapsed") << Line({"--elapsed"})
                                 << Options([](TLaunchOptions& o) { o.showElapsed = true; })
                                 << true;
        QTest::newRow("remaining")
            << Line({"--remaining"}) << Options([](TLaunchOptions& o) { o.showElapsed = false; })
            << true;
        QTest::newRow("12h") << Line({"--12h"})
                             << Options([](TLaunchOptions& o) { o.twelveHour = true; }) << true;
        QTest::newRow("24h") << Line({"--24h"})
                             << Options([](TLaunchOptions& o) { o.twelveHour = false; }) << true;
        // A flag may be repeated, as it says the same thing twice. Options that take a value are
        // refused the second time, even with an equal value.
        QTest::newRow("a flag twice")
            << Line({"--12h", "--12h"}) << Options([](TLaunchOptions& o) { o.twelveHour = true; })
            << true;
        // Only the window is concerned, so the clock is not changed.
        QTest::newRow("folded") << Line({"--folded"})
                                << Options([](TLaunchOptions& o) { o.folded = true; }) << false;
        QTest::newRow("audience") << Line({"--audience"})
                                  << Options([](TLaunchOptions& o) { o.audience = true; }) << false;
        QTest::newRow("console") << Line({"--console"})
                                 << Options([](TLaunchOptions& o) { o.console = true; }) << false;
        QTest::newRow("console, folded")
            << Line({"--folded", "--console"}) << Options([](TLaunchOptions& o) {
                   o.folded = true;
                   o.console = true;
               })
            << false;
        QTest::newRow("close audience")
            << Line({"--close-audience"})
            << Options([](TLaunchOptions& o) { o.closeAudience = true; }) << false;
        // The options come in no special order, and window options mix with clock options. One
        // clock option is enough to make the last column true.
        QTest::newRow("everything") << Line({"--folded", "--limit", "2:00", "--remaining", "--warn",
                                             "15,5", "--12h", "--start", "9:30", "--audience"})
                                    << Options([](TLaunchOptions& o) {
                                           o.limit = {{2, 0}};
                                           o.warnings = {{15, 5}};
                                           o.start = {{false, 0, 0, 0, 9, 30}};
                                           o.showElapsed = false;
                                           o.twelveHour = true;
                                           o.folded = true;
                                           o.audience = true;
                                       })
                                    << true;
        // A programme's file is taken from where the command was given.
        QTest::newRow("programme, relative")
            << Line({"--programme", "day.csv"}) << Options([](TLaunchOptions& o) {
                   // The directory is asked for inside the lambda, as it can't be captured. It
                   // must be the one the parser sees, so no test may change the current directory
                   // in between.
                   o.programme.file = QDir::currentPath().toStdString() + "/day.csv";
               })
            << false;
        QTest::newRow("programme, absolute, with =")
            << Line({"--programme=/srv/talks/day.csv"})
            << Options([](TLaunchOptions& o) { o.programme.file = "/srv/talks/day.csv"; }) << false;
        // A move alone leaves ChangesClock false, even though the item it leads to sets the
        // period.
        QTest::newRow("next") << Line({"--next"}) << Options([](TLaunchOptions& o) {
            o.programme.step = TProgrammeOptions::TStep::Next;
        }) << false;
        QTest::newRow("previous") << Line({"--previous"}) << Options([](TLaunchOptions& o) {
            o.programme.step = TProgrammeOptions::TStep::Previous;
        }) << false;
        // People count items from one, the options from zero: 3 becomes 2.
        QTest::newRow("item counted from one")
            << Line({"--item", "3"}) << Options([](TLaunchOptions& o) {
                   o.programme.step = TProgrammeOptions::TStep::Item;
                   o.programme.item = 2;
               })
            << false;
        // A file and a move go together, and so does a view, while a limit or a start beside them
        // is refused. The true comes from --remaining alone; the programme rows without it expect
        // false.
        QTest::newRow("programme, an item and a view")
            << Line({"--programme", "/p.csv", "--item=1", "--remaining"})
            << Options([](TLaunchOptions& o) {
                   o.programme.file = "/p.csv";
                   o.programme.step = TProgrammeOptions::TStep::Item;
                   o.showElapsed = false;
               })
            << true;
    }

    // Unlike the rows above, these don't say whether the clock changes; only the action and the
    // options are compared.
    void runsExam_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TLaunchOptions>("expected");
        // The space after the comma is skipped, and the order given is kept: first 25 percent,
        // then 15 minutes.
        QTest::newRow("allowances")
            << Line({"--allowances", "25%, +15"}) << Options([](TLaunchOptions& o) {
                   o.exam.allowances = {
                       {{TAllowance::TKind::Percent, 25}, {TAllowance::TKind::Minutes, 15}}};
               });
        // An empty value gives a list that is present but empty, which differs from options where
        // allowances were never mentioned.
        QTest::newRow("no allowances")
            << Line({"--allowances="})
            << Options([](TLaunchOptions& o) { o.exam.allowances = std::vector<TAllowance>{}; });
        QTest::newRow("details, and a stop")
            << Line({"--subject", "数学", "--paper", "第1部", "--centre", "12345", "--stop"})
            << Options([](TLaunchOptions& o) {
                   o.exam.subject = "数学";
                   o.exam.paper = "第1部";
                   o.exam.centre = "12345";
                   o.exam.stop = true;
               });
        QTest::newRow("a flashing message")
            << Line({"--message", "あと5分", "--flash"}) << Options([](TLaunchOptions& o) {
                   o.message.text = "あと5分";
                   o.message.flash = true;
               });
        QTest::newRow("a note") << Line({"--note", "受験者が 9:12 に入室"})
                                << Options(
                                       [](TLaunchOptions& o) { o.note = "受験者が 9:12 に入室"; });
        // A note is not exclusive: it may be given along with a command that acts on the exam.
        QTest::newRow("a note beside a stop")
            << Line({"--stop", "--note=避難"}) << Options([](TLaunchOptions& o) {
                   o.exam.stop = true;
                   o.note = "避難";
               });
        QTest::newRow("clear the message")
            << Line({"--clear-message"})
            << Options([](TLaunchOptions& o) { o.message.clear = true; });
        QTest::newRow("resume") << Line({"--resume"})
                                << Options([](TLaunchOptions& o) { o.exam.resume = true; });
        // The address and port stay one text, just as given; the parser checks them but doesn't
        // split them in the options.
        QTest::newRow("web on the local network")
            << Line({"--web", "0.0.0.0:8730"})
            << Options([](TLaunchOptions& o) { o.web.listen = "0.0.0.0:8730"; });
        // The brackets part the colons of an IPv6 address from the one before the port, and they
        // are kept in the stored text.
        QTest::newRow("web on IPv6 loopback, with new tokens")
            << Line({"--web=[::1]:80", "--renew-web-tokens"}) << Options([](TLaunchOptions& o) {
                   o.web.listen = "[::1]:80";
                   o.web.renewTokens = true;
               });
        QTest::newRow("no web") << Line({"--no-web"})
                                << Options([](TLaunchOptions& o) { o.web.off = true; });
        // Made absolute in the same way as a programme's file, so the path holds wherever the
        // clock runs.
        QTest::newRow("papers, relative")
            << Line({"--papers", "hall.csv"}) << Options([](TLaunchOptions& o) {
                   o.exam.papersFile = QDir::currentPath().toStdString() + "/hall.csv";
               });
        QTest::newRow("papers, absolute, with =")
            << Line({"--papers=/srv/exam/hall.csv"})
            << Options([](TLaunchOptions& o) { o.exam.papersFile = "/srv/exam/hall.csv"; });
        // Counted from one on the command line and from zero in the options, like a programme's
        // item: 3 becomes 2.
        QTest::newRow("a paper stopped, counted from one")
            << Line({"--stop-paper", "3"})
            << Options([](TLaunchOptions& o) { o.exam.stopPaper = 2; });
        QTest::newRow("a paper resumed, beside the room's stop")
            << Line({"--resume-paper=1", "--stop"}) << Options([](TLaunchOptions& o) {
                   // Zero is a real paper here, the first one, so it must stay distinct from no
                   // paper given.
                   o.exam.resumePaper = 0;
                   // The room's stop and a paper's resume concern different things and don't
                   // clash, whereas --stop with --resume does.
                   o.exam.stop = true;
               });
        // Broker and room are stored as two separate texts, and either may be given without the
        // other, as the next row shows for the broker.
        QTest::newRow("a broker and a room")
            << Line({"--mqtt", "broker.local:1883", "--room=hall-2"})
            << Options([](TLaunchOptions& o) {
                   o.mqtt.broker = "broker.local:1883";
                   o.mqtt.room = "hall-2";
               });
        QTest::newRow("a broker on IPv6")
            << Line({"--mqtt", "[::1]:8883"})
            << Options([](TLaunchOptions& o) { o.mqtt.broker = "[::1]:8883"; });
        QTest::newRow("no broker")
            << Line({"--no-mqtt"}) << Options([](TLaunchOptions& o) { o.mqtt.off = true; });
    }

    void runsExam() {
        QFETCH(QStringList, arguments);
        QFETCH(TLaunchOptions, expected);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, TAction::Run);
        // Both sides are described in the message, since a bare == would only report that it was
        // false.
        QVERIFY2(line.options == expected,
                 qPrintable(Describe(line.options) + QStringLiteral(" != ") + Describe(expected)));
    }

    void runs() {
        QFETCH(QStringList, arguments);
        QFETCH(TLaunchOptions, expected);
        QFETCH(bool, changesClock);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, TAction::Run);
        // A line that runs has nothing to print; any text here would mean that a refusal or a help
        // text had been mixed in.
        QCOMPARE(line.text, QString());
        QCOMPARE(line.ExitCode(), 0);
        QVERIFY2(line.options == expected,
                 qPrintable(Describe(line.options) + QStringLiteral(" != ") + Describe(expected)));
        QCOMPARE(line.options.ChangesClock(), changesClock);
    }

    // Messages are given without the "pavrelo: " in front and the line end behind, which the test
    // adds. They are compared to the letter, so a reworded message has to be changed here too.
    void refuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        // The first three are worded as QCommandLineParser words its errors, with a capital and a
        // full stop. The others name the option or the argument at fault.
        QTest::newRow("unknown option") << Line({"--bogus"}) << "Unknown option 'bogus'.";
        QTest::newRow("missing value") << Line({"--limit"}) << "Missing value after '--limit'.";
        QTest::newRow("value for a flag")
            << Line({"--12h=yes"}) << "Unexpected value after '--12h'.";
        QTest::newRow("argument") << Line({"10:00"}) << "unexpected argument '10:00'";
        QTest::newRow("limit too long")
            << Line({"--limit", "73:00"})
            << "--limit 73:00 is out of range: 0:00 (no limit) to 72:00";
        // Hours and minutes have to be judged together: 72 hours alone would pass, but 72:30 is
        // 4350 minutes and the most is 4320.
        QTest::newRow("72 hours and some")
            << Line({"--limit", "72:30"})
            << "--limit 72:30 is out of range: 0:00 (no limit) to 72:00";
        QTest::newRow("limit not H:MM")
            << Line({"--limit", "90m"})
            << "--limit wants hours and minutes as H:MM (1:30), not '90m'";
        // Leads are minutes before the end, so 5,10 would bring red at ten minutes and yellow only
        // at five. The message offers the same two numbers swapped.
        QTest::newRow("red before yellow")
            << Line({"--limit", "1:00", "--warn", "5,10"})
            << "--warn 5,10 would warn red before yellow: give the longer, yellow lead first "
               "(--warn 10,5)";
        // Both leads are equal here, yet the range is what gets reported, not the order.
        QTest::newRow("lead zero") << Line({"--warn", "0,0"})
                                   << "--warn 0,0 is out of range: each lead is 1 to 60 minutes";
        QTest::newRow("no such time")
            << Line({"--start", "25:00"}) << "--start 25:00 is not a valid time";
        QTest::newRow("start not a time")
            << Line({"--start", "soon"})
            << "--start wants now, HH:MM or YYYY-MM-DDTHH:MM (24-hour clock), not 'soon'";
        QTest::newRow("minutes past an hour")
            << Line({"--add-minutes", "61"})
            << "--add-minutes wants whole minutes from -60 to 60, not '61'";
        // A fraction gets the same message as a number out of range, so the accepted form is told
        // either way.
        QTest::newRow("minutes not a number")
            << Line({"--add-minutes", "1.5"})
            << "--add-minutes wants whole minutes from -60 to 60, not '1.5'";
        QTest::newRow("minutes beside a limit")
            << Line({"--limit", "1:00", "--add-minutes", "5"})
            << "--limit and --add-minutes cannot be given together";
        // A move brings a period of its own from the programme, and the message gives that as the
        // reason. The clash with --limit above has no such ending.
        QTest::newRow("minutes beside a move")
            << Line({"--next", "--add-minutes", "5"})
            << "--next and --add-minutes cannot be given together: the programme's item sets the "
               "period";
        QTest::newRow("both spans") << Line({"--elapsed", "--remaining"})
                                    << "--elapsed and --remaining cannot be given together";
        // The message names --12h first although --24h was typed first: the pair has a fixed
        // order, whatever the order of the arguments.
        QTest::newRow("both dials")
            << Line({"--24h", "--12h"}) << "--12h and --24h cannot be given together";
        // The separate form and the one with = count as the same option.
        QTest::newRow("limit twice")
            << Line({"--limit", "1:00", "--limit=2:00"}) << "--limit is given more than once";
        QTest::newRow("start twice")
            << Line({"--start", "10:00", "--start", "10:00"}) << "--start is given more than once";
        QTest::newRow("status and a change")
            << Line({"--status", "--limit", "1:00"}) << "--status takes no other options";
        // Even an option that leaves the clock alone is refused beside --status, and its place
        // before or after makes no difference.
        QTest::newRow("status and a window option")
            << Line({"--folded", "--status"}) << "--status takes no other options";
        QTest::newRow("status and the console")
            << Line({"--status", "--console"}) << "--status takes no other options";
        QTest::newRow("status and a move")
            << Line({"--status", "--next"}) << "--status takes no other options";
        QTest::newRow("report of another kind")
            << Line({"--report", "day.txt"}) << "--report wants a .pdf or .csv file, not 'day.txt'";
        // A suffix with no name before it is not taken for a file of that kind.
        QTest::newRow("report without a name")
            << Line({"--report", "/tmp/.pdf"})
            << "--report wants a .pdf or .csv file, not '/tmp/.pdf'";
        QTest::newRow("report and a change") << Line({"--report", "day.pdf", "--limit", "1:00"})
                                             << "--report takes no other options than --date";
        // Where --status and --report meet, the report's message wins, though --status was typed
        // first.
        QTest::newRow("report and the status") << Line({"--status", "--report", "day.pdf"})
                                               << "--report takes no other options than --date";
        QTest::newRow("report twice") << Line({"--report", "a.pdf", "--report", "b.csv"})
                                      << "--report is given more than once";
        QTest::newRow("a date alone")
            << Line({"--date", "2027-01-01"}) << "--date goes with --report";
        // The shape is right but February has no 30th, so the check goes by the calendar. The next
        // row shows that nothing may follow the day either.
        QTest::newRow("a date of no day") << Line({"--report", "day.csv", "--date", "2027-02-30"})
                                          << "--date wants YYYY-MM-DD, not '2027-02-30'";
        QTest::newRow("a date with a time")
            << Line({"--report", "day.csv", "--date", "2027-01-01T10:00"})
            << "--date wants YYYY-MM-DD, not '2027-01-01T10:00'";
        // One message serves every pairing of the three moves, so it names all of them and not
        // just the two given.
        QTest::newRow("two moves") << Line({"--next", "--item", "2"})
                                   << "--next, --previous and --item cannot be given together";
        QTest::newRow("a move and a limit")
            << Line({"--limit", "0:45", "--next"})
            << "--next and --limit cannot be given together: the programme's item sets the period";
        // A programme's file clashes with a start just as a move does, even when no item is
        // chosen.
        QTest::newRow("a programme and a start")
            << Line({"--programme", "/p.csv", "--start", "now"})
            << "--programme and --start cannot be given together: the programme's item sets the "
               "period";
        QTest::newRow("item zero")
            << Line({"--item", "0"}) << "--item wants an item number from 1, not '0'";
        QTest::newRow("item not a number")
            << Line({"--item", "two"}) << "--item wants an item number from 1, not 'two'";
        // An empty file name is refused, in contrast to --allowances=, where an empty value has a
        // meaning.
        QTest::newRow("programme without a file")
            << Line({"--programme="}) << "--programme wants a file";
        QTest::newRow("stop and resume")
            << Line({"--stop", "--resume"}) << "--stop and --resume cannot be given together";
        QTest::newRow("a flash alone") << Line({"--flash"}) << "--flash goes with --message";
        QTest::newRow("the audience display opened and closed")
            << Line({"--audience", "--close-audience"})
            << "--audience and --close-audience cannot be given together";
        QTest::newRow("two notes")
            << Line({"--note", "a", "--note", "b"}) << "--note is given more than once";
        QTest::newRow("a message and its clearing")
            << Line({"--message", "a", "--clear-message"})
            << "--message and --clear-message cannot be given together";
        QTest::newRow("stop and a start")
            << Line({"--start", "now", "--stop"}) << "--stop and --start cannot be given together";
        // Only the faulty entry is quoted; the 25% before it was fine.
        QTest::newRow("a bad allowance")
            << Line({"--allowances", "25%,lots"}) << "--allowances wants 25% or +15, not 'lots'";
        QTest::newRow("subject twice")
            << Line({"--subject", "a", "--subject", "b"}) << "--subject is given more than once";
        QTest::newRow("programme twice") << Line({"--programme", "/a.csv", "--programme", "/b.csv"})
                                         << "--programme is given more than once";
        // Names are not looked up, not even localhost: the address has to be numeric.
        QTest::newRow("web by name") << Line({"--web", "localhost:8730"})
                                     << "--web wants an IP address, such as 127.0.0.1 or [::1], "
                                        "not 'localhost'";
        QTest::newRow("web without a port")
            << Line({"--web", "127.0.0.1"}) << "--web wants ADDRESS:PORT, such as 127.0.0.1:8730";
        // The port has to be a fixed one, so zero, which asks the system to choose, is out of
        // range.
        QTest::newRow("web on port 0")
            << Line({"--web", "127.0.0.1:0"}) << "--web wants a port from 1 to 65535";
        QTest::newRow("web on and off") << Line({"--web", "127.0.0.1:8730", "--no-web"})
                                        << "--web and --no-web cannot be given together";
        QTest::newRow("web twice") << Line({"--web", "127.0.0.1:1", "--web", "127.0.0.1:2"})
                                   << "--web is given more than once";
        QTest::newRow("papers without a file") << Line({"--papers="}) << "--papers wants a file";
        QTest::newRow("papers twice") << Line({"--papers", "/a.csv", "--papers", "/b.csv"})
                                      << "--papers is given more than once";
        QTest::newRow("paper zero")
            << Line({"--stop-paper", "0"}) << "--stop-paper wants a paper number from 1, not '0'";
        QTest::newRow("paper not a number")
            << Line({"--resume-paper", "two"})
            << "--resume-paper wants a paper number from 1, not 'two'";
        // The two options clash even when they concern different papers, here 1 and 2.
        QTest::newRow("a paper stopped and resumed")
            << Line({"--stop-paper", "1", "--resume-paper", "2"})
            << "--stop-paper and --resume-paper cannot be given together";
        QTest::newRow("a paper stopped twice") << Line({"--stop-paper", "1", "--stop-paper", "2"})
                                               << "--stop-paper is given more than once";
        QTest::newRow("papers and the status")
            << Line({"--papers", "/a.csv", "--status"}) << "--status takes no other options";
        // This message and the one for the room start with the thing refused, not with the
        // option's name.
        QTest::newRow("broker without a port")
            << Line({"--mqtt", "broker.local"})
            << "the broker 'broker.local' is not HOST:PORT with a port from 1 to 65535";
        // A slash parts the levels of an MQTT topic, and it is not among the characters a room may
        // have.
        QTest::newRow("a room with a slash")
            << Line({"--room", "hall/2"})
            << "the room 'hall/2' is not 1 to 32 letters, digits, '-' or '_'";
        QTest::newRow("broker on and off") << Line({"--mqtt", "broker.local:1883", "--no-mqtt"})
                                           << "--mqtt and --no-mqtt cannot be given together";
        QTest::newRow("room twice")
            << Line({"--room", "a", "--room", "b"}) << "--room is given more than once";
    }

    // A later start hands the running clock its programme's path as it meant it, whatever the
    // running clock's own directory.
    void forwardedProgrammePathsAreAbsolute_data() {
        // These lists lack the program's path, so Line is not used: the function gets the options
        // alone and must not skip the first entry.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("forwarded");
        const QString here = QDir::currentPath();
        QTest::newRow("separate") << QStringList{"--programme", "day.csv", "--next"}
                                  << QStringList{"--programme", here + "/day.csv", "--next"};
        // The ".." is folded away and not just appended: from /a/b the result is /a/day.csv. The
        // option and its value stay joined by the =.
        QTest::newRow("joined") << QStringList{"--programme=../day.csv"}
                                << QStringList{"--programme=" +
                                               QDir::cleanPath(here + "/../day.csv")};
        QTest::newRow("already absolute")
            << QStringList{"--programme", "/p.csv"} << QStringList{"--programme", "/p.csv"};
        // Both file options are rewritten in one pass, each in the form it was given, separate or
        // joined.
        QTest::newRow("papers, separate")
            << QStringList{"--papers", "hall.csv", "--programme=day.csv"}
            << QStringList{"--papers", here + "/hall.csv", "--programme=" + here + "/day.csv"};
        QTest::newRow("papers, joined")
            << QStringList{"--papers=hall.csv"} << QStringList{"--papers=" + here + "/hall.csv"};
        // Only the option's name decides. The value of --limit looks like a file here but passes
        // unchanged, and nothing is checked for validity.
        QTest::newRow("other options untouched")
            << QStringList{"--limit", "day.csv", "--item", "2"}
            << QStringList{"--limit", "day.csv", "--item", "2"};
    }

    void forwardedProgrammePathsAreAbsolute() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, forwarded);
        QCOMPARE(WithAbsoluteProgramme(arguments), forwarded);
    }

    void refuses() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, TAction::Fail);
        QCOMPARE(line.ExitCode(), 2);
        QCOMPARE(line.text, QStringLiteral("pavrelo: ") + message + QLatin1Char('\n'));
        // A refused line hands back default options, even where valid ones came before the fault,
        // so half a command can't be carried out.
        QCOMPARE(line.options, TLaunchOptions{});
    }

    // Help and version win over any fault in the same line, as with 99:00, which alone would be
    // refused. Someone who got an option wrong can thus still ask for help.
    void printsAndEnds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");

        QTest::newRow("--help") << Line({"--help"}) << true;
        QTest::newRow("-h") << Line({"-h"}) << true;
        QTest::newRow("help over a bad value") << Line({"--limit", "99:00", "--help"}) << true;
        QTest::newRow("help over a clash") << Line({"--12h", "--24h", "-h"}) << true;
        QTest::newRow("--version") << Line({"--version"}) << false;
        QTest::newRow("-v") << Line({"-v"}) << false;
        QTest::newRow("version over a bad value") << Line({"--warn", "5,10", "--version"}) << false;
    }

    void printsAndEnds() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, TAction::Print);
        QCOMPARE(line.ExitCode(), 0);
        // The help text is only checked at its start and its end; its options are looked for in
        // helpNamesEveryOption. The version line is short enough to compare whole.
        if (help) {
            QVERIFY2(line.text.startsWith(QStringLiteral("Usage: pavrelo [options]\n")),
                     qPrintable(line.text));
            QVERIFY(line.text.endsWith(QLatin1Char('\n')));
        } else {
            QCOMPARE(line.text, QStringLiteral("Pavrelo 9.8\n"));
        }
    }

    void helpNamesEveryOption() {
        const QString help = ParseCommandLine(Line({"--help"})).text;
        // The names of the values are part of the search, so renaming <H:MM> in the help fails
        // here as well. The list is kept by hand: an option added to the parser is not looked for
        // until it is added here.
        for (const char* option : {"-h, --help",
                                   "-v, --version",
                                   "--limit <H:MM>",
                                   "--warn <Y,R>",
                                   "--start <HH:MM>",
                                   "--elapsed",
                                   "--remaining",
                                   "--12h",
                                   "--24h",
                                   "--folded",
                                   "--audience",
                                   "--close-audience",
                                   "--console",
                                   "--status",
                                   "--programme <FILE>",
                                   "--next",
                                   "--previous",
                                   "--item <N>",
                                   "--allowances <LIST>",
                                   "--stop",
                                   "--resume",
                                   "--subject <TEXT>",
                                   "--paper <TEXT>",
                                   "--centre <TEXT>",
                                   "--message <TEXT>",
                                   "--flash",
                                   "--clear-message",
                                   "--report <FILE>",
                                   "--date <YYYY-MM-DD>",
                                   "--note <TEXT>"}) {
            QVERIFY2(help.contains(QLatin1String(option)), option);
        }
        // Qt's addHelpOption brings --help-all along in newer versions; the program's help must
        // not offer it.
        QVERIFY2(!help.contains(QStringLiteral("--help-all")), qPrintable(help));
    }

    void reportWithItsDay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("day");
        const QString here = QDir::currentPath();
        // Without --date the day is left empty, and the parser doesn't fill in today's date
        // itself.
        QTest::newRow("pdf, today")
            << Line({"--report", "/srv/day.pdf"}) << QStringLiteral("/srv/day.pdf") << QString();
        // Capitals in the suffix are accepted, and the path keeps them as typed.
        QTest::newRow("csv of a day")
            << Line({"--report=/srv/Day.CSV", "--date", "2026-12-31"})
            << QStringLiteral("/srv/Day.CSV") << QStringLiteral("2026-12-31");
        // --date may come before the --report it belongs to, so the pair can only be judged once
        // the whole line has been read.
        QTest::newRow("relative, made absolute")
            << Line({"--date=2027-01-01", "--report", "reports/day.pdf"})
            << here + QStringLiteral("/reports/day.pdf") << QStringLiteral("2027-01-01");
    }

    // The report is written by the start itself, with no clock: its path is absolute.
    void reportWithItsDay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QFETCH(QString, day);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, TAction::WriteReport);
        QCOMPARE(line.reportPath, path);
        QCOMPARE(line.reportDay, day);
        // The path and the day have fields of their own on the line; the launch options stay
        // untouched.
        QCOMPARE(line.options, TLaunchOptions{});
    }

    // A status query succeeds with nothing to print at this point, as the parser only names the
    // action to take.
    void statusAlone() {
        const TCommandLine line = ParseCommandLine(Line({"--status"}));
        QCOMPARE(line.action, TAction::QueryStatus);
        QCOMPARE(line.ExitCode(), 0);
        QCOMPARE(line.text, QString());
    }

    // A list without even the program name asks for nothing.
    void emptyListRuns() {
        // There is no first entry to skip here, so the parser must not rely on one. The result is
        // the same as for a start without options.
        const TCommandLine line = ParseCommandLine({});
        QCOMPARE(line.action, TAction::Run);
        QCOMPARE(line.options, TLaunchOptions{});
    }

    // Faults found after parsing are given the same form as the parser's own: the prefix, the line
    // end and exit code 2. The text passed in must therefore have neither prefix nor line end.
    void failureFromTheCore() {
        const TCommandLine line = CommandLineFailure("--start 10:30 is too far");
        QCOMPARE(line.action, TAction::Fail);
        QCOMPARE(line.ExitCode(), 2);
        QCOMPARE(line.text, QStringLiteral("pavrelo: --start 10:30 is too far\n"));
    }
};

// Makes a QCoreApplication only, so these tests run without a display; the application version
// still has an object to belong to.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"

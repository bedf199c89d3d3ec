/*
 * Turns the program's arguments into one TCommandLine: the options to carry out, a text to print,
 * a status query, a report to write, or a failure with its reason. ParseCommandLine registers the
 * options, lets Qt split the arguments, answers help and version, has MisuseOf refuse repeats and
 * clashes, and then has ReadCommand read the values. The readers rely on that order, since they
 * take it as settled that opposite options are not both given. A reader that returns false has set
 * error; a check that returns an empty text found nothing wrong. WithAbsoluteFile works apart from
 * this, on the raw arguments.
 */
#include "model/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/IsoMoment.h"
#include "core/MqttAddress.h"
#include "core/ReportTables.h"
#include "core/WebAddress.h"

namespace {

const QString kProgramName = QStringLiteral("pavrelo");
const QString kApplicationName = QStringLiteral("Pavrelo");

// Every option the program knows, registered with one parser.
struct TProgramOptions {
    // Help and version are plain options here, not Qt's built-in ones, so ParseCommandLine decides
    // when to answer them. The misuse messages name an option by its first name: one with a short
    // name first, like this, would appear there as --h.
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and ends.")};
    QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and ends.")};
    // The third argument names the value and makes the option take one; an option without it is a
    // flag, read with isSet.
    QCommandLineOption limit{QStringLiteral("limit"),
                             QStringLiteral("Time limit, from 0:00 (no limit) to 72:00."),
                             QStringLiteral("H:MM")};
    QCommandLineOption warn{QStringLiteral("warn"),
                            QStringLiteral("Yellow and red warnings, minutes before the end (1 to "
                                           "60, yellow first); turns the warnings on."),
                            QStringLiteral("Y,R")};
    QCommandLineOption start{
        QStringLiteral("start"),
        QStringLiteral("Start of the period: now (to the second), a time of day "
                       "(the nearest one) or YYYY-MM-DDTHH:MM, within one "
                       "day of the launch."),
        QStringLiteral("HH:MM")};
    QCommandLineOption addMinutes{
        QStringLiteral("add-minutes"),
        QStringLiteral("Moves the end by N minutes, -60 to 60; the limit stays at least 0:01."),
        QStringLiteral("N")};
    QCommandLineOption elapsed{QStringLiteral("elapsed"),
                               QStringLiteral("Shows the elapsed time.")};
    QCommandLineOption remaining{QStringLiteral("remaining"),
                                 QStringLiteral("Shows the remaining time.")};
    QCommandLineOption twelveHour{QStringLiteral("12h"), QStringLiteral("Uses the 12-hour clock.")};
    QCommandLineOption twentyFourHour{QStringLiteral("24h"),
                                      QStringLiteral("Uses the 24-hour clock.")};
    QCommandLineOption folded{QStringLiteral("folded"),
                              QStringLiteral("Starts folded into the notification area.")};
    QCommandLineOption audience{QStringLiteral("audience"),
                                QStringLiteral("Opens the audience display.")};
    QCommandLineOption console{QStringLiteral("console"),
                               QStringLiteral("Opens the operator's console.")};
    QCommandLineOption closeAudience{QStringLiteral("close-audience"),
                                     QStringLiteral("Closes the audience display.")};
    QCommandLineOption status{QStringLiteral("status"),
                              QStringLiteral("Prints the running clock's status and ends.")};
    QCommandLineOption programme{QStringLiteral("programme"),
                                 QStringLiteral("Loads a programme of periods from a CSV file; "
                                                "its first item waits for --next unless it "
                                                "starts at a fixed time."),
                                 QStringLiteral("FILE")};
    QCommandLineOption next{QStringLiteral("next"),
                            QStringLiteral("Starts the programme's next item now.")};
    QCommandLineOption previous{QStringLiteral("previous"),
                                QStringLiteral("Starts the programme's previous item now.")};
    QCommandLineOption item{QStringLiteral("item"),
                            QStringLiteral("Starts the programme's item N (from 1) now."),
                            QStringLiteral("N")};
    QCommandLineOption allowances{
        QStringLiteral("allowances"),
        QStringLiteral("Extra-time finishes: shares of the limit or minutes, such as 25%,50%,+15; "
                       "empty for none."),
        QStringLiteral("LIST")};
    QCommandLineOption stop{QStringLiteral("stop"),
                            QStringLiteral("Stops the clock: the span stands, and the end and "
                                           "every finish move on by the time stopped.")};
    QCommandLineOption resume{QStringLiteral("resume"),
                              QStringLiteral("Lets a stopped clock run on.")};
    QCommandLineOption papers{
        QStringLiteral("papers"),
        QStringLiteral("Sits the papers of a CSV file (subject, paper, duration, start, "
                       "allowances); the main clock follows the one that finishes last."),
        QStringLiteral("FILE")};
    QCommandLineOption stopPaper{QStringLiteral("stop-paper"),
                                 QStringLiteral("Stops paper N (from 1) on its own: its finishes "
                                                "move on by the time stopped."),
                                 QStringLiteral("N")};
    QCommandLineOption resumePaper{QStringLiteral("resume-paper"),
                                   QStringLiteral("Lets paper N (from 1) run on, or starts it "
                                                  "when it starts later."),
                                   QStringLiteral("N")};
    QCommandLineOption subject{QStringLiteral("subject"),
                               QStringLiteral("The examination's subject, shown to the room."),
                               QStringLiteral("TEXT")};
    QCommandLineOption paper{QStringLiteral("paper"),
                             QStringLiteral("The examination's paper, shown to the room."),
                             QStringLiteral("TEXT")};
    QCommandLineOption message{QStringLiteral("message"),
                               QStringLiteral("Shows a message to the presenter on the audience "
                                              "display."),
                               QStringLiteral("TEXT")};
    QCommandLineOption flash{QStringLiteral("flash"),
                             QStringLiteral("Shows the --message flashing.")};
    QCommandLineOption clearMessage{QStringLiteral("clear-message"),
                                    QStringLiteral("Takes the message to the presenter away.")};
    QCommandLineOption centre{QStringLiteral("centre"),
                              QStringLiteral("The centre number, shown to the room."),
                              QStringLiteral("TEXT")};
    QCommandLineOption web{QStringLiteral("web"),
                           QStringLiteral("Serves the clock's page and HTTP API on the address "
                                          "and port: 127.0.0.1:8730 for this computer only, "
                                          "0.0.0.0:8730 for the local network; kept for later "
                                          "runs."),
                           QStringLiteral("ADDRESS:PORT")};
    QCommandLineOption noWeb{QStringLiteral("no-web"),
                             QStringLiteral("Turns the web server off, for this and later runs.")};
    QCommandLineOption note{QStringLiteral("note"),
                            QStringLiteral("Adds a note to the journal, up to 500 characters."),
                            QStringLiteral("TEXT")};
    QCommandLineOption renewWebTokens{
        QStringLiteral("renew-web-tokens"),
        QStringLiteral("Makes new tokens for the web page and the HTTP API; the old addresses "
                       "stop working.")};

    QCommandLineOption mqtt{QStringLiteral("mqtt"),
                            QStringLiteral("Publishes the room's state to the MQTT broker at "
                                           "the host and port and takes commands through it; "
                                           "kept for later runs. The login is read from the "
                                           "settings file only."),
                            QStringLiteral("HOST:PORT")};
    QCommandLineOption room{QStringLiteral("room"),
                            QStringLiteral("The room's id in the broker's topics: letters, digits, "
                                           "- and _, at most 32; kept for later runs."),
                            QStringLiteral("ID")};
    QCommandLineOption noMqtt{QStringLiteral("no-mqtt"),
                              QStringLiteral("Leaves the MQTT broker, for this and later runs.")};

    QCommandLineOption report{
        QStringLiteral("report"),
        QStringLiteral("Writes the day's reports from its journal to a .pdf or .csv file and "
                       "ends."),
        QStringLiteral("FILE")};
    QCommandLineOption date{QStringLiteral("date"),
                            QStringLiteral("The day of the --report, today unless given."),
                            QStringLiteral("YYYY-MM-DD")};

    // Runs once the members above are built and registers them; the help lists them in this order.
    // An option declared but left out of these lists would be refused by the parser as unknown.
    explicit TProgramOptions(QCommandLineParser& parser) {
        parser.addOptions(
            {help,      version,    limit,          warn,     start,    addMinutes,    elapsed,
             remaining, twelveHour, twentyFourHour, folded,   audience, closeAudience, console,
             status,    programme,  next,           previous, item,     allowances,    stop,
             resume,    subject,    paper,          centre,   message,  flash,         clearMessage,
             web,       noWeb,      renewWebTokens});
        parser.addOptions({report, date, note});
        parser.addOptions({papers, stopPaper, resumePaper});
        parser.addOptions({mqtt, room, noMqtt});
    }
};

// Makes a whole line of the reason, such as "pavrelo: --flash goes with --message" and a newline.
// The result is a fresh one, so options half read before the failure do not travel with it.
TCommandLine Failure(const QString& reason) {
    TCommandLine result;
    result.action = TCommandLine::TAction::Fail;
    result.text = kProgramName + QStringLiteral(": ") + reason + QLatin1Char('\n');
    return result;
}

TCommandLine Printed(const QString& text) {
    TCommandLine result;
    result.action = TCommandLine::TAction::Print;
    result.text = text;
    return result;
}

// Qt names the program after its path, or not at all before the application object exists.
QString HelpText(const QCommandLineParser& parser) {
    // helpText begins with Qt's own usage line; the section from 1 on cuts it off, and the line
    // built here takes its place.
    return QStringLiteral("Usage: %1 [options]\n").arg(kProgramName) +
           parser.helpText().section(QLatin1Char('\n'), 1);
}

QString VersionText() {
    // Reads the version from QCoreApplication, which has to be told it before the command line is
    // parsed.
    return kApplicationName + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
           QLatin1Char('\n');
}

// The first option among these given more than once: a later value would quietly win.
QString RepeatedOption(const QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    // Counts values, so it suits options that take one; a flag has none and may be repeated. The
    // name comes back without dashes, which the callers add: --limit 1:00 --limit 2:00 gives
    // "limit".
    for (const QCommandLineOption& option : options) {
        if (parser.values(option).size() > 1) {
            return option.names().constFirst();
        }
    }
    return {};
}

// The first of the options given, by its name; empty when none is.
QString FirstGiven(const QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    // The order of the list decides, not that of the command line: with --start 9:00 --limit 1:00,
    // a list that begins with limit gives "--limit".
    for (const QCommandLineOption& option : options) {
        if (parser.isSet(option)) {
            return QStringLiteral("--") + option.names().constFirst();
        }
    }
    return {};
}

// A programme's item sets the period's limit, warnings and start itself, so they are not given
// beside a move in the programme; only one move is taken at a time.
QString ProgrammeMisuse(const QCommandLineParser& parser, const TProgramOptions& o) {
    // --programme is not among the moves, so a file and one move in it can be given in the same
    // command.
    const QList<QCommandLineOption> moves{o.next, o.previous, o.item};
    int movesGiven = 0;
    for (const QCommandLineOption& move : moves) {
        movesGiven += parser.isSet(move) ? 1 : 0;
    }
    if (movesGiven > 1) {
        return QStringLiteral("--next, --previous and --item cannot be given together");
    }
    // Both names go into the message: --item 2 --warn 10,5 is refused with "--item and --warn
    // cannot be given together". --programme counts here even without a move.
    const QString programme = FirstGiven(parser, {o.programme, o.next, o.previous, o.item});
    const QString period = FirstGiven(parser, {o.limit, o.warn, o.start, o.addMinutes});
    if (!programme.isEmpty() && !period.isEmpty()) {
        return QStringLiteral(
                   "%1 and %2 cannot be given together: the programme's item sets the "
                   "period")
            .arg(programme, period);
    }
    return {};
}

QString PapersMisuse(const QCommandLineParser& parser, const TProgramOptions& o) {
    // --papers may stand beside a stop or a resume; stopping and resuming in one command is
    // refused even for two different papers.
    const QString repeated = RepeatedOption(parser, {o.papers, o.stopPaper, o.resumePaper});
    if (!repeated.isEmpty()) {
        return QStringLiteral("--%1 is given more than once").arg(repeated);
    }
    if (parser.isSet(o.stopPaper) && parser.isSet(o.resumePaper)) {
        return QStringLiteral("--stop-paper and --resume-paper cannot be given together");
    }
    return {};
}

// Arguments the program does not take, a value given twice, options that exclude each other.
QString MisuseOf(const QCommandLineParser& parser, const TProgramOptions& o) {
    // The checks run in turn and the first that fails gives the reason, so one message comes back
    // however much is wrong. A word that belongs to no option, such as 1:30 by itself, ends here.
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("unexpected argument '%1'")
            .arg(parser.positionalArguments().constFirst());
    }
    // The options that take a value are listed by hand: a new one missing both here and in
    // PapersMisuse would be read by its last value without a word.
    const QString repeated =
        RepeatedOption(parser, {o.limit, o.warn, o.start, o.addMinutes, o.programme, o.item,
                                o.allowances, o.subject, o.paper, o.centre, o.message, o.web,
                                o.mqtt, o.room, o.report, o.date, o.note});
    if (!repeated.isEmpty()) {
        return QStringLiteral("--%1 is given more than once").arg(repeated);
    }
    // --limit sets the limit anew while --add-minutes moves the end there is, so together the
    // outcome would hang on which is applied first.
    if (parser.isSet(o.limit) && parser.isSet(o.addMinutes)) {
        return QStringLiteral("--limit and --add-minutes cannot be given together");
    }
    if (parser.isSet(o.elapsed) && parser.isSet(o.remaining)) {
        return QStringLiteral("--elapsed and --remaining cannot be given together");
    }
    if (parser.isSet(o.twelveHour) && parser.isSet(o.twentyFourHour)) {
        return QStringLiteral("--12h and --24h cannot be given together");
    }
    if (parser.isSet(o.stop) && parser.isSet(o.resume)) {
        return QStringLiteral("--stop and --resume cannot be given together");
    }
    if (parser.isSet(o.message) && parser.isSet(o.clearMessage)) {
        return QStringLiteral("--message and --clear-message cannot be given together");
    }
    if (parser.isSet(o.flash) && !parser.isSet(o.message)) {
        return QStringLiteral("--flash goes with --message");
    }
    if (parser.isSet(o.audience) && parser.isSet(o.closeAudience)) {
        return QStringLiteral("--audience and --close-audience cannot be given together");
    }
    // ReadWeb sets listen and off independently, and ReadMqtt does so with broker and off; this
    // check and the next keep both from being set by one command.
    if (parser.isSet(o.web) && parser.isSet(o.noWeb)) {
        return QStringLiteral("--web and --no-web cannot be given together");
    }
    if (parser.isSet(o.mqtt) && parser.isSet(o.noMqtt)) {
        return QStringLiteral("--mqtt and --no-mqtt cannot be given together");
    }
    // Whether a stop may be taken depends on the start: a new one is given on its own.
    if (parser.isSet(o.stop) && parser.isSet(o.start)) {
        return QStringLiteral("--stop and --start cannot be given together");
    }
    if (QString papers = PapersMisuse(parser, o); !papers.isEmpty()) {
        return papers;
    }
    return ProgrammeMisuse(parser, o);
}

// Reads an option through its own parse function. An option not given counts as success and leaves
// into alone, so an unset value keeps meaning that nothing was asked for. A refused one empties
// into, puts the parse function's reason in error and returns false. parse works on a temporary
// string, so T must not keep a view into it.
template <typename T>
bool ReadValue(const QCommandLineParser& parser, const QCommandLineOption& option,
               TOptionValue<T> (*parse)(std::string_view), std::optional<T>& into, QString& error) {
    if (!parser.isSet(option)) {
        return true;
    }
    const TOptionValue<T> read = parse(parser.value(option).toStdString());
    into = read.value;
    error = QString::fromStdString(read.error);
    return read.value.has_value();
}

// An item number from 1, as the command line counts them.
std::optional<int> ItemNumber(const QString& text) {
    // toInt clears read for an empty text, for letters and for a number too large for int; 0 and
    // below are turned away by the second test. "3" gives 3, "0" and "x" give nothing. There is no
    // upper limit, as the number of items is not known here.
    bool read = false;
    const int number = text.toInt(&read);
    if (!read || number < 1) {
        return std::nullopt;
    }
    return number;
}

// A file taken from where the command was given.
bool ReadFile(const QCommandLineParser& parser, const QCommandLineOption& option,
              std::optional<std::string>& file, QString& error) {
    if (!parser.isSet(option)) {
        return true;
    }
    const QString given = parser.value(option);
    // --papers= arrives as set but empty, and is refused before a path is made of it.
    if (given.isEmpty()) {
        error = QStringLiteral("--%1 wants a file").arg(option.names().constFirst());
        return false;
    }
    // Made absolute against this process's working directory, since the running clock that is
    // passed the options may have another. Whether the file exists is not checked here.
    file = QFileInfo(given).absoluteFilePath().toStdString();
    return true;
}

// Fills the file and the step separately, so one command can load a programme and move in it.
// Without a move, step keeps its default.
bool ReadProgramme(const QCommandLineParser& parser, const TProgramOptions& o,
                   TProgrammeOptions& programme, QString& error) {
    if (!ReadFile(parser, o.programme, programme.file, error)) {
        return false;
    }
    // The chain has no clash to settle: MisuseOf has already refused two moves together.
    if (parser.isSet(o.next)) {
        programme.step = TProgrammeOptions::TStep::Next;
    } else if (parser.isSet(o.previous)) {
        programme.step = TProgrammeOptions::TStep::Previous;
    } else if (parser.isSet(o.item)) {
        const std::optional<int> number = ItemNumber(parser.value(o.item));
        if (!number) {
            error = QStringLiteral("--item wants an item number from 1, not '%1'")
                        .arg(parser.value(o.item));
            return false;
        }
        programme.step = TProgrammeOptions::TStep::Item;
        // Counted from 0 inside and from 1 on the command line: --item 3 stores 2. ItemNumber has
        // ruled out 0, so the index cannot be negative.
        programme.item = *number - 1;
    }
    return true;
}

std::optional<std::string> TextOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& option) {
    // Tells an option not given (nullopt) from one given empty (an empty string), so --subject=
    // stays a request of its own. The text is passed on as UTF-8.
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    return parser.value(option).toStdString();
}

// A paper number from 1 into its index.
bool ReadPaperNumber(const QCommandLineParser& parser, const QCommandLineOption& option,
                     std::optional<int>& index, QString& error) {
    if (!parser.isSet(option)) {
        return true;
    }
    const std::optional<int> number = ItemNumber(parser.value(option));
    if (!number) {
        error = QStringLiteral("--%1 wants a paper number from 1, not '%2'")
                    .arg(option.names().constFirst(), parser.value(option));
        return false;
    }
    // --stop-paper 1 stores 0. The upper end is not checked, since the number of papers is not
    // known here.
    index = *number - 1;
    return true;
}

bool ReadPapers(const QCommandLineParser& parser, const TProgramOptions& o, TExamOptions& exam,
                QString& error) {
    // The && stops at the first refusal, so error holds the reason of the option that failed and
    // the later ones are not read.
    return ReadFile(parser, o.papers, exam.papersFile, error) &&
           ReadPaperNumber(parser, o.stopPaper, exam.stopPaper, error) &&
           ReadPaperNumber(parser, o.resumePaper, exam.resumePaper, error);
}

bool ReadExam(const QCommandLineParser& parser, const TProgramOptions& o, TExamOptions& exam,
              QString& error) {
    // --allowances= with nothing after it counts as given, and its empty text goes to
    // ParseAllowances; leaving the option out keeps exam.allowances as it was.
    if (!ReadValue(parser, o.allowances, ParseAllowances, exam.allowances, error)) {
        return false;
    }
    exam.centre = TextOption(parser, o.centre);
    exam.subject = TextOption(parser, o.subject);
    exam.paper = TextOption(parser, o.paper);
    exam.stop = parser.isSet(o.stop);
    exam.resume = parser.isSet(o.resume);
    return ReadPapers(parser, o, exam, error);
}

// Has nothing to refuse, hence no error: MisuseOf has already seen to it that --flash comes with
// --message and that showing and clearing are not asked for together.
void ReadMessage(const QCommandLineParser& parser, const TProgramOptions& o,
                 TMessageOptions& message) {
    message.text = TextOption(parser, o.message);
    message.flash = parser.isSet(o.flash);
    message.clear = parser.isSet(o.clearMessage);
}

bool ReadWeb(const QCommandLineParser& parser, const TProgramOptions& o, TWebOptions& web,
             QString& error) {
    if (parser.isSet(o.web)) {
        const TOptionValue<TWebAddress> address =
            ParseWebAddress(parser.value(o.web).toStdString());
        if (!address.value) {
            error = QString::fromStdString(address.error);
            return false;
        }
        // The parsed address is written back as text, so listen holds the form TWebAddress gives
        // it rather than the characters typed.
        web.listen = address.value->Text();
    }
    web.off = parser.isSet(o.noWeb);
    web.renewTokens = parser.isSet(o.renewWebTokens);
    return true;
}

bool ReadMqtt(const QCommandLineParser& parser, const TProgramOptions& o, TMqttOptions& mqtt,
              QString& error) {
    if (parser.isSet(o.mqtt)) {
        const TOptionValue<TMqttAddress> address =
            ParseMqttAddress(parser.value(o.mqtt).toStdString());
        if (!address.value) {
            error = QString::fromStdString(address.error);
            return false;
        }
        mqtt.broker = address.value->Text();
    }
    // The room is read whether or not --mqtt is given, so it can be changed by itself.
    if (parser.isSet(o.room)) {
        const TOptionValue<std::string> room = ParseMqttRoom(parser.value(o.room).toStdString());
        if (!room.value) {
            error = QString::fromStdString(room.error);
            return false;
        }
        mqtt.room = room.value;
    }
    mqtt.off = parser.isSet(o.noMqtt);
    return true;
}

// The options that reach the clock and the window; the reason when a value is refused.
QString ReadOptions(const QCommandLineParser& parser, const TProgramOptions& o,
                    TLaunchOptions& options) {
    // Reads in a fixed order and stops at the first refusal, whose text is returned; options may
    // then be half filled, and ReadCommand drops them. Since an empty return means success, a
    // parse function that refuses has to give a reason, or the refusal would pass unseen.
    QString error;
    if (!ReadValue(parser, o.limit, ParseLimit, options.limit, error) ||
        !ReadValue(parser, o.warn, ParseWarnings, options.warnings, error) ||
        !ReadValue(parser, o.start, ParseStart, options.start, error) ||
        !ReadValue(parser, o.addMinutes, ParseAddMinutes, options.addMinutes, error)) {
        return error;
    }
    // Two flags for one setting: --elapsed stores true, --remaining false, and with neither the
    // setting is left untouched. Asking for elapsed is enough, as both together were refused
    // before. The clock's --12h and --24h below work the same way.
    if (parser.isSet(o.elapsed) || parser.isSet(o.remaining)) {
        options.showElapsed = parser.isSet(o.elapsed);
    }
    if (parser.isSet(o.twelveHour) || parser.isSet(o.twentyFourHour)) {
        options.twelveHour = parser.isSet(o.twelveHour);
    }
    if (!ReadProgramme(parser, o, options.programme, error) ||
        !ReadExam(parser, o, options.exam, error)) {
        return error;
    }
    ReadMessage(parser, o, options.message);
    options.note = TextOption(parser, o.note);
    if (!ReadWeb(parser, o, options.web, error) || !ReadMqtt(parser, o, options.mqtt, error)) {
        return error;
    }
    options.folded = parser.isSet(o.folded);
    options.audience = parser.isSet(o.audience);
    options.console = parser.isSet(o.console);
    options.closeAudience = parser.isSet(o.closeAudience);
    return {};
}

// A report is written from the journal's file, without a clock: it is given on its own.
TCommandLine ReadReport(const QCommandLineParser& parser, const TProgramOptions& o,
                        const TLaunchOptions& options) {
    const QString file = parser.value(o.report);
    const QString day = parser.value(o.date);
    // Comparing with default options catches whatever left a mark in TLaunchOptions, without a
    // list of names; --status leaves none there and is tested by itself. A new option that sets
    // nothing in TLaunchOptions needs its own test too.
    if (options != TLaunchOptions{} || parser.isSet(o.status)) {
        return Failure(QStringLiteral("--report takes no other options than --date"));
    }
    // Checked at the parse already, so that a wrong suffix is a usage error with its exit code.
    if (ReportFormatOf(file.toStdString()) == TReportFormat::None) {
        return Failure(QStringLiteral("--report wants a .pdf or .csv file, not '%1'").arg(file));
    }
    // Without --date the day is empty and goes into the result that way; no day is chosen here.
    if (parser.isSet(o.date) && !ParseIsoDay(day.toStdString())) {
        return Failure(QStringLiteral("--date wants YYYY-MM-DD, not '%1'").arg(day));
    }
    TCommandLine result;
    result.action = TCommandLine::TAction::WriteReport;
    result.reportPath = QFileInfo(file).absoluteFilePath();
    result.reportDay = day;
    return result;
}

TCommandLine ReadCommand(const QCommandLineParser& parser, const TProgramOptions& o) {
    TCommandLine result;
    // The options are read before the action is chosen, so a refused limit beside --report or
    // --status is answered with the limit's reason. With neither of the two, the action stays as
    // TCommandLine sets it and the options go along with it.
    const QString refused = ReadOptions(parser, o, result.options);
    if (!refused.isEmpty()) {
        return Failure(refused);
    }
    if (parser.isSet(o.report)) {
        return ReadReport(parser, o, result.options);
    }
    if (parser.isSet(o.date)) {
        return Failure(QStringLiteral("--date goes with --report"));
    }
    if (parser.isSet(o.status)) {
        // A request beside the query, as in --status --limit 1:00, is refused rather than quietly
        // dropped.
        if (result.options != TLaunchOptions{}) {
            return Failure(QStringLiteral("--status takes no other options"));
        }
        result.action = TCommandLine::TAction::QueryStatus;
    }
    return result;
}

}  // namespace

int TCommandLine::ExitCode() const {
    // Goes by the action chosen at the parse: kUsageExitCode for a refused command line, 0 for the
    // rest. How the action turns out afterwards is not counted here.
    return action == TAction::Fail ? kUsageExitCode : 0;
}

// The first argument is taken as the program's name, as Qt's parser does, so a list of that alone
// gives a default result with nothing asked. An empty list has no name to skip and gets the same
// result at once.
TCommandLine ParseCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return {};
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pavrelo, a clock for timed talks, lessons and examinations.\n"
                       "Options given while Pavrelo runs are passed to the running clock."));
    const TProgramOptions o(parser);
    // parse reports an error and returns, where process would show it and end the program by
    // itself. The options must be registered by now, which building o has done.
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    // Answered before the misuse checks, so --help --stop --resume still prints the help; an
    // unknown option beside --help is refused above. Given both, help goes before version.
    if (parser.isSet(o.help)) {
        return Printed(HelpText(parser));
    }
    if (parser.isSet(o.version)) {
        return Printed(VersionText());
    }
    const QString misuse = MisuseOf(parser, o);
    if (!misuse.isEmpty()) {
        return Failure(misuse);
    }
    return ReadCommand(parser, o);
}

QStringList WithAbsoluteProgramme(const QStringList& arguments) {
    // The result of the inner call goes through the outer one, so a list that holds both options
    // has both files resolved.
    return WithAbsoluteFile(WithAbsoluteFile(arguments, QStringLiteral("--programme")),
                            QStringLiteral("--papers"));
}

// Makes the file after the option absolute in a copy of the arguments, in both spellings: from
// /exam, --papers day.csv becomes --papers /exam/day.csv, and --papers=day.csv becomes
// --papers=/exam/day.csv. The arguments then name the same file in a process with another working
// directory.
QStringList WithAbsoluteFile(const QStringList& arguments, const QString& option) {
    const QString joined = option + QLatin1Char('=');
    QStringList resolved = arguments;
    for (qsizetype i = 0; i < resolved.size(); ++i) {
        // What follows -- is positional to the parser, so the option's name after it is not an
        // option.
        if (resolved[i] == QStringLiteral("--")) {
            break;
        }
        // A missing or empty value is left as it stands, for the parse to refuse.
        if (resolved[i] == option && i + 1 < resolved.size() && !resolved[i + 1].isEmpty()) {
            // Steps on to the value, so that the loop does not look at it again as an option.
            ++i;
            resolved[i] = QFileInfo(resolved[i]).absoluteFilePath();
        } else if (resolved[i].startsWith(joined) && resolved[i].size() > joined.size()) {
            resolved[i] = joined + QFileInfo(resolved[i].mid(joined.size())).absoluteFilePath();
        }
    }
    return resolved;
}

TCommandLine CommandLineFailure(const std::string& reason) {
    // For refusals found outside the parse: they get the same form, action and exit code as those
    // of ParseCommandLine.
    return Failure(QString::fromStdString(reason));
}

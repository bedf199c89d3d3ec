#include "model/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

const QString kProgramName = QStringLiteral("pavrelo");
const QString kApplicationName = QStringLiteral("Pavrelo");

// Every option the program knows, registered with one parser.
struct TProgramOptions {
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and ends.")};
    QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and ends.")};
    QCommandLineOption limit{QStringLiteral("limit"),
                             QStringLiteral("Time limit, from 0:00 (no limit) to 72:00."),
                             QStringLiteral("H:MM")};
    QCommandLineOption warn{QStringLiteral("warn"),
                            QStringLiteral("Yellow and red warnings, minutes before the end (1 to "
                                           "60, yellow first); turns the warnings on."),
                            QStringLiteral("Y,R")};
    QCommandLineOption start{QStringLiteral("start"),
                             QStringLiteral("Start of the period: now, a time of day (the nearest "
                                            "one) or YYYY-MM-DDTHH:MM, within one day of the "
                                            "launch."),
                             QStringLiteral("HH:MM")};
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
    QCommandLineOption status{QStringLiteral("status"),
                              QStringLiteral("Prints the running clock's status and ends.")};

    explicit TProgramOptions(QCommandLineParser& parser) {
        parser.addOptions({help, version, limit, warn, start, elapsed, remaining, twelveHour,
                           twentyFourHour, folded, audience, status});
    }
};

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
    return QStringLiteral("Usage: %1 [options]\n").arg(kProgramName) +
           parser.helpText().section(QLatin1Char('\n'), 1);
}

QString VersionText() {
    return kApplicationName + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
           QLatin1Char('\n');
}

// The first option among these given more than once: a later value would quietly win.
QString RepeatedOption(const QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    for (const QCommandLineOption& option : options) {
        if (parser.values(option).size() > 1) {
            return option.names().constFirst();
        }
    }
    return {};
}

// Arguments the program does not take, a value given twice, options that exclude each other.
QString MisuseOf(const QCommandLineParser& parser, const TProgramOptions& o) {
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("unexpected argument '%1'")
            .arg(parser.positionalArguments().constFirst());
    }
    const QString repeated = RepeatedOption(parser, {o.limit, o.warn, o.start});
    if (!repeated.isEmpty()) {
        return QStringLiteral("--%1 is given more than once").arg(repeated);
    }
    if (parser.isSet(o.elapsed) && parser.isSet(o.remaining)) {
        return QStringLiteral("--elapsed and --remaining cannot be given together");
    }
    if (parser.isSet(o.twelveHour) && parser.isSet(o.twentyFourHour)) {
        return QStringLiteral("--12h and --24h cannot be given together");
    }
    return {};
}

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

// The options that reach the clock and the window; the reason when a value is refused.
QString ReadOptions(const QCommandLineParser& parser, const TProgramOptions& o,
                    TLaunchOptions& options) {
    QString error;
    if (!ReadValue(parser, o.limit, ParseLimit, options.limit, error) ||
        !ReadValue(parser, o.warn, ParseWarnings, options.warnings, error) ||
        !ReadValue(parser, o.start, ParseStart, options.start, error)) {
        return error;
    }
    if (parser.isSet(o.elapsed) || parser.isSet(o.remaining)) {
        options.showElapsed = parser.isSet(o.elapsed);
    }
    if (parser.isSet(o.twelveHour) || parser.isSet(o.twentyFourHour)) {
        options.twelveHour = parser.isSet(o.twelveHour);
    }
    options.folded = parser.isSet(o.folded);
    options.audience = parser.isSet(o.audience);
    return {};
}

TCommandLine ReadCommand(const QCommandLineParser& parser, const TProgramOptions& o) {
    TCommandLine result;
    const QString refused = ReadOptions(parser, o, result.options);
    if (!refused.isEmpty()) {
        return Failure(refused);
    }
    if (parser.isSet(o.status)) {
        if (result.options != TLaunchOptions{}) {
            return Failure(QStringLiteral("--status takes no other options"));
        }
        result.action = TCommandLine::TAction::QueryStatus;
    }
    return result;
}

}  // namespace

int TCommandLine::ExitCode() const {
    return action == TAction::Fail ? kUsageExitCode : 0;
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return {};
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pavrelo, a clock for timed talks, lessons and examinations.\n"
                       "Options given while Pavrelo runs are passed to the running clock."));
    const TProgramOptions o(parser);
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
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

TCommandLine CommandLineFailure(const std::string& reason) {
    return Failure(QString::fromStdString(reason));
}

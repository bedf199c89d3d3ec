#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/ClockSession.h"
#include "app/SignalCloser.h"
#include "app/SingleInstance.h"
#include "core/IsoMoment.h"
#include "core/JournalEntry.h"
#include "core/JournalFolder.h"
#include "core/SystemTimeSource.h"
#include "journal/JournalStore.h"
#include "journal/ReportWriter.h"
#include "model/CommandLine.h"
#include "model/SettingsLocation.h"
#include "widgets/FormStyle.h"

namespace {

const QString kInstanceKey = QStringLiteral("Pavrelo_BBF7FD47-A455-4649-A1C3-20EBE085527B");

// A later start ends with this code, whatever it handed over.
constexpr int kLaterStartExitCode = -1;
// --status when no clock runs or none answers.
constexpr int kNoClockExitCode = 1;

// Through the X shared-memory extension every repaint first waits for a round trip, so that the
// server is not reading the image while it is drawn on: a second wake-up each tick, and a third
// whenever the reply and the event thread meet. The clock repaints a glyph or two a second, which
// costs less sent with the request itself.
void DrawWithoutSharedMemory() {
    qputenv("QT_XCB_NO_MITSHM", "1");
}

void ShowException(const QString& message) {
    QMessageBox::critical(nullptr, QStringLiteral("Pavrelo"), message);
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// A later start ends without tearing down the program's statics: the bus's thread may still be
// handing on a message from the bus, which would then meet a torn-down type registry and write
// warnings after the start's own one line. Such a start has nothing to save.
[[noreturn]] void EndAtOnce(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

int Fail(const QString& reason) {
    const TCommandLine failure = CommandLineFailure(reason.toStdString());
    Print(stderr, failure.text);
    return failure.ExitCode();
}

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// Prints the running clock's status line. The lock is looked at, never taken: a status bar asks
// every second, and a clock starting meanwhile must find the lock free.
int PrintStatus(const TSingleInstance& instance) {
    QString line;
    if (instance.QueryStatus(line)) {
        Print(stdout, line + QLatin1Char('\n'));
        return 0;
    }
    Print(stderr, instance.HeldElsewhere()
                      ? QStringLiteral("pavrelo: the running clock does not answer\n")
                      : QStringLiteral("pavrelo: no clock is running\n"));
    return kNoClockExitCode;
}

// What a start that found a clock running does: hands it the options, or asks it to come
// forward.
int RunLaterStart(const TSingleInstance& instance, const TCommandLine& command,
                  const QStringList& options) {
    if (command.options == TLaunchOptions{}) {
        instance.AskRunningInstanceToActivate();
        return kLaterStartExitCode;
    }
    QString refusal;
    if (!instance.ForwardArguments(options, refusal)) {
        Print(stderr, QStringLiteral("pavrelo: the running clock does not answer\n"));
        return kLaterStartExitCode;
    }
    return refusal.isEmpty() ? kLaterStartExitCode : Fail(refusal);
}

// Writes the day's reports and ends, with no clock and no window: a report needs no display, so
// its fonts and pages are had from the offscreen platform.
int RunReport(int argc, char* argv[], const TCommandLine& command) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const TSystemTimeSource time;
    const QString day = command.reportDay.isEmpty()
                            ? QString::fromStdString(IsoDay(CurrentTime(time)))
                            : command.reportDay;
    // The day's file as the clock beside the program keeps it, read as it stands.
    const QString settings =
        SettingsFilePath(QGuiApplication::applicationDirPath() + QLatin1Char('/'));
    const TJournalStore journal(JournalFolder(QFileInfo(settings).absolutePath().toStdString()));
    const QString refused = WriteJournalReport(journal, command.reportPath, day);
    return refused.isEmpty() ? 0 : Fail(refused);
}

// The first start's own options, for the journal, as a later start's are.
TLaunchOptions WithOrigin(const TLaunchOptions& options, const QStringList& arguments) {
    TLaunchOptions given = options;
    if (options != TLaunchOptions{}) {
        given.origin.source = JournalSource::kCommandLine;
        for (const QString& argument : arguments) {
            given.origin.arguments.push_back(argument.toStdString());
        }
    }
    return given;
}

int RunClock(QApplication& app, TSingleInstance& instance, const TLaunchOptions& options) {
    TSystemTimeSource time;
    TClockSession session(time, QApplication::applicationDirPath() + QLatin1Char('/'));
    TMainForm& form = session.Window();
    // The audience display and the console open once the main window is up, so that they stay
    // in front.
    TLaunchOptions beforeShowing = options;
    beforeShowing.audience = false;
    beforeShowing.console = false;
    beforeShowing.web = {};
    beforeShowing.mqtt = {};
    const TApplyResult applied = session.Requests().Request(beforeShowing);
    if (!applied.ok) {
        return Fail(QString::fromStdString(applied.error));
    }
    // A server that cannot serve is told of, and the clock runs on without it.
    if (const QString refused = session.Web().Start(options.web); !refused.isEmpty()) {
        Print(stderr, QStringLiteral("pavrelo: ") + refused + QLatin1Char('\n'));
    }
    if (const QString refused = session.Mqtt().Start(options.mqtt); !refused.isEmpty()) {
        Print(stderr, QStringLiteral("pavrelo: ") + refused + QLatin1Char('\n'));
    }
    QObject::connect(&instance, &TSingleInstance::activationRequested, &form,
                     [&form](const QByteArray& token) {
                         if (!token.isEmpty()) {
                             qputenv("XDG_ACTIVATION_TOKEN", token);
                         }
                         form.BringToFront();
                     });
    TSignalCloser terminationSignals;
    QObject::connect(&terminationSignals, &TSignalCloser::closeRequested, &form, &TMainForm::close);
    // A desktop session that ends quits the loop without closing windows first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, &TMainForm::close);
    if (!form.IsFolded()) {
        form.show();
    }
    if (options.audience) {
        session.Audience().Open();
    }
    if (options.console) {
        session.Console().Open();
    }
    if (TClockService* service = session.StartService()) {
        instance.Listen(service);
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    // A normal run prints nothing; the usual Qt logging rules can turn the program's own
    // categories on.
    QLoggingCategory::setFilterRules(QStringLiteral("pavrelo.*=false"));
    QCoreApplication::setApplicationName(QStringLiteral("Pavrelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAVRELO_VERSION_SHORT));
    // Read before any window system is reached, so that help, version and mistakes need none.
    const QStringList arguments = Arguments(argc, argv);
    const TCommandLine command = ParseCommandLine(arguments);
    if (command.action == TCommandLine::TAction::Print ||
        command.action == TCommandLine::TAction::Fail) {
        Print(command.action == TCommandLine::TAction::Print ? stdout : stderr, command.text);
        return command.ExitCode();
    }

    if (command.action == TCommandLine::TAction::WriteReport) {
        return RunReport(argc, argv, command);
    }

    TSingleInstance instance(kInstanceKey);
    if (command.action == TCommandLine::TAction::QueryStatus) {
        // The bus needs an application object, but a status query shows no window.
        QCoreApplication bus(argc, argv);
        EndAtOnce(PrintStatus(instance));
    }
    if (!instance.TryLock()) {
        QCoreApplication bus(argc, argv);
        EndAtOnce(RunLaterStart(instance, command, WithAbsoluteProgramme(arguments.mid(1))));
    }

    DrawWithoutSharedMemory();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SubstituteDesignedFonts();
    try {
        return RunClock(app, instance, WithOrigin(command.options, arguments.mid(1)));
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    // A run that ended in a shown exception still counts as a run.
    return 0;
}

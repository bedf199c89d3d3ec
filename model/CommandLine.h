#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "core/LaunchOptions.h"

// What one start of the program is to do, as its command line says.
struct TCommandLine {
    enum class TAction {
        Run,          // run the clock with the options, or hand them to the running one
        Print,        // print the text (help or version) on stdout and end
        QueryStatus,  // print the running clock's status and end
        Fail,         // print the text (one line) on stderr and end
        WriteReport,  // write the day's reports from its journal to the file and end
    };

    static constexpr int kUsageExitCode = 2;

    TAction action = TAction::Run;
    QString text;  // for Print and Fail, ending in a newline
    TLaunchOptions options;
    // For WriteReport: the file's absolute path (".pdf" or ".csv") and the day ("2027-01-01";
    // empty for today).
    QString reportPath;
    QString reportDay;

    // The exit code when the start ends at once: 0, or kUsageExitCode after Fail.
    int ExitCode() const;
};

// Reads a command line, program name first as in argv, without printing or ending anything:
// the running clock reads the list a later start hands it with the same code. The version
// printed is the application's (QCoreApplication::applicationVersion()).
TCommandLine ParseCommandLine(const QStringList& arguments);

// The arguments with a programme's and a papers file's path made absolute from the current
// directory, for a running clock whose own directory may be another.
QStringList WithAbsoluteProgramme(const QStringList& arguments);
// The same for the file of one option, "--papers".
QStringList WithAbsoluteFile(const QStringList& arguments, const QString& option);

// The failure for a reason the core gave, such as an option the clock refused on applying it.
TCommandLine CommandLineFailure(const std::string& reason);

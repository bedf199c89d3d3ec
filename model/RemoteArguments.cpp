/*
 * Turns a caller's option list into launch options or a one-line refusal, and separately names the
 * first asked option group that a network client may not set.
 */
#include "model/RemoteArguments.h"

#include "model/CommandLine.h"

TRemoteArguments ReadRemoteArguments(const QStringList& arguments) {
    // The arguments come without a program name, so one is put in front to give the parser a whole
    // command line.
    const TCommandLine command =
        ParseCommandLine(QStringList{QStringLiteral("pavrelo")} + arguments);
    if (command.action == TCommandLine::TAction::Fail) {
        return {{}, command.text.trimmed()};
    }
    // Parsing went well here, but the action is one other than running the clock.
    if (command.action != TCommandLine::TAction::Run) {
        return {{}, QStringLiteral("the running clock takes only options that change it")};
    }
    return {command.options, {}};
}

QString RefusedOverTheNetwork(const TLaunchOptions& options) {
    if (options.web.Asked()) {
        return QStringLiteral("the web server's own options are not taken over the web");
    }
    if (options.mqtt.Asked()) {
        return QStringLiteral("the broker's own options are not taken over the network");
    }
    if (options.programme.file) {
        return QStringLiteral("a programme file is not loaded over the web");
    }
    if (options.exam.papersFile) {
        return QStringLiteral("a papers file is not loaded over the web");
    }
    return {};
}

#include "model/RemoteArguments.h"

#include "model/CommandLine.h"

TRemoteArguments ReadRemoteArguments(const QStringList& arguments) {
    const TCommandLine command =
        ParseCommandLine(QStringList{QStringLiteral("pavrelo")} + arguments);
    if (command.action == TCommandLine::TAction::Fail) {
        return {{}, command.text.trimmed()};
    }
    if (command.action != TCommandLine::TAction::Run) {
        return {{}, QStringLiteral("the running clock takes only options that change it")};
    }
    return {command.options, {}};
}

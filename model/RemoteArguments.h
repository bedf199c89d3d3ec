#pragma once

#include <QString>
#include <QStringList>

#include "core/LaunchOptions.h"

// The options a caller hands the running clock over the bus or the web, as the clock reads them
// before its own door's rules: the options to apply, or why they are refused.
struct TRemoteArguments {
    TLaunchOptions options;
    // One line; empty when the options may go on to be applied.
    QString refusal;

    bool Refused() const { return !refusal.isEmpty(); }
};

// Reads the arguments (options only, no program name) as a later start's command line: what it
// cannot read is refused with the reader's line, and what only a new start does (help, version,
// status) is refused as no change to the running clock.
TRemoteArguments ReadRemoteArguments(const QStringList& arguments);

// What a client over the network (the web server, the broker) may not ask: to move or reopen the
// connections it speaks through, or to make the clock read a file of this computer. The empty
// text when none of that is asked.
QString RefusedOverTheNetwork(const TLaunchOptions& options);

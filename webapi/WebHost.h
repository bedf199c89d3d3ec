#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the web server asks of the clock that loaded it.
class TWebHost {
public:
    virtual ~TWebHost() = default;

    // The clock's wall-clock time as milliseconds since 1970-01-01 00:00 read as if local time
    // were UTC: the page shows it with UTC getters and needs no time zone of its own. Called
    // from the server's thread, so it must be safe to call from any thread.
    virtual qint64 ClockMs() const = 0;
    // Applies the options of a command line (without the program's name) as a later start's
    // would be: the empty text when applied, else the refusal. The peer is the client's address,
    // for the journal. Called on the host's thread.
    virtual QString ApplyArguments(const QStringList& arguments, const QString& peer) = 0;
};

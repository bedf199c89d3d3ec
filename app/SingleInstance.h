#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include "bus/ClockService.h"

// Lets one instance of the program run per user: the first holds a lock file and, where a
// session bus runs, owns the program's name on it; a later start asks it over the bus, as
// desktop programs do, to come forward. Without a session bus a later start still ends, and
// the first is simply not raised.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kServiceName = "org.pavrelo.Pavrelo";
    static constexpr const char* kObjectPath = TClockService::kObjectPath;

    explicit TSingleInstance(const QString& key, QObject* parent = nullptr);

    // True when this process is the first instance; it then holds the lock until it ends.
    bool TryLock();
    // Whether a process that still runs holds the lock; the lock is only looked at.
    bool HeldElsewhere() const;
    // Exports the object, whose adaptors carry the clock's interfaces, and starts answering
    // later starts; call once the main window exists. The object outlives the listening.
    bool Listen(QObject* exported);
    // From a later start: asks the running instance to come forward.
    bool AskRunningInstanceToActivate() const;
    // From a later start: hands its options (the command line without the program name) to the
    // running instance. True when it answered; refusal then holds why it refused them, if it did.
    bool ForwardArguments(const QStringList& arguments, QString& refusal) const;
    // From a later start: the running instance's status line; false when none answered.
    bool QueryStatus(QString& line) const;

signals:
    // A later start asked for the main window, with its desktop activation token (may be empty).
    void activationRequested(const QByteArray& token);

private:
    QLockFile lock_;
};

#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

#include "core/LaunchOptions.h"

class TMainForm;

// The clock's own interface on the session bus, beside org.freedesktop.Application: commands
// that act as the user's would, and the state for other programs. PropertiesChanged is sent
// when the state or the end changes, never for the seconds.
class TClockAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pavrelo.Pavrelo.Clock")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.pavrelo.Pavrelo.Clock\">\n"
                "  <method name=\"Apply\"><arg name=\"arguments\" type=\"as\" "
                "direction=\"in\"/></method>\n"
                "  <method name=\"StartNow\"/>\n"
                "  <method name=\"SetStart\"><arg name=\"start\" type=\"s\" "
                "direction=\"in\"/></method>\n"
                "  <method name=\"SetLimit\"><arg name=\"hours\" type=\"u\" direction=\"in\"/>"
                "<arg name=\"minutes\" type=\"u\" direction=\"in\"/></method>\n"
                "  <method name=\"SetWarnings\"><arg name=\"yellow\" type=\"u\" "
                "direction=\"in\"/><arg name=\"red\" type=\"u\" direction=\"in\"/></method>\n"
                "  <method name=\"ShowElapsed\"/>\n"
                "  <method name=\"ShowRemaining\"/>\n"
                "  <method name=\"Fold\"/>\n"
                "  <method name=\"Unfold\"/>\n"
                "  <method name=\"OpenAudience\"/>\n"
                "  <method name=\"CloseAudience\"/>\n"
                "  <method name=\"Status\"><arg name=\"line\" type=\"s\" "
                "direction=\"out\"/></method>\n"
                "  <property name=\"State\" type=\"s\" access=\"read\"/>\n"
                "  <property name=\"EndTime\" type=\"s\" access=\"read\"/>\n"
                "  <property name=\"RemainingSeconds\" type=\"x\" access=\"read\">"
                "<annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
                "value=\"false\"/></property>\n"
                "  <property name=\"ElapsedSeconds\" type=\"x\" access=\"read\">"
                "<annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
                "value=\"false\"/></property>\n"
                "</interface>\n")
    Q_PROPERTY(QString State READ State)
    Q_PROPERTY(QString EndTime READ EndTime)
    Q_PROPERTY(qlonglong RemainingSeconds READ RemainingSeconds)
    Q_PROPERTY(qlonglong ElapsedSeconds READ ElapsedSeconds)

public:
    static constexpr const char* kInterface = "org.pavrelo.Pavrelo.Clock";
    // The error a refused request is answered with; its message says why.
    static constexpr const char* kRefused = "org.pavrelo.Pavrelo.Clock.Refused";

    // Exported with the object the running instance registers on the bus.
    TClockAdaptor(QObject* exported, TMainForm& form);

    // The alert state by name.
    QString State() const;
    // The planned end as local ISO 8601 date and time; empty while the period has no limit.
    QString EndTime() const;
    // Seconds to the end, below zero in overtime.
    qlonglong RemainingSeconds() const;
    // Seconds since the start, below zero while the period waits for it.
    qlonglong ElapsedSeconds() const;

public slots:
    // Each command takes the call's message last, to answer a refusal with an error.

    // A command line as a later start of the program hands it over, without the program name.
    void Apply(const QStringList& arguments, const QDBusMessage& call);
    void StartNow(const QDBusMessage& call);
    // "now", HH:MM (the nearest such time) or YYYY-MM-DDTHH:MM, within a day of the launch.
    void SetStart(const QString& start, const QDBusMessage& call);
    void SetLimit(uint hours, uint minutes, const QDBusMessage& call);
    void SetWarnings(uint yellow, uint red, const QDBusMessage& call);
    void ShowElapsed(const QDBusMessage& call);
    void ShowRemaining(const QDBusMessage& call);
    void Fold(const QDBusMessage& call);
    void Unfold(const QDBusMessage& call);
    void OpenAudience(const QDBusMessage& call);
    void CloseAudience(const QDBusMessage& call);
    // One line for status bars, as `pavrelo --status` prints it.
    QString Status() const;

private:
    // Applies the options, answering the caller with an error when they are refused.
    void Request(const TLaunchOptions& options, const QDBusMessage& call);
    static void Refuse(const QDBusMessage& call, const QString& reason);
    // Refuses the call while a dialog of the clock is open.
    static bool RefusedForDialog(const QDBusMessage& call);
    void AnnounceChanges();

    TMainForm& form_;
    QString announcedState_;
    QString announcedEnd_;
};

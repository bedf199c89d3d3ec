#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "bus/NamedMoment.h"
#include "core/ExamOptions.h"
#include "core/LaunchOptions.h"
#include "core/ProgrammeOptions.h"

#include "model/RoomState.h"

// Each paper of the sitting as a dictionary, a{sv} on the bus.
using TPaperMaps = QList<QVariantMap>;

class TClockRequests;
class TJournalDays;
class TRoomStateBuilder;
class TTimeSource;

// The clock's own interface on the session bus, behind the adaptor generated from its
// description: commands that act as the user's would, and the state for other programs, read
// from what the room sees. Exported at the program's object path with the adaptor as its child.
class TClockService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(QString State READ State)
    Q_PROPERTY(QString EndTime READ EndTime)
    Q_PROPERTY(qlonglong RemainingSeconds READ RemainingSeconds)
    Q_PROPERTY(qlonglong ElapsedSeconds READ ElapsedSeconds)
    Q_PROPERTY(int ItemIndex READ ItemIndex)
    Q_PROPERTY(uint ItemCount READ ItemCount)
    Q_PROPERTY(QString ItemTitle READ ItemTitle)
    Q_PROPERTY(QString NextTitle READ NextTitle)
    Q_PROPERTY(int OffsetSeconds READ OffsetSeconds)
    Q_PROPERTY(int ItemOffsetSeconds READ ItemOffsetSeconds)
    Q_PROPERTY(bool Stopped READ Stopped)
    Q_PROPERTY(uint StoppedSeconds READ StoppedSeconds)
    Q_PROPERTY(TNamedMoments Finishes READ Finishes)
    Q_PROPERTY(TPaperMaps Papers READ Papers)
    Q_PROPERTY(QString ClockSynchronized READ ClockSynchronized)
    Q_PROPERTY(QString Message READ Message)

public:
    static constexpr const char* kInterface = "org.pavrelo.Pavrelo.Clock";
    // The error a refused request is answered with; its message says why.
    static constexpr const char* kRefused = "org.pavrelo.Pavrelo.Clock.Refused";
    static constexpr const char* kObjectPath = "/org/pavrelo/Pavrelo";

    // The room's state and the requests outlive the service.
    TClockService(const TRoomStateBuilder& room, TClockRequests& requests,
                  QObject* parent = nullptr);

    // The journal WriteReport writes from, and the clock that says which day is today; both
    // outlive the service. Without them a report is refused.
    void ReportFrom(const TJournalDays& journal, const TTimeSource& time);

    QString State() const;
    QString EndTime() const;
    qlonglong RemainingSeconds() const;
    qlonglong ElapsedSeconds() const;
    int ItemIndex() const;
    uint ItemCount() const;
    QString ItemTitle() const;
    QString NextTitle() const;
    int OffsetSeconds() const;
    int ItemOffsetSeconds() const;
    bool Stopped() const;
    uint StoppedSeconds() const;
    TNamedMoments Finishes() const;
    TPaperMaps Papers() const;
    QString ClockSynchronized() const;
    QString Message() const;

public slots:
    void Apply(const QStringList& arguments);
    void StartNow();
    void SetStart(const QString& start);
    void SetLimit(uint hours, uint minutes);
    void AddMinutes(int minutes);
    void SetWarnings(uint yellow, uint red);
    void ShowElapsed();
    void ShowRemaining();
    void Fold();
    void Unfold();
    void OpenAudience();
    void CloseAudience();
    void ShowConsole();
    QString Status() const;
    void LoadProgramme(const QString& file);
    void Next();
    void Previous();
    void GoToItem(uint index);
    void Stop();
    void Resume();
    void SetAllowances(const QStringList& allowances);
    void SetExamDetails(const QString& centre, const QString& subject, const QString& paper);
    void LoadPapers(const QString& file);
    void StopPaper(uint index);
    void ResumePaper(uint index);
    void ShowMessage(const QString& text, bool flash);
    void ClearMessage();
    void RenewWebTokens();
    void WriteReport(const QString& path, const QString& date);
    void AddNote(const QString& text);

private:
    // Applies the options, answering the caller with an error when they are refused.
    void Request(const TLaunchOptions& options);
    void Answer(const TApplyResult& result);
    void Refuse(const QString& reason);
    void RequestProgramme(const TProgrammeOptions& options);
    void RequestExam(const TExamOptions& options);
    // Every property other programs are told of, as it now stands.
    QVariantMap Announced() const;
    uint AnnouncedStoppedSeconds() const;
    void Follow(const TRoomState& state);
    // Sends what changed since last told; the offset, unless asked for at once, only once it
    // moved to another whole minute.
    void AnnounceChanges(bool offsetByMinute);

    const TRoomStateBuilder& room_;
    TClockRequests& requests_;
    TRoomState state_;
    QVariantMap announced_;
    TNamedMoments announcedFinishes_;
    TPaperMaps announcedPapers_;
    const TJournalDays* journal_ = nullptr;
    const TTimeSource* time_ = nullptr;
};

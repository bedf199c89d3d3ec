#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include "core/ClockSync.h"
#include "core/ExamOptions.h"
#include "core/ExamRecord.h"
#include "core/LaunchOptions.h"

class TClockModel;
class TSettingsStore;

// The examination board: the paper's details, or a sitting of several papers each with its own
// start and stops, the candidates' extra-time finishes, stopping and resuming the clock, and
// whether the computer's clock can be trusted. Kept in the settings
// file's own section whenever it changes; without details, allowances or a stop it changes
// nothing. The details and allowances belong to their sitting's day: a period that starts on a
// later day is a plain one, and the last sitting's details stay to be taken up again.
class TExamBoard : public QObject {
    Q_OBJECT

public:
    // Whether the system says its clock is synchronised.
    using TSync = TClockSync;

    // A candidate's finish with an allowance.
    struct TFinish {
        QString allowance;  // as written: "25%", "+15"
        QString label;      // as the room sees it: "25%延長"
        QString clock;      // "HH:MM" (or with its half-day word on the 12-hour clock)
        QString iso;        // local ISO 8601 date and time

        bool operator==(const TFinish&) const = default;
    };

    // A paper of the sitting as the room reads it.
    struct TPaperRow {
        QString subject;
        QString paper;
        QString start;     // clock text as the finishes have it; empty before it has begun
        QString startIso;  // local ISO 8601 date and time; empty before it has begun
        QString finish;
        QString finishIso;
        QString duration;  // "H:MM"
        QList<TFinish> finishes;
        bool stopped = false;

        bool operator==(const TPaperRow&) const = default;
    };

    // The model and the store outlive the board.
    TExamBoard(TClockModel& model, TSettingsStore& store, QObject* parent = nullptr);

    // Takes up the details, allowances and stop the settings file records; call once the
    // programme, if any, has restored its item.
    void Restore();

    // Everything the file keeps, the last day's details included.
    const TExamRecord& Record() const { return record_; }
    // The period's own details and allowances: none on a later day than the sitting's.
    QString Centre() const;
    QString Subject() const;
    QString Paper() const;
    std::vector<TAllowance> Allowances() const;
    // Whether the room's display shows the exam layout.
    bool HasDetails() const;
    // Whether an earlier day's sitting left details the period could take up.
    bool HasLastSitting() const;
    QList<TFinish> Finishes() const;
    // Every paper of the sitting; the details' one paper, on the main clock, without a papers
    // file; none without details.
    QList<TPaperRow> Papers() const;
    bool Stopped() const;
    // The time stopped in this period so far, the running stop included.
    int StoppedSeconds() const;
    TSync Sync() const { return sync_; }
    // "yes", "no", "unknown".
    QString SyncName() const;

    TApplyResult SetDetails(const QString& centre, const QString& subject, const QString& paper);
    TApplyResult SetAllowances(const std::vector<TAllowance>& allowances);
    // The last sitting's details and allowances become the period's own.
    TApplyResult TakeUpLastSitting();
    TApplyResult Stop();
    TApplyResult Resume();
    // Sits the papers of a CSV file, refused whole with the sitting in use kept; the main clock
    // follows the one that finishes last.
    TApplyResult LoadPapers(const std::string& path);
    // A paper, from 0, stops or runs on by itself; a paper that starts later begins on its first
    // resume. Without a papers file the one paper's stops are the clock's.
    TApplyResult StopPaper(int index);
    TApplyResult ResumePaper(int index);
    // Whether a request would be taken as the clock now stands, and why not.
    TApplyResult Check(const TExamOptions& options) const;
    // A command line's or the bus's request, all checked before anything changes.
    TApplyResult Request(const TExamOptions& options);
    void SetSync(TSync sync);

signals:
    // The centre, subject, paper or allowances.
    void detailsChanged();
    // A finish moved: the period's end, an allowance, a stop.
    void finishesChanged();
    void stoppedChanged();
    void syncChanged();

private:
    // Whether the recorded details belong to the period as it now starts.
    bool Held() const;
    // The record as it stands for the period: on a later day than the sitting's, the stops alone.
    TExamRecord Sitting() const;
    // Takes the changed details as the period's sitting, dated with its day.
    void Sit(TExamRecord changed);
    bool StopsOfThisDay() const;
    void NoteStops();
    void NoteDay();
    void TakeUpStoppedPeriod();
    TApplyResult CheckPapers(const TExamOptions& options) const;
    TApplyResult RequestPapers(const TExamOptions& options);
    TFinish FinishAt(const TAllowance& allowance, TDateTime finish) const;
    QString ClockText(TDateTime moment) const;
    TPaperRow ClockPaper() const;
    TPaperRow SittingPaper(std::size_t index) const;
    // The period's start and limit become the chosen paper's, through the command line's path.
    void FollowChosenPaper();
    // The sitting starts as the period does while the main clock follows a paper that starts
    // with it.
    void FollowSittingStart();
    void ChangeSitting(const TSitting& sitting);
    void SaveRecord();

    TClockModel& model_;
    TSettingsStore& store_;
    TExamRecord record_;
    TSync sync_ = TSync::Unknown;
    bool restoring_ = false;
    bool held_ = false;
};

#pragma once

#include <QObject>
#include <map>
#include <optional>
#include <string>

#include "core/AlertCue.h"
#include "core/DateTime.h"

class TClockModel;
class TExamBoard;
class TJournal;
class TPresenterMessage;
class TProgrammeRunner;

// Watches the clock, its programme, its examination and the message to the presenter, and
// records in the journal each moment worth recording as it happens: the period planned, the
// warnings and the end, the overtime, stops and resumes, items started and ended, the paper
// started, stopped and finished, the message shown and cleared, the trust changing. Nothing is
// recorded before Begin, which records how the clock stands at the launch.
class TJournalWatcher : public QObject {
    Q_OBJECT

public:
    // Each outlives the watcher.
    TJournalWatcher(TJournal& journal, const TClockModel& model, const TProgrammeRunner& programme,
                    const TExamBoard& exam, const TPresenterMessage& message,
                    QObject* parent = nullptr);

    void Begin();

private:
    using TFields = std::map<std::string, std::string>;

    struct TPeriod {
        std::string start;
        std::string end;
        std::string limit;
        TDateTime endTime = 0;

        bool operator==(const TPeriod&) const = default;
    };

    struct TItem {
        int index = -1;
        TDateTime startedAt = 0;
        TFields fields;
    };

    TPeriod PeriodNow() const;
    TFields PaperFields() const;
    TFields ItemFields(int index) const;
    std::string PeriodSource() const;
    int SecondsSince(TDateTime moment) const;
    void CheckPeriod();
    void RecordOvertime();
    void CheckPaper();
    void Cue(TAlertCue cue);
    void StoppedChanged();
    void RunningChanged();
    void MessageChanged();
    void TrustChanged();

    TJournal& journal_;
    const TClockModel& model_;
    const TProgrammeRunner& programme_;
    const TExamBoard& exam_;
    const TPresenterMessage& message_;
    bool begun_ = false;
    bool launching_ = false;
    TPeriod period_;
    std::optional<TFields> paper_;
    TItem item_;
    bool stopped_ = false;
    TDateTime stopBegan_ = 0;
    bool messageShown_ = false;
};

/*
 * Turns the signals of the clock, the programme, the exam and the message into journal entries by
 * comparing what holds now with what was last recorded. The last period, paper, item, stop and
 * message state are kept for that, so a signal that repeats a known period or paper adds nothing.
 * Handlers record nothing until Begin has set begun_ and taken the opening state. The period is
 * the base of the rest: paper entries take their start and finish from it, so it is brought up to
 * date before a cue is recorded.
 */
#include "journal/JournalWatcher.h"

#include "core/StatusText.h"
#include "core/TextFormats.h"
#include "journal/Journal.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"

namespace {

// "H:MM", with ":SS" where the limit is not whole minutes (a programme's item to the second).
std::string LimitText(std::int64_t seconds) {
    // 5400 seconds gives "1:30", and 5430 gives "1:30:30".
    if (seconds % 60 == 0) {
        return Format("%lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60));
    }
    return Format("%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

}  // namespace

TJournalWatcher::TJournalWatcher(TJournal& journal, const TClockModel& model,
                                 const TProgrammeRunner& programme, const TExamBoard& exam,
                                 const TPresenterMessage& message, QObject* parent)
    : QObject(parent),
      journal_(journal),
      model_(model),
      programme_(programme),
      exam_(exam),
      message_(message) {
    // Told once the whole plan is made, as the last calls of a plan or a tick; the start and
    // the end are told on the way, one before the other.
    for (auto changed : {&TClockModel::hintChanged, &TClockModel::periodChanged}) {
        connect(&model_, changed, this, &TJournalWatcher::CheckPeriod);
    }
    connect(&model_, &TClockModel::cueGiven, this, &TJournalWatcher::Cue);
    connect(&model_, &TClockModel::stoppedChanged, this, &TJournalWatcher::StoppedChanged);
    connect(&programme_, &TProgrammeRunner::runningChanged, this, &TJournalWatcher::RunningChanged);
    connect(&exam_, &TExamBoard::detailsChanged, this, &TJournalWatcher::CheckPaper);
    connect(&exam_, &TExamBoard::syncChanged, this, &TJournalWatcher::TrustChanged);
    connect(&message_, &TPresenterMessage::changed, this, &TJournalWatcher::MessageChanged);
}

// The flag comes first, since the checks called below return at once without it. The stop state is
// copied rather than recorded, so a stop already under way adds no entry here, yet its resume is
// still measured from its true beginning. While launching_ is set, PeriodSource names the launch
// as the source of the period, paper and item entries.
void TJournalWatcher::Begin() {
    begun_ = true;
    journal_.SetTrust(exam_.SyncName().toStdString());
    stopped_ = model_.Clock().Stopped();
    stopBegan_ = model_.Clock().StoppedSince();
    launching_ = true;
    CheckPeriod();
    RunningChanged();
    launching_ = false;
    MessageChanged();
}

TJournalWatcher::TPeriod TJournalWatcher::PeriodNow() const {
    const TPeriodClock& clock = model_.Clock();
    TPeriod period;
    period.start = IsoText(clock.StartTime());
    // Without a limit the end stays empty, and RecordOvertime takes that as nothing to run over.
    if (!clock.NoLimit()) {
        period.end = IsoText(clock.EndTime());
        period.endTime = clock.EndTime();
        // Time spent stopped is taken off, so the limit is the one planned: from 9:00 to an end
        // moved to 10:40 by a ten-minute stop is still "1:30". Moments are counted in days, so
        // 0.5/86400 adds half a second against rounding in the subtraction.
        period.limit = LimitText(WholeSeconds(clock.EndTime() - clock.StartTime() -
                                              clock.StoppedBefore() + 0.5 / 86400));
    } else {
        period.limit = "0:00";
    }
    return period;
}

// Moved on by a request, the programme, or the clock's own dialogs and window.
std::string TJournalWatcher::PeriodSource() const {
    // The order decides: the launch outranks a source the journal holds at the moment, and that
    // outranks the guess from whether a programme is loaded.
    if (launching_) {
        return JournalSource::kLaunch;
    }
    if (!journal_.Source().empty()) {
        return journal_.Source();
    }
    return programme_.Loaded() ? JournalSource::kProgramme : JournalSource::kClock;
}

int TJournalWatcher::SecondsSince(TDateTime moment) const {
    return static_cast<int>(WholeSeconds(model_.Time().LocalNow() - moment));
}

// Compares start and limit, not the end. A changed limit with the same start records the period
// again but is not a new start, so neither overtime nor a new paper follows from it.
void TJournalWatcher::CheckPeriod() {
    if (!begun_) {
        return;
    }
    const TPeriod now = PeriodNow();
    // A stop moves the end on; the period is the same one, its limit unchanged.
    if (now.start == period_.start && now.limit == period_.limit) {
        period_ = now;
        return;
    }
    const bool newStart = now.start != period_.start;
    if (newStart) {
        // Must come before period_ is overwritten, as it reads the end of the period giving way.
        // On the first call that end is still empty and nothing is recorded.
        RecordOvertime();
    }
    period_ = now;
    journal_.Record(JournalKind::kPeriod,
                    {{"start", now.start}, {"end", now.end}, {"limit", now.limit}}, PeriodSource());
    // Forgetting the paper lets the same one count as started again in the new period. CheckPaper
    // comes after the period entry and reads the new period_.
    if (newStart) {
        paper_.reset();
    }
    CheckPaper();
}

// The period that gives way ran over its end: by how much, as it goes.
void TJournalWatcher::RecordOvertime() {
    if (period_.end.empty() || model_.Time().LocalNow() <= period_.endTime) {
        return;
    }
    journal_.Record(
        JournalKind::kOvertime,
        {{"end", period_.end}, {"seconds", std::to_string(SecondsSince(period_.endTime))}},
        JournalSource::kClock);
}

TJournalWatcher::TFields TJournalWatcher::PaperFields() const {
    // Joined as allowance=moment pairs with semicolons between them and none at the end; empty
    // when there are no finishes.
    std::string finishes;
    for (const TExamBoard::TFinish& finish : exam_.Finishes()) {
        if (!finishes.empty()) {
            finishes += ';';
        }
        finishes += finish.allowance.toStdString() + "=" + finish.iso.toStdString();
    }
    return {{"centre", exam_.Centre().toStdString()},
            {"subject", exam_.Subject().toStdString()},
            {"paper", exam_.Paper().toStdString()},
            {"start", period_.start},
            {"finish", period_.end},
            {"finishes", finishes}};
}

// A paper starts with the period that has its details, or with details given to the period
// running; the same paper given again is not a new start.
void TJournalWatcher::CheckPaper() {
    if (!begun_ || !exam_.HasDetails()) {
        return;
    }
    TFields fields = PaperFields();
    // The finish times are left out of the identity, so a paper whose end moves is not started
    // twice. The start is in it, so the same paper in a later period is.
    const auto identity = [](const TFields& paper) {
        return paper.at("centre") + '\t' + paper.at("subject") + '\t' + paper.at("paper") + '\t' +
               paper.at("start");
    };
    if (paper_ && identity(*paper_) == identity(fields)) {
        return;
    }
    paper_ = fields;
    journal_.Record(JournalKind::kPaperStart, std::move(fields), PeriodSource());
}

// A cue is given as the period is planned, before the plan is told: the period comes first.
void TJournalWatcher::Cue(TAlertCue cue) {
    if (!begun_) {
        return;
    }
    // Also makes period_.end the end of the period the cue belongs to, which the End case below
    // writes out.
    CheckPeriod();
    switch (cue) {
        case TAlertCue::Yellow:
            journal_.Record(JournalKind::kWarning, {{"look", "yellow"}}, JournalSource::kClock);
            break;
        case TAlertCue::Red:
            journal_.Record(JournalKind::kWarning, {{"look", "red"}}, JournalSource::kClock);
            break;
        case TAlertCue::End:
            journal_.Record(JournalKind::kEnd, {{"end", period_.end}}, JournalSource::kClock);
            // An end finishes a paper only when exam details are given; otherwise the clock's own
            // end entry stands alone.
            if (exam_.HasDetails()) {
                journal_.Record(JournalKind::kPaperFinish, PaperFields(), JournalSource::kClock);
            }
            break;
        case TAlertCue::None:
            break;
    }
}

void TJournalWatcher::StoppedChanged() {
    if (!begun_) {
        return;
    }
    const bool stopped = model_.Clock().Stopped();
    // A new period ends a stop without a resume.
    if (stopped == stopped_ || (!stopped && model_.Clock().StoppedBefore() == 0)) {
        stopped_ = stopped;
        return;
    }
    stopped_ = stopped;
    TFields fields;
    if (stopped) {
        // Kept until the resume, whose length is counted from here.
        stopBegan_ = model_.Clock().StoppedSince();
    } else {
        fields.emplace("seconds", std::to_string(SecondsSince(stopBegan_)));
    }
    journal_.Record(stopped ? JournalKind::kStop : JournalKind::kResume, fields);
    if (exam_.HasDetails()) {
        // The paper's seconds come from the exam board, while those of the resume entry above
        // cover just the stop that has ended.
        TFields paper = PaperFields();
        paper.emplace("seconds", std::to_string(exam_.StoppedSeconds()));
        journal_.Record(stopped ? JournalKind::kPaperStop : JournalKind::kPaperResume,
                        std::move(paper));
    }
}

// The index must lie within the programme's items, as at() throws otherwise; RunningChanged checks
// it first. It is written counting from one, so item 0 becomes "1". An item with no planned time
// gets an empty text.
TJournalWatcher::TFields TJournalWatcher::ItemFields(int index) const {
    const TProgrammeItem& item = programme_.Programme().items.at(static_cast<std::size_t>(index));
    const TProgrammeTimes times = programme_.Times();
    const auto at = static_cast<std::size_t>(index);
    return {{"index", std::to_string(index + 1)},
            {"title", item.title},
            {"planned", at < times.planned.size() ? IsoText(times.planned[at]) : std::string()},
            {"duration", std::to_string(item.durationSeconds)}};
}

// The item that ran ends as the next one starts, or as the programme stops running one.
void TJournalWatcher::RunningChanged() {
    if (!begun_) {
        return;
    }
    if (item_.index >= 0) {
        // The fields saved at the start are used again, so the end entry names the same item even
        // if the programme has changed since.
        TFields ended = item_.fields;
        ended.emplace("seconds", std::to_string(SecondsSince(item_.startedAt)));
        journal_.Record(JournalKind::kItemEnd, std::move(ended), PeriodSource());
        // Back to index -1, so that the end of one item is not recorded twice.
        item_ = {};
    }
    const int running = programme_.RunningIndex();
    if (running < 0 || running >= programme_.Count()) {
        return;
    }
    // The start is taken from the clock's period, not from the moment of the signal, and the
    // item's length is counted from it.
    item_ = {running, model_.Clock().StartTime(), ItemFields(running)};
    journal_.Record(JournalKind::kItemStart, item_.fields, PeriodSource());
}

void TJournalWatcher::MessageChanged() {
    if (!begun_) {
        return;
    }
    // Each change while a message is shown is recorded, be it new words or flashing. A clearing is
    // recorded just when a message was up before, so a change signalled with nothing shown leaves
    // no entry.
    if (message_.Shown()) {
        journal_.Record(JournalKind::kMessage, {{"text", message_.Text().toStdString()},
                                                {"flash", message_.Flashing() ? "1" : "0"}});
    } else if (messageShown_) {
        journal_.Record(JournalKind::kMessageClear);
    }
    messageShown_ = message_.Shown();
}

void TJournalWatcher::TrustChanged() {
    const std::string trust = exam_.SyncName().toStdString();
    // Before Begin the trust is passed on without an entry. The comparison has to come before
    // SetTrust, which would wipe out the difference it looks for.
    if (!begun_ || trust == journal_.Trust()) {
        journal_.SetTrust(trust);
        return;
    }
    journal_.SetTrust(trust);
    journal_.Record(JournalKind::kTrust, {{"sync", trust}}, JournalSource::kClock);
}

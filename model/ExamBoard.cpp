/*
 * Keeps one record of an examination's details, extra-time allowances, papers and stops, and shows
 * it against the model's clock. Reads of the details go through Held(), which tests the record
 * against the period's start. Changes to them edit a copy from Sitting() and hand it to Sit(),
 * which dates, saves and signals; a single paper's stops go through ChangeSitting(). The clock's
 * stops flow the other way: the model is asked to stop or resume, and its signals bring
 * NoteStops() to copy the outcome into the record. Restore() has to come before the first change,
 * since the constructor loads nothing and a save would then write a record without the stored
 * details.
 */
#include "model/ExamBoard.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <optional>
#include <utility>

#include "core/PapersCsv.h"
#include "core/ProgrammeFields.h"
#include "core/SettingsFile.h"
#include "core/StatusText.h"
#include "core/TextFormats.h"
#include "model/ClockModel.h"
#include "model/RoomText.h"
#include "model/SettingsStore.h"

namespace {

Q_LOGGING_CATEGORY(lcExam, "pavrelo.exam")

constexpr TDateTime kSecond = 1.0 / 86400;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A detail as the file keeps it: one line, without spaces at either end.
std::string Detail(const QString& text) {
    return text.simplified().toStdString();
}

// Gives the first refusal in the order centre, subject, paper, worded with the option's name.
// LoadPapers() uses it too, so texts from a papers file meet the same limits as typed ones.
TApplyResult CheckDetails(const QString& centre, const QString& subject, const QString& paper) {
    const std::pair<const char*, const QString&> details[] = {
        {"--centre", centre}, {"--subject", subject}, {"--paper", paper}};
    for (const auto& [option, text] : details) {
        if (TApplyResult fits = CheckRoomText(option, text, kMaxExamDetailLength); !fits.ok) {
            return fits;
        }
    }
    return {};
}

QString TextOr(const std::optional<std::string>& text) {
    return text ? Text(*text) : QString();
}

}  // namespace

TExamBoard::TExamBoard(TClockModel& model, TSettingsStore& store, QObject* parent)
    : QObject(parent), model_(model), store_(store) {
    // Finishes are worked out afresh on each read and never stored, so whatever shows them relies
    // on this signal to read again. The list can hold only signals of one signature, because its
    // element type is deduced from them.
    for (auto moved : {&TClockModel::startChanged, &TClockModel::endChanged,
                       &TClockModel::viewModeChanged, &TClockModel::layoutChanged}) {
        connect(&model_, moved, this, &TExamBoard::finishesChanged);
    }
    // A new period ends the stops of the one before. Its start is shown to the minute and may
    // look unchanged, but its end, told to the second, moves with the stops it drops.
    connect(&model_, &TClockModel::stoppedChanged, this, &TExamBoard::NoteStops);
    connect(&model_, &TClockModel::startChanged, this, &TExamBoard::NoteStops);
    connect(&model_, &TClockModel::periodChanged, this, &TExamBoard::NoteStops);
    // A period started on another day shows or hides the details without their changing.
    connect(&model_, &TClockModel::startChanged, this, &TExamBoard::NoteDay);
    connect(&model_, &TClockModel::periodChanged, this, &TExamBoard::NoteDay);
    // Qt calls slots in the order they were connected, so on a new start the stops and the day are
    // noted before the sitting's start is moved.
    connect(&model_, &TClockModel::startChanged, this, &TExamBoard::FollowSittingStart);
}

// An empty record leaves the clock alone and signals nothing. Otherwise the clock is brought to
// the record first, with the slots that write the record held back, and only then is the record
// brought to the clock.
void TExamBoard::Restore() {
    record_ = LoadExamRecord(store_.Path().toStdString());
    if (record_.Empty()) {
        return;
    }
    if ((record_.stopBegan || record_.stoppedSeconds > 0) && StopsOfThisDay()) {
        // The record stays as it is on the way, so that a clock stopped meanwhile loses nothing.
        const QScopedValueRollback restoring(restoring_, true);
        TakeUpStoppedPeriod();
    }
    if (!record_.sitting.Empty()) {
        // Applying the paper's limit or start makes the model signal. Without the guard those
        // slots would write a half-restored state to the file.
        const QScopedValueRollback restoring(restoring_, true);
        FollowChosenPaper();
    }
    // Makes up for the calls skipped under the guard. Stops that were not given back to the clock,
    // being from an earlier day or refused, leave the record here, because the clock's own state
    // replaces them.
    NoteStops();
    held_ = Held();
    emit detailsChanged();
    emit finishesChanged();
    emit stoppedChanged();
}

// Details of another day are hidden, not erased: the record keeps them so that TakeUpLastSitting()
// can bring them back.
QString TExamBoard::Centre() const {
    return Held() ? Text(record_.centre) : QString();
}

QString TExamBoard::Subject() const {
    return Held() ? Text(record_.subject) : QString();
}

QString TExamBoard::Paper() const {
    return Held() ? Text(record_.paper) : QString();
}

std::vector<TAllowance> TExamBoard::Allowances() const {
    return Held() ? record_.allowances : std::vector<TAllowance>{};
}

bool TExamBoard::HasDetails() const {
    return record_.HasDetails() && Held();
}

// The counterpart of HasDetails(): with details on record exactly one of the two is true, and
// without them neither is.
bool TExamBoard::HasLastSitting() const {
    return record_.HasDetails() && !Held();
}

QString TExamBoard::ClockText(TDateTime moment) const {
    const bool twelveHour = model_.Settings().TwelveHour;
    const TClockText shown = FormatClock(moment, twelveHour, false);
    return twelveHour ? Text(shown.halfDay + " " + shown.clock) : Text(shown.clock);
}

// Each finish carries its time twice: as the clock shows it, which follows the twelve-hour
// setting, and in ISO form, which does not.
TExamBoard::TFinish TExamBoard::FinishAt(const TAllowance& allowance, TDateTime finish) const {
    return {Text(FormatAllowance(allowance)), Text(AllowanceLabel(allowance)), ClockText(finish),
            Text(IsoText(finish))};
}

QList<TExamBoard::TFinish> TExamBoard::Finishes() const {
    const TPeriodClock& clock = model_.Clock();
    QList<TFinish> finishes;
    if (clock.NoLimit()) {
        return finishes;
    }
    const TDateTime stopped = clock.StoppedBefore();
    // The end already includes the stops made so far, so they are taken off to get the working
    // time. A period from 9:00 to 11:10 with 10 minutes of stops has a limit of 2 hours.
    const TDateTime limit = clock.EndTime() - clock.StartTime() - stopped;
    for (const TAllowance& allowance : Allowances()) {
        finishes.append(
            FinishAt(allowance, AllowanceFinish(allowance, clock.StartTime(), limit, stopped)));
    }
    return finishes;
}

// No rows without details for this day, one row from the main clock when no papers file was
// loaded, and otherwise a row for each paper in the sitting's order.
QList<TExamBoard::TPaperRow> TExamBoard::Papers() const {
    QList<TPaperRow> papers;
    if (!HasDetails()) {
        return papers;
    }
    if (record_.sitting.Empty()) {
        papers.append(ClockPaper());
        return papers;
    }
    for (std::size_t i = 0; i < record_.sitting.papers.size(); ++i) {
        papers.append(SittingPaper(i));
    }
    return papers;
}

// The details' one paper runs on the main clock: its period is the paper's.
TExamBoard::TPaperRow TExamBoard::ClockPaper() const {
    const TPeriodClock& clock = model_.Clock();
    TPaperRow row;
    row.subject = Subject();
    row.paper = Paper();
    row.start = ClockText(clock.StartTime());
    row.startIso = Text(IsoText(clock.StartTime()));
    // Without a limit there is no end to tell, so finish and duration stay unset and Finishes()
    // gives an empty list.
    if (!clock.NoLimit()) {
        const TDateTime limit = clock.EndTime() - clock.StartTime() - clock.StoppedBefore();
        row.finish = ClockText(clock.EndTime());
        row.finishIso = Text(IsoText(clock.EndTime()));
        row.duration = Text(FormatDuration(static_cast<int>(WholeSeconds(limit))));
    }
    row.finishes = Finishes();
    row.stopped = Stopped();
    return row;
}

// The index must be below the number of papers, as it is not checked here. The record's allowances
// are read directly because Papers() has already made sure that the details are held.
TExamBoard::TPaperRow TExamBoard::SittingPaper(std::size_t index) const {
    const TPaper& paper = record_.sitting.papers[index];
    const TPaperTimes times =
        record_.sitting.Times(index, record_.allowances, model_.Clock().NowTime());
    TPaperRow row;
    row.subject = Text(paper.subject);
    row.paper = Text(paper.paper);
    // FormatDuration() takes seconds: a paper of 90 minutes goes in as 5400.
    row.duration = Text(FormatDuration(paper.durationMinutes * 60));
    // A paper may have no start yet, for instance one that begins only when it is resumed; its
    // times then stay unset.
    if (times.start) {
        row.start = ClockText(*times.start);
        row.startIso = Text(IsoText(*times.start));
    }
    if (times.finish) {
        row.finish = ClockText(*times.finish);
        row.finishIso = Text(IsoText(*times.finish));
    }
    for (const auto& [allowance, finish] : times.finishes) {
        row.finishes.append(FinishAt(allowance, finish));
    }
    row.stopped = times.stopped;
    return row;
}

bool TExamBoard::Stopped() const {
    return model_.Clock().Stopped();
}

int TExamBoard::StoppedSeconds() const {
    return static_cast<int>(WholeSeconds(model_.Clock().StoppedTotal()));
}

QString TExamBoard::SyncName() const {
    return QString::fromLatin1(ClockSyncName(sync_));
}

TApplyResult TExamBoard::SetDetails(const QString& centre, const QString& subject,
                                    const QString& paper) {
    if (TApplyResult fits = CheckDetails(centre, subject, paper); !fits.ok) {
        return fits;
    }
    // Starts from Sitting(), so the first details of a new day do not inherit the allowances or
    // papers of the old one. The comparison comes after the trimming: a text that differs only in
    // outer or doubled spaces neither saves nor signals.
    TExamRecord changed = Sitting();
    changed.centre = Detail(centre);
    changed.subject = Detail(subject);
    changed.paper = Detail(paper);
    if (changed == Sitting()) {
        return {};
    }
    Sit(std::move(changed));
    return {};
}

TApplyResult TExamBoard::SetAllowances(const std::vector<TAllowance>& allowances) {
    if (allowances.size() > static_cast<std::size_t>(kMaxAllowances)) {
        return {false, "at most " + std::to_string(kMaxAllowances) + " allowances"};
    }
    // On a day the record is not held for, Allowances() is empty, so setting an empty list there
    // changes nothing and the last sitting stays available.
    if (allowances == Allowances()) {
        return {};
    }
    TExamRecord changed = Sitting();
    changed.allowances = allowances;
    Sit(std::move(changed));
    return {};
}

// Nothing to take up is no fault: the period holds the sitting's details either way.
TApplyResult TExamBoard::TakeUpLastSitting() {
    if (HasLastSitting()) {
        // Passing the record by value hands Sit() a copy, which it dates to the present period's
        // day; that alone makes the details held again.
        Sit(record_);
    }
    return {};
}

TApplyResult TExamBoard::Stop() {
    return model_.StopClock();
}

TApplyResult TExamBoard::Resume() {
    return model_.ResumeClock();
}

// The sitting is built and checked apart from the record, so a file that cannot be read or a text
// that does not fit leaves everything as it was. The first paper at fault is named, counted from
// 1.
TApplyResult TExamBoard::LoadPapers(const std::string& path) {
    const TPapersReadResult read = ReadPapersFile(path);
    if (!read.ok) {
        return {false, "--papers: " + read.error};
    }
    TSitting sitting;
    sitting.papers = read.papers;
    for (std::size_t i = 0; i < sitting.papers.size(); ++i) {
        TPaper& paper = sitting.papers[i];
        if (TApplyResult fits = CheckDetails({}, Text(paper.subject), Text(paper.paper));
            !fits.ok) {
            return {false, Format("--papers: paper %zu: ", i + 1) + fits.error};
        }
        // One line each, as the other details are kept.
        paper.subject = Detail(Text(paper.subject));
        paper.paper = Detail(Text(paper.paper));
    }
    const TPeriodClock& clock = model_.Clock();
    sitting.start = clock.StartTime();
    // A clock already stopped when the file is loaded has the new sitting's room stopped from the
    // same moment, not from the moment of loading.
    if (clock.Stopped()) {
        sitting.StopRoom(clock.StoppedSince());
    }
    // The main clock follows one paper, the last to finish with the present allowances. It is
    // chosen before the record is filled, because the record's subject and paper are taken from
    // it.
    sitting.chosen = sitting.LastFinishing(Allowances(), clock.NowTime());
    TExamRecord changed = Sitting();
    changed.sitting = std::move(sitting);
    const TPaper& chosen = changed.sitting.papers[changed.sitting.chosen];
    changed.subject = chosen.subject;
    changed.paper = chosen.paper;
    Sit(std::move(changed));
    // Sit() signals the finishes only when the allowances change, but new papers move them as
    // well.
    emit finishesChanged();
    // Has to follow Sit(), since it reads the sitting from the record.
    FollowChosenPaper();
    return {};
}

TApplyResult TExamBoard::StopPaper(int index) {
    // Without a papers file the one paper, index 0, is the main clock itself. One already stopped
    // counts as success, as in Request().
    if (record_.sitting.Empty()) {
        return index == 0 ? (Stopped() ? TApplyResult{} : Stop())
                          : TApplyResult{false, "--stop-paper: the sitting has 1 paper"};
    }
    // Worked on a copy, so a refusal leaves the record untouched. An empty string means the stop
    // was accepted.
    TSitting changed = record_.sitting;
    const std::string refused =
        changed.StopPaper(static_cast<std::size_t>(index), model_.Clock().NowTime());
    if (!refused.empty()) {
        return {false, refused};
    }
    ChangeSitting(changed);
    return {};
}

TApplyResult TExamBoard::ResumePaper(int index) {
    if (record_.sitting.Empty()) {
        return index == 0 ? (Stopped() ? Resume() : TApplyResult{})
                          : TApplyResult{false, "--resume-paper: the sitting has 1 paper"};
    }
    TSitting changed = record_.sitting;
    const auto at = static_cast<std::size_t>(index);
    // Asked before the resume, which can give the paper its start and so change the answer. The
    // range test comes first because the index is only judged by the sitting's ResumePaper()
    // further down.
    const bool begins = at < changed.papers.size() && !changed.PaperStart(changed.papers[at]);
    const std::string refused =
        changed.ResumePaper(static_cast<std::size_t>(index), model_.Clock().NowTime());
    if (!refused.empty()) {
        return {false, refused};
    }
    ChangeSitting(changed);
    // The chosen paper has just got its start, so the main clock's period has to move to it.
    if (begins && index == changed.chosen) {
        FollowChosenPaper();
    }
    return {};
}

// Saves and signals only a real change. The record's date and details are left alone, unlike in
// Sit().
void TExamBoard::ChangeSitting(const TSitting& sitting) {
    if (sitting == record_.sitting) {
        return;
    }
    record_.sitting = sitting;
    SaveRecord();
    emit finishesChanged();
}

// The period takes the chosen paper's limit, and its start where the paper has its own; the
// command line's own checks apply.
void TExamBoard::FollowChosenPaper() {
    const TSitting& sitting = record_.sitting;
    const TPaper& paper = sitting.papers.at(static_cast<std::size_t>(sitting.chosen));
    const TClockSettings& settings = model_.Settings();
    // Only what differs from the clock goes into the options, and if nothing does the model is not
    // troubled. A paper of 135 minutes asks for a limit of 2 hours 15; a clock already set to 2
    // and 15 gives 2 * 60 + 15 = 135 and is left as it is.
    TLaunchOptions period;
    if (settings.limith * 60 + settings.limitm != paper.durationMinutes) {
        period.limit =
            TLaunchOptions::TLimit{paper.durationMinutes / 60, paper.durationMinutes % 60};
    }
    const std::optional<TDateTime> start = sitting.PaperStart(paper);
    // A paper that starts with the sitting sets no start here: for those the sitting follows the
    // clock, in FollowSittingStart().
    if (paper.start != TPaperStart::WithSitting && start && *start != model_.Clock().StartTime()) {
        period.startAt = *start;
    }
    if (period == TLaunchOptions{}) {
        return;
    }
    // A refusal is only logged; the papers stay in the record and the clock keeps its period.
    if (const TApplyResult applied = model_.Apply(period); !applied.ok) {
        qCWarning(lcExam) << "the main clock cannot follow the chosen paper:"
                          << applied.error.c_str();
    }
}

// The reverse of FollowChosenPaper(): moving the clock's start moves the sitting's. It is skipped
// when the chosen paper has a start of its own, since the clock's start is then that paper's and
// would shift the papers that go with the sitting.
void TExamBoard::FollowSittingStart() {
    const TSitting& sitting = record_.sitting;
    if (restoring_ || sitting.Empty() ||
        sitting.papers.at(static_cast<std::size_t>(sitting.chosen)).start !=
            TPaperStart::WithSitting) {
        return;
    }
    TSitting moved = sitting;
    moved.start = model_.Clock().StartTime();
    ChangeSitting(moved);
}

TApplyResult TExamBoard::CheckPapers(const TExamOptions& options) const {
    const std::size_t count = record_.sitting.Empty() ? 1 : record_.sitting.papers.size();
    const std::pair<const char*, const std::optional<int>&> asked[] = {
        {"--stop-paper", options.stopPaper}, {"--resume-paper", options.resumePaper}};
    for (const auto& [option, index] : asked) {
        // With a papers file in the same request the count here is still that of the old sitting,
        // so the index is left to StopPaper() and ResumePaper() after loading. Indexes count from
        // 0 and the message from 1: index 3 in a sitting of 3 papers reads "has 3 papers, not 4".
        if (index && !options.papersFile &&
            (*index < 0 || static_cast<std::size_t>(*index) >= count)) {
            return {false,
                    Format("%s: the sitting has %zu papers, not %d", option, count, *index + 1)};
        }
    }
    return {};
}

// The file first, so that a refused one changes nothing.
TApplyResult TExamBoard::RequestPapers(const TExamOptions& options) {
    if (options.papersFile) {
        if (TApplyResult loaded = LoadPapers(*options.papersFile); !loaded.ok) {
            return loaded;
        }
    }
    if (options.stopPaper) {
        if (TApplyResult stopped = StopPaper(*options.stopPaper); !stopped.ok) {
            return stopped;
        }
    }
    if (options.resumePaper) {
        return ResumePaper(*options.resumePaper);
    }
    return {};
}

// Changes nothing, so it can be asked ahead of Request(), which runs it again itself.
TApplyResult TExamBoard::Check(const TExamOptions& options) const {
    if (TApplyResult papers = CheckPapers(options); !papers.ok) {
        return papers;
    }
    if (TApplyResult fits =
            CheckDetails(TextOr(options.centre), TextOr(options.subject), TextOr(options.paper));
        !fits.ok) {
        return fits;
    }
    if (options.stop && !Stopped() && model_.Clock().NowTime() < model_.Clock().StartTime()) {
        return {false, "--stop: the period has not started"};
    }
    return {};
}

// The order lets the more particular option win: loading papers sets subject and paper, and taking
// up the last sitting sets all details, so allowances and details given by name come after both
// and replace them.
TApplyResult TExamBoard::Request(const TExamOptions& options) {
    TApplyResult check = Check(options);
    if (!check.ok) {
        return check;
    }
    if (TApplyResult papers = RequestPapers(options); !papers.ok) {
        return papers;
    }
    if (options.takeUpLast) {
        TakeUpLastSitting();
    }
    if (options.allowances) {
        TApplyResult set = SetAllowances(*options.allowances);
        if (!set.ok) {
            return set;
        }
    }
    // A detail not given keeps its present value. The result is not looked at because the given
    // texts have already passed the same checks in Check().
    if (options.centre || options.subject || options.paper) {
        SetDetails(options.centre ? Text(*options.centre) : Centre(),
                   options.subject ? Text(*options.subject) : Subject(),
                   options.paper ? Text(*options.paper) : Paper());
    }
    // Asking a stopped clock to stop, or a running one to resume, is no fault from outside: the
    // clock is as asked.
    if (options.stop && !Stopped()) {
        return Stop();
    }
    if (options.resume && Stopped()) {
        return Resume();
    }
    return {};
}

void TExamBoard::SetSync(TSync sync) {
    if (sync == sync_) {
        return;
    }
    sync_ = sync;
    emit syncChanged();
}

bool TExamBoard::Held() const {
    return record_.HeldFor(model_.Clock().StartTime());
}

// The record to build a change on. When it is not held for this day, the old details, allowances,
// papers and date are dropped, but the stops stay: they belong to the clock's period, not to the
// details.
TExamRecord TExamBoard::Sitting() const {
    if (Held()) {
        return record_;
    }
    TExamRecord stops = record_;
    stops.centre.clear();
    stops.subject.clear();
    stops.paper.clear();
    stops.allowances.clear();
    stops.sitting = {};
    stops.date.reset();
    return stops;
}

void TExamBoard::Sit(TExamRecord changed) {
    // Compared before the record is replaced, as Allowances() reads the old one.
    const bool finishesMoved = changed.allowances != Allowances();
    // Dated by the day the period starts, not by today, so a period running past midnight keeps
    // its details.
    changed.date = static_cast<TDateTime>(LocalDay(model_.Clock().StartTime()));
    record_ = std::move(changed);
    // Set here so that the next NoteDay() sees no change and does not signal the same details
    // again.
    held_ = true;
    SaveRecord();
    emit detailsChanged();
    if (finishesMoved) {
        emit finishesChanged();
    }
}

// Stops recorded in an earlier day's period are not taken up by a period of a later day: a clock
// left stopped after one day's examination starts the next day plain.
bool TExamBoard::StopsOfThisDay() const {
    // A record without a period start passes. Stops from a period of the 4th are refused to a
    // clock started on the 5th, and given to one started on the 4th.
    return !record_.periodStart ||
           LocalDay(*record_.periodStart) >= LocalDay(model_.Clock().StartTime());
}

// The stops belong to the period they were made in: a clock started again without a programme
// to bring its item back has begun a new one, and goes back to the stopped one where the clock's
// start-time rules allow it.
void TExamBoard::TakeUpStoppedPeriod() {
    const TExamRecord recorded = record_;
    const TPeriodClock& clock = model_.Clock();
    if (recorded.periodStart && *recorded.periodStart != clock.StartTime()) {
        // The start's own rules refuse a period more than a day from the launch.
        TLaunchOptions moved;
        moved.startAt = *recorded.periodStart;
        if (const TApplyResult applied = model_.Apply(moved); !applied.ok) {
            qCWarning(lcExam) << "the stopped period cannot be taken up; its stops are dropped:"
                              << applied.error.c_str();
            return;
        }
    }
    // Comes after the start is moved, because a new period ends the stops before it. The clock
    // counts in days, so 600 recorded seconds become 600 / 86400 of a day.
    model_.RestoreStops(recorded.stoppedSeconds * kSecond, recorded.stopBegan);
}

// The clock's stops are the record's: written as they change, whoever changed them.
void TExamBoard::NoteStops() {
    if (restoring_) {
        return;
    }
    const TPeriodClock& clock = model_.Clock();
    TExamRecord changed = record_;
    changed.stopBegan = clock.Stopped() ? std::optional(clock.StoppedSince()) : std::nullopt;
    // Ended stops and the beginning of the present one are recorded apart, so that a restored
    // clock can go on counting a stop that is still open.
    changed.stoppedSeconds = static_cast<int>(WholeSeconds(clock.StoppedBefore()));
    const bool stops = changed.stopBegan || changed.stoppedSeconds > 0;
    // The period's start is kept only while there are stops to tie to it. This is the value that
    // StopsOfThisDay() and TakeUpStoppedPeriod() go by.
    changed.periodStart = stops ? std::optional(clock.StartTime()) : std::nullopt;
    // The room's stops are kept apart only for papers that start at other times.
    if (changed.sitting.Empty()) {
        changed.sitting.roomStops.clear();
    } else if (clock.Stopped()) {
        changed.sitting.StopRoom(clock.StoppedSince());
    } else {
        changed.sitting.ResumeRoom(clock.NowTime());
    }
    // Several model signals lead here, often with the stops unchanged; the comparison saves a
    // needless write and signal.
    if (changed == record_) {
        return;
    }
    record_ = changed;
    SaveRecord();
    emit stoppedChanged();
    emit finishesChanged();
}

// held_ is the answer last made known, so only a flip signals. The finishes go with it, since the
// allowances are hidden on another day.
void TExamBoard::NoteDay() {
    if (restoring_ || Held() == held_) {
        return;
    }
    held_ = Held();
    emit detailsChanged();
    emit finishesChanged();
}

// A failed write is logged and not passed on: the change stays in force in memory, and the next
// save tries the whole record again.
void TExamBoard::SaveRecord() {
    const TSaveResult saved = SaveExamRecord(record_, store_.PathToWrite());
    if (!saved.ok) {
        qCWarning(lcExam) << "the examination's details cannot be recorded:" << saved.error.c_str();
    }
}

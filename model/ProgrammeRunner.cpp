/*
 * Drives a TProgrammeRun from the clock's ticks and the operator's commands, and hands the items
 * that start to the clock model as periods. Commands and due starts share a path: the run gives a
 * start order, Started() notes it, StartOnClock() applies it, SaveRecord() writes the place down
 * and Tell() signals it. Take() and Edit() replace the items themselves. The file path, the edited
 * mark and the default warnings are kept here beside the run, with the offsets last told, so that
 * a change in them can be noticed.
 */
#include "model/ProgrammeRunner.h"

#include <QLoggingCategory>

#include "core/ProgrammeFile.h"
#include "core/ProgrammeText.h"
#include "core/SettingsFile.h"
#include "model/ClockModel.h"
#include "model/SettingsStore.h"

namespace {

Q_LOGGING_CATEGORY(lcProgramme, "pavrelo.programme")

TApplyResult Refused(const std::string& reason) {
    return {false, reason};
}

TWarningDefaults DefaultsOf(const TClockSettings& settings) {
    return {settings.warning, settings.warnyllw, settings.warnred};
}

// The exact limit of an item that is not whole minutes; none for whole minutes, which the
// settings' limit says exactly.
std::optional<int> ExactSeconds(const TProgrammeItem& item) {
    // A length of 90 seconds leaves 30 over and is returned as 90; 300 leaves nothing over, so the
    // settings' five minutes are enough.
    if (item.durationSeconds % 60 == 0) {
        return std::nullopt;
    }
    return item.durationSeconds;
}

}  // namespace

TProgrammeRunner::TProgrammeRunner(TClockModel& model, TSettingsStore& store, QObject* parent)
    : QObject(parent), model_(model), store_(store), run_(model.Time()) {
    connect(&model_, &TClockModel::aboutToTick, this, &TProgrammeRunner::BeforeTick);
}

void TProgrammeRunner::Restore() {
    const TProgrammeRecord record = LoadProgrammeRecord(store_.Path().toStdString());
    if (record.file.empty()) {
        return;
    }
    const TProgrammeReadResult read = ReadProgrammeFile(record.file);
    // Returning here writes nothing, so the recorded place is still in the settings file for a
    // later start when the programme can be read again.
    if (!read.ok) {
        qCWarning(lcProgramme) << "the recorded programme cannot be read:" << read.error.c_str();
        return;
    }
    file_ = QString::fromStdString(record.file);
    // The recorded defaults are taken rather than the model's present warnings, which may be those
    // an item set.
    defaults_ = record.defaults;
    run_.Restore(read.programme, record);
    // The period begins at the recorded start, not at the present moment, so the time the item has
    // already run still counts.
    if (run_.Running() >= 0) {
        StartOnClock({run_.Running(), run_.RunningStart()});
    }
    // What began by itself while the clock was away is left to the first tick: by then the
    // examination board has taken up the stops, which hold the programme and move its end on.
    Tell(true, true);
}

QString TProgrammeRunner::RunningTitle() const {
    const int running = run_.Running();
    return running < 0 ? QString() : QString::fromStdString(Programme().items[running].title);
}

QString TProgrammeRunner::NextTitle() const {
    const int next = run_.NextIndex();
    return next < 0 ? QString() : QString::fromStdString(Programme().items[next].title);
}

QString TProgrammeRunner::OffsetText() const {
    // The leading :: reaches the free function; without it the name would find this method, which
    // takes no argument.
    return QString::fromStdString(::OffsetText(offset_));
}

QString TProgrammeRunner::ProgrammeEndText() const {
    return run_.Loaded() ? QString::fromStdString(::ProgrammeEndText(offset_)) : QString();
}

QString TProgrammeRunner::ItemOffsetText() const {
    return run_.Running() >= 0 ? QString::fromStdString(::ItemOffsetText(itemOffset_)) : QString();
}

QString TProgrammeRunner::StatusText() const {
    const int running = run_.Running();
    if (running < 0) {
        return {};
    }
    return QString::fromStdString(
        ItemStatusText(running, run_.Count(), Programme().items[running].title));
}

TApplyResult TProgrammeRunner::LoadFile(const QString& path) {
    const TProgrammeReadResult read = ReadProgrammeFile(path.toStdString());
    if (!read.ok) {
        return Refused(read.error);
    }
    Take(read.programme, path);
    return {};
}

void TProgrammeRunner::Take(const TProgramme& programme, const QString& path) {
    // A new programme falls back on the settings' own warnings as they stand before its first
    // item changes them; a programme already running keeps the ones it started from.
    if (!run_.Loaded()) {
        defaults_ = DefaultsOf(model_.Settings());
    }
    file_ = path;
    modified_ = false;
    // The run has to hold the new items before SaveRecord() and Tell(), which both read from it.
    run_.Load(programme);
    SaveRecord();
    Tell(true, true);
    // An item already due starts now instead of waiting for the clock's next tick.
    BeforeTick();
}

TApplyResult TProgrammeRunner::Save() {
    if (file_.isEmpty()) {
        return Refused("the programme has no file yet");
    }
    return SaveAs(file_);
}

TApplyResult TProgrammeRunner::SaveAs(const QString& path) {
    const TSaveResult saved = SaveProgrammeFile(Programme(), path.toStdString());
    // A failed write leaves the path and the edited mark alone, so the edits still count as
    // unsaved.
    if (!saved.ok) {
        return Refused(saved.error);
    }
    const bool moved = path != file_;
    file_ = path;
    modified_ = false;
    // The record names the file, so a new path must be written down. This is also how a programme
    // begun without a file first gets a record.
    if (moved) {
        SaveRecord();
    }
    Tell(true, false);
    return {};
}

void TProgrammeRunner::Edit(const TProgramme& edited) {
    const int before = run_.Running();
    // A copy, because run_.Edit() replaces the items and the old one is needed for the comparison
    // below.
    const std::optional<TProgrammeItem> runningItem =
        before >= 0 ? std::optional(Programme().items[before]) : std::nullopt;
    run_.Edit(edited);
    modified_ = true;
    const int after = run_.Running();
    // The index test comes first: if no item ran before, runningItem is empty, and the differing
    // index keeps it from being read.
    if (after >= 0 && (after != before || Programme().items[after] != *runningItem)) {
        // The running item's limit or warnings may be new: the clock follows from its start.
        StartOnClock({after, run_.RunningStart()});
    }
    if (after != before) {
        SaveRecord();
    }
    Tell(true, after != before);
}

void TProgrammeRunner::New() {
    Take(TProgramme{}, QString());
    // Take() has just cleared the mark and told the views, so the mark is set after it and the
    // views are told once more.
    modified_ = true;
    emit programmeChanged();
}

void TProgrammeRunner::Unload() {
    if (!run_.Loaded()) {
        return;
    }
    // The run is emptied before SaveRecord() and Tell(), so that an empty record is written and
    // both offsets fall to nought.
    run_.Clear();
    file_.clear();
    modified_ = false;
    SaveRecord();
    Tell(true, true);
}

TApplyResult TProgrammeRunner::Next() {
    std::string refusal;
    // Start() takes the refusal by reference and reads it only once Next() has returned, so the
    // order in which the arguments are evaluated doesn't matter.
    return Start(run_.Next(refusal), refusal);
}

TApplyResult TProgrammeRunner::Previous() {
    std::string refusal;
    return Start(run_.Previous(refusal), refusal);
}

TApplyResult TProgrammeRunner::GoTo(int index) {
    std::string refusal;
    return Start(run_.GoTo(index, refusal), refusal);
}

TApplyResult TProgrammeRunner::Request(const TProgrammeOptions& options) {
    TProgrammeReadResult read;
    if (options.file) {
        read = ReadProgrammeFile(*options.file);
        if (!read.ok) {
            return Refused(read.error);
        }
    }
    const bool hasProgramme = options.file || run_.Loaded();
    // An item is checked against the programme it will run in: the file just read if there is one,
    // otherwise the one loaded.
    const int count = options.file ? static_cast<int>(read.programme.items.size()) : Count();
    if (options.step != TProgrammeOptions::TStep::None && !hasProgramme) {
        return Refused("no programme is loaded");
    }
    // The option counts from 0 but the message from 1: with five items, 0 to 4 pass, and 5 is
    // refused with "from 1 to 5".
    if (options.step == TProgrammeOptions::TStep::Item &&
        (options.item < 0 || options.item >= count)) {
        return Refused("--item wants an item from 1 to " + std::to_string(count));
    }
    // A programme just loaded has no item running to go back from.
    if (options.file && options.step == TProgrammeOptions::TStep::Previous) {
        return Refused("--previous: no item is running in a programme just loaded");
    }
    if (options.file) {
        Take(read.programme, QString::fromStdString(*options.file));
    }
    switch (options.step) {
        case TProgrammeOptions::TStep::None:
            return {};
        case TProgrammeOptions::TStep::Next:
            return Next();
        case TProgrammeOptions::TStep::Previous:
            return Previous();
        case TProgrammeOptions::TStep::Item:
            return GoTo(options.item);
    }
    return {};
}

void TProgrammeRunner::BeforeTick() {
    if (!run_.Loaded()) {
        return;
    }
    // A stopped clock holds the programme; the time it stood moves the running item's end on.
    const TPeriodClock& clock = model_.Clock();
    // The hold and the delay are set before Due() is asked, so that its answer takes the clock's
    // stops into account.
    run_.Hold(clock.Stopped());
    run_.SetRunningDelay(static_cast<int>(WholeSeconds(clock.StoppedBefore())));
    bool moved = false;
    // Several items may have come due since the last tick. If the second and third both have, each
    // is noted as started in turn, but only the third is put on the clock and recorded, once.
    while (const std::optional<TItemStartOrder> due = run_.Due()) {
        run_.Started(*due);
        moved = true;
    }
    if (moved) {
        StartOnClock({run_.Running(), run_.RunningStart()});
        SaveRecord();
    }
    // Called even when no item moved, since the offsets can change with time alone.
    Tell(false, moved);
    emit ticked();
}

TApplyResult TProgrammeRunner::Start(std::optional<TItemStartOrder> order,
                                     const std::string& refusal) {
    if (!order) {
        return Refused(refusal);
    }
    run_.Started(*order);
    StartOnClock(*order);
    SaveRecord();
    Tell(false, true);
    return {};
}

void TProgrammeRunner::StartOnClock(const TItemStartOrder& order) {
    const TProgrammeItem& item = Programme().items[order.index];
    // The settings are built anew from the defaults for each item, so one item's warnings don't
    // become the next one's fallback.
    model_.ApplyPeriod(SettingsForItem(model_.Settings(), item, defaults_), order.start,
                       ExactSeconds(item));
}

void TProgrammeRunner::Tell(bool programme, bool running) {
    const int offset = run_.Loaded() ? run_.OffsetSeconds() : 0;
    const int itemOffset = run_.Loaded() ? run_.ItemOffsetSeconds() : 0;
    // With no programme both offsets count as 0, so unloading one that was 200 seconds late still
    // emits offsetChanged().
    const bool offsetMoved = offset != offset_ || itemOffset != itemOffset_;
    offset_ = offset;
    itemOffset_ = itemOffset;
    if (programme) {
        emit programmeChanged();
    }
    if (running) {
        emit runningChanged();
    }
    if (offsetMoved) {
        emit offsetChanged();
    }
}

void TProgrammeRunner::SaveRecord() {
    // A programme without a file is recorded as none, since Restore() could not read its items
    // back; the empty file name makes Restore() return at once.
    const TProgrammeRecord record = run_.Loaded() && !file_.isEmpty()
                                        ? run_.Record(file_.toStdString(), defaults_)
                                        : TProgrammeRecord{};
    const TSaveResult saved = SaveProgrammeRecord(record, store_.PathToWrite());
    // A failed write is only logged: the item already started runs on, and the caller's result
    // stays a success.
    if (!saved.ok) {
        qCWarning(lcProgramme) << "the programme's place cannot be recorded:"
                               << saved.error.c_str();
    }
}

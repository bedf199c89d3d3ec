#pragma once

#include <QObject>
#include <QString>

#include "core/LaunchOptions.h"
#include "core/ProgrammeRecord.h"
#include "core/ProgrammeRun.h"

class TClockModel;
class TSettingsStore;

// The programme the clock runs: loads and saves its file, starts each item on the clock as the
// dialogs would set its limit and warnings, moves on by the operator's commands or by itself,
// and records where it is in the settings file whenever that changes. Without a programme it
// does nothing at all.
class TProgrammeRunner : public QObject {
    Q_OBJECT

public:
    // The model and the store outlive the runner.
    TProgrammeRunner(TClockModel& model, TSettingsStore& store, QObject* parent = nullptr);

    // Takes up the programme the settings file records, if any, on the item it records; an item
    // that has begun by itself since starts on the clock's next tick.
    void Restore();

    bool Loaded() const { return run_.Loaded(); }
    const TProgramme& Programme() const { return run_.Programme(); }
    // The file the programme was read from or last saved to; empty for a new one.
    const QString& FilePath() const { return file_; }
    // Whether the items were edited since they were read or saved.
    bool Modified() const { return modified_; }
    int Count() const { return run_.Count(); }
    int RunningIndex() const { return run_.Running(); }
    QString RunningTitle() const;
    QString NextTitle() const;
    // How far the whole programme's projected end lies after its planned end.
    int OffsetSeconds() const { return offset_; }
    // "3:20 遅れ", as the room sees it.
    QString OffsetText() const;
    // "終了見込み 3:20 遅れ"; empty without a programme.
    QString ProgrammeEndText() const;
    // How far the running item's start lies after its planned start; nought while none runs.
    int ItemOffsetSeconds() const { return itemOffset_; }
    // "開始 5:18 遅れ"; empty while no item runs.
    QString ItemOffsetText() const;
    // "2/5 基調講演" while an item runs; empty otherwise.
    QString StatusText() const;
    TProgrammeTimes Times() const { return run_.Times(); }

    // Reads a programme file; a refused file leaves the programme in use as it was, and the
    // answer's text names the line and the column.
    TApplyResult LoadFile(const QString& path);
    // Writes the items to their file, or to a new one.
    TApplyResult Save();
    TApplyResult SaveAs(const QString& path);
    // Takes the items as edited; the running item stays where it is.
    void Edit(const TProgramme& edited);
    // Starts a new programme with no items and no file (for the window to fill).
    void New();
    // Stops running a programme; the clock keeps its period as it is.
    void Unload();

    // A command line's or the bus's request: a file to load and an item to move to, all checked
    // before anything changes.
    TApplyResult Request(const TProgrammeOptions& options);

    TApplyResult Next();
    TApplyResult Previous();
    // 0-based.
    TApplyResult GoTo(int index);

signals:
    // Loaded, edited, saved or unloaded.
    void programmeChanged();
    // Another item runs, or the running one started anew.
    void runningChanged();
    // The offset moved, each second while the running item runs over; or the item offset did.
    void offsetChanged();
    // Each tick while a programme is loaded: the starts still to come follow the time.
    void ticked();

private:
    void BeforeTick();
    void Take(const TProgramme& programme, const QString& path);
    TApplyResult Start(std::optional<TItemStartOrder> order, const std::string& refusal);
    void StartOnClock(const TItemStartOrder& order);
    // Takes the offsets anew, then tells what changed: the programme, the running item, and the
    // offsets last, so that a view told of the first two already reads the new offsets.
    void Tell(bool programme, bool running);
    void SaveRecord();

    TClockModel& model_;
    TSettingsStore& store_;
    TProgrammeRun run_;
    QString file_;
    bool modified_ = false;
    TWarningDefaults defaults_;
    int offset_ = 0;
    int itemOffset_ = 0;
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/ProgrammeItem.h"
#include "core/ProgrammeRecord.h"
#include "core/TimeSource.h"

// Every item's planned and projected start, how far the whole programme runs behind or ahead,
// and how late or early the running item started, seen at one moment.
struct TProgrammeTimes {
    std::vector<TDateTime> planned;                   // as the programme was meant to run
    std::vector<std::optional<TDateTime>> projected;  // as it now runs; none for items passed
    TDateTime plannedEnd = 0;
    TDateTime projectedEnd = 0;
    int offsetSeconds = 0;      // the projected end's: above zero behind, below zero ahead
    int itemOffsetSeconds = 0;  // the running item's start: above zero late; nought before any
};

// An item to start and the moment it starts at, to the second.
struct TItemStartOrder {
    int index = -1;
    TDateTime start = 0;
};

// A programme being run: which item runs and since when, the operator's next, previous and
// go-to, and the items that begin by themselves (linked or at a fixed time). It decides; the
// caller starts each item it names on the clock.
class TProgrammeRun {
public:
    explicit TProgrammeRun(const TTimeSource& time);

    // A new programme: none of its items runs yet; the first waits for next unless it has a
    // fixed start.
    void Load(TProgramme programme);
    // A programme as the settings file recorded it; the record's item is clamped to the items.
    void Restore(TProgramme programme, const TProgrammeRecord& record);
    // Edited items: the running item stays the one at the same place, as long as there is one.
    void Edit(TProgramme programme);
    void Clear();

    bool Loaded() const { return loaded_; }
    const TProgramme& Programme() const { return programme_; }
    int Count() const;
    int Running() const { return running_; }
    TDateTime RunningStart() const { return runningStart_; }
    TDateTime PlannedStart() const;
    // The item that runs after the running one, or the first before any; -1 at the end.
    int NextIndex() const;

    // The operator's commands: each starts an item now, or says why not.
    std::optional<TItemStartOrder> Next(std::string& refusal);
    std::optional<TItemStartOrder> Previous(std::string& refusal);
    std::optional<TItemStartOrder> GoTo(int index, std::string& refusal);
    // Called before every tick of the clock: the item that begins by itself by now, if any, the
    // earliest first; the caller starts it and calls again until none is due.
    std::optional<TItemStartOrder> Due() const;
    // Marks an item as started at the moment given; every order above goes through it. The item
    // starts on a running clock, with no time stopped and no hold.
    void Started(const TItemStartOrder& order);
    // The time the running item's clock has been stopped so far: its end, and what follows on
    // from it, comes that much later.
    void SetRunningDelay(int seconds);
    int RunningDelay() const { return runningDelay_; }
    // While the clock is stopped nothing begins by itself, linked or at a fixed time.
    void Hold(bool held);
    bool Held() const { return held_; }

    TProgrammeTimes Times() const;
    // How far the programme's projected end lies after its planned end.
    int OffsetSeconds() const;
    // How far the running item's start lies after its planned start, to the second; nought
    // while no item runs. A fixed item later on may still bring the end back on time.
    int ItemOffsetSeconds() const;
    TProgrammeRecord Record(const std::string& file, const TWarningDefaults& defaults) const;

private:
    // Moments counted in whole seconds, so that adding durations is exact.
    using TSeconds = std::int64_t;

    // What depends only on the programme, the first item's planned start and the running item,
    // worked out whenever one of them changes, so that the clock's question each second costs
    // the same however long the programme is.
    struct TRunPlan {
        std::vector<TSeconds> planned;  // a fixed item's is its fixed moment, resolved
        TSeconds plannedEnd = 0;
        TSeconds runningEnd = 0;  // without the time the running item was stopped
        bool nextLinked = false;  // the next item starts at the running item's end
        int fixedIndex = -1;      // the fixed item whose moment comes first after the running start
        TSeconds fixedStart = 0;
        bool nextWaitsForOperator = false;      // not before now, then
        TSeconds nextToEnd = 0;                 // the durations from the next item to the last
        std::optional<TSeconds> endAfterFixed;  // the end, settled by a fixed item after the next
    };

    TSeconds Now() const;
    TSeconds Duration(int index) const;
    // The item's end after its start: its duration, and for the running one its delay.
    TSeconds RunLength(int index) const;
    TSeconds RunningEnd() const;
    // The next item's projected start, not before now when it waits; the running item's end
    // for the last.
    TSeconds NextStart() const;
    bool IsFixed(int index) const;
    TSeconds ResolveFixed(int index, TSeconds natural) const;
    TSeconds FirstFixedStart(TSeconds now) const;
    TSeconds FirstPlannedStart() const;
    std::vector<TSeconds> PlannedStarts(TSeconds first) const;
    void WorkOutPlan();
    void WorkOutNext();
    void WorkOutFirstFixed(TSeconds runningStart);
    void Reset();
    std::optional<TItemStartOrder> StartNow(int index) const;

    const TTimeSource& time_;
    TProgramme programme_;
    bool loaded_ = false;
    int running_ = -1;
    TDateTime runningStart_ = 0;
    std::optional<TDateTime> plannedStart_;  // fixed once an item has started
    TRunPlan plan_;                          // while an item runs
    int runningDelay_ = 0;
    bool held_ = false;
};

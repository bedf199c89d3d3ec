#include "core/ProgrammeRun.h"

#include <algorithm>
#include <utility>

#include "core/LaunchOptions.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

std::int64_t ToSeconds(TDateTime moment) {
    const std::int64_t ms = RoundToMilliseconds(moment);
    const std::int64_t belowSecond = (ms % 1000 + 1000) % 1000;
    return (ms - belowSecond) / 1000;
}

// Encoded again from its parts, as every moment the clock compares is.
TDateTime ToDateTime(std::int64_t seconds) {
    return TruncateTime(static_cast<double>(seconds) / kSecondsPerDay, false);
}

}  // namespace

TProgrammeRun::TProgrammeRun(const TTimeSource& time) : time_(time) {}

void TProgrammeRun::Load(TProgramme programme) {
    programme_ = std::move(programme);
    loaded_ = true;
    Reset();
}

void TProgrammeRun::Restore(TProgramme programme, const TProgrammeRecord& record) {
    Load(std::move(programme));
    if (record.item < 0 || Count() == 0) {
        return;
    }
    running_ = std::min(record.item, Count() - 1);
    runningStart_ = record.started;
    plannedStart_ = record.plannedStart;
    WorkOutPlan();
}

void TProgrammeRun::Edit(TProgramme programme) {
    programme_ = std::move(programme);
    loaded_ = true;
    if (Count() == 0) {
        Reset();
    } else if (running_ >= 0) {
        running_ = std::min(running_, Count() - 1);
        WorkOutPlan();
    }
}

void TProgrammeRun::Clear() {
    programme_ = {};
    loaded_ = false;
    Reset();
}

void TProgrammeRun::Reset() {
    running_ = -1;
    runningStart_ = 0;
    plannedStart_.reset();
    plan_ = {};
    runningDelay_ = 0;
}

int TProgrammeRun::Count() const {
    return static_cast<int>(programme_.items.size());
}

TDateTime TProgrammeRun::PlannedStart() const {
    return ToDateTime(FirstPlannedStart());
}

int TProgrammeRun::NextIndex() const {
    return running_ + 1 < Count() ? running_ + 1 : -1;
}

std::optional<TItemStartOrder> TProgrammeRun::Next(std::string& refusal) {
    if (!loaded_) {
        refusal = "no programme is loaded";
    } else if (Count() == 0) {
        refusal = "the programme has no items";
    } else if (NextIndex() < 0) {
        refusal = "the last item is running";
    } else {
        return StartNow(NextIndex());
    }
    return std::nullopt;
}

std::optional<TItemStartOrder> TProgrammeRun::Previous(std::string& refusal) {
    if (!loaded_) {
        refusal = "no programme is loaded";
    } else if (running_ < 0) {
        refusal = "no item is running";
    } else if (running_ == 0) {
        refusal = "there is no item before the first";
    } else {
        return StartNow(running_ - 1);
    }
    return std::nullopt;
}

std::optional<TItemStartOrder> TProgrammeRun::GoTo(int index, std::string& refusal) {
    if (!loaded_) {
        refusal = "no programme is loaded";
    } else if (index < 0 || index >= Count()) {
        refusal = "item " + std::to_string(static_cast<long long>(index) + 1) +
                  " is not in the programme";
    } else {
        return StartNow(index);
    }
    return std::nullopt;
}

std::optional<TItemStartOrder> TProgrammeRun::StartNow(int index) const {
    return TItemStartOrder{index, CurrentTime(time_)};
}

std::optional<TItemStartOrder> TProgrammeRun::Due() const {
    if (held_ || Count() == 0) {
        return std::nullopt;
    }
    const TSeconds now = Now();
    if (running_ < 0) {
        if (!IsFixed(0)) {
            return std::nullopt;
        }
        const TSeconds start = FirstFixedStart(now);
        return start <= now ? std::optional(TItemStartOrder{0, ToDateTime(start)}) : std::nullopt;
    }
    std::optional<TItemStartOrder> due;
    if (plan_.fixedIndex >= 0 && plan_.fixedStart <= now) {
        due = TItemStartOrder{plan_.fixedIndex, ToDateTime(plan_.fixedStart)};
    }
    // A fixed item at the very moment the next one would follow on leaves that one no time.
    const TSeconds linkedStart = RunningEnd();
    if (plan_.nextLinked && linkedStart <= now && (!due || linkedStart < plan_.fixedStart)) {
        due = TItemStartOrder{running_ + 1, ToDateTime(linkedStart)};
    }
    return due;
}

void TProgrammeRun::Started(const TItemStartOrder& order) {
    if (order.index < 0 || order.index >= Count()) {
        return;
    }
    if (!plannedStart_) {
        TSeconds natural = ToSeconds(order.start);
        for (int i = 0; i < order.index; ++i) {
            natural -= Duration(i);
        }
        plannedStart_ = ToDateTime(IsFixed(0) ? ResolveFixed(0, natural) : natural);
    }
    running_ = order.index;
    runningStart_ = order.start;
    runningDelay_ = 0;
    held_ = false;
    WorkOutPlan();
}

void TProgrammeRun::SetRunningDelay(int seconds) {
    runningDelay_ = std::max(0, seconds);
}

void TProgrammeRun::Hold(bool held) {
    held_ = held;
}

TProgrammeTimes TProgrammeRun::Times() const {
    TProgrammeTimes times;
    if (Count() == 0) {
        times.plannedEnd = times.projectedEnd = PlannedStart();
        return times;
    }
    const std::vector<TSeconds> planned =
        running_ >= 0 ? plan_.planned : PlannedStarts(FirstPlannedStart());
    std::vector<std::optional<TSeconds>> projected(planned.size());
    const int first = running_ + 1;
    if (running_ >= 0) {
        projected[running_] = ToSeconds(runningStart_);
    }
    const TSeconds now = Now();
    for (int i = first; i < Count(); ++i) {
        const TSeconds natural = i == 0 ? planned[0] : *projected[i - 1] + RunLength(i - 1);
        const bool waitsForOperator =
            i == first && (running_ < 0 || programme_.items[i].start == TItemStart::AfterNext);
        if (IsFixed(i)) {
            projected[i] = planned[i];
        } else {
            projected[i] = waitsForOperator ? std::max(natural, now) : natural;
        }
    }
    const TSeconds plannedEnd = planned.back() + Duration(Count() - 1);
    const TSeconds projectedEnd = *projected.back() + RunLength(Count() - 1);
    times.planned.reserve(planned.size());
    times.projected.reserve(planned.size());
    for (int i = 0; i < Count(); ++i) {
        times.planned.push_back(ToDateTime(planned[i]));
        times.projected.push_back(projected[i] ? std::optional(ToDateTime(*projected[i]))
                                               : std::nullopt);
    }
    times.plannedEnd = ToDateTime(plannedEnd);
    times.projectedEnd = ToDateTime(projectedEnd);
    times.offsetSeconds = static_cast<int>(projectedEnd - plannedEnd);
    if (running_ >= 0) {
        times.itemOffsetSeconds = static_cast<int>(*projected[running_] - planned[running_]);
    }
    return times;
}

// The same end as Times() works out item by item, from what was worked out as the running item
// started: only the next item's start can still move with the time.
int TProgrammeRun::OffsetSeconds() const {
    // Before any item has started every item is projected where it is planned.
    if (running_ < 0) {
        return 0;
    }
    const TSeconds projectedEnd = plan_.endAfterFixed.value_or(NextStart() + plan_.nextToEnd);
    return static_cast<int>(projectedEnd - plan_.plannedEnd);
}

int TProgrammeRun::ItemOffsetSeconds() const {
    if (running_ < 0) {
        return 0;
    }
    return static_cast<int>(ToSeconds(runningStart_) - plan_.planned[running_]);
}

TProgrammeRecord TProgrammeRun::Record(const std::string& file,
                                       const TWarningDefaults& defaults) const {
    TProgrammeRecord record;
    record.file = file;
    record.item = running_;
    record.defaults = defaults;
    if (running_ >= 0) {
        record.started = runningStart_;
        record.plannedStart = *plannedStart_;
    }
    return record;
}

TProgrammeRun::TSeconds TProgrammeRun::Now() const {
    return ToSeconds(CurrentTime(time_));
}

TProgrammeRun::TSeconds TProgrammeRun::Duration(int index) const {
    return programme_.items[index].durationSeconds;
}

TProgrammeRun::TSeconds TProgrammeRun::RunLength(int index) const {
    return Duration(index) + (index == running_ ? runningDelay_ : 0);
}

TProgrammeRun::TSeconds TProgrammeRun::RunningEnd() const {
    return plan_.runningEnd + runningDelay_;
}

TProgrammeRun::TSeconds TProgrammeRun::NextStart() const {
    const int next = running_ + 1;
    if (next < Count() && IsFixed(next)) {
        return plan_.planned[next];
    }
    return plan_.nextWaitsForOperator ? std::max(RunningEnd(), Now()) : RunningEnd();
}

bool TProgrammeRun::IsFixed(int index) const {
    return programme_.items[index].start == TItemStart::Fixed;
}

// The fixed clock time nearest the moment the item would begin by the plan, within twelve hours
// either side, so that a programme may run past midnight.
TProgrammeRun::TSeconds TProgrammeRun::ResolveFixed(int index, TSeconds natural) const {
    const int minuteOfDay = programme_.items[index].fixedMinuteOfDay;
    TLaunchOptions::TStart start;
    start.hour = minuteOfDay / 60;
    start.minute = minuteOfDay % 60;
    return ToSeconds(ResolveStart(start, ToDateTime(natural)));
}

// Before any item has started the first is planned for now, or its fixed time.
TProgrammeRun::TSeconds TProgrammeRun::FirstPlannedStart() const {
    if (plannedStart_) {
        return ToSeconds(*plannedStart_);
    }
    const TSeconds now = Now();
    return Count() > 0 && IsFixed(0) ? FirstFixedStart(now) : now;
}

// Before anything has run, a fixed first item is taken at a time it would still be running,
// started late, or else at its next one: a programme loaded in the evening for the next morning
// waits for the morning rather than starting, long over, in the morning just past.
TProgrammeRun::TSeconds TProgrammeRun::FirstFixedStart(TSeconds now) const {
    const TSeconds nearest = ResolveFixed(0, now);
    constexpr TSeconds kDay = TSeconds{24} * 60 * 60;
    return nearest + Duration(0) <= now ? nearest + kDay : nearest;
}

std::vector<TProgrammeRun::TSeconds> TProgrammeRun::PlannedStarts(TSeconds first) const {
    std::vector<TSeconds> planned(programme_.items.size());
    planned[0] = first;
    for (int i = 1; i < Count(); ++i) {
        const TSeconds natural = planned[i - 1] + Duration(i - 1);
        planned[i] = IsFixed(i) ? ResolveFixed(i, natural) : natural;
    }
    return planned;
}

void TProgrammeRun::WorkOutPlan() {
    plan_ = {};
    plan_.planned = PlannedStarts(ToSeconds(*plannedStart_));
    plan_.plannedEnd = plan_.planned.back() + Duration(Count() - 1);
    const TSeconds runningStart = ToSeconds(runningStart_);
    plan_.runningEnd = runningStart + Duration(running_);
    WorkOutNext();
    WorkOutFirstFixed(runningStart);
}

void TProgrammeRun::WorkOutNext() {
    const int next = running_ + 1;
    if (next == Count()) {
        return;
    }
    const TItemStart rule = programme_.items[next].start;
    plan_.nextWaitsForOperator = rule == TItemStart::AfterNext;
    plan_.nextLinked = rule == TItemStart::Linked;
    // From the last item back, the first fixed one met settles the end.
    for (int i = Count() - 1; i >= next; --i) {
        plan_.nextToEnd += Duration(i);
        if (i > next && IsFixed(i) && !plan_.endAfterFixed) {
            plan_.endAfterFixed = plan_.planned[i] + plan_.nextToEnd;
        }
    }
}

// A fixed moment at or before the running start has passed for this item: going back before
// a fixed item does not bring it round again. Of two at the same moment the later item wins,
// the earlier having no time left.
void TProgrammeRun::WorkOutFirstFixed(TSeconds runningStart) {
    for (int i = running_ + 1; i < Count(); ++i) {
        const TSeconds moment = plan_.planned[i];
        if (IsFixed(i) && moment > runningStart &&
            (plan_.fixedIndex < 0 || moment <= plan_.fixedStart)) {
            plan_.fixedIndex = i;
            plan_.fixedStart = moment;
        }
    }
}

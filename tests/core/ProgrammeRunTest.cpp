/*
 * Checks the timing of a running programme against a fake clock: planned and projected starts,
 * offsets, which item begins by itself, the commands that start an item, and what a run keeps
 * through edits, saving and restoring. The larger tests are tables of cases: a fixture loads the
 * items and reports their starts, the test sets the clock to the case's moment, then asks the run
 * and compares. The answers can depend on the clock, so it is set after the starts and before the
 * question. The last tests cover a delay and a hold on the running item.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ProgrammeRun.h"
#include "core/TextFormats.h"
#include "tests/core/FakeTimeSource.h"

namespace {

// The cases share one date and differ in the time of day; those that run past midnight call At()
// directly to name the next day too.
TDateTime Day(int hour, int minute, int second = 0) {
    return At(2024, 5, 10, hour, minute, second);
}

// The kind of start is left at its default, which the cases treat as waiting for a command: Due()
// does not offer such an item, however late it gets.
TProgrammeItem AfterNext(int minutes, int seconds = 0) {
    TProgrammeItem item;
    item.durationSeconds = minutes * 60 + seconds;
    return item;
}

TProgrammeItem Linked(int minutes, int seconds = 0) {
    TProgrammeItem item = AfterNext(minutes, seconds);
    // A linked item begins by itself when the one before it ends.
    item.start = TItemStart::Linked;
    return item;
}

TProgrammeItem FixedAt(int hour, int minute, int minutes, int seconds = 0) {
    TProgrammeItem item = AfterNext(minutes, seconds);
    item.start = TItemStart::Fixed;
    // A fixed start holds a minute of the day and no date, so 9:30 is 570. The run finds the day:
    // 0:15 after an item begun at 23:30 falls on the next date.
    item.fixedMinuteOfDay = hour * 60 + minute;
    return item;
}

TProgramme Items(std::vector<TProgrammeItem> items) {
    TProgramme programme;
    programme.items = std::move(items);
    return programme;
}

// Moments compared as their text, so that a failure says which moment it was.
std::string Text(TDateTime moment) {
    return LaunchText(moment);
}

std::vector<std::string> Texts(const std::vector<std::optional<TDateTime>>& moments) {
    std::vector<std::string> texts;
    texts.reserve(moments.size());
    for (const std::optional<TDateTime>& moment : moments) {
        texts.push_back(moment ? Text(*moment) : "-");
    }
    return texts;
}

using TStarts = std::vector<std::pair<int, TDateTime>>;

// A run on a fake clock that has started the items given, each at its moment.
class RunFixture {
public:
    // The order matters: the programme is loaded first, since loading forgets what was running,
    // and the clock is moved before each start is reported. Afterwards the clock stands at the
    // last start, so a test sets it again before asking for times.
    explicit RunFixture(const TProgramme& programme, const TStarts& starts = {}) {
        run.Load(programme);
        for (const auto& [index, moment] : starts) {
            time.Set(moment);
            run.Started({index, moment});
        }
    }

    // Declared before the run because members are constructed in this order and the run is given
    // this clock. Tests move it later, and the run then answers for the new time.
    FakeTimeSource time;
    TProgrammeRun run{time};
};

// Marks an item before the running one, which has no projected start even if it ran earlier.
const std::optional<TDateTime> kNone;

// Planned starts follow from the durations, the fixed times and the planned start of the whole;
// projected ones also count in the real start of the running item and the present moment. The
// offset is positive when the programme will end late and negative when it is ahead.
struct TimesCase {
    const char* name;
    std::vector<TProgrammeItem> items;
    TStarts starts;
    TDateTime now;
    std::vector<std::optional<TDateTime>> planned;
    std::vector<std::optional<TDateTime>> projected;
    TDateTime plannedEnd;
    int offsetSeconds;
};

class TimesTest : public testing::TestWithParam<TimesCase> {};

TEST_P(TimesTest, PlannedProjectedAndOffset) {
    const TimesCase& c = GetParam();
    RunFixture f(Items(c.items), c.starts);
    f.time.Set(c.now);
    const TProgrammeTimes times = f.run.Times();
    // Planned starts are plain moments, since each item has one. They are wrapped in optionals
    // here so that Texts() serves both lists.
    const std::vector<std::optional<TDateTime>> planned(times.planned.begin(), times.planned.end());
    EXPECT_EQ(Texts(planned), Texts(c.planned));
    EXPECT_EQ(Texts(times.projected), Texts(c.projected));
    EXPECT_EQ(Text(times.plannedEnd), Text(c.plannedEnd));
    // The offset is the distance between the two ends, so the three values are checked against
    // each other. Rounding to milliseconds keeps a tiny remainder of the subtraction from failing
    // the case.
    EXPECT_EQ(RoundToMilliseconds(times.projectedEnd - times.plannedEnd), c.offsetSeconds * 1000LL);
    EXPECT_EQ(times.offsetSeconds, c.offsetSeconds);
    EXPECT_EQ(f.run.OffsetSeconds(), c.offsetSeconds);
    // The planned start is the first item's planned moment, so a case needs at least one item.
    EXPECT_EQ(Text(f.run.PlannedStart()), Text(*c.planned.front()));
}

// Begun at 9:00, these are planned at 9:00, 9:10 and 9:30 and end at 10:00.
const std::vector<TProgrammeItem> kThreeTalks = {AfterNext(10), AfterNext(20), AfterNext(30)};

// An item that waits for Next, right after the running one, is projected at that one's end or now,
// whichever is later: ten minutes begun at 9:00 and a clock at 9:13 give 9:13 and 180 seconds. A
// linked item is not pushed by the clock and stays at 9:10. A fixed item keeps its time, so it can
// absorb a delay before it. A first start at item 2 at 9:30 plans backward over 20 and 10 minutes
// to 9:00. An overrun of the last item adds nothing: begun at 9:31, it stays 60 seconds late at
// 10:20.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimesTest,
    testing::Values(TimesCase{"NothingStartedIsPlannedFromNow",
                              kThreeTalks,
                              {},
                              Day(8, 0, 5),
                              {Day(8, 0, 5), Day(8, 10, 5), Day(8, 30, 5)},
                              {Day(8, 0, 5), Day(8, 10, 5), Day(8, 30, 5)},
                              Day(9, 0, 5),
                              0},
                    TimesCase{"NothingStartedWaitsForAFixedFirst",
                              {FixedAt(9, 0, 10), AfterNext(20)},
                              {},
                              Day(8, 0),
                              {Day(9, 0), Day(9, 10)},
                              {Day(9, 0), Day(9, 10)},
                              Day(9, 30),
                              0},
                    TimesCase{"AllOnTime",
                              kThreeTalks,
                              {{0, Day(9, 0)}, {1, Day(9, 10)}},
                              Day(9, 15),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {kNone, Day(9, 10), Day(9, 30)},
                              Day(10, 0),
                              0},
                    TimesCase{"OverrunBeforeANext",
                              kThreeTalks,
                              {{0, Day(9, 0)}},
                              Day(9, 13),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {Day(9, 0), Day(9, 13), Day(9, 33)},
                              Day(10, 0),
                              180},
                    TimesCase{"OverrunGrowsWithNow",
                              kThreeTalks,
                              {{0, Day(9, 0)}},
                              Day(9, 20, 1),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {Day(9, 0), Day(9, 20, 1), Day(9, 40, 1)},
                              Day(10, 0),
                              601},
                    TimesCase{"EarlyAdvanceIsAhead",
                              kThreeTalks,
                              {{0, Day(9, 0)}, {1, Day(9, 7)}},
                              Day(9, 8),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {kNone, Day(9, 7), Day(9, 27)},
                              Day(10, 0),
                              -180},
                    TimesCase{"LinkedFollowsWithoutWaitingForNow",
                              {AfterNext(10), AfterNext(20), Linked(15), AfterNext(5)},
                              {{0, Day(9, 0)}, {1, Day(9, 12)}},
                              Day(9, 20),
                              {Day(9, 0), Day(9, 10), Day(9, 30), Day(9, 45)},
                              {kNone, Day(9, 12), Day(9, 32), Day(9, 47)},
                              Day(9, 50),
                              120},
                    TimesCase{"LinkedNextOfAnOverrunIsNotPushed",
                              {AfterNext(10), Linked(20), AfterNext(30)},
                              {{0, Day(9, 0)}},
                              Day(9, 12),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              Day(10, 0),
                              0},
                    TimesCase{"FixedLaterLeavesAGap",
                              {AfterNext(10), FixedAt(9, 30, 20), AfterNext(10)},
                              {{0, Day(9, 0)}, {1, Day(9, 30)}},
                              Day(9, 55),
                              {Day(9, 0), Day(9, 30), Day(9, 50)},
                              {kNone, Day(9, 30), Day(9, 55)},
                              Day(10, 0),
                              300},
                    TimesCase{"FixedEarlierCutsThePrevious",
                              {AfterNext(30), FixedAt(9, 20, 20), AfterNext(10)},
                              {{0, Day(9, 0)}},
                              Day(9, 5),
                              {Day(9, 0), Day(9, 20), Day(9, 40)},
                              {Day(9, 0), Day(9, 20), Day(9, 40)},
                              Day(9, 50),
                              0},
                    TimesCase{"FixedLaterOnAbsorbsAnOverrun",
                              {AfterNext(10), AfterNext(10), FixedAt(9, 30, 10), AfterNext(10)},
                              {{0, Day(9, 0)}},
                              Day(9, 25),
                              {Day(9, 0), Day(9, 10), Day(9, 30), Day(9, 40)},
                              {Day(9, 0), Day(9, 25), Day(9, 30), Day(9, 40)},
                              Day(9, 50),
                              0},
                    TimesCase{"LastFixedSettlesTheEnd",
                              {AfterNext(10), AfterNext(10), FixedAt(9, 30, 10), AfterNext(10),
                               FixedAt(10, 0, 10)},
                              {{0, Day(9, 0)}},
                              Day(9, 25),
                              {Day(9, 0), Day(9, 10), Day(9, 30), Day(9, 40), Day(10, 0)},
                              {Day(9, 0), Day(9, 25), Day(9, 30), Day(9, 40), Day(10, 0)},
                              Day(10, 10),
                              0},
                    TimesCase{"FirstStartedWithGoToPlansBackward",
                              kThreeTalks,
                              {{2, Day(9, 30)}},
                              Day(9, 40),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {kNone, kNone, Day(9, 30)},
                              Day(10, 0),
                              0},
                    TimesCase{"NothingFollowsTheLastItemsOverrun",
                              kThreeTalks,
                              {{0, Day(9, 0)}, {1, Day(9, 10)}, {2, Day(9, 31)}},
                              Day(10, 20),
                              {Day(9, 0), Day(9, 10), Day(9, 30)},
                              {kNone, kNone, Day(9, 31)},
                              Day(10, 0),
                              60},
                    TimesCase{"EarlyStartOfAFixedFirst",
                              {FixedAt(9, 0, 10), AfterNext(20)},
                              {{0, Day(8, 58)}},
                              Day(9, 1),
                              {Day(9, 0), Day(9, 10)},
                              {Day(8, 58), Day(9, 8)},
                              Day(9, 30),
                              -120},
                    TimesCase{"SecondsAddUpExactly",
                              {AfterNext(0, 1), AfterNext(25, 30), AfterNext(0, 59)},
                              {{0, Day(9, 0, 0)}, {1, Day(9, 0, 1)}},
                              Day(9, 10),
                              {Day(9, 0, 0), Day(9, 0, 1), Day(9, 25, 31)},
                              {kNone, Day(9, 0, 1), Day(9, 25, 31)},
                              Day(9, 26, 30),
                              0},
                    TimesCase{
                        "AcrossMidnight",
                        {AfterNext(30), FixedAt(0, 15, 30), Linked(10)},
                        {{0, At(2024, 5, 10, 23, 30)}},
                        At(2024, 5, 10, 23, 40),
                        {At(2024, 5, 10, 23, 30), At(2024, 5, 11, 0, 15), At(2024, 5, 11, 0, 45)},
                        {At(2024, 5, 10, 23, 30), At(2024, 5, 11, 0, 15), At(2024, 5, 11, 0, 45)},
                        At(2024, 5, 11, 0, 55),
                        0}),
    [](const auto& info) { return info.param.name; });

struct ItemOffsetCase {
    const char* name;
    std::vector<TProgrammeItem> items;
    TStarts starts;
    TDateTime now;
    // Positive when the running item started late, negative when early, and 0 while nothing runs.
    int itemOffsetSeconds;
    int offsetSeconds;
};

class ItemOffsetTest : public testing::TestWithParam<ItemOffsetCase> {};

// The running item's start against its own planned start, beside the programme's end against
// its planned end: the two part where a fixed item later on takes up the delay.
TEST_P(ItemOffsetTest, RunningItemsStartBesideTheProgrammesEnd) {
    const ItemOffsetCase& c = GetParam();
    RunFixture f(Items(c.items), c.starts);
    f.time.Set(c.now);
    const TProgrammeTimes times = f.run.Times();
    EXPECT_EQ(f.run.ItemOffsetSeconds(), c.itemOffsetSeconds);
    EXPECT_EQ(times.itemOffsetSeconds, c.itemOffsetSeconds);
    EXPECT_EQ(f.run.OffsetSeconds(), c.offsetSeconds);
    EXPECT_EQ(times.offsetSeconds, c.offsetSeconds);
}

// Before the fixed item, item 1 is planned at 9:30 and begins at 9:35:18, which is 318 seconds
// late, yet the item fixed at 9:50 keeps the end's offset at 0. In the overrunning case item 1
// begins at 9:12 instead of 9:10, so its own offset stays 120; at 9:40 it is past its end at 9:32,
// the next item cannot begin before 9:40, and the end moves from 10:00 to 10:10, or 600. A first
// start at item 2 sets the plan itself, so its 45 odd seconds are no delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemOffsetTest,
    testing::Values(
        ItemOffsetCase{"NothingRunsYet", kThreeTalks, {}, Day(9, 5), 0, 0},
        ItemOffsetCase{"OnTime", kThreeTalks, {{0, Day(9, 0)}, {1, Day(9, 10)}}, Day(9, 12), 0, 0},
        ItemOffsetCase{"LateItemBeforeAFixedOneThatTakesUpTheDelay",
                       {AfterNext(30), AfterNext(20), FixedAt(9, 50, 10)},
                       {{0, Day(9, 0)}, {1, Day(9, 35, 18)}},
                       Day(9, 40),
                       5 * 60 + 18,
                       0},
        ItemOffsetCase{
            "EarlyStart", kThreeTalks, {{0, Day(9, 0)}, {1, Day(9, 8)}}, Day(9, 9), -120, -120},
        ItemOffsetCase{"ItemWithNoTimeOfItsOwnIsPlannedFromThoseBefore",
                       {AfterNext(40), AfterNext(10)},
                       {{0, Day(16, 0)}, {1, Day(16, 45, 27)}},
                       Day(16, 46),
                       5 * 60 + 27,
                       5 * 60 + 27},
        ItemOffsetCase{"OneSecondEarly",
                       kThreeTalks,
                       {{0, Day(9, 0)}, {1, Day(9, 9, 59)}},
                       Day(9, 10),
                       -1,
                       -1},
        ItemOffsetCase{"RunningOverMovesTheEndNotTheStart",
                       kThreeTalks,
                       {{0, Day(9, 0)}, {1, Day(9, 12)}},
                       Day(9, 40),
                       120,
                       600},
        ItemOffsetCase{"LinkedAfterALateStartIsLateToo",
                       {AfterNext(10), AfterNext(10), Linked(10)},
                       {{0, Day(9, 0)}, {1, Day(9, 12, 30)}, {2, Day(9, 22, 30)}},
                       Day(9, 25),
                       150,
                       150},
        ItemOffsetCase{"FixedItemStartedEarly",
                       {AfterNext(30), FixedAt(9, 40, 20)},
                       {{0, Day(9, 0)}, {1, Day(9, 38)}},
                       Day(9, 39),
                       -120,
                       -120},
        ItemOffsetCase{"FixedFirstStartedLate",
                       {FixedAt(9, 0, 10), AfterNext(20)},
                       {{0, Day(9, 5, 10)}},
                       Day(9, 6),
                       310,
                       310},
        ItemOffsetCase{"FirstStartedWithGoToPlansBackward",
                       kThreeTalks,
                       {{2, Day(9, 30, 45)}},
                       Day(9, 31),
                       0,
                       0}),
    [](const auto& info) { return info.param.name; });

// The item's planned start moves with the durations before it; a restored run has the same.
TEST(ProgrammeRun, ItemOffsetFollowsAnEditAndARestore) {
    RunFixture f(Items(kThreeTalks), {{0, Day(9, 0)}, {1, Day(9, 10)}});
    f.time.Set(Day(9, 15));
    EXPECT_EQ(f.run.ItemOffsetSeconds(), 0);
    // The first item, already over, shrinks from 10 to 5 minutes. The planned start of the whole
    // stays at 9:00, so item 1 is now planned at 9:05 and its real start at 9:10 becomes 300
    // seconds late.
    f.run.Edit(Items({AfterNext(5), AfterNext(20), AfterNext(30)}));
    EXPECT_EQ(f.run.ItemOffsetSeconds(), 300);
    EXPECT_EQ(f.run.Times().itemOffsetSeconds, 300);

    TProgrammeRun restored(f.time);
    // The planned start has to travel in the record. Worked out again from item 1's start, it
    // would be 9:10 less five minutes, or 9:05, and the offset would come out as 0.
    restored.Restore(f.run.Programme(), f.run.Record("/p.csv", {}));
    EXPECT_EQ(restored.ItemOffsetSeconds(), 300);
    f.run.Clear();
    EXPECT_EQ(f.run.ItemOffsetSeconds(), 0);
}

struct DueCase {
    const char* name;
    std::vector<TProgrammeItem> items;
    TStarts starts;
    TDateTime now;
    std::optional<std::pair<int, TDateTime>> due;
};

class DueTest : public testing::TestWithParam<DueCase> {};

TEST_P(DueTest, ItemThatBeginsByItself) {
    const DueCase& c = GetParam();
    RunFixture f(Items(c.items), c.starts);
    f.time.Set(c.now);
    const std::optional<TItemStartOrder> due = f.run.Due();
    // Asserted, not just expected: the block below reads c.due, which is empty when the case wants
    // nothing to begin.
    ASSERT_EQ(due.has_value(), c.due.has_value());
    if (due) {
        EXPECT_EQ(due->index, c.due->first);
        // The start is the moment the item was due, not the clock's time: asked at 11:00, the run
        // still gives 9:30 for the linked item, so a late question does not shift what follows.
        EXPECT_EQ(Text(due->start), Text(c.due->second));
    }
}

// The middle item begins by itself when the first ends; the last waits for a command.
const std::vector<TProgrammeItem> kLinkedPair = {AfterNext(30), Linked(30), AfterNext(30)};

// Between the linked next item and fixed items further on, the earliest moment wins: a linked end
// at 10:00 loses to a fixed 9:45, while 9:30 wins over 10:00. At the same moment the later item
// wins, since the earlier one would have no time left. A fixed time before the running item's
// start does not count, so going back to item 0 at 11:30 is not undone by the item fixed at 11:00.
// With nothing running, a fixed first item is due while it would still run: at 9:29:59 for 9:00
// and 30 minutes, but not at 20:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, DueTest,
    testing::Values(
        DueCase{"LinkedBeforeTheEnd", kLinkedPair, {{0, Day(9, 0)}}, Day(9, 29, 59), {}},
        DueCase{"LinkedAtTheEnd", kLinkedPair, {{0, Day(9, 0)}}, Day(9, 30), {{1, Day(9, 30)}}},
        DueCase{"LinkedLongPastStartsAtTheEnd",
                kLinkedPair,
                {{0, Day(9, 0)}},
                Day(11, 0),
                {{1, Day(9, 30)}}},
        DueCase{"AfterNextWaits", kLinkedPair, {{1, Day(9, 30)}}, Day(11, 0), {}},
        DueCase{"LastItemRunsOn", kLinkedPair, {{2, Day(9, 0)}}, Day(12, 0), {}},
        DueCase{"FixedSkipsTheItemsBetween",
                {AfterNext(30), AfterNext(30), FixedAt(10, 0, 30)},
                {{0, Day(9, 0)}},
                Day(10, 0),
                {{2, Day(10, 0)}}},
        DueCase{"FixedOneSecondAhead",
                {AfterNext(30), FixedAt(10, 0, 30)},
                {{0, Day(9, 0)}},
                Day(9, 59, 59),
                {}},
        DueCase{"FixedBeforeTheRunningStartStays",
                {AfterNext(30), FixedAt(11, 0, 60)},
                {{1, Day(11, 0)}, {0, Day(11, 30)}},
                Day(11, 31),
                {}},
        DueCase{"FixedEarlierThanTheLinkedEnd",
                {AfterNext(60), Linked(30), FixedAt(9, 45, 30)},
                {{0, Day(9, 0)}},
                Day(10, 5),
                {{2, Day(9, 45)}}},
        DueCase{"LinkedEarlierThanAFixed",
                {AfterNext(30), Linked(30), FixedAt(10, 0, 30)},
                {{0, Day(9, 0)}},
                Day(10, 5),
                {{1, Day(9, 30)}}},
        DueCase{"FixedAtTheLinkedEndLeavesItNoTime",
                {AfterNext(30), Linked(30), FixedAt(9, 30, 30)},
                {{0, Day(9, 0)}},
                Day(9, 30),
                {{2, Day(9, 30)}}},
        DueCase{"TwoFixedAtOnceTheLater",
                {AfterNext(30), FixedAt(10, 0, 0, 1), FixedAt(10, 0, 30)},
                {{0, Day(9, 0)}},
                Day(10, 0),
                {{2, Day(10, 0)}}},
        DueCase{"ClockSetBack", kLinkedPair, {{0, Day(9, 0)}}, Day(8, 0), {}},
        DueCase{"FixedFirstWhenNothingRuns", {FixedAt(9, 0, 30)}, {}, Day(9, 0), {{0, Day(9, 0)}}},
        DueCase{"FixedFirstStillAhead", {FixedAt(9, 0, 30)}, {}, Day(8, 59, 59), {}},
        DueCase{"FixedFirstStartedLateWhileItWouldRun",
                {FixedAt(9, 0, 30)},
                {},
                Day(9, 29, 59),
                {{0, Day(9, 0)}}},
        DueCase{"FixedFirstLongOverWaitsForTheNextDay", {FixedAt(9, 0, 30)}, {}, Day(20, 0), {}},
        DueCase{"FixedLaterItemWhileNothingRuns",
                {AfterNext(30), FixedAt(9, 0, 30)},
                {},
                Day(10, 0),
                {}},
        DueCase{"FixedAcrossMidnight",
                {AfterNext(30), FixedAt(0, 15, 30)},
                {{0, At(2024, 5, 10, 23, 30)}},
                At(2024, 5, 11, 0, 15),
                {{1, At(2024, 5, 11, 0, 15)}}}),
    [](const auto& info) { return info.param.name; });

enum class TCommand { Next, Previous, GoTo };

struct CommandCase {
    const char* name;
    // False leaves the run without a programme, which is refused with another message than a
    // loaded programme that has no items.
    bool load;
    std::vector<TProgrammeItem> items;
    TStarts starts;
    TCommand command;
    // Counted from 0, while the refusals count from 1: index 2 is reported as "item 3" and -1 as
    // "item 0".
    int index;      // for go-to
    int wantIndex;  // -1: refused
    const char* refusal;
};

class CommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, StartsNowOrSaysWhyNot) {
    const CommandCase& c = GetParam();
    FakeTimeSource time(Day(9, 0));
    TProgrammeRun run(time);
    if (c.load) {
        run.Load(Items(c.items));
    }
    for (const auto& [index, moment] : c.starts) {
        // The clock stays at 9:00 here, unlike in the fixture; each start carries its own moment.
        run.Started({index, moment});
    }
    // Set 900 milliseconds past the second, so that rounding to the nearest would give 10:00:08.
    // The order has to hold 10:00:07.
    time.Set(At(2024, 5, 10, 10, 0, 7, 900));
    // A marker that shows whether the command writes here: a refusal replaces it, and a success
    // has to leave it alone.
    std::string refusal = "untouched";
    // A command yields an order, the item and the moment to begin it. Reporting a start with
    // Started() is a separate step in these tests.
    std::optional<TItemStartOrder> order;
    switch (c.command) {
        case TCommand::Next:
            order = run.Next(refusal);
            break;
        case TCommand::Previous:
            order = run.Previous(refusal);
            break;
        case TCommand::GoTo:
            order = run.GoTo(c.index, refusal);
            break;
    }
    if (c.wantIndex < 0) {
        EXPECT_FALSE(order.has_value());
        EXPECT_EQ(refusal, c.refusal);
        return;
    }
    ASSERT_TRUE(order.has_value()) << refusal;
    EXPECT_EQ(refusal, "untouched");
    EXPECT_EQ(order->index, c.wantIndex);
    EXPECT_EQ(order->start, Day(10, 0, 7)) << "now, in whole seconds";
}

const std::vector<TProgrammeItem> kTwo = {AfterNext(10), AfterNext(10)};

// With nothing running, Next starts item 0 but Previous refuses, as there is no place to go back
// from. GoTo takes an index that is in the programme, even the running one, which is then started
// anew. The missing programme is reported before a bad place: the three commands give the same
// message for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTest,
    testing::Values(
        CommandCase{"NextStartsTheFirst", true, kTwo, {}, TCommand::Next, 0, 0, ""},
        CommandCase{"NextMovesOn", true, kTwo, {{0, Day(9, 0)}}, TCommand::Next, 0, 1, ""},
        CommandCase{"NextAtTheLast",
                    true,
                    kTwo,
                    {{1, Day(9, 0)}},
                    TCommand::Next,
                    0,
                    -1,
                    "the last item is running"},
        CommandCase{
            "NextWithoutProgramme", false, {}, {}, TCommand::Next, 0, -1, "no programme is loaded"},
        CommandCase{
            "NextWithoutItems", true, {}, {}, TCommand::Next, 0, -1, "the programme has no items"},
        CommandCase{"PreviousGoesBack", true, kTwo, {{1, Day(9, 0)}}, TCommand::Previous, 0, 0, ""},
        CommandCase{"PreviousAtTheFirst",
                    true,
                    kTwo,
                    {{0, Day(9, 0)}},
                    TCommand::Previous,
                    0,
                    -1,
                    "there is no item before the first"},
        CommandCase{
            "PreviousBeforeAny", true, kTwo, {}, TCommand::Previous, 0, -1, "no item is running"},
        CommandCase{"PreviousWithoutProgramme",
                    false,
                    {},
                    {},
                    TCommand::Previous,
                    0,
                    -1,
                    "no programme is loaded"},
        CommandCase{"GoToAny", true, kTwo, {}, TCommand::GoTo, 1, 1, ""},
        CommandCase{
            "GoToTheRunningRestartsIt", true, kTwo, {{1, Day(9, 0)}}, TCommand::GoTo, 1, 1, ""},
        CommandCase{"GoToPastTheEnd",
                    true,
                    kTwo,
                    {},
                    TCommand::GoTo,
                    2,
                    -1,
                    "item 3 is not in the programme"},
        CommandCase{"GoToBeforeTheFirst",
                    true,
                    kTwo,
                    {},
                    TCommand::GoTo,
                    -1,
                    -1,
                    "item 0 is not in the programme"},
        CommandCase{"GoToWithoutProgramme",
                    false,
                    {},
                    {},
                    TCommand::GoTo,
                    0,
                    -1,
                    "no programme is loaded"}),
    [](const auto& info) { return info.param.name; });

TEST(ProgrammeRun, FirstStartFixesThePlannedStart) {
    RunFixture f(Items(kThreeTalks));
    f.time.Set(Day(8, 0, 12));
    EXPECT_EQ(f.run.PlannedStart(), Day(8, 0, 12)) << "now, until an item starts";
    // The first start is at item 1, so the plan is laid backward over item 0's ten minutes: 8:30
    // less 10 gives 8:20.
    f.run.Started({1, Day(8, 30)});
    f.time.Set(Day(9, 0));
    EXPECT_EQ(f.run.PlannedStart(), Day(8, 20));
    // Going back replaces the running item and its start but not the plan, against which item 0
    // now begins 40 minutes late.
    f.run.Started({0, Day(9, 0)});
    EXPECT_EQ(f.run.PlannedStart(), Day(8, 20)) << "only the first start fixes it";
    EXPECT_EQ(f.run.Running(), 0);
    EXPECT_EQ(f.run.RunningStart(), Day(9, 0));
    EXPECT_EQ(f.run.NextIndex(), 1);
}

TEST(ProgrammeRun, LoadAndClearStartOver) {
    // The last item is running at first, so that a place left over from the old programme would
    // show after the load.
    RunFixture f(Items(kThreeTalks), {{2, Day(9, 0)}});
    EXPECT_TRUE(f.run.Loaded());
    EXPECT_EQ(f.run.Count(), 3);
    EXPECT_EQ(f.run.NextIndex(), -1);
    f.time.Set(Day(10, 0));
    f.run.Load(Items({AfterNext(5)}));
    EXPECT_EQ(f.run.Running(), -1);
    EXPECT_EQ(f.run.NextIndex(), 0);
    // Loading also drops the old planned start, so that it follows the clock again until an item
    // starts.
    EXPECT_EQ(f.run.PlannedStart(), Day(10, 0));
    f.run.Clear();
    EXPECT_FALSE(f.run.Loaded());
    EXPECT_EQ(f.run.Count(), 0);
    EXPECT_EQ(f.run.Running(), -1);
    EXPECT_FALSE(f.run.Due().has_value());
}

// The recorded item may not fit the number of items, because the programme is handed to Restore()
// apart from the record.
struct RestoreCase {
    const char* name;
    int items;
    int recordedItem;
    int running;
};

class RestoreTest : public testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreTest, TakesUpTheRecordedItem) {
    const RestoreCase& c = GetParam();
    // Noon is far from the recorded moments, so a value taken from the clock could not pass for
    // one taken from the record.
    FakeTimeSource time(Day(12, 0));
    TProgrammeRun run(time);
    TProgrammeRecord record;
    record.file = "/talks.csv";
    record.item = c.recordedItem;
    record.started = Day(9, 40);
    record.plannedStart = Day(9, 0);
    run.Restore(Items(std::vector<TProgrammeItem>(c.items, AfterNext(20))), record);
    EXPECT_TRUE(run.Loaded());
    // The place is clamped to the items there are: 7 becomes 2 among three items, -5 becomes -1,
    // and without items nothing runs, whatever was recorded.
    EXPECT_EQ(run.Running(), c.running);
    if (c.running >= 0) {
        EXPECT_EQ(run.RunningStart(), Day(9, 40));
        EXPECT_EQ(run.PlannedStart(), Day(9, 0));
        EXPECT_EQ(run.Record(record.file, record.defaults).item, c.running);
    } else {
        EXPECT_EQ(run.PlannedStart(), Day(12, 0)) << "nothing started: planned from now";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreTest,
                         testing::Values(RestoreCase{"InRange", 3, 2, 2},
                                         RestoreCase{"PastTheEnd", 3, 7, 2},
                                         RestoreCase{"NoneStarted", 3, -1, -1},
                                         RestoreCase{"BelowNone", 3, -5, -1},
                                         RestoreCase{"NoItems", 0, 1, -1}),
                         [](const auto& info) { return info.param.name; });

TEST(ProgrammeRun, RecordRestoresTheSameRun) {
    const TProgramme programme = Items({AfterNext(10), Linked(20), FixedAt(9, 45, 15)});
    // The first item begins at 9:01, which fixes the planned start there; item 1 follows ten
    // minutes later, just as planned.
    RunFixture f(programme, {{0, Day(9, 1)}, {1, Day(9, 11)}});
    const TWarningDefaults defaults{true, 12, 3};
    const TProgrammeRecord record = f.run.Record("/home/me/日程.csv", defaults);
    // The fields are the file, the running item, its start, the planned start and the defaults.
    // The file name and the defaults come back as they were passed in; the run supplies the three
    // between them.
    EXPECT_EQ(record, (TProgrammeRecord{"/home/me/日程.csv", 1, Day(9, 11), Day(9, 1), defaults}));

    FakeTimeSource later(Day(9, 20));
    // Both clocks stand at the same moment, because projected starts can depend on now and would
    // otherwise differ between equal runs.
    f.time.Set(Day(9, 20));
    TProgrammeRun restored(later);
    restored.Restore(programme, record);
    EXPECT_EQ(restored.Times().projected, f.run.Times().projected);
    EXPECT_EQ(restored.Times().planned, f.run.Times().planned);
    EXPECT_EQ(restored.Record(record.file, defaults), record);

    // Before a first start the record holds -1 and zero for both moments, not the time on the
    // clock.
    RunFixture idle(programme);
    EXPECT_EQ(idle.run.Record("/a.csv", defaults),
              (TProgrammeRecord{"/a.csv", -1, 0, 0, defaults}));
}

struct EditCase {
    const char* name;
    int runningBefore;
    int itemsAfter;
    int runningAfter;
};

class EditTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditTest, KeepsTheRunningPlace) {
    const EditCase& c = GetParam();
    TStarts starts;
    if (c.runningBefore >= 0) {
        starts.push_back({c.runningBefore, Day(9, 0)});
    }
    RunFixture f(Items(std::vector<TProgrammeItem>(4, AfterNext(10))), starts);
    // The place is kept by index, not by looking for the same item. If too few items remain, the
    // last one takes over: 3 becomes 1 when two are left, and -1 when none are.
    f.run.Edit(Items(std::vector<TProgrammeItem>(c.itemsAfter, AfterNext(5))));
    EXPECT_TRUE(f.run.Loaded());
    EXPECT_EQ(f.run.Count(), c.itemsAfter);
    EXPECT_EQ(f.run.Running(), c.runningAfter);
    if (c.runningAfter >= 0) {
        // The start is kept even when the place is clamped to another item.
        EXPECT_EQ(f.run.RunningStart(), Day(9, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditTest,
                         testing::Values(EditCase{"StillInRange", 2, 5, 2},
                                         EditCase{"ClampedToTheLast", 3, 2, 1},
                                         EditCase{"Emptied", 1, 0, -1},
                                         EditCase{"NoneRunning", -1, 2, -1}),
                         [](const auto& info) { return info.param.name; });

TEST(ProgrammeRun, EditedDurationsMoveThePlanButNotTheStart) {
    RunFixture f(Items({AfterNext(10), AfterNext(20), AfterNext(30)}),
                 {{0, Day(9, 0)}, {1, Day(9, 10)}});
    f.time.Set(Day(9, 15));
    // The running item grows from 20 to 25 minutes. The plan is worked out anew from the edited
    // durations, so item 2 moves to 9:35 in both lists and the offset stays 0: lengthening the
    // running item is not a delay.
    f.run.Edit(Items({AfterNext(10), AfterNext(25), AfterNext(30)}));
    const TProgrammeTimes times = f.run.Times();
    EXPECT_EQ(times.planned, (std::vector<TDateTime>{Day(9, 0), Day(9, 10), Day(9, 35)}));
    EXPECT_EQ(times.projected[2], Day(9, 35));
    EXPECT_EQ(times.offsetSeconds, 0);
    EXPECT_EQ(f.run.OffsetSeconds(), 0);
}

TEST(ProgrammeRun, EmptyProgrammeHasNoTimes) {
    // A programme without items still counts as loaded, so the times have to cope with it: both
    // lists are empty and the plan ends where it begins, at the clock's time.
    RunFixture f(Items({}));
    f.time.Set(Day(9, 0));
    const TProgrammeTimes times = f.run.Times();
    EXPECT_TRUE(times.planned.empty());
    EXPECT_TRUE(times.projected.empty());
    EXPECT_EQ(times.plannedEnd, Day(9, 0));
    EXPECT_EQ(times.offsetSeconds, 0);
    EXPECT_FALSE(f.run.Due().has_value());
}

struct DelayCase {
    const char* name;
    std::vector<TProgrammeItem> items;
    TStarts starts;
    // Seconds by which the running item's end is put off, on top of its duration.
    int delay;
    TDateTime now;
    std::vector<std::optional<TDateTime>> projected;
    int offsetSeconds;
    std::optional<std::pair<int, TDateTime>> due;
};

class RunningDelayTest : public testing::TestWithParam<DelayCase> {};

// The running item's clock stopped for a while: its end, and all that follows on from it, comes
// that much later; a fixed time stays where it is.
TEST_P(RunningDelayTest, MovesTheRunningItemsEndOn) {
    const DelayCase& c = GetParam();
    RunFixture f(Items(c.items), c.starts);
    f.time.Set(c.now);
    // Set after the fixture has reported the starts, since starting an item clears the delay.
    f.run.SetRunningDelay(c.delay);
    const TProgrammeTimes times = f.run.Times();
    EXPECT_EQ(Texts(times.projected), Texts(c.projected));
    EXPECT_EQ(times.offsetSeconds, c.offsetSeconds);
    EXPECT_EQ(f.run.OffsetSeconds(), c.offsetSeconds);
    const std::optional<TItemStartOrder> due = f.run.Due();
    ASSERT_EQ(due.has_value(), c.due.has_value());
    if (due) {
        EXPECT_EQ(due->index, c.due->first);
        EXPECT_EQ(Text(due->start), Text(c.due->second));
    }
}

// The delay moves the running item's end, and the clock counts from there: ten minutes from 9:00
// and 300 seconds end at 9:15, but at 9:20 the next item is projected at 9:20 and the offset is
// 600, not 900. A linked item becomes due at the moved end, 9:35 instead of 9:30. A fixed item
// does not move, so projected starts can be out of order: with the linked one at 9:45 and the
// fixed one at 9:40, the fixed one is due. On the last item the delay moves the programme's end
// itself, here by 90 seconds.
INSTANTIATE_TEST_SUITE_P(Cases, RunningDelayTest,
                         testing::Values(DelayCase{"NextProjectedLater",
                                                   kThreeTalks,
                                                   {{0, Day(9, 0)}},
                                                   300,
                                                   Day(9, 5),
                                                   {Day(9, 0), Day(9, 15), Day(9, 35)},
                                                   300,
                                                   {}},
                                         DelayCase{"NextWaitingPastTheMovedEnd",
                                                   kThreeTalks,
                                                   {{0, Day(9, 0)}},
                                                   300,
                                                   Day(9, 20),
                                                   {Day(9, 0), Day(9, 20), Day(9, 40)},
                                                   600,
                                                   {}},
                                         DelayCase{"LinkedBeforeTheMovedEnd",
                                                   kLinkedPair,
                                                   {{0, Day(9, 0)}},
                                                   300,
                                                   Day(9, 34, 59),
                                                   {Day(9, 0), Day(9, 35), Day(10, 5)},
                                                   300,
                                                   {}},
                                         DelayCase{"LinkedAtTheMovedEnd",
                                                   kLinkedPair,
                                                   {{0, Day(9, 0)}},
                                                   300,
                                                   Day(9, 35),
                                                   {Day(9, 0), Day(9, 35), Day(10, 5)},
                                                   300,
                                                   {{1, Day(9, 35)}}},
                                         DelayCase{"FixedNextKeepsItsTime",
                                                   {AfterNext(30), FixedAt(10, 0, 30)},
                                                   {{0, Day(9, 0)}},
                                                   3600,
                                                   Day(10, 0),
                                                   {Day(9, 0), Day(10, 0)},
                                                   0,
                                                   {{1, Day(10, 0)}}},
                                         DelayCase{"FixedLaterAbsorbsIt",
                                                   {AfterNext(60), Linked(30), FixedAt(10, 45, 30)},
                                                   {{0, Day(9, 0)}},
                                                   600,
                                                   Day(10, 10),
                                                   {Day(9, 0), Day(10, 10), Day(10, 45)},
                                                   0,
                                                   {{1, Day(10, 10)}}},
                                         DelayCase{"LinkedMovedPastAFixed",
                                                   {AfterNext(30), Linked(30), FixedAt(9, 40, 30)},
                                                   {{0, Day(9, 0)}},
                                                   900,
                                                   Day(9, 40),
                                                   {Day(9, 0), Day(9, 45), Day(9, 40)},
                                                   0,
                                                   {{2, Day(9, 40)}}},
                                         DelayCase{"LastItemEndsLater",
                                                   kThreeTalks,
                                                   {{2, Day(9, 30)}},
                                                   90,
                                                   Day(9, 35),
                                                   {kNone, kNone, Day(9, 30)},
                                                   90,
                                                   {}}),
                         [](const auto& info) { return info.param.name; });

TEST(ProgrammeRun, HeldNothingBeginsByItself) {
    struct HoldCase {
        std::vector<TProgrammeItem> items;
        TStarts starts;
        TDateTime now;
    };
    // One case for each way an item begins by itself: linked to the running item's end, fixed
    // after the running item, and fixed as the first item while nothing runs.
    const std::vector<HoldCase> cases{
        {kLinkedPair, {{0, Day(9, 0)}}, Day(9, 30)},
        {{AfterNext(30), FixedAt(10, 0, 30)}, {{0, Day(9, 0)}}, Day(10, 0)},
        {{FixedAt(9, 0, 30)}, {}, Day(9, 0)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        RunFixture f(Items(cases[i].items), cases[i].starts);
        f.time.Set(cases[i].now);
        // An item has to be due before the hold, or the empty answer under the hold would prove
        // nothing.
        ASSERT_TRUE(f.run.Due().has_value()) << i;
        f.run.Hold(true);
        EXPECT_TRUE(f.run.Held());
        EXPECT_FALSE(f.run.Due().has_value()) << i;
        f.run.Hold(false);
        // A hold suppresses the answer without using it up: once released, the run offers an item
        // again though the clock has not moved.
        EXPECT_TRUE(f.run.Due().has_value()) << i;
    }
}

// The delay and the hold are the running item's clock's: an edit keeps them, an item started
// anew runs on a clock started anew, and a programme loaded or restored starts with none.
TEST(ProgrammeRun, DelayAndHoldGoWithTheRunningItem) {
    RunFixture f(Items(kLinkedPair), {{0, Day(9, 0)}});
    f.run.SetRunningDelay(120);
    f.run.Hold(true);
    // Only the linked item's duration changes. The running one keeps its 30 minutes, so with the
    // delay of 120 seconds its end stays at 9:32.
    f.run.Edit(Items({AfterNext(30), Linked(20), AfterNext(30)}));
    EXPECT_EQ(f.run.RunningDelay(), 120);
    f.time.Set(Day(9, 32));
    EXPECT_FALSE(f.run.Due().has_value()) << "still held";
    f.run.Hold(false);
    const std::optional<TItemStartOrder> due = f.run.Due();
    ASSERT_TRUE(due.has_value());
    EXPECT_EQ(Text(due->start), Text(Day(9, 32)));

    // Held again so that Started() has both a delay and a hold to clear. It also shows that a
    // start reported under a hold is taken.
    f.run.Hold(true);
    f.run.Started(*due);
    EXPECT_EQ(f.run.RunningDelay(), 0);
    EXPECT_FALSE(f.run.Held());
    // The delay itself is gone, but its effect stays: the item began at 9:32 against a plan of
    // 9:30, so the 120 seconds now come from its real start.
    EXPECT_EQ(f.run.OffsetSeconds(), 120);

    f.run.SetRunningDelay(-5);
    EXPECT_EQ(f.run.RunningDelay(), 0) << "no negative delay";
    f.run.SetRunningDelay(60);
    f.run.Load(Items(kLinkedPair));
    EXPECT_EQ(f.run.RunningDelay(), 0);
    f.run.SetRunningDelay(60);
    // The record is an argument, so it is taken before Restore() replaces the run. The delay does
    // not come back with it.
    f.run.Restore(Items(kLinkedPair), f.run.Record("/p.csv", {}));
    EXPECT_EQ(f.run.RunningDelay(), 0);
}

}  // namespace

/*
 * Plays scripted programmes against a fake clock and checks, after each scripted step, which item
 * runs, when it began and how far the programme is off plan. A walk loads its items at one moment,
 * then takes its steps in order; every step moves the clock, lets due items begin, and may then
 * give an operator's command. The run, the items and the clock are shared by all steps of a walk,
 * so a step's expected values depend on those before it. Invariants are checked at each tick as
 * well as at the end of a step.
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

// Whole programmes run as the clock runs them: before every tick it starts each item that has
// become due, one at a time, and the operator's commands come between the ticks.

TDateTime Day(int hour, int minute, int second = 0) {
    return At(2024, 5, 10, hour, minute, second);
}

TDateTime NextDay(int hour, int minute, int second = 0) {
    return At(2024, 5, 11, hour, minute, second);
}

// Without a start kind the item waits for the operator's next. The duration is kept in seconds, so
// 20 minutes and 30 seconds become 1230.
TProgrammeItem Item(const char* title, int minutes, int seconds = 0,
                    TItemStart start = TItemStart::AfterNext, int fixedMinuteOfDay = 0) {
    TProgrammeItem item;
    item.title = title;
    item.durationSeconds = minutes * 60 + seconds;
    item.start = start;
    item.fixedMinuteOfDay = fixedMinuteOfDay;
    return item;
}

TProgrammeItem LinkedItem(const char* title, int minutes, int seconds = 0) {
    return Item(title, minutes, seconds, TItemStart::Linked);
}

// A start of 10:30 becomes minute 10 * 60 + 30 = 630 of the day. The item holds no date, so the
// run has to find the day itself.
TProgrammeItem FixedItem(const char* title, int hour, int minute, int minutes) {
    return Item(title, minutes, 0, TItemStart::Fixed, hour * 60 + minute);
}

using TStarts = std::vector<std::pair<int, std::string>>;

std::string Text(TDateTime moment) {
    return LaunchText(moment);
}

enum class TMove {
    TickTo,   // a tick each second up to the moment
    JumpTo,   // the wall clock set to the moment, forward or back, and one tick
    Restart,  // the program killed and started again at the moment, from what it recorded
    Next,
    Previous,
    GoTo,
};

// The expected start is compared only when running is not negative, that is, once an item has
// begun. The offset is in seconds, negative when the programme is ahead of plan.
struct Step {
    TMove move;
    TDateTime moment;
    int index;      // the item a go-to names
    TStarts begun;  // the items that began by themselves during the step, in order
    int running;
    TDateTime start;
    int offset;
};

struct Walk {
    const char* name;
    std::vector<TProgrammeItem> items;
    TDateTime loaded;
    std::vector<Step> steps;
};

// The ticks fall half a second into each second, so that every start must come out in whole
// seconds however the wall clock reads.
constexpr long long kTickPhaseMs = 500;

class ClockWalk {
public:
    // The half second is added before the run is made and loaded, so loading also sees a clock
    // between whole seconds. time is declared before run and so outlives it; the run follows later
    // changes of that clock.
    ClockWalk(const std::vector<TProgrammeItem>& items, TDateTime loaded) : time(loaded) {
        programme.items = items;
        time.AdvanceMs(kTickPhaseMs);
        run.emplace(time);
        run->Load(programme);
    }

    // The three operator commands share the default branch. There the tick comes before the
    // command, so an item due at that very moment begins by itself and is reported, and the
    // command then acts on the state after it.
    TStarts Take(const Step& step) {
        switch (step.move) {
            case TMove::TickTo:
                return TickTo(step.moment);
            case TMove::JumpTo:
                SetClock(step.moment);
                return BeforeTick();
            case TMove::Restart:
                return Restart(step.moment);
            default:
                SetClock(step.moment);
                TStarts begun = BeforeTick();
                Command(step);
                return begun;
        }
    }

    FakeTimeSource time;
    TProgramme programme;
    std::optional<TProgrammeRun> run;

private:
    void SetClock(TDateTime moment) {
        time.Set(moment);
        time.AdvanceMs(kTickPhaseMs);
    }

    // One jump can leave several items overdue, so the run is asked again after each start until
    // nothing is due. Each order has to be confirmed with Started before the next question,
    // because what is due next depends on what is now running.
    TStarts BeforeTick() {
        TStarts begun;
        while (const std::optional<TItemStartOrder> due = run->Due()) {
            run->Started(*due);
            begun.emplace_back(due->index, Text(due->start));
        }
        CheckTick();
        return begun;
    }

    // Advances by whole seconds, so the clock keeps its half-second phase and stops half a second
    // past the moment. A moment the clock has already reached gives no tick at all.
    TStarts TickTo(TDateTime moment) {
        TStarts begun;
        while (CurrentTime(time) < moment) {
            time.AdvanceMs(1000);
            const TStarts now = BeforeTick();
            begun.insert(begun.end(), now.begin(), now.end());
            // A failed ASSERT leaves only CheckTick, not its callers, so without this test the
            // loop would go on ticking and repeat the failure for every remaining second.
            if (testing::Test::HasFatalFailure()) {
                break;
            }
        }
        return begun;
    }

    // The record is taken before the clock moves, as it must hold what was known when the program
    // was killed. Building a new run then discards the rest of the old state, so whatever survives
    // has come through the record and the items.
    TStarts Restart(TDateTime moment) {
        const TProgrammeRecord record = run->Record("/exam.csv", TWarningDefaults{});
        SetClock(moment);
        run.emplace(time);
        run->Restore(programme, record);
        return BeforeTick();
    }

    // Returns void because ASSERT macros can only be used in such functions. The run only hands
    // out an order; the item is not running until Started confirms it, just as with items that
    // begin by themselves.
    void Command(const Step& step) {
        std::string refusal;
        std::optional<TItemStartOrder> order;
        if (step.move == TMove::Next) {
            order = run->Next(refusal);
        } else if (step.move == TMove::Previous) {
            order = run->Previous(refusal);
        } else {
            order = run->GoTo(step.index, refusal);
        }
        ASSERT_TRUE(order.has_value()) << refusal;
        run->Started(*order);
    }

    // What holds after every tick: nothing left due, the quick offsets the same as the ones
    // worked out item by item, and the running item projected at its start.
    void CheckTick() {
        const std::string now = Text(CurrentTime(time));
        ASSERT_FALSE(run->Due().has_value()) << now;
        const TProgrammeTimes times = run->Times();
        ASSERT_EQ(run->OffsetSeconds(), times.offsetSeconds) << now;
        ASSERT_EQ(run->ItemOffsetSeconds(), times.itemOffsetSeconds) << now;
        if (run->Running() >= 0) {
            ASSERT_EQ(times.projected[run->Running()], run->RunningStart()) << now;
        }
    }
};

class WalkTest : public testing::TestWithParam<Walk> {};

TEST_P(WalkTest, RunningItemStartAndOffsetAtEachStep) {
    ClockWalk walk(GetParam().items, GetParam().loaded);
    int number = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number) + " at " + Text(step.moment));
        const TStarts begun = walk.Take(step);
        // Take can fail inside its helpers and still return, and later steps would then compare
        // against a broken state.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(begun, step.begun);
        EXPECT_EQ(walk.run->Running(), step.running);
        if (step.running >= 0) {
            EXPECT_EQ(Text(walk.run->RunningStart()), Text(step.start));
        }
        EXPECT_EQ(walk.run->OffsetSeconds(), step.offset);
    }
}

// With the opening at 9:00 the questions are planned to end at 10:05 (10 + 45 + 10 minutes), which
// leaves 25 minutes of slack before the fixed 10:30. Delay before that point is absorbed; after it
// nothing is fixed, so an overrun of Talk B moves the close.
const std::vector<TProgrammeItem> kTalks = {
    Item("Opening", 10),
    LinkedItem("Keynote", 45),
    Item("Q&A", 10),
    FixedItem("Talk A", 10, 30, 25),
    LinkedItem("Talk B", 20, 30),
    Item("Close", 5),
};

// No start is fixed, so every shift shows in the offset. Begun at 14:00, the plan is 14:10, 14:20
// and 14:30 for the others. Starting Two at 14:07 gives -180 and Three at 14:12 gives -480; going
// back to Two at 14:13 gives 180. Restarted at 14:14, Two should end at 14:24, so by 14:26 the
// offset has grown from 240 to 360.
const std::vector<TProgrammeItem> kShortTalks = {Item("One", 10), Item("Two", 10),
                                                 Item("Three", 10), LinkedItem("Four", 5)};

// Runs without an operator, since its items are fixed or linked. Collect ends at 10:50 and Extra
// waits for 11:00, so linked items follow at once while a fixed one leaves a gap.
const std::vector<TProgrammeItem> kExam = {
    FixedItem("Reading", 9, 0, 15), LinkedItem("Writing", 90), LinkedItem("Collect", 5),
    FixedItem("Extra", 11, 0, 20),  LinkedItem("Wrap up", 10),
};

const std::vector<Step> kExamFirstQuarter = {
    {TMove::TickTo, Day(8, 59, 59), 0, {}, -1, 0, 0},
    {TMove::TickTo, Day(9, 0), 0, {{0, "2024/05/10 09:00:00"}}, 0, Day(9, 0), 0},
    {TMove::TickTo, Day(9, 15), 0, {{1, "2024/05/10 09:15:00"}}, 1, Day(9, 15), 0},
};

// Takes the first list by value, so the shared opening steps stay as they are for the other walks.
std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// The starts are the planned ones and not the moment of catching up: 9:15 plus 90 minutes is
// 10:45, 11:00 is fixed, and 20 minutes later is 11:20, although the clock already reads 11:25.
const TStarts kExamCaughtUp = {
    {2, "2024/05/10 10:45:00"}, {3, "2024/05/10 11:00:00"}, {4, "2024/05/10 11:20:00"}};

// A jump forward and a restart must give the same starts. With the clock set back to 8:30, Writing
// keeps its 9:15 start, and Collect begins when the clock reaches 10:45 again. Loaded at 23:29,
// minute 15 of the day means the next day's 0:15. After should end at 0:55, so at 0:57 the offset
// is 120, and Last starts with that same 120.
INSTANTIATE_TEST_SUITE_P(
    Walks, WalkTest,
    testing::Values(
        Walk{"DayOfTalks",
             kTalks,
             Day(8, 59),
             {
                 {TMove::TickTo, Day(8, 59, 59), 0, {}, -1, 0, 0},
                 {TMove::Next, Day(9, 0), 0, {}, 0, Day(9, 0), 0},
                 {TMove::TickTo, Day(9, 9, 59), 0, {}, 0, Day(9, 0), 0},
                 {TMove::TickTo, Day(9, 10), 0, {{1, "2024/05/10 09:10:00"}}, 1, Day(9, 10), 0},
                 // The keynote runs over, but the fixed talk later on takes it up.
                 {TMove::TickTo, Day(9, 58), 0, {}, 1, Day(9, 10), 0},
                 {TMove::Next, Day(10, 25), 0, {}, 2, Day(10, 25), 0},
                 {TMove::TickTo, Day(10, 29, 59), 0, {}, 2, Day(10, 25), 0},
                 // Its fixed start cuts the questions short.
                 {TMove::TickTo, Day(10, 30), 0, {{3, "2024/05/10 10:30:00"}}, 3, Day(10, 30), 0},
                 {TMove::TickTo, Day(10, 55), 0, {{4, "2024/05/10 10:55:00"}}, 4, Day(10, 55), 0},
                 // Talk B ends at 11:15:30 and runs over with the close waiting for next.
                 {TMove::TickTo, Day(11, 16), 0, {}, 4, Day(10, 55), 30},
                 {TMove::TickTo, Day(11, 17), 0, {}, 4, Day(10, 55), 90},
                 {TMove::Next, Day(11, 17), 0, {}, 5, Day(11, 17), 90},
                 // Nothing follows the last item, so its overrun moves nothing.
                 {TMove::TickTo, Day(11, 40), 0, {}, 5, Day(11, 17), 90},
             }},
        Walk{"EarlyAdvancesAndGoingBack",
             kShortTalks,
             Day(13, 59, 30),
             {
                 {TMove::Next, Day(14, 0), 0, {}, 0, Day(14, 0), 0},
                 {TMove::Next, Day(14, 7), 0, {}, 1, Day(14, 7), -180},
                 {TMove::TickTo, Day(14, 12), 0, {}, 1, Day(14, 7), -180},
                 {TMove::Next, Day(14, 12), 0, {}, 2, Day(14, 12), -480},
                 {TMove::Previous, Day(14, 13), 0, {}, 1, Day(14, 13), 180},
                 {TMove::GoTo, Day(14, 14), 1, {}, 1, Day(14, 14), 240},
                 {TMove::TickTo, Day(14, 24), 0, {}, 1, Day(14, 14), 240},
                 {TMove::TickTo, Day(14, 26), 0, {}, 1, Day(14, 14), 360},
                 {TMove::GoTo, Day(14, 26), 2, {}, 2, Day(14, 26), 360},
                 {TMove::TickTo, Day(14, 36), 0, {{3, "2024/05/10 14:36:00"}}, 3, Day(14, 36), 360},
                 {TMove::TickTo, Day(14, 50), 0, {}, 3, Day(14, 36), 360},
             }},
        Walk{"ExamAcrossAClockJump", kExam, Day(8, 50),
             Then(kExamFirstQuarter,
                  {
                      {TMove::JumpTo, Day(11, 25), 0, kExamCaughtUp, 4, Day(11, 20), 0},
                      {TMove::TickTo, Day(11, 40), 0, {}, 4, Day(11, 20), 0},
                  })},
        Walk{"ExamRestartedAfterAKill", kExam, Day(8, 50),
             Then(kExamFirstQuarter,
                  {
                      {TMove::Restart, Day(11, 25), 0, kExamCaughtUp, 4, Day(11, 20), 0},
                      {TMove::TickTo, Day(11, 31), 0, {}, 4, Day(11, 20), 0},
                  })},
        Walk{"ExamWithTheClockSetBack", kExam, Day(8, 50),
             Then(kExamFirstQuarter,
                  {
                      {TMove::JumpTo, Day(8, 30), 0, {}, 1, Day(9, 15), 0},
                      {TMove::JumpTo, Day(10, 44, 58), 0, {}, 1, Day(9, 15), 0},
                      {TMove::TickTo, Day(10, 44, 59), 0, {}, 1, Day(9, 15), 0},
                      {TMove::TickTo,
                       Day(10, 45),
                       0,
                       {{2, "2024/05/10 10:45:00"}},
                       2,
                       Day(10, 45),
                       0},
                  })},
        Walk{"AcrossMidnight",
             {Item("Late talk", 30), FixedItem("Midnight", 0, 15, 30), LinkedItem("After", 10),
              Item("Last", 5)},
             Day(23, 29),
             {
                 {TMove::Next, Day(23, 30), 0, {}, 0, Day(23, 30), 0},
                 {TMove::TickTo, NextDay(0, 14, 59), 0, {}, 0, Day(23, 30), 0},
                 {TMove::TickTo,
                  NextDay(0, 15),
                  0,
                  {{1, "2024/05/11 00:15:00"}},
                  1,
                  NextDay(0, 15),
                  0},
                 {TMove::TickTo,
                  NextDay(0, 45),
                  0,
                  {{2, "2024/05/11 00:45:00"}},
                  2,
                  NextDay(0, 45),
                  0},
                 {TMove::TickTo, NextDay(0, 57), 0, {}, 2, NextDay(0, 45), 120},
                 {TMove::Next, NextDay(0, 57), 0, {}, 3, NextDay(0, 57), 120},
             }}),
    [](const auto& info) { return info.param.name; });

}  // namespace

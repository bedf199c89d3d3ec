#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/LaunchOptions.h"
#include "core/TextFormats.h"
#include "tests/core/ClockFixture.h"

namespace {

// How the period's start is asked for.
enum class TStartBy {
    Launch,        // the program started with no option: the current minute
    Dialog,        // a whole minute, as the start-time dialog gives it
    CommandNow,    // --start now, or the same request from the bus or the web
    ItemAtSecond,  // a programme item, started at the second the operator asked
};

struct SecondStartCase {
    const char* name;
    TStartBy by;
    TDateTime asked;  // when the start is asked for
    int limitMinutes;
    std::optional<int> exactSeconds;  // an item's limit that is not whole minutes
    TDateTime start;
    TDateTime end;
    TDateTime yellow;  // ten minutes before the end
    TDateTime red;     // five
    std::string firstShown;
};

std::int64_t Ms(TDateTime value) {
    return RoundToMilliseconds(value);
}

class SecondStartTest : public testing::TestWithParam<SecondStartCase> {
protected:
    // A clock launched an hour before the start is asked for, unless the launch is the start.
    void SetUp() override {
        const SecondStartCase& c = GetParam();
        fixture_.emplace(c.by == TStartBy::Launch ? c.asked : c.asked - 3600.0 / 86400);
        StartAsAsked(*fixture_, c);
    }

    void StartAsAsked(ClockFixture& f, const SecondStartCase& c) {
        f.settings.ShowElapsed = false;
        f.Launch(0, c.limitMinutes, true, 10, 5);
        if (c.by == TStartBy::Launch) {
            return;
        }
        f.TickAt(c.asked);
        if (c.by == TStartBy::Dialog) {
            f.clock->MoveStart(c.start);
        } else if (c.by == TStartBy::CommandNow) {
            TLaunchOptions options;
            options.start = ParseStart("now").value;
            ASSERT_TRUE(ApplyLaunchOptions(*f.clock, f.settings, options).ok);
        } else {
            TClockSettings edited = f.settings;
            edited.limitm = c.limitMinutes;
            f.clock->ApplyOptionsAndStart(edited, c.asked, c.exactSeconds);
        }
    }

    // Ticks up to the end, checking at every tick that what is gone and what is left make the
    // limit, then once past it.
    static void TickThroughTheEnd(ClockFixture& f, std::int64_t limitMs) {
        int ticks = 0;
        while (f.clock->NowTime() < f.clock->EndTime()) {
            f.time.AdvanceMs(f.tickMs);
            f.clock->Tick();
            const std::int64_t sum = Ms(f.clock->Elapsed()) + Ms(f.clock->Remaining());
            ASSERT_EQ(sum, limitMs) << "at " << LaunchText(f.clock->NowTime());
            ++ticks;
        }
        EXPECT_GT(ticks, 0);
        f.time.AdvanceMs(1000);
        f.clock->Tick();
        EXPECT_EQ(f.clock->State(), asOvertime);
    }

    std::optional<ClockFixture> fixture_;
};

// The end is the start plus the limit, so that what is gone and what is left always add up to
// the limit, from the first tick to the end.
TEST_P(SecondStartTest, ElapsedAndRemainingMakeTheLimitAtEveryTick) {
    const SecondStartCase& c = GetParam();
    ClockFixture& f = *fixture_;

    EXPECT_EQ(LaunchText(f.clock->StartTime()), LaunchText(c.start));
    EXPECT_EQ(LaunchText(f.clock->EndTime()), LaunchText(c.end));
    EXPECT_EQ(LaunchText(f.clock->YellowTime()), LaunchText(c.yellow));
    EXPECT_EQ(LaunchText(f.clock->RedTime()), LaunchText(c.red));
    EXPECT_EQ(FormatSpan(f.clock->ShownSpan()), c.firstShown);

    const std::int64_t limitMs = Ms(c.end) - Ms(c.start);
    EXPECT_EQ(limitMs, c.exactSeconds.value_or(c.limitMinutes * 60) * 1000LL);
    TickThroughTheEnd(f, limitMs);
}

// A stop moves the end and the warnings on by its own seconds, and no more.
TEST_P(SecondStartTest, AStopMovesTheEndByItsSeconds) {
    const SecondStartCase& c = GetParam();
    ClockFixture& f = *fixture_;
    constexpr int kStopSeconds = 17;
    std::string refusal;
    f.time.AdvanceMs(1000);
    ASSERT_TRUE(f.clock->Stop(refusal)) << refusal;
    f.time.AdvanceMs(kStopSeconds * 1000LL);
    ASSERT_TRUE(f.clock->Resume(refusal)) << refusal;

    const TDateTime stop = kStopSeconds / 86400.0;
    EXPECT_EQ(LaunchText(f.clock->EndTime()), LaunchText(c.end + stop));
    EXPECT_EQ(LaunchText(f.clock->YellowTime()), LaunchText(c.yellow + stop));
    EXPECT_EQ(LaunchText(f.clock->RedTime()), LaunchText(c.red + stop));
    TickThroughTheEnd(f, Ms(c.end) - Ms(c.start));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondStartTest,
    testing::Values(
        SecondStartCase{"LaunchTakesTheMinute", TStartBy::Launch, At(2026, 5, 10, 16, 45, 27), 30,
                        std::nullopt, At(2026, 5, 10, 16, 45), At(2026, 5, 10, 17, 15),
                        At(2026, 5, 10, 17, 5), At(2026, 5, 10, 17, 10), "00:29:33"},
        SecondStartCase{"DialogKeepsTheMinute", TStartBy::Dialog, At(2026, 5, 10, 16, 45, 27), 30,
                        std::nullopt, At(2026, 5, 10, 16, 40), At(2026, 5, 10, 17, 10),
                        At(2026, 5, 10, 17, 0), At(2026, 5, 10, 17, 5), "00:24:33"},
        SecondStartCase{"StartNowShowsTheWholeLimit", TStartBy::CommandNow,
                        At(2026, 5, 10, 16, 45, 27), 30, std::nullopt, At(2026, 5, 10, 16, 45, 27),
                        At(2026, 5, 10, 17, 15, 27), At(2026, 5, 10, 17, 5, 27),
                        At(2026, 5, 10, 17, 10, 27), "00:30:00"},
        SecondStartCase{"ItemOfWholeMinutes", TStartBy::ItemAtSecond, At(2026, 5, 10, 16, 45, 27),
                        15, std::nullopt, At(2026, 5, 10, 16, 45, 27), At(2026, 5, 10, 17, 0, 27),
                        At(2026, 5, 10, 16, 50, 27), At(2026, 5, 10, 16, 55, 27), "00:15:00"},
        SecondStartCase{"ItemOfMinutesAndSeconds", TStartBy::ItemAtSecond,
                        At(2026, 5, 10, 16, 45, 27), 13, 12 * 60 + 45, At(2026, 5, 10, 16, 45, 27),
                        At(2026, 5, 10, 16, 58, 12), At(2026, 5, 10, 16, 48, 12),
                        At(2026, 5, 10, 16, 53, 12), "00:12:45"},
        SecondStartCase{"ItemAcrossMidnight", TStartBy::ItemAtSecond, At(2026, 5, 10, 23, 50, 59),
                        15, std::nullopt, At(2026, 5, 10, 23, 50, 59), At(2026, 5, 11, 0, 5, 59),
                        At(2026, 5, 10, 23, 55, 59), At(2026, 5, 11, 0, 0, 59), "00:15:00"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

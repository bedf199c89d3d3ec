/*
 * Pins the texts made from the clock's state: the name of each alert state, the status line, and
 * dates and times in ISO form.
 */
#include <gtest/gtest.h>

#include "core/StatusText.h"
#include "tests/core/FakeTimeSource.h"

TEST(StatusText, EveryAlertStateHasItsOwnName) {
    const std::pair<TAlertState, const char*> names[] = {
        {asReset, "reset"},
        {asWaiting, "waiting"},
        {asRunning, "running"},
        {asYellow, "yellow"},
        {asYellowNotice, "yellow-notice"},
        {asRed, "red"},
        {asRedNotice, "red-notice"},
        {asOvertime, "overtime"},
    };
    for (const auto& [state, name] : names) {
        EXPECT_EQ(AlertStateName(state), name);
    }
}

// The normal look adds nothing after the time, not even a space; the other looks add a space and
// their name.
TEST(StatusText, LineNamesTheLookUnlessItIsPlain) {
    EXPECT_EQ(StatusLine("経過時間", "00:12:34", ssNormal), "経過時間 00:12:34");
    EXPECT_EQ(StatusLine("経過時間", "00:00:59", ssWaiting), "経過時間 00:00:59 waiting");
    EXPECT_EQ(StatusLine("残り時間", "00:09:59", ssYellow), "残り時間 00:09:59 yellow");
    EXPECT_EQ(StatusLine("残り時間", "00:04:12", ssRed), "残り時間 00:04:12 red");
    EXPECT_EQ(StatusLine("残り時間", "00:00:03", ssOvertime), "残り時間 00:00:03 overtime");
}

TEST(StatusText, IsoTextIsLocalToTheSecond) {
    EXPECT_EQ(IsoText(At(2026, 12, 15, 9, 5, 7)), "2026-12-15T09:05:07");
    // Milliseconds are cut off, not rounded: rounding 23:59:59.999 up would show the next day and
    // year.
    EXPECT_EQ(IsoText(At(2026, 12, 31, 23, 59, 59, 999)), "2026-12-31T23:59:59");
    EXPECT_EQ(IsoDateText(At(2026, 12, 31, 23, 59, 59, 999)), "2026-12-31");
    EXPECT_EQ(IsoDateText(At(2027, 1, 1)), "2027-01-01");
}

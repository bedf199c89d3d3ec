/*
 * Pins the word for each clock sync state and the icon number for each look of the clock, with one
 * table of cases behind each of the two tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ClockSync.h"
#include "core/StateIcon.h"

namespace {

struct SyncCase {
    TClockSync sync;
    const char* name;
};

class ClockSyncNameTest : public testing::TestWithParam<SyncCase> {};

TEST_P(ClockSyncNameTest, NamesEachState) {
    EXPECT_EQ(std::string(ClockSyncName(GetParam().sync)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(States, ClockSyncNameTest,
                         testing::Values(SyncCase{TClockSync::Yes, "yes"},
                                         SyncCase{TClockSync::No, "no"},
                                         SyncCase{TClockSync::Unknown, "unknown"}));

struct IconCase {
    TStatusStyle style;
    int icon;
};

class StateIconTest : public testing::TestWithParam<IconCase> {};

// The five rows expect five different numbers, so giving two looks the same icon fails at least
// one case, and so does renumbering them.
TEST_P(StateIconTest, EachLookHasItsOwnIcon) {
    EXPECT_EQ(StateIconOf(GetParam().style), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Looks, StateIconTest,
                         testing::Values(IconCase{ssNormal, 1}, IconCase{ssWaiting, 2},
                                         IconCase{ssYellow, 3}, IconCase{ssRed, 4},
                                         IconCase{ssOvertime, 5}));

}  // namespace

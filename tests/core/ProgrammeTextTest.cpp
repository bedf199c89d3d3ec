/*
 * Checks the Japanese texts for programme offsets and item status, and the clock settings worked
 * out for one programme item. Each parameterised test feeds one table row to a conversion and
 * compares the whole result, so a further rule can be covered by adding a row. Offsets are signed
 * seconds, positive when behind and negative when ahead. The settings test also checks that fields
 * the item has no say in pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ProgrammeText.h"

namespace {

struct OffsetCase {
    int seconds;
    const char* text;
};

class OffsetTextTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetTextTest, SaysHowFarBehindOrAhead) {
    EXPECT_EQ(OffsetText(GetParam().seconds), GetParam().text);
}

// Hours appear from 3600 seconds on: 3599 is 59:59 and 3600 is 1:00:00. The last row is the lowest
// 32-bit int, whose magnitude 2147483648 does not fit in an int, so it cannot simply be negated as
// one. It is 596523 hours and 848 seconds, which leaves 14:08.
INSTANTIATE_TEST_SUITE_P(Offsets, OffsetTextTest,
                         testing::Values(OffsetCase{0, "定刻"}, OffsetCase{200, "3:20 遅れ"},
                                         OffsetCase{-65, "1:05 早い"}, OffsetCase{1, "0:01 遅れ"},
                                         OffsetCase{-1, "0:01 早い"},
                                         OffsetCase{3599, "59:59 遅れ"},
                                         OffsetCase{3600, "1:00:00 遅れ"},
                                         OffsetCase{-3800, "1:03:20 早い"},
                                         OffsetCase{100 * 3600 + 5, "100:00:05 遅れ"},
                                         OffsetCase{-2147483647 - 1, "596523:14:08 早い"}));

struct LabelledOffsetCase {
    const char* name;
    std::string (*text)(int);
    int seconds;
    const char* said;
};

class LabelledOffsetTest : public testing::TestWithParam<LabelledOffsetCase> {};

TEST_P(LabelledOffsetTest, SaysWhichOffsetItIs) {
    EXPECT_EQ(GetParam().text(GetParam().seconds), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelledOffsetTest,
    testing::Values(LabelledOffsetCase{"ItemLate", ItemOffsetText, 318, "開始 5:18 遅れ"},
                    LabelledOffsetCase{"ItemEarly", ItemOffsetText, -120, "開始 2:00 早い"},
                    LabelledOffsetCase{"ItemOnTime", ItemOffsetText, 0, "開始 定刻"},
                    LabelledOffsetCase{"ItemOverAnHour", ItemOffsetText, 3605, "開始 1:00:05 遅れ"},
                    LabelledOffsetCase{"EndLate", ProgrammeEndText, 180, "終了見込み 3:00 遅れ"},
                    LabelledOffsetCase{"EndEarly", ProgrammeEndText, -65, "終了見込み 1:05 早い"},
                    LabelledOffsetCase{"EndOnTime", ProgrammeEndText, 0, "終了見込み 定刻"}),
    [](const auto& info) { return info.param.name; });

// The index counts from zero and the text from one, so index 1 of 5 reads 2/5. An empty title
// still leaves the space after the count.
TEST(ItemStatusText, CountsFromOne) {
    EXPECT_EQ(ItemStatusText(1, 5, "基調講演"), "2/5 基調講演");
    EXPECT_EQ(ItemStatusText(0, 1, ""), "1/1 ");
}

struct ItemSettingsCase {
    const char* name;
    int durationSeconds;
    std::optional<int> yellow, red;
    TWarningDefaults defaults;
    int limith, limitm;
    bool warning;
    int warnyllw, warnred;
};

class SettingsForItemTest : public testing::TestWithParam<ItemSettingsCase> {};

TEST_P(SettingsForItemTest, LimitAndLeads) {
    const ItemSettingsCase& c = GetParam();
    TClockSettings current;
    current.limith = 3;
    current.limitm = 7;
    // The opposite of what is wanted, so a result that merely kept the current switch fails.
    current.warning = !c.warning;
    current.warnyllw = 44;
    current.warnred = 33;
    current.stendate = false;
    current.TwelveHour = true;
    current.MainLeft = 120;
    TProgrammeItem item;
    item.durationSeconds = c.durationSeconds;
    item.yellow = c.yellow;
    item.red = c.red;

    TClockSettings want = current;
    want.limith = c.limith;
    want.limitm = c.limitm;
    want.warning = c.warning;
    want.warnyllw = c.warnyllw;
    want.warnred = c.warnred;
    EXPECT_EQ(SettingsForItem(current, item, c.defaults), want);
}

// Seconds round up to a whole minute, so 25 * 60 + 1 gives 26, and 72 hours is the ceiling. An
// item's own lead turns the warning on even when the default is off; a missing lead comes from the
// defaults. Yellow is raised to red where it would fall below it: own yellow 3 with default red 5
// gives 5 and 5.
INSTANTIATE_TEST_SUITE_P(
    Items, SettingsForItemTest,
    testing::Values(
        ItemSettingsCase{"WholeMinutes", 90 * 60, {}, {}, {true, 12, 4}, 1, 30, true, 12, 4},
        ItemSettingsCase{"SecondsRoundUp", 25 * 60 + 1, {}, {}, {}, 0, 26, false, 10, 5},
        ItemSettingsCase{"OneSecond", 1, {}, {}, {}, 0, 1, false, 10, 5},
        ItemSettingsCase{"LongestLimit", 72 * 3600, {}, {}, {}, 72, 0, false, 10, 5},
        ItemSettingsCase{"OverTheLongest", 72 * 3600 + 30, {}, {}, {}, 72, 0, false, 10, 5},
        ItemSettingsCase{"BothOwnLeads", 600, 3, 1, {false, 10, 5}, 0, 10, true, 3, 1},
        ItemSettingsCase{"OwnYellowOnly", 600, 8, {}, {false, 10, 5}, 0, 10, true, 8, 5},
        ItemSettingsCase{"OwnRedOnly", 600, {}, 2, {false, 10, 5}, 0, 10, true, 10, 2},
        ItemSettingsCase{"OwnYellowBelowDefaultRed", 600, 3, {}, {true, 10, 5}, 0, 10, true, 5, 5},
        ItemSettingsCase{
            "OwnRedAboveDefaultYellow", 600, {}, 15, {true, 10, 5}, 0, 10, true, 15, 15}),
    [](const auto& info) { return info.param.name; });

}  // namespace

#pragma once

#include <string>

#include "core/ClockSettings.h"
#include "core/ProgrammeItem.h"
#include "core/ProgrammeRecord.h"

// The offset as the programme window and the audience display say it: "3:20 遅れ",
// "1:05 早い" or "定刻"; over an hour "1:03:20 遅れ".
std::string OffsetText(int offsetSeconds);
// The running item's start against its plan, labelled: "開始 5:18 遅れ", "開始 定刻".
std::string ItemOffsetText(int itemOffsetSeconds);
// The whole programme's end against its plan, labelled: "終了見込み 3:00 遅れ", "終了見込み 定刻".
std::string ProgrammeEndText(int offsetSeconds);

// "2/5 基調講演": the running item, 1-based, of the count, and its title.
std::string ItemStatusText(int index, int count, const std::string& title);

// The settings an item makes of the current ones: its limit (whole minutes, rounded up), and its
// warning leads or else the defaults; nothing else changes.
TClockSettings SettingsForItem(const TClockSettings& current, const TProgrammeItem& item,
                               const TWarningDefaults& defaults);

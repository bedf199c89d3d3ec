#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/JournalEntry.h"

// One programme item as it was planned and as it ran. An item started twice (gone back to) has
// a row for each run.
struct TProgrammeReportRow {
    int index = 0;  // from 1
    std::string title;
    std::optional<TDateTime> plannedStart;
    TDateTime actualStart = 0;
    int plannedSeconds = 0;
    // Nothing where the journal cannot tell (the clock ended during the item).
    std::optional<int> actualSeconds;

    // Above zero over its planned length, below under.
    std::optional<int> OverSeconds() const;
};

// The day's programme, planned against actual. The totals count every row's planned length, and
// the actual lengths of the rows that have one; the difference, those rows' alone.
struct TProgrammeReport {
    std::vector<TProgrammeReportRow> rows;
    int plannedSeconds = 0;
    int actualSeconds = 0;
    int overSeconds = 0;
};

// From the item starts and ends; an item whose end is missing ran until the period's overtime
// was told, else until the next item started, else it is not known.
TProgrammeReport BuildProgrammeReport(const std::vector<TJournalEntry>& entries);

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/JournalEntry.h"

// A stop of the clock: when it stood and when it ran on; nothing for a stop never resumed.
struct TExamStop {
    TDateTime from = 0;
    std::optional<TDateTime> to;
    std::optional<int> seconds;
};

// One paper of the sitting, as planned when it started and as it went.
struct TExamPaperRow {
    std::string centre;
    std::string subject;
    std::string paper;
    std::optional<TDateTime> plannedStart;
    TDateTime actualStart = 0;
    std::optional<TDateTime> plannedFinish;
    // The finish as last moved by the stops; nothing until the paper finished.
    std::optional<TDateTime> actualFinish;
    // Each allowance as written ("25%") with its finish, as last told.
    std::vector<std::pair<std::string, std::string>> finishes;
};

// One candidate's rest break.
struct TExamBreak {
    std::string candidate;
    std::string paper;
    TDateTime from = 0;
    std::optional<TDateTime> to;
    std::optional<int> seconds;
};

struct TExamNote {
    TDateTime at = 0;
    std::string text;
};

// The sitting's record: its centre, papers, stops, breaks by candidate and the operator's notes,
// each in the order they happened.
struct TExamReport {
    std::string centre;
    std::vector<TExamPaperRow> papers;
    std::vector<TExamStop> stops;
    std::vector<TExamBreak> breaks;
    std::vector<TExamNote> notes;
};

TExamReport BuildExamReport(const std::vector<TJournalEntry>& entries);

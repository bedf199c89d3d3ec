#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Allowance.h"
#include "core/DateTime.h"

// How a paper of a sitting begins.
enum class TPaperStart {
    WithSitting,  // when the invigilator starts the exam
    AtTime,       // at its own clock time on the sitting's day
    Later,        // when it is started on its own
};

// A time the room or one paper stood: from its beginning to its end, or still standing.
struct TStopSpan {
    TDateTime began = 0;
    std::optional<TDateTime> ended;

    bool operator==(const TStopSpan&) const = default;
};

// One paper sat in the room: its details, its length, how it begins, its own allowances where
// it has them, and what happened to it so far.
struct TPaper {
    std::string subject;
    std::string paper;
    int durationMinutes = 0;
    TPaperStart start = TPaperStart::WithSitting;
    int startMinuteOfDay = 0;  // hour * 60 + minute, for AtTime only
    // Missing: the sitting's.
    std::optional<std::vector<TAllowance>> allowances;
    // When a paper that starts later was started.
    std::optional<TDateTime> began;
    // Its own stops, in order; the room's are the sitting's.
    std::vector<TStopSpan> stops;

    bool operator==(const TPaper&) const = default;
};

// The most papers a room sits at once.
constexpr int kMaxPapers = 12;

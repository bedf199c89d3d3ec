#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Allowance.h"
#include "core/DateTime.h"
#include "core/Sitting.h"

// The examination's details and the clock's stops, as the settings file's own section keeps
// them.
struct TExamRecord {
    std::string centre;
    std::string subject;
    std::string paper;
    std::vector<TAllowance> allowances;
    // When the running stop began; none while the clock runs.
    std::optional<TDateTime> stopBegan;
    // The time stopped so far in the period, not counting the running stop.
    int stoppedSeconds = 0;
    // The start of the period the stops belong to, kept with them: a clock started again takes
    // that period up again rather than a new one.
    std::optional<TDateTime> periodStart;
    // The day of the sitting the details and allowances belong to, at its midnight: the day the
    // period started on when they were set. The next day's period is not shown them.
    std::optional<TDateTime> date;
    // The papers sat at once, their starts and stops; none for a sitting of the one paper the
    // details above name.
    TSitting sitting;

    // Whether a detail or an allowance is set, whatever its day.
    bool HasDetails() const {
        return !centre.empty() || !subject.empty() || !paper.empty() || !allowances.empty() ||
               !sitting.Empty();
    }
    // Whether the details belong to a period that starts then: one on the sitting's day or an
    // earlier one, never a later day's. Undated details belong to no period.
    bool HeldFor(TDateTime start) const { return date && LocalDay(start) <= LocalDay(*date); }
    // Whether a period that starts then shows the exam layout.
    bool ShownFor(TDateTime start) const { return HasDetails() && HeldFor(start); }
    // Whether there is anything to keep at all.
    bool Empty() const { return !HasDetails() && !stopBegan && stoppedSeconds == 0; }

    bool operator==(const TExamRecord&) const = default;
};

#pragma once

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/JournalEntry.h"

// The journal as the window and the reports read it: the days it keeps, each day's entries in
// the order they happened, and the operator's notes added to it.
class TJournalDays {
public:
    virtual ~TJournalDays() = default;

    // The days kept ("2027-01-01"), oldest first.
    virtual std::vector<std::string> Days() const = 0;
    // The day's entries; none for a day not kept.
    virtual std::vector<TJournalEntry> Read(const std::string& day) const = 0;
    // Adds a note at the moment its typing began; empty when it was added, else why not.
    virtual std::string AddNote(TDateTime typedAt, const std::string& text) = 0;
};

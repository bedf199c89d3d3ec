#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/JournalDays.h"

// A journal held in memory, each entry filed under the day of its moment: for a run that keeps
// no file of its own, and for tests.
class TMemoryJournalDays : public TJournalDays {
public:
    std::vector<std::string> Days() const override;
    std::vector<TJournalEntry> Read(const std::string& day) const override;
    std::string AddNote(TDateTime typedAt, const std::string& text) override;

    void Add(TJournalEntry entry);

private:
    std::map<std::string, std::vector<TJournalEntry>> days_;
};

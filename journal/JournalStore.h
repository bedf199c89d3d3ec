#pragma once

#include <string>
#include <vector>

#include "core/JournalDays.h"

class TJournal;

// The journal as the window and the reports read it: the days' files in the journal's folder,
// and notes handed to the running clock's journal. A note the writer has not yet put on the
// disk is read from here meanwhile, so that it shows the moment it is added.
class TJournalStore : public TJournalDays {
public:
    // Without a journal no note is taken: a report of its own reads the files alone.
    explicit TJournalStore(std::string folder, TJournal* journal = nullptr);

    std::vector<std::string> Days() const override;
    std::vector<TJournalEntry> Read(const std::string& day) const override;
    std::string AddNote(TDateTime typedAt, const std::string& text) override;

private:
    std::string folder_;
    TJournal* journal_;
    // Notes added in this run and not yet found in their day's file.
    mutable std::vector<TJournalEntry> unwritten_;
};

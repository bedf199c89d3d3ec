#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/JournalEntry.h"

// Reads a day's file as it comes, in pieces of any size, into the entries it can make sense of.
// A line longer than kMaxJournalLineBytes is skipped as it streams by, never held whole; a line
// that makes no sense is skipped; the last line without its newline is torn (the clock writes a
// line and its newline at once) and is left out.
class TJournalReader {
public:
    void Feed(std::string_view bytes);
    // The entries of every whole line fed so far.
    const std::vector<TJournalEntry>& Entries() const { return entries_; }
    std::vector<TJournalEntry> TakeEntries() { return std::move(entries_); }

private:
    void EndLine();

    std::string line_;
    bool skipping_ = false;
    std::vector<TJournalEntry> entries_;
};

// The entries of a whole day's text.
std::vector<TJournalEntry> ReadJournalText(std::string_view text);

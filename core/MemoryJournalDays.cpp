/*
 * Files entries in a map from day text to a list, so days come out in key order and a day's
 * entries in the order they were added.
 */
#include "core/MemoryJournalDays.h"

#include <utility>

#include "core/IsoMoment.h"

std::vector<std::string> TMemoryJournalDays::Days() const {
    std::vector<std::string> days;
    days.reserve(days_.size());
    for (const auto& [day, entries] : days_) {
        days.push_back(day);
    }
    return days;
}

std::vector<TJournalEntry> TMemoryJournalDays::Read(const std::string& day) const {
    const auto found = days_.find(day);
    return found == days_.end() ? std::vector<TJournalEntry>() : found->second;
}

std::string TMemoryJournalDays::AddNote(TDateTime typedAt, const std::string& text) {
    TJournalEntry note;
    note.at = typedAt;
    note.kind = JournalKind::kNote;
    note.fields["text"] = text;
    Add(std::move(note));
    return {};
}

void TMemoryJournalDays::Add(TJournalEntry entry) {
    // std::move is only a cast here: the entry's moment is still whole when IsoDay reads it.
    days_[IsoDay(entry.at)].push_back(std::move(entry));
}

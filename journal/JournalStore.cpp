/*
 * Merges the day files on the disk with unwritten_, the notes already handed to the journal but
 * not yet seen in a file. AddNote puts a copy there, Days and Read show it, and Read drops it once
 * the file holds the same note.
 */
#include "journal/JournalStore.h"

#include <algorithm>
#include <utility>

#include "core/IsoMoment.h"
#include "core/JournalFolder.h"
#include "journal/Journal.h"

namespace {

// Source and trust are left out: the copy kept here has no source, so comparing it could prevent a
// match.
bool SameNote(const TJournalEntry& a, const TJournalEntry& b) {
    return a.at == b.at && a.kind == b.kind && a.Field("text") == b.Field("text");
}

}  // namespace

TJournalStore::TJournalStore(std::string folder, TJournal* journal)
    : folder_(std::move(folder)), journal_(journal) {}

std::vector<std::string> TJournalStore::Days() const {
    std::vector<std::string> days = JournalDays(folder_);
    for (const TJournalEntry& note : unwritten_) {
        const std::string day = IsoDay(note.at);
        if (std::find(days.begin(), days.end(), day) == days.end()) {
            days.push_back(day);
        }
    }
    std::sort(days.begin(), days.end());
    return days;
}

std::vector<TJournalEntry> TJournalStore::Read(const std::string& day) const {
    std::vector<TJournalEntry> entries = ReadJournalDay(folder_, day);
    // Goes before the merge below, or a note just written would be shown twice.
    std::erase_if(unwritten_, [&](const TJournalEntry& note) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const TJournalEntry& entry) { return SameNote(entry, note); });
    });
    for (const TJournalEntry& note : unwritten_) {
        if (IsoDay(note.at) == day) {
            entries.push_back(note);
        }
    }
    // Stable, so that entries of the same second keep the file's order, with unwritten notes after
    // them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TJournalEntry& a, const TJournalEntry& b) { return a.at < b.at; });
    return entries;
}

std::string TJournalStore::AddNote(TDateTime typedAt, const std::string& text) {
    if (journal_ == nullptr) {
        return "notes are added to a running clock's journal";
    }
    const TApplyResult added = journal_->AddNote(QString::fromStdString(text), typedAt);
    if (!added.ok) {
        return added.error;
    }
    TJournalEntry note;
    // Moment and text must come out just as TJournal::AddNote writes them, or SameNote would not
    // recognise the note in the file.
    note.at = TruncateTime(typedAt, false);
    note.kind = JournalKind::kNote;
    note.trust = journal_->Trust();
    note.fields = {{"text", QString::fromStdString(text).simplified().toStdString()}};
    unwritten_.push_back(std::move(note));
    return {};
}

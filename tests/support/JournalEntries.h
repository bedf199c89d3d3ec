#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/IsoMoment.h"
#include "core/JournalEntry.h"
#include "core/MemoryJournalDays.h"
#include "core/StatusText.h"
#include "tests/core/FakeTimeSource.h"

// Journal entries as the sources write them, for the reports and the journal window.

inline TJournalEntry Entry(TDateTime at, const char* kind,
                           std::map<std::string, std::string> fields = {},
                           const char* source = "") {
    return {at, "yes", kind, source, std::move(fields)};
}

inline TJournalEntry ItemStart(TDateTime at, int index, const std::string& title,
                               const std::string& planned, int durationSeconds) {
    return Entry(at, JournalKind::kItemStart,
                 {{"index", std::to_string(index)},
                  {"title", title},
                  {"planned", planned},
                  {"duration", std::to_string(durationSeconds)}},
                 JournalSource::kProgramme);
}

inline TJournalEntry ItemEnd(TDateTime at, int index, int seconds) {
    return Entry(at, JournalKind::kItemEnd,
                 {{"index", std::to_string(index)}, {"seconds", std::to_string(seconds)}},
                 JournalSource::kProgramme);
}

inline TJournalEntry Note(TDateTime at, const std::string& text) {
    return Entry(at, JournalKind::kNote, {{"text", text}});
}

// A day of a programme of the given number of five-minute talks from 8:00, each run a minute
// over, planned to start as they did (up to 160 of them end within the day).
inline std::vector<TJournalEntry> LongProgramme(int items, TDateTime day) {
    std::vector<TJournalEntry> entries;
    TDateTime at = day + Span(8);
    for (int i = 1; i <= items; ++i) {
        entries.push_back(ItemStart(at, i, "講演 " + std::to_string(i), IsoText(at), 300));
        at += Span(0, 6);
        entries.push_back(ItemEnd(at, i, 360));
    }
    return entries;
}

inline TMemoryJournalDays DaysOf(const std::vector<TJournalEntry>& entries) {
    TMemoryJournalDays days;
    for (const TJournalEntry& entry : entries) {
        days.Add(entry);
    }
    return days;
}

#pragma once

class TJournalDays;
class TTimeSource;

// What the journal window works on: the journal, and the wall clock a note's moment is read
// from. Both outlive the window.
struct TJournalDesk {
    TJournalDays& journal;
    const TTimeSource& time;
};

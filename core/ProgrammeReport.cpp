/*
 * Turns the day's journal into rows of planned against actual time. Each item start entry opens a
 * row, and the entries after it are scanned forward for the first one that tells how long the item
 * ran. The totals are summed in the same pass, so the entries must be in the order they happened.
 */
#include "core/ProgrammeReport.h"

#include <utility>

#include "core/IsoMoment.h"
#include "core/TextScan.h"

namespace {

int NumberField(const TJournalEntry& entry, const char* key) {
    // A field that does not read as a number counts as 0 rather than refusing the report.
    return ReadNumber(entry.Field(key), 1, 9).value_or(0);
}

int SecondsBetween(TDateTime from, TDateTime to) {
    return static_cast<int>(WholeSeconds(to - from));
}

TProgrammeReportRow StartedRow(const TJournalEntry& start) {
    TProgrammeReportRow row;
    row.index = NumberField(start, "index");
    row.title = start.Field("title");
    row.plannedStart = ParseIsoMoment(start.Field("planned"));
    row.actualStart = start.at;
    row.plannedSeconds = NumberField(start, "duration");
    return row;
}

bool Is(const TJournalEntry& entry, const char* kind) {
    return entry.kind == kind;
}

// How long the row ran, from what follows its start up to the next item's start.
std::optional<int> ActualSeconds(const TProgrammeReportRow& row,
                                 std::vector<TJournalEntry>::const_iterator next,
                                 std::vector<TJournalEntry>::const_iterator end) {
    // The first entry of these three kinds decides, and the scan never goes past the next item's
    // start, so a row cannot take a later item's end.
    for (; next != end; ++next) {
        if (Is(*next, JournalKind::kItemEnd)) {
            return NumberField(*next, "seconds");
        }
        if (Is(*next, JournalKind::kOvertime)) {
            // Overtime counts from the planned end: 600 planned and 45 over gives 645.
            return row.plannedSeconds + NumberField(*next, "seconds");
        }
        if (Is(*next, JournalKind::kItemStart)) {
            return SecondsBetween(row.actualStart, next->at);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> TProgrammeReportRow::OverSeconds() const {
    if (!actualSeconds) {
        return std::nullopt;
    }
    return *actualSeconds - plannedSeconds;
}

TProgrammeReport BuildProgrammeReport(const std::vector<TJournalEntry>& entries) {
    TProgrammeReport report;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (!Is(*entry, JournalKind::kItemStart)) {
            continue;
        }
        TProgrammeReportRow row = StartedRow(*entry);
        row.actualSeconds = ActualSeconds(row, entry + 1, entries.end());
        report.plannedSeconds += row.plannedSeconds;
        // A row of unknown length adds to the planned total alone. With rows of 600 planned, 660
        // actual and 300 planned, unknown, the totals are 900, 660 and 60 over, not 240 under.
        if (row.actualSeconds) {
            report.actualSeconds += *row.actualSeconds;
            report.overSeconds += *row.OverSeconds();
        }
        report.rows.push_back(std::move(row));
    }
    return report;
}

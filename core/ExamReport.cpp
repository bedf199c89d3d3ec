/*
 * Folds journal entries, in a single pass, into the record of a sitting. An opening entry appends
 * a row, and a later one fills in that row's end; with no row to go to, it changes nothing.
 * Entries hold no link to their row: stops and papers go by the last row, breaks by candidate. The
 * entries must therefore come in the order they happened.
 */
#include "core/ExamReport.h"

#include <algorithm>

#include "core/IsoMoment.h"
#include "core/TextScan.h"

namespace {

// Nine digits at most, so that the largest value, 999999999, still fits an int.
std::optional<int> Seconds(const TJournalEntry& entry) {
    return ReadNumber(entry.Field("seconds"), 1, 9);
}

// "25%=2027-01-01T12:15:00;+15=2027-01-01T12:05:00" as its pairs.
std::vector<std::pair<std::string, std::string>> Finishes(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> finishes;
    std::size_t at = 0;
    while (at < text.size()) {
        // The last pair has no semicolon after it: find gives npos, which min cuts to the text's
        // length. The position then moves one past the end and the loop stops.
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string pair = text.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        // A piece without an equals sign, such as the empty one between two semicolons, is passed
        // over and the rest still read.
        if (equals != std::string::npos) {
            finishes.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        }
        at = end + 1;
    }
    return finishes;
}

TExamPaperRow StartedPaper(const TJournalEntry& start) {
    TExamPaperRow paper;
    paper.centre = start.Field("centre");
    paper.subject = start.Field("subject");
    paper.paper = start.Field("paper");
    paper.plannedStart = ParseIsoMoment(start.Field("start"));
    // The actual start is the time of the entry itself, while the planned one is read from its
    // text and stays empty if that does not parse.
    paper.actualStart = start.at;
    paper.plannedFinish = ParseIsoMoment(start.Field("finish"));
    paper.finishes = Finishes(start.Field("finishes"));
    return paper;
}

// A later entry of the running paper moves its finishes on.
void Follow(TExamPaperRow& paper, const TJournalEntry& entry) {
    // An entry that tells no finishes leaves the ones told before in place; one that does replaces
    // the whole list.
    if (entry.fields.contains("finishes")) {
        paper.finishes = Finishes(entry.Field("finishes"));
    }
    if (entry.kind == JournalKind::kPaperFinish) {
        // The finish written in the entry goes first; the time of the entry serves only when that
        // is missing or unreadable.
        paper.actualFinish = ParseIsoMoment(entry.Field("finish")).value_or(entry.at);
    }
}

// The break of the candidate still open, the latest first.
TExamBreak* OpenBreak(std::vector<TExamBreak>& breaks, const std::string& candidate) {
    // Searched from the back, skipping closed breaks, as a candidate may have several. The pointer
    // returned is good only until the next break is appended, so the caller uses it at once.
    for (auto open = breaks.rbegin(); open != breaks.rend(); ++open) {
        if (open->candidate == candidate && !open->to) {
            return &*open;
        }
    }
    return nullptr;
}

void AddBreakEntry(TExamReport& report, const TJournalEntry& entry) {
    const std::string candidate = entry.Field("candidate");
    if (entry.kind == JournalKind::kBreakStart) {
        report.breaks.push_back({candidate, entry.Field("paper"), entry.at, {}, {}});
    } else if (TExamBreak* open = OpenBreak(report.breaks, candidate)) {
        open->to = entry.at;
        // The seconds the journal gives win over the difference of the two times, which is cut to
        // whole seconds: 10:00:00 to 10:05:30 gives 330.
        open->seconds =
            Seconds(entry).value_or(static_cast<int>(WholeSeconds(entry.at - open->from)));
    }
}

// Only the last stop can be resumed, and only once: a second resume leaves the first end as it
// was, and a stop followed by another stop stays without an end.
void AddStopEntry(TExamReport& report, const TJournalEntry& entry) {
    if (entry.kind == JournalKind::kStop) {
        report.stops.push_back({entry.at, {}, {}});
    } else if (!report.stops.empty() && !report.stops.back().to) {
        TExamStop& stop = report.stops.back();
        stop.to = entry.at;
        stop.seconds =
            Seconds(entry).value_or(static_cast<int>(WholeSeconds(entry.at - stop.from)));
    }
}

void AddPaperEntry(TExamReport& report, const TJournalEntry& entry) {
    if (entry.kind == JournalKind::kPaperStart) {
        report.papers.push_back(StartedPaper(entry));
        // The report has one centre, so each paper that starts overwrites it with its own.
        report.centre = report.papers.back().centre;
    } else if (!report.papers.empty()) {
        // Stops and resumes of a paper come here as well as its finish, since they may tell moved
        // finishes.
        Follow(report.papers.back(), entry);
    }
}

bool IsPaperKind(const std::string& kind) {
    return kind == JournalKind::kPaperStart || kind == JournalKind::kPaperStop ||
           kind == JournalKind::kPaperResume || kind == JournalKind::kPaperFinish;
}

}  // namespace

TExamReport BuildExamReport(const std::vector<TJournalEntry>& entries) {
    TExamReport report;
    // An entry of a kind not named here adds nothing to the report.
    for (const TJournalEntry& entry : entries) {
        if (IsPaperKind(entry.kind)) {
            AddPaperEntry(report, entry);
        } else if (entry.kind == JournalKind::kStop || entry.kind == JournalKind::kResume) {
            AddStopEntry(report, entry);
        } else if (entry.kind == JournalKind::kBreakStart || entry.kind == JournalKind::kBreakEnd) {
            AddBreakEntry(report, entry);
        } else if (entry.kind == JournalKind::kNote) {
            report.notes.push_back({entry.at, entry.Field("text")});
        }
    }
    return report;
}

/*
 * Turns a day's journal entries into tables of ready-made texts, and picks a report file's format
 * from its name. BuildJournalReport has the programme report and the exam report built from the
 * same entries, passes each to the table functions and keeps the tables that have something to
 * show. The day travels along with them because moments are written against it: one on that day as
 * a bare time, another with its date in front.
 */
#include "core/ReportTables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "core/Allowance.h"
#include "core/ExamReport.h"
#include "core/IsoMoment.h"
#include "core/LaunchOptions.h"
#include "core/ProgrammeReport.h"
#include "core/TextFormats.h"

namespace {

// What a missing end is shown as: the clock was ended meanwhile.
const std::string kNotRecorded = "記録なし";

// A moment as its time of day on the report's own day, else with its date.
std::string MomentText(TDateTime moment, const std::string& day) {
    const TDateTimeParts p = DecodeDateTime(moment);
    const std::string time = Format("%02d:%02d:%02d", p.hour, p.minute, p.second);
    return IsoDay(moment) == day ? time : IsoDay(moment) + " " + time;
}

// A moment that is not there gives the missing text, blank unless the caller says otherwise; the
// ends pass kNotRecorded, so that an unfinished row stands out.
std::string MomentText(const std::optional<TDateTime>& moment, const std::string& day,
                       const std::string& missing = {}) {
    return moment ? MomentText(*moment, day) : missing;
}

std::string SpanText(const std::optional<int>& seconds, bool withSign = false) {
    return seconds ? ReportSpan(*seconds, withSign) : kNotRecorded;
}

TReportTable ProgrammeTable(const TProgrammeReport& report, const std::string& day) {
    TReportTable table{"進行表 予定と実際",
                       {"番号", "タイトル", "予定の開始", "開始", "予定の長さ", "長さ", "差"},
                       {}};
    for (const TProgrammeReportRow& row : report.rows) {
        table.rows.push_back({std::to_string(row.index), row.title,
                              MomentText(row.plannedStart, day), MomentText(row.actualStart, day),
                              ReportSpan(row.plannedSeconds), SpanText(row.actualSeconds),
                              row.OverSeconds() ? ReportSpan(*row.OverSeconds(), true) : ""});
    }
    // The sums come from the report itself, not from adding up the rows. The three blanks after
    // the label keep them under the two length columns and the difference.
    table.rows.push_back({"合計", "", "", "", ReportSpan(report.plannedSeconds),
                          ReportSpan(report.actualSeconds), ReportSpan(report.overSeconds, true)});
    return table;
}

// "25%延長 12:15:00" for each allowance, split by "; ".
std::string FinishesText(const TExamPaperRow& paper, const std::string& day) {
    std::string text;
    // An allowance or a finish that does not parse is shown as the journal wrote it, so one odd
    // value never loses the rest of the cell.
    for (const auto& [allowance, finish] : paper.finishes) {
        const std::optional<TDateTime> moment = ParseIsoMoment(finish);
        const TOptionValue<TAllowance> read = ParseAllowance(allowance);
        text += (text.empty() ? "" : "; ") +
                (read.value ? AllowanceLabel(*read.value) : allowance) + " " +
                (moment ? MomentText(*moment, day) : finish);
    }
    return text;
}

TReportTable PapersTable(const TExamReport& report, const std::string& day) {
    TReportTable table{
        report.centre.empty() ? "試験の記録" : "試験の記録 " + report.centre,
        {"試験場番号", "科目", "試験", "予定の開始", "開始", "予定の終了", "終了", "延長の終了"},
        {}};
    for (const TExamPaperRow& paper : report.papers) {
        table.rows.push_back(
            {paper.centre, paper.subject, paper.paper, MomentText(paper.plannedStart, day),
             MomentText(paper.actualStart, day), MomentText(paper.plannedFinish, day),
             MomentText(paper.actualFinish, day, kNotRecorded), FinishesText(paper, day)});
    }
    return table;
}

TReportTable StopsTable(const TExamReport& report, const std::string& day) {
    TReportTable table{"中断", {"中断", "再開", "長さ"}, {}};
    for (const TExamStop& stop : report.stops) {
        table.rows.push_back({MomentText(stop.from, day), MomentText(stop.to, day, kNotRecorded),
                              stop.seconds ? ReportSpan(*stop.seconds) : ""});
    }
    return table;
}

TReportTable BreaksTable(const TExamReport& report, const std::string& day) {
    // Sorted on a copy, as the report is const. The sort is stable, so one candidate's breaks stay
    // in the order the report gave them.
    std::vector<TExamBreak> breaks = report.breaks;
    std::stable_sort(breaks.begin(), breaks.end(), [](const TExamBreak& a, const TExamBreak& b) {
        return a.candidate < b.candidate;
    });
    TReportTable table{"休憩", {"受験者", "試験", "開始", "終了", "長さ"}, {}};
    for (const TExamBreak& rest : breaks) {
        table.rows.push_back({rest.candidate, rest.paper, MomentText(rest.from, day),
                              MomentText(rest.to, day, kNotRecorded),
                              rest.seconds ? ReportSpan(*rest.seconds) : ""});
    }
    return table;
}

TReportTable NotesTable(const TExamReport& report, const std::string& day) {
    TReportTable table{"メモ", {"時刻", "メモ"}, {}};
    for (const TExamNote& note : report.notes) {
        table.rows.push_back({MomentText(note.at, day), note.text});
    }
    return table;
}

}  // namespace

TReportFormat ReportFormatOf(std::string_view path) {
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    constexpr std::size_t kSuffixLength = 4;
    // A bare ".pdf" is a name without a suffix and has no format.
    if (name.size() <= kSuffixLength) {
        return TReportFormat::None;
    }
    std::string suffix(name.substr(name.size() - kSuffixLength));
    // Taken as unsigned char because tolower is undefined for negative values, which the bytes of
    // a Japanese name can be.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (suffix == ".pdf") {
        return TReportFormat::Pdf;
    }
    return suffix == ".csv" ? TReportFormat::Csv : TReportFormat::None;
}

std::string ReportSpan(int seconds, bool withSign) {
    // The parts are cut from the magnitude, so a negative span does not put a minus in each of
    // them. 3910 gives 1, 310 / 60 = 5 and 10, thus "1:05:10"; -45 with its sign gives "-0:00:45".
    // Zero has no sign.
    const int magnitude = std::abs(seconds);
    const char* sign = !withSign || seconds == 0 ? "" : (seconds > 0 ? "+" : "-");
    return Format("%s%d:%02d:%02d", sign, magnitude / 3600, magnitude % 3600 / 60, magnitude % 60);
}

TJournalReport BuildJournalReport(const std::string& day,
                                  const std::vector<TJournalEntry>& entries) {
    TJournalReport report{day, {}};
    const TProgrammeReport programme = BuildProgrammeReport(entries);
    // Tested before the table is built: ProgrammeTable adds a totals row, so its table is never
    // empty.
    if (!programme.rows.empty()) {
        report.tables.push_back(ProgrammeTable(programme, day));
    }
    const TExamReport exam = BuildExamReport(entries);
    // An initializer list holds const elements, so each table is copied into the loop variable and
    // only that copy is moved on.
    for (TReportTable table : {PapersTable(exam, day), StopsTable(exam, day),
                               BreaksTable(exam, day), NotesTable(exam, day)}) {
        if (!table.rows.empty()) {
            report.tables.push_back(std::move(table));
        }
    }
    return report;
}

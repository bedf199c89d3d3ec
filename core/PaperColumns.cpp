/*
 * Translates between the text of a paper's fields and the paper itself, one column at a time.
 * ApplyPaperField reads a text into the paper and PaperFieldText writes it back, each switching on
 * the column. One table of names serves both the lookup of a header's name and the wording of
 * refusals. A refused text leaves the paper as it was, and an empty return means the text was
 * taken.
 */
#include "core/PaperColumns.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/CsvGrammar.h"
#include "core/LaunchOptions.h"
#include "core/ProgrammeFields.h"
#include "core/TextFormats.h"

namespace {

struct TPaperColumnName {
    TPaperColumn column;
    const char* english;
    const char* japanese;
};

// Needs a row for every column: NameOf dereferences what it finds without checking for the end.
constexpr TPaperColumnName kNames[] = {
    {TPaperColumn::Subject, "subject", "科目"},       {TPaperColumn::Paper, "paper", "試験"},
    {TPaperColumn::Duration, "duration", "時間"},     {TPaperColumn::Start, "start", "開始"},
    {TPaperColumn::Allowances, "allowances", "延長"},
};

constexpr std::string_view kLaterWord = "later";
constexpr std::string_view kLaterWordJapanese = "あとで";
constexpr int kMinutesPerHour = 60;

const TPaperColumnName& NameOf(TPaperColumn column) {
    return *std::find_if(std::begin(kNames), std::end(kNames),
                         [column](const TPaperColumnName& name) { return name.column == column; });
}

// Folds only the first text, so the second must be given in lower case: "Later" matches "later",
// but not the other way round.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x) == y;
    });
}

// The duration is parsed in seconds and kept in minutes, 60 being the divisor: 5400 becomes 90,
// while 5430 leaves a remainder of 30 and is refused.
std::string ApplyDuration(std::string_view text, TPaper& paper) {
    const TOptionValue<int> seconds = ParseDuration(text);
    if (!seconds.value || *seconds.value % kMinutesPerHour != 0) {
        return "H:MM で 0:01 から 72:00 まで";
    }
    paper.durationMinutes = *seconds.value / kMinutesPerHour;
    return {};
}

// The words for a later start are tried first, as ParseStartRule serves programme items and
// TPaperStart::Later is set only here. A linked start is refused, for TPaperStart has no value for
// it.
std::string ApplyStart(std::string_view text, TPaper& paper) {
    const std::string_view trimmed = CsvTrimmed(text);
    if (SameIgnoringAsciiCase(trimmed, kLaterWord) || trimmed == kLaterWordJapanese) {
        paper.start = TPaperStart::Later;
        return {};
    }
    const TOptionValue<TStartRule> rule = ParseStartRule(trimmed);
    if (!rule.value || rule.value->kind == TItemStart::Linked) {
        return "空欄 (試験の開始と同時)、HH:MM、later (あとで) のどれか";
    }
    paper.start =
        rule.value->kind == TItemStart::Fixed ? TPaperStart::AtTime : TPaperStart::WithSitting;
    // Copied for either kind, but StartText reads it only for AtTime.
    paper.startMinuteOfDay = rule.value->fixedMinuteOfDay;
    return {};
}

// Splits at spaces and tabs, then joins with commas for ParseAllowances: "25%  +15" becomes
// "25%,+15". Runs of blanks make no empty items.
std::string ApplyAllowances(std::string_view text, TPaper& paper) {
    std::vector<std::string> items;
    std::string item;
    // The space added at the end closes the last item, which would otherwise be lost.
    for (const char c : std::string(text) + ' ') {
        if (c == ' ' || c == '\t') {
            if (!item.empty()) {
                items.push_back(std::move(item));
            }
            // Also puts the string back into a known state after the move.
            item.clear();
        } else {
            item += c;
        }
    }
    // Blank text means the sitting's allowances, not a paper without any.
    if (items.empty()) {
        paper.allowances.reset();
        return {};
    }
    std::string joined;
    for (const std::string& one : items) {
        joined += (joined.empty() ? "" : ",") + one;
    }
    const TOptionValue<std::vector<TAllowance>> read = ParseAllowances(joined);
    if (!read.value) {
        return Format("25%% や +15 を空白で区切って %d まで、同じものは一度", kMaxAllowances);
    }
    paper.allowances = read.value;
    return {};
}

// Missing allowances and an empty list both give empty text, which ApplyAllowances reads back as
// missing.
std::string AllowancesText(const TPaper& paper) {
    std::string text;
    for (const TAllowance& allowance : paper.allowances.value_or(std::vector<TAllowance>{})) {
        text += (text.empty() ? "" : " ") + FormatAllowance(allowance);
    }
    return text;
}

std::string StartText(const TPaper& paper) {
    switch (paper.start) {
        case TPaperStart::WithSitting:
            return {};
        case TPaperStart::AtTime:
            return FormatStartRule({TItemStart::Fixed, paper.startMinuteOfDay});
        case TPaperStart::Later:
            return std::string(kLaterWord);
    }
    return {};
}

}  // namespace

// Nothing is trimmed here, so a name with blanks around it matches no column.
std::optional<TPaperColumn> PaperColumnNamed(std::string_view name) {
    for (const TPaperColumnName& known : kNames) {
        if (SameIgnoringAsciiCase(name, known.english) || name == known.japanese) {
            return known.column;
        }
    }
    return std::nullopt;
}

std::string PaperColumnLabel(TPaperColumn column) {
    const TPaperColumnName& name = NameOf(column);
    return Format("「%s」(%s)", name.english, name.japanese);
}

std::string UnknownPaperColumnReason() {
    std::string names;
    for (const TPaperColumnName& known : kNames) {
        names += Format("%s%s (%s)", names.empty() ? "" : "、", known.english, known.japanese);
    }
    return "列名は " + names + " のどれか";
}

// An empty subject is taken here; ReadPaper is what refuses it.
std::string ApplyPaperField(TPaperColumn column, std::string_view text, TPaper& paper) {
    switch (column) {
        case TPaperColumn::Subject:
            paper.subject = std::string(CsvTrimmed(text));
            return {};
        case TPaperColumn::Paper:
            paper.paper = std::string(CsvTrimmed(text));
            return {};
        case TPaperColumn::Duration:
            return ApplyDuration(text, paper);
        case TPaperColumn::Start:
            return ApplyStart(text, paper);
        case TPaperColumn::Allowances:
            return ApplyAllowances(text, paper);
    }
    return {};
}

std::string PaperFieldText(TPaperColumn column, const TPaper& paper) {
    switch (column) {
        case TPaperColumn::Subject:
            return paper.subject;
        case TPaperColumn::Paper:
            return paper.paper;
        case TPaperColumn::Duration:
            // FormatDuration is given seconds, the reverse of ApplyDuration: 90 minutes go in as
            // 5400.
            return FormatDuration(paper.durationMinutes * kMinutesPerHour);
        case TPaperColumn::Start:
            return StartText(paper);
        case TPaperColumn::Allowances:
            return AllowancesText(paper);
    }
    return {};
}

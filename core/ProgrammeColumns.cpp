/*
 * Ties each programme column to its header names and to the item field behind it. One table serves
 * the lookup by column, the lookup by name and the list in the refusal message. ApplyField carries
 * text into an item and FieldText carries it back out, both leaving the formats of durations,
 * starts and leads to the functions of ProgrammeFields.
 */
#include "core/ProgrammeColumns.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/CsvGrammar.h"
#include "core/ProgrammeFields.h"

namespace {

constexpr TColumnName kColumnNames[] = {
    {TProgrammeColumn::Title, "title", "タイトル"},
    {TProgrammeColumn::Duration, "duration", "時間"},
    {TProgrammeColumn::Start, "start", "開始"},
    {TProgrammeColumn::Yellow, "yellow", "黄"},
    {TProgrammeColumn::Red, "red", "赤"},
    {TProgrammeColumn::Note, "note", "メモ"},
};

// Folds only A to Z, so the bytes of other characters must match exactly. Texts of different
// lengths are unequal, since both ends are given to std::equal.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// Moves the value into the field only if there is one; otherwise the field keeps what it had. The
// caller gets the parser's error text either way.
template <typename T>
std::string Take(TOptionValue<T> parsed, T& field) {
    if (parsed.value) {
        field = std::move(*parsed.value);
    }
    return parsed.error;
}

}  // namespace

// The search result is dereferenced unchecked, so each column passed in needs a row in
// kColumnNames; a new enumerator needs one too.
const TColumnName& NameOf(TProgrammeColumn column) {
    return *std::find_if(std::begin(kColumnNames), std::end(kColumnNames),
                         [column](const TColumnName& name) { return name.column == column; });
}

std::optional<TProgrammeColumn> ColumnNamed(std::string_view name) {
    for (const TColumnName& known : kColumnNames) {
        if (EqualsIgnoringAsciiCase(name, known.english) || name == known.japanese) {
            return known.column;
        }
    }
    return std::nullopt;
}

std::string UnknownColumnReason() {
    std::string english;
    std::string japanese;
    for (const TColumnName& known : kColumnNames) {
        english += english.empty() ? known.english : std::string(", ") + known.english;
        japanese += japanese.empty() ? known.japanese : std::string("、") + known.japanese;
    }
    return "列名は " + english + " か " + japanese + " のどれか";
}

std::string ApplyField(TProgrammeColumn column, const std::string& text, TProgrammeItem& item) {
    switch (column) {
        case TProgrammeColumn::Title:
            item.title = text;
            // The title is stored as written, with its outer blanks, even when it is refused;
            // trimming serves only the emptiness test.
            return CsvTrimmed(text).empty() ? "タイトルは空にできません" : "";
        case TProgrammeColumn::Duration:
            return Take(ParseDuration(text), item.durationSeconds);
        case TProgrammeColumn::Start: {
            // Parsed into a local rule because the item holds its two parts as separate fields. A
            // refused text leaves the default rule in the item, not its earlier start.
            TStartRule rule;
            std::string error = Take(ParseStartRule(text), rule);
            item.start = rule.kind;
            item.fixedMinuteOfDay = rule.fixedMinuteOfDay;
            return error;
        }
        case TProgrammeColumn::Yellow:
            return Take(ParseLead(text), item.yellow);
        case TProgrammeColumn::Red:
            return Take(ParseLead(text), item.red);
        case TProgrammeColumn::Note:
            item.note = text;
            return {};
    }
    return {};
}

std::string FieldText(TProgrammeColumn column, const TProgrammeItem& item) {
    switch (column) {
        case TProgrammeColumn::Title:
            return item.title;
        case TProgrammeColumn::Duration:
            return FormatDuration(item.durationSeconds);
        case TProgrammeColumn::Start:
            return FormatStartRule({item.start, item.fixedMinuteOfDay});
        case TProgrammeColumn::Yellow:
            return FormatLead(item.yellow);
        case TProgrammeColumn::Red:
            return FormatLead(item.red);
        case TProgrammeColumn::Note:
            return item.note;
    }
    return {};
}

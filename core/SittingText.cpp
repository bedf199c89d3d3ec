/*
 * Turns a sitting's stops and papers into single lines of text and back. Stops are written with
 * IsoText, whose form holds neither a space nor a slash, so those two can separate them. Papers go
 * through the CSV routines, with writer and reader walking the same column table. Both readers
 * give nothing for the whole text as soon as one part fails.
 */
#include "core/SittingText.h"

#include "core/CsvGrammar.h"
#include "core/IsoMoment.h"
#include "core/PaperColumns.h"
#include "core/StatusText.h"

namespace {

std::optional<TStopSpan> ParseStopSpan(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<TDateTime> began = ParseIsoMoment(text.substr(0, slash));
    const std::string_view end = text.substr(slash + 1);
    const std::optional<TDateTime> ended = ParseIsoMoment(end);
    // An empty end means a stop still standing, but an end that is there and does not read refuses
    // the span. An end equal to the beginning passes.
    if (!began || (!end.empty() && (!ended || *ended < *began))) {
        return std::nullopt;
    }
    return TStopSpan{*began, ended};
}

}  // namespace

std::string StopSpansText(const std::vector<TStopSpan>& stops) {
    std::string text;
    for (const TStopSpan& stop : stops) {
        text += (text.empty() ? "" : " ") + IsoText(stop.began) + "/" +
                (stop.ended ? IsoText(*stop.ended) : std::string());
    }
    return text;
}

std::optional<std::vector<TStopSpan>> ParseStopSpans(std::string_view text) {
    std::vector<TStopSpan> stops;
    std::size_t from = 0;
    while (from < text.size()) {
        // Without a further space the piece runs to the end of the text, and from then passes it
        // and ends the loop.
        const std::size_t space = std::min(text.find(' ', from), text.size());
        // Empty pieces between repeated spaces are skipped, and an empty text gives an empty list,
        // not a failure.
        if (space > from) {
            const std::optional<TStopSpan> stop = ParseStopSpan(text.substr(from, space - from));
            // A stop after a standing one is refused, since TSitting::Stands tests only the last.
            if (!stop || (!stops.empty() && !stops.back().ended)) {
                return std::nullopt;
            }
            stops.push_back(*stop);
        }
        from = space + 1;
    }
    return stops;
}

std::string PaperLine(const TPaper& paper) {
    std::vector<std::string> fields;
    for (const TPaperColumn column : kPaperColumns) {
        fields.push_back(PaperFieldText(column, paper));
    }
    std::string line = CsvLine(fields);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// Read under a header of the columns, as the first line decides the separator: a field holding a
// semicolon is written plain beside commas.
std::optional<TPaper> ParsePaperLine(std::string_view text) {
    const std::vector<std::string> header(std::size(kPaperColumns), "-");
    const TCsvRecords records = ReadCsvRecords(CsvLine(header) + std::string(text));
    // Exactly the made-up header and one record: a text that breaks into more records is refused,
    // and the field count must match before the columns are indexed below.
    if (records.fault || records.records.size() != 2 ||
        records.records.back().fields.size() != std::size(kPaperColumns)) {
        return std::nullopt;
    }
    TPaper paper;
    const std::vector<std::string>& fields = records.records.back().fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!ApplyPaperField(kPaperColumns[i], fields[i], paper).empty()) {
            return std::nullopt;
        }
    }
    return paper;
}

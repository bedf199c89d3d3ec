/*
 * Reads a sitting's papers from CSV, from bytes to text, to records, to papers. The first record
 * becomes the header, which decides the column each later field is applied to. The first refusal
 * met ends the reading and comes back in a fresh result, so papers already read are dropped with
 * it. Only a reading that gets through every check sets ok.
 */
#include "core/PapersCsv.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/CsvGrammar.h"
#include "core/CsvHeader.h"
#include "core/PaperColumns.h"
#include "core/ProgrammeFile.h"
#include "core/TextFormats.h"

namespace {

constexpr TPaperColumn kRequired[] = {TPaperColumn::Subject, TPaperColumn::Paper,
                                      TPaperColumn::Duration};

using TPaperHeader = TCsvHeader<TPaperColumn>;

std::optional<TCsvRefusal> ReadPaperHeader(const TCsvRecord& record, TPaperHeader& header) {
    if (std::optional<TCsvRefusal> refusal =
            ReadCsvHeader(record, PaperColumnNamed, UnknownPaperColumnReason(), header)) {
        return refusal;
    }
    for (const TPaperColumn required : kRequired) {
        if (!header.Has(required)) {
            return TCsvRefusal{record.line, {}, PaperColumnLabel(required) + " の列が要ります"};
        }
    }
    return std::nullopt;
}

// A short record is read as if its missing fields were empty, while one longer than the header is
// refused even if the extra fields are blank.
std::optional<TCsvRefusal> ReadPaper(const TCsvRecord& record, const TPaperHeader& header,
                                     TPaper& paper) {
    if (record.fields.size() > header.names.size()) {
        return TCsvRefusal{record.line,
                           {},
                           Format("見出しは %zu 列、この行は %zu 列です", header.names.size(),
                                  record.fields.size())};
    }
    for (std::size_t i = 0; i < header.names.size(); ++i) {
        const std::string_view text =
            i < record.fields.size() ? std::string_view(record.fields[i]) : std::string_view();
        std::string reason;
        // A column without a name has no paper field to go to, so only blanks may stand under it.
        if (header.fieldColumns[i]) {
            reason = ApplyPaperField(*header.fieldColumns[i], text, paper);
        } else if (!CsvTrimmed(text).empty()) {
            reason = "見出しのない列は空のままに";
        }
        // Checked after the field is applied, so a subject of blanks alone, trimmed to nothing, is
        // refused too.
        if (reason.empty() && header.fieldColumns[i] == TPaperColumn::Subject &&
            paper.subject.empty()) {
            reason = "科目は空にできません";
        }
        if (!reason.empty()) {
            return TCsvRefusal{record.line, header.names[i], reason};
        }
    }
    return std::nullopt;
}

TPapersReadResult Refused(TCsvRefusal refusal) {
    TPapersReadResult result;
    // The text is made before the refusal is moved away.
    result.error = CsvRefusalText(refusal);
    result.refusal = std::move(refusal);
    return result;
}

TPapersReadResult PapersOf(const TCsvRecords& records) {
    // With no record at all, a fault in the grammar explains more than an empty file, so it is
    // reported first.
    if (records.records.empty()) {
        return Refused(records.fault ? TCsvRefusal{records.fault->line, {}, records.fault->reason}
                                     : TCsvRefusal{0, {}, "ファイルが空です"});
    }
    TPaperHeader header;
    if (std::optional<TCsvRefusal> refusal = ReadPaperHeader(records.records.front(), header)) {
        return Refused(std::move(*refusal));
    }
    TPapersReadResult result;
    for (auto record = records.records.begin() + 1; record != records.records.end(); ++record) {
        // Tested before the record is read: with twelve papers held, a thirteenth record is
        // refused by its line, whatever its fields say.
        if (result.papers.size() == static_cast<std::size_t>(kMaxPapers)) {
            return Refused({record->line, {}, Format("試験は %d までです", kMaxPapers)});
        }
        TPaper paper;
        if (std::optional<TCsvRefusal> refusal = ReadPaper(*record, header, paper)) {
            return Refused(std::move(*refusal));
        }
        result.papers.push_back(std::move(paper));
    }
    // Looked at only after the records, so a refusal in one of them is reported before the fault.
    // The fault's field may lie beyond the header, and then no column is named.
    if (records.fault) {
        const TCsvFault& fault = *records.fault;
        return Refused({fault.line,
                        fault.field < header.names.size() ? header.names[fault.field] : "",
                        fault.reason});
    }
    // Reached with a header alone.
    if (result.papers.empty()) {
        return Refused({0, {}, "試験が一つもありません"});
    }
    result.ok = true;
    return result;
}

}  // namespace

TPapersReadResult ParsePapersCsv(std::string_view bytes) {
    const std::optional<std::string> text = DecodeCsvBytes(bytes);
    if (!text) {
        return Refused({0, {}, "文字コードが読めません (UTF-8 か Shift_JIS で保存してください)"});
    }
    return PapersOf(ReadCsvRecords(*text));
}

TPapersReadResult ReadPapersFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = ReadCsvFileBytes(path, error);
    if (!bytes) {
        return Refused({0, {}, error + ": " + path});
    }
    return ParsePapersCsv(*bytes);
}

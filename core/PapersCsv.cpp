#include "core/PapersCsv.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/CsvGrammar.h"
#include "core/PaperColumns.h"
#include "core/ProgrammeFile.h"
#include "core/TextFormats.h"

namespace {

constexpr TPaperColumn kRequired[] = {TPaperColumn::Subject, TPaperColumn::Paper,
                                      TPaperColumn::Duration};

// Each field's column, as the header names it; a field without a name is ignored.
struct TPaperHeader {
    std::vector<std::string> names;
    std::vector<std::optional<TPaperColumn>> columns;

    bool Has(TPaperColumn column) const {
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    }
};

std::optional<TCsvRefusal> ReadPaperHeader(const TCsvRecord& record, TPaperHeader& header) {
    for (const std::string& field : record.fields) {
        const std::string name(CsvTrimmed(field));
        const std::optional<TPaperColumn> column =
            name.empty() ? std::nullopt : PaperColumnNamed(name);
        if (!name.empty() && !column) {
            return TCsvRefusal{record.line, name, UnknownPaperColumnReason()};
        }
        if (column && header.Has(*column)) {
            return TCsvRefusal{record.line, name, "同じ列が二つあります"};
        }
        header.names.push_back(name);
        header.columns.push_back(column);
    }
    for (const TPaperColumn required : kRequired) {
        if (!header.Has(required)) {
            return TCsvRefusal{record.line, {}, PaperColumnLabel(required) + " の列が要ります"};
        }
    }
    return std::nullopt;
}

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
        if (header.columns[i]) {
            reason = ApplyPaperField(*header.columns[i], text, paper);
        } else if (!CsvTrimmed(text).empty()) {
            reason = "見出しのない列は空のままに";
        }
        if (reason.empty() && header.columns[i] == TPaperColumn::Subject && paper.subject.empty()) {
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
    result.error = CsvRefusalText(refusal);
    result.refusal = std::move(refusal);
    return result;
}

TPapersReadResult PapersOf(const TCsvRecords& records) {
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
        if (result.papers.size() == static_cast<std::size_t>(kMaxPapers)) {
            return Refused({record->line, {}, Format("試験は %d までです", kMaxPapers)});
        }
        TPaper paper;
        if (std::optional<TCsvRefusal> refusal = ReadPaper(*record, header, paper)) {
            return Refused(std::move(*refusal));
        }
        result.papers.push_back(std::move(paper));
    }
    if (records.fault) {
        const TCsvFault& fault = *records.fault;
        return Refused({fault.line,
                        fault.field < header.names.size() ? header.names[fault.field] : "",
                        fault.reason});
    }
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

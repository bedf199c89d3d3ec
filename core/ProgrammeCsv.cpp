/*
 * Reads a programme from CSV bytes and writes one back. Reading decodes the bytes, splits them
 * into records, takes the first as the header and turns each later one into an item through the
 * header's columns. The first refusal ends the reading and yields a fresh result without any
 * items. The columns found in the header are stored in the programme, and writing follows them for
 * both the header row and the items.
 */
#include "core/ProgrammeCsv.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/CsvGrammar.h"
#include "core/CsvHeader.h"
#include "core/CsvRefusal.h"
#include "core/ProgrammeColumns.h"
#include "core/ProgrammeFields.h"
#include "core/TextFormats.h"

namespace {

using TRefusal = TCsvRefusal;

using THeader = TCsvHeader<TProgrammeColumn>;

// Required columns are looked for only after ReadCsvHeader has accepted the record, because the
// check relies on the header it fills in.
std::optional<TRefusal> ReadHeader(const TCsvRecord& record, THeader& header) {
    if (std::optional<TRefusal> refusal =
            ReadCsvHeader(record, ColumnNamed, UnknownColumnReason(), header)) {
        return refusal;
    }
    for (const TProgrammeColumn required : kRequiredColumns) {
        if (!header.Has(required)) {
            const TColumnName& name = NameOf(required);
            return TRefusal{
                record.line, {}, Format("「%s」(%s) の列が要ります", name.english, name.japanese)};
        }
    }
    return std::nullopt;
}

// Relies on names and fieldColumns running in parallel, one entry for each heading. Empty if the
// header lacks the column.
std::string HeaderName(const THeader& header, TProgrammeColumn column) {
    for (std::size_t i = 0; i < header.fieldColumns.size(); ++i) {
        if (header.fieldColumns[i] == column) {
            return header.names[i];
        }
    }
    return {};
}

// Why the field's text is refused, if it is; an unnamed column takes no value.
std::string FieldReason(const THeader& header, std::size_t field, const std::string& text,
                        TProgrammeItem& item) {
    if (header.fieldColumns[field]) {
        return ApplyField(*header.fieldColumns[field], text, item);
    }
    return CsvTrimmed(text).empty() ? std::string() : std::string("見出しのない列は空のままに");
}

std::optional<TRefusal> ReadItem(const TCsvRecord& record, const THeader& header,
                                 TProgrammeItem& item) {
    // Only a record longer than the header is refused here; a shorter one is filled up with empty
    // fields below.
    if (record.fields.size() > header.names.size()) {
        return TRefusal{record.line,
                        {},
                        Format("見出しは %zu 列、この行は %zu 列です", header.names.size(),
                               record.fields.size())};
    }
    for (std::size_t i = 0; i < header.names.size(); ++i) {
        // A field missing at the end goes through the same check as an empty one. Under title,
        // duration and note, a record of two fields gets an empty note, while a record of one
        // field is refused for its duration.
        const std::string text = i < record.fields.size() ? record.fields[i] : std::string();
        const std::string reason = FieldReason(header, i, text, item);
        if (!reason.empty()) {
            return TRefusal{record.line, header.names[i], reason};
        }
    }
    // Yellow and red can stand in either order in the file, so they are compared only once the
    // whole record is in the item. The refusal is put under the yellow heading.
    if (const std::optional<std::string> reason = CheckItem(item)) {
        return TRefusal{record.line, HeaderName(header, TProgrammeColumn::Yellow), *reason};
    }
    return std::nullopt;
}

TProgrammeReadResult Refused(TRefusal refusal) {
    TProgrammeReadResult result;
    // The message is built before the column is moved out of the refusal, as it needs the refusal
    // whole.
    result.error = CsvRefusalText(refusal);
    result.line = refusal.line;
    result.column = std::move(refusal.column);
    return result;
}

// The grammar's fault, under the header's name for the field it stopped in.
TRefusal RefusalOf(const TCsvFault& fault, const THeader& header) {
    // The fault can lie in a field beyond the last heading, and then no column is named.
    return {fault.line, fault.field < header.names.size() ? header.names[fault.field] : "",
            fault.reason};
}

// The records as a programme, or the first fault in the file's order.
TProgrammeReadResult ProgrammeOf(const TCsvRecords& records) {
    if (records.records.empty()) {
        // Without a single record there is no header to take a column name from, so a grammar
        // fault is reported by its line alone.
        return Refused(records.fault ? TRefusal{records.fault->line, {}, records.fault->reason}
                                     : TRefusal{0, {}, "ファイルが空です"});
    }
    THeader header;
    if (std::optional<TRefusal> refusal = ReadHeader(records.records.front(), header)) {
        return Refused(std::move(*refusal));
    }
    TProgrammeReadResult result;
    result.programme.columns = header.columns;
    // Starts behind the header record. Items gather in a result whose ok stays false until the
    // last check has passed.
    for (auto record = records.records.begin() + 1; record != records.records.end(); ++record) {
        TProgrammeItem item;
        if (std::optional<TRefusal> refusal = ReadItem(*record, header, item)) {
            return Refused(std::move(*refusal));
        }
        result.programme.items.push_back(std::move(item));
    }
    // Looked at only after the records that were read, so a refused item among them is reported
    // ahead of the grammar's fault.
    if (records.fault) {
        return Refused(RefusalOf(*records.fault, header));
    }
    if (result.programme.items.empty()) {
        return Refused({0, {}, "項目が一つもありません"});
    }
    result.ok = true;
    return result;
}

// Builds one CSV line by asking fieldOf for each column in turn. The header and the items share
// it, so their fields stay in the same order.
template <typename FieldOf>
std::string Line(const std::vector<TProgrammeColumn>& columns, FieldOf fieldOf) {
    std::vector<std::string> fields;
    fields.reserve(columns.size());
    for (const TProgrammeColumn column : columns) {
        fields.push_back(fieldOf(column));
    }
    return CsvLine(fields);
}

}  // namespace

TProgrammeReadResult ParseProgrammeCsv(std::string_view bytes) {
    const std::optional<std::string> text = DecodeCsvBytes(bytes);
    if (!text) {
        return Refused({0, {}, "文字コードが読めません (UTF-8 か Shift_JIS で保存してください)"});
    }
    return ProgrammeOf(ReadCsvRecords(*text));
}

std::string FormatProgrammeCsv(const TProgramme& programme) {
    std::string text = Line(programme.columns, [](TProgrammeColumn column) {
        return std::string(NameOf(column).english);
    });
    for (const TProgrammeItem& item : programme.items) {
        text += Line(programme.columns,
                     [&item](TProgrammeColumn column) { return FieldText(column, item); });
    }
    return text;
}

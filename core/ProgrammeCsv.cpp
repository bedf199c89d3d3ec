#include "core/ProgrammeCsv.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/BoundedFile.h"
#include "core/FileErrors.h"
#include "core/ProgrammeFields.h"
#include "core/TextEncoding.h"
#include "core/TextFormats.h"
#include "core/TextScan.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct TColumnName {
    TProgrammeColumn column;
    const char* english;
    const char* japanese;
};

constexpr TColumnName kColumnNames[] = {
    {TProgrammeColumn::Title, "title", "タイトル"},
    {TProgrammeColumn::Duration, "duration", "時間"},
    {TProgrammeColumn::Start, "start", "開始"},
    {TProgrammeColumn::Yellow, "yellow", "黄"},
    {TProgrammeColumn::Red, "red", "赤"},
    {TProgrammeColumn::Note, "note", "メモ"},
};

constexpr TProgrammeColumn kRequiredColumns[] = {TProgrammeColumn::Title,
                                                 TProgrammeColumn::Duration};

// Why a file is refused: where, and what the value must be.
struct TRefusal {
    int line = 0;
    std::string column;
    std::string reason;
};

// One record of the file: its fields, and the line it starts on.
struct TRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// The records that hold anything, the header first, up to where a fault stopped the reading.
struct TRecords {
    std::vector<TRecord> records;
    std::optional<TRefusal> fault;
    std::size_t faultField = 0;  // the fault's field in its record, for the column's name
};

// Walks the text record by record, counting its lines.
struct TCursor {
    std::string_view text;
    char separator = ',';
    std::size_t at = 0;
    int line = 1;
};

// The columns a header names, one per field; an unnamed field is a column ignored.
struct THeader {
    std::vector<std::string> names;
    std::vector<std::optional<TProgrammeColumn>> fieldColumns;
    std::vector<TProgrammeColumn> columns;
};

// A carriage return outside quotes is a blank too, so that a CR LF line end needs no case of its
// own.
constexpr std::string_view kCsvBlanks = " \t\r";

bool IsCsvBlank(char c) {
    return IsBlank(c, kCsvBlanks);
}

std::string_view CsvTrimmed(std::string_view text) {
    return Trimmed(text, kCsvBlanks);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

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

template <typename T>
bool Contains(const std::vector<T>& values, const T& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A UTF-8 file with or without its mark, else Shift_JIS; a file marked UTF-8 is nothing else.
std::optional<std::string> DecodedText(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        return IsUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    }
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    return Cp932ToUtf8(bytes);
}

// The first comma or semicolon outside quotes in the header, the first line holding anything;
// a header without either is a single column, which lacks a required one whatever the choice.
char DetectSeparator(std::string_view text) {
    bool quoted = false;
    bool content = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            return c;
        } else if (!quoted && c == '\n' && content) {
            break;
        }
        content = content || !(IsCsvBlank(c) || c == '\n');
    }
    return ',';
}

bool AtEnd(const TCursor& cursor) {
    return cursor.at >= cursor.text.size();
}

bool AtFieldEnd(const TCursor& cursor) {
    return AtEnd(cursor) || cursor.text[cursor.at] == cursor.separator ||
           cursor.text[cursor.at] == '\n';
}

void SkipBlanks(TCursor& cursor) {
    while (!AtEnd(cursor) && IsCsvBlank(cursor.text[cursor.at])) {
        ++cursor.at;
    }
}

// From the opening quote through the closing one, "" standing for a quote; nothing when the
// text ends first.
std::optional<std::string> ReadQuoted(TCursor& cursor) {
    std::string field;
    ++cursor.at;
    while (!AtEnd(cursor)) {
        const char c = cursor.text[cursor.at++];
        if (c == '"' && !cursor.text.substr(cursor.at).starts_with('"')) {
            return field;
        }
        cursor.at += c == '"' ? 1 : 0;
        cursor.line += c == '\n' ? 1 : 0;
        field += c;
    }
    return std::nullopt;
}

// Up to the separator or the line's end, without its outer blanks.
std::string ReadPlain(TCursor& cursor) {
    const std::size_t start = cursor.at;
    while (!AtFieldEnd(cursor)) {
        ++cursor.at;
    }
    return std::string(CsvTrimmed(cursor.text.substr(start, cursor.at - start)));
}

// Reads one field and moves past what ends it; false when the record ends there.
bool ReadField(TCursor& cursor, TRecord& record, TRecords& records) {
    SkipBlanks(cursor);
    if (AtEnd(cursor) || cursor.text[cursor.at] != '"') {
        record.fields.push_back(ReadPlain(cursor));
    } else {
        const int line = cursor.line;
        std::optional<std::string> field = ReadQuoted(cursor);
        SkipBlanks(cursor);
        if (!field || !AtFieldEnd(cursor)) {
            records.fault = field ? TRefusal{cursor.line, {}, "閉じた引用符の後は区切りか改行だけ"}
                                  : TRefusal{line, {}, "引用符 \" が閉じていません"};
            records.faultField = record.fields.size();
            return false;
        }
        record.fields.push_back(std::move(*field));
    }
    if (!AtEnd(cursor) && cursor.text[cursor.at] == cursor.separator) {
        ++cursor.at;
        return true;
    }
    if (!AtEnd(cursor)) {
        ++cursor.at;
        ++cursor.line;
    }
    return false;
}

bool IsEmptyRow(const TRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return CsvTrimmed(field).empty(); });
}

TRecord ReadRecord(TCursor& cursor, TRecords& records) {
    TRecord record{cursor.line, {}};
    bool more = true;
    while (more) {
        more = ReadField(cursor, record, records);
    }
    return record;
}

TRecords ReadRecords(std::string_view text) {
    TRecords records;
    TCursor cursor{text, DetectSeparator(text)};
    while (!AtEnd(cursor) && !records.fault) {
        TRecord record = ReadRecord(cursor, records);
        if (!records.fault && !IsEmptyRow(record)) {
            records.records.push_back(std::move(record));
        }
    }
    return records;
}

std::optional<TRefusal> ReadHeader(const TRecord& record, THeader& header) {
    for (const std::string& field : record.fields) {
        const std::string name(CsvTrimmed(field));
        const std::optional<TProgrammeColumn> column =
            name.empty() ? std::nullopt : ColumnNamed(name);
        if (!name.empty() && !column) {
            return TRefusal{record.line, name, UnknownColumnReason()};
        }
        if (column && Contains(header.columns, *column)) {
            return TRefusal{record.line, name, "同じ列が二つあります"};
        }
        header.names.push_back(name);
        header.fieldColumns.push_back(column);
        if (column) {
            header.columns.push_back(*column);
        }
    }
    for (const TProgrammeColumn required : kRequiredColumns) {
        if (!Contains(header.columns, required)) {
            const TColumnName& name = NameOf(required);
            return TRefusal{
                record.line, {}, Format("「%s」(%s) の列が要ります", name.english, name.japanese)};
        }
    }
    return std::nullopt;
}

template <typename T>
std::string Take(TOptionValue<T> parsed, T& field) {
    if (parsed.value) {
        field = std::move(*parsed.value);
    }
    return parsed.error;
}

// Puts the field's value into the item; the reason when the value is refused.
std::string ApplyField(TProgrammeColumn column, const std::string& text, TProgrammeItem& item) {
    switch (column) {
        case TProgrammeColumn::Title:
            item.title = text;
            return CsvTrimmed(text).empty() ? "タイトルは空にできません" : "";
        case TProgrammeColumn::Duration:
            return Take(ParseDuration(text), item.durationSeconds);
        case TProgrammeColumn::Start: {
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

std::optional<TRefusal> ReadItem(const TRecord& record, const THeader& header,
                                 TProgrammeItem& item) {
    if (record.fields.size() > header.names.size()) {
        return TRefusal{record.line,
                        {},
                        Format("見出しは %zu 列、この行は %zu 列です", header.names.size(),
                               record.fields.size())};
    }
    for (std::size_t i = 0; i < header.names.size(); ++i) {
        const std::string text = i < record.fields.size() ? record.fields[i] : std::string();
        const std::string reason = FieldReason(header, i, text, item);
        if (!reason.empty()) {
            return TRefusal{record.line, header.names[i], reason};
        }
    }
    if (const std::optional<std::string> reason = CheckItem(item)) {
        return TRefusal{record.line, HeaderName(header, TProgrammeColumn::Yellow), *reason};
    }
    return std::nullopt;
}

TProgrammeReadResult Refused(TRefusal refusal) {
    TProgrammeReadResult result;
    if (refusal.line == 0) {
        result.error = refusal.reason;
    } else if (refusal.column.empty()) {
        result.error = Format("%d 行目: %s", refusal.line, refusal.reason.c_str());
    } else {
        result.error = Format("%d 行目の「%s」: %s", refusal.line, refusal.column.c_str(),
                              refusal.reason.c_str());
    }
    result.line = refusal.line;
    result.column = std::move(refusal.column);
    return result;
}

// The records as a programme, or the first fault in the file's order.
TProgrammeReadResult ProgrammeOf(const TRecords& records) {
    if (records.records.empty()) {
        return Refused(records.fault.value_or(TRefusal{0, {}, "ファイルが空です"}));
    }
    THeader header;
    if (std::optional<TRefusal> refusal = ReadHeader(records.records.front(), header)) {
        return Refused(std::move(*refusal));
    }
    TProgrammeReadResult result;
    result.programme.columns = header.columns;
    for (auto record = records.records.begin() + 1; record != records.records.end(); ++record) {
        TProgrammeItem item;
        if (std::optional<TRefusal> refusal = ReadItem(*record, header, item)) {
            return Refused(std::move(*refusal));
        }
        result.programme.items.push_back(std::move(item));
    }
    if (records.fault) {
        TRefusal fault = *records.fault;
        fault.column = records.faultField < header.names.size() ? header.names[records.faultField]
                                                                : std::string();
        return Refused(std::move(fault));
    }
    if (result.programme.items.empty()) {
        return Refused({0, {}, "項目が一つもありません"});
    }
    result.ok = true;
    return result;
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

// Quoted only where reading it plain would change it.
std::string CsvField(const std::string& text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                       (text.empty() || (!IsCsvBlank(text.front()) && !IsCsvBlank(text.back())));
    if (plain) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

template <typename FieldOf>
std::string CsvRow(const std::vector<TProgrammeColumn>& columns, FieldOf fieldOf) {
    std::string row;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        row += (i == 0 ? "" : ",") + CsvField(fieldOf(columns[i]));
    }
    return row + "\n";
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error) {
    TBoundedRead read = ReadBoundedFile(path, kMaxProgrammeFileBytes);
    switch (read.failure) {
        case TBoundedRead::TFailure::None:
            return std::move(read.bytes);
        case TBoundedRead::TFailure::Open:
            error = ErrnoText("ファイルを開けません", read.error, TFileWords::Japanese);
            break;
        case TBoundedRead::TFailure::NotRegular:
            error = "ふつうのファイルではありません";
            break;
        case TBoundedRead::TFailure::Read:
            error = ErrnoText("ファイルを読めません", read.error, TFileWords::Japanese);
            break;
        case TBoundedRead::TFailure::TooLarge:
            error = Format("ファイルが大きすぎます (%zu MiB まで)", kMaxProgrammeFileBytes >> 20);
            break;
    }
    return std::nullopt;
}

}  // namespace

TProgrammeReadResult ParseProgrammeCsv(std::string_view bytes) {
    const std::optional<std::string> text = DecodedText(bytes);
    if (!text) {
        return Refused({0, {}, "文字コードが読めません (UTF-8 か Shift_JIS で保存してください)"});
    }
    return ProgrammeOf(ReadRecords(*text));
}

TProgrammeReadResult ReadProgrammeFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = ReadFileBytes(path, error);
    if (!bytes) {
        return Refused({0, {}, error + ": " + path});
    }
    return ParseProgrammeCsv(*bytes);
}

std::string FormatProgrammeCsv(const TProgramme& programme) {
    std::string text = CsvRow(programme.columns, [](TProgrammeColumn column) {
        return std::string(NameOf(column).english);
    });
    for (const TProgrammeItem& item : programme.items) {
        text += CsvRow(programme.columns,
                       [&item](TProgrammeColumn column) { return FieldText(column, item); });
    }
    return text;
}

TSaveResult SaveProgrammeFile(const TProgramme& programme, const std::string& path) {
    std::string error = ReplaceFileTelling(path, FormatProgrammeCsv(programme),
                                           ".Pavrelo-programme.XXXXXX", TFileWords::Japanese);
    return {error.empty(), std::move(error)};
}

#include "core/CsvGrammar.h"

#include <algorithm>
#include <utility>

#include "core/TextEncoding.h"
#include "core/TextScan.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A carriage return outside quotes is a blank too, so that a CR LF line end needs no case of its
// own.
constexpr std::string_view kCsvBlanks = " \t\r";

// Walks the text record by record, counting its lines.
struct TCursor {
    std::string_view text;
    char separator = ',';
    std::size_t at = 0;
    int line = 1;
};

bool IsCsvBlank(char c) {
    return IsBlank(c, kCsvBlanks);
}

// The first comma or semicolon outside quotes in the header, the first line holding anything;
// a header without either is a single column.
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
bool ReadField(TCursor& cursor, TCsvRecord& record, TCsvRecords& records) {
    SkipBlanks(cursor);
    if (AtEnd(cursor) || cursor.text[cursor.at] != '"') {
        record.fields.push_back(ReadPlain(cursor));
    } else {
        const int line = cursor.line;
        std::optional<std::string> field = ReadQuoted(cursor);
        SkipBlanks(cursor);
        if (!field || !AtFieldEnd(cursor)) {
            records.fault =
                field ? TCsvFault{cursor.line, record.fields.size(),
                                  "閉じた引用符の後は区切りか改行だけ"}
                      : TCsvFault{line, record.fields.size(), "引用符 \" が閉じていません"};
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

bool IsEmptyRow(const TCsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return CsvTrimmed(field).empty(); });
}

TCsvRecord ReadRecord(TCursor& cursor, TCsvRecords& records) {
    TCsvRecord record{cursor.line, {}};
    bool more = true;
    while (more) {
        more = ReadField(cursor, record, records);
    }
    return record;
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

}  // namespace

std::optional<std::string> DecodeCsvBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        return IsUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    }
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    return Cp932ToUtf8(bytes);
}

TCsvRecords ReadCsvRecords(std::string_view text) {
    TCsvRecords records;
    TCursor cursor{text, DetectSeparator(text)};
    while (!AtEnd(cursor) && !records.fault) {
        TCsvRecord record = ReadRecord(cursor, records);
        if (!records.fault && !IsEmptyRow(record)) {
            records.records.push_back(std::move(record));
        }
    }
    return records;
}

std::string_view CsvTrimmed(std::string_view field) {
    return Trimmed(field, kCsvBlanks);
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    return line + "\n";
}

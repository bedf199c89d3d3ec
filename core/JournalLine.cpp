/*
 * Turns a journal entry into one line of text and back. Writing escapes each part, so a raw tab or
 * newline is structure and nothing else. Reading relies on that and must keep its order: the line
 * is split at tabs first, each field is then cut at its first plain equals sign, and only the
 * pieces are unescaped. One bad part refuses the whole line, so no half-read entry is returned.
 */
#include "core/JournalLine.h"

#include <vector>

#include "core/IsoMoment.h"
#include "core/StatusText.h"
#include "core/TextEncoding.h"
#include "core/TextFormats.h"

namespace {

constexpr char kSeparator = '\t';
constexpr char kEscape = '\\';

bool IsControl(char c) {
    // Where char is signed, a UTF-8 byte of 0x80 or over is negative and would count as below 0x20
    // without the cast.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

void AppendEscaped(std::string& line, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '=':
                line += "\\=";
                break;
            default:
                // Bytes of 0x80 and over are copied as they are, so UTF-8 text stays readable in
                // the file; the byte 7 becomes \x07.
                if (IsControl(c)) {
                    line += Format("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    line += c;
                }
        }
    }
}

// Takes lower-case digits only, the form AppendEscaped writes; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The escape at text[at] (its backslash) as the byte it stands for, and how long it is.
bool ReadEscape(std::string_view text, std::size_t at, char& byte, std::size_t& length) {
    // A backslash that ends the text has nothing to escape, and reading on would pass the end of
    // the view.
    if (at + 1 >= text.size()) {
        return false;
    }
    length = 2;
    switch (text[at + 1]) {
        case '\\':
            byte = '\\';
            return true;
        case 't':
            byte = '\t';
            return true;
        case 'n':
            byte = '\n';
            return true;
        case 'r':
            byte = '\r';
            return true;
        case '=':
            byte = '=';
            return true;
        case 'x': {
            if (at + 3 >= text.size()) {
                return false;
            }
            const int high = HexDigit(text[at + 2]);
            const int low = HexDigit(text[at + 3]);
            length = 4;
            // "\x1b" gives 1 * 16 + 11 = 27. A bad digit makes nonsense here, but the result below
            // is then false and Unescaped drops the byte.
            byte = static_cast<char>(high * 16 + low);
            // Only a control byte is written so: any other would make the text other than UTF-8.
            return high >= 0 && low >= 0 && IsControl(byte);
        }
        default:
            return false;
    }
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != kEscape) {
            plain += text[at++];
            continue;
        }
        char byte = 0;
        std::size_t length = 0;
        if (!ReadEscape(text, at, byte, length)) {
            return std::nullopt;
        }
        plain += byte;
        at += length;
    }
    return plain;
}

// Where the first "=" not written as an escape stands, or npos.
std::size_t PlainEquals(std::string_view field) {
    for (std::size_t at = 0; at < field.size(); ++at) {
        // Steps over the character after a backslash, whatever it is: in "a\=b=c" the equals sign
        // at 2 is passed over and 4 is returned.
        if (field[at] == kEscape) {
            ++at;
        } else if (field[at] == '=') {
            return at;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t tab = line.find(kSeparator); tab != std::string_view::npos;
         tab = line.find(kSeparator, from)) {
        parts.push_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    // The rest after the last tab is a part even when empty, so a line without tabs gives one part
    // and the result is never empty.
    parts.push_back(line.substr(from));
    return parts;
}

bool KnownTrust(std::string_view trust) {
    return trust == "yes" || trust == "no" || trust == "unknown";
}

// Lower-case letters, digits and hyphens: kinds added later read as well as today's.
bool KindInForm(std::string_view kind) {
    if (kind.empty() || kind.size() > 32) {
        return false;
    }
    for (const char c : kind) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}

bool ReadField(std::string_view field, TJournalEntry& entry) {
    const std::size_t equals = PlainEquals(field);
    if (equals == std::string_view::npos) {
        return false;
    }
    std::optional<std::string> key = Unescaped(field.substr(0, equals));
    std::optional<std::string> value = Unescaped(field.substr(equals + 1));
    // An empty value is allowed, an empty key is not.
    if (!key || key->empty() || !value) {
        return false;
    }
    // emplace keeps the first value and reports false for a key already there, which refuses the
    // line instead of choosing between two values.
    return entry.fields.emplace(std::move(*key), std::move(*value)).second;
}

}  // namespace

std::string JournalLine(const TJournalEntry& entry) {
    std::string line = IsoText(entry.at);
    // An empty source still gets its separator, so the fields start at the fifth part, where
    // ReadJournalLine looks for them.
    for (const std::string* part : {&entry.trust, &entry.kind, &entry.source}) {
        line += kSeparator;
        AppendEscaped(line, *part);
    }
    // The map is walked in key order, so equal entries give identical lines.
    for (const auto& [key, value] : entry.fields) {
        line += kSeparator;
        AppendEscaped(line, key);
        line += '=';
        AppendEscaped(line, value);
    }
    line += '\n';
    return line;
}

std::optional<TJournalEntry> ReadJournalLine(std::string_view line) {
    if (line.size() > kMaxJournalLineBytes || !IsUtf8(line)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = Split(line);
    // Moment, trust, kind and source are required; fields are not. The indexes below depend on
    // this check.
    if (parts.size() < 4) {
        return std::nullopt;
    }
    const std::optional<TDateTime> at = ParseIsoMoment(parts[0]);
    std::optional<std::string> source = Unescaped(parts[3]);
    // Trust and kind are tested as written, without unescaping, since no accepted form of either
    // holds a character that is escaped.
    if (!at || !KnownTrust(parts[1]) || !KindInForm(parts[2]) || !source) {
        return std::nullopt;
    }
    TJournalEntry entry;
    entry.at = *at;
    entry.trust = std::string(parts[1]);
    entry.kind = std::string(parts[2]);
    entry.source = std::move(*source);
    for (std::size_t index = 4; index < parts.size(); ++index) {
        if (!ReadField(parts[index], entry)) {
            return std::nullopt;
        }
    }
    return entry;
}

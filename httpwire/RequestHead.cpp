#include "httpwire/RequestHead.h"

#include <algorithm>
#include <limits>

namespace {

// The characters of a token: a method or a field's name.
bool IsTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
        return true;
    }
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool IsToken(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// Visible characters, spaces and tabs, and any byte past ASCII; never a control character,
// NUL and CR among them.
bool IsFieldValueChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7F);
}

// A request target: visible ASCII, no space.
bool IsTarget(QByteArrayView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// A host and its port as an address writes them: letters, digits and the few marks of names,
// IPv6 literals and percent-encoding; no space, slash or at sign. Empty is allowed.
bool IsHost(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
               QByteArrayView("-._~%!$&'()*+,;=:[]").contains(c);
    });
}

bool IsDigits(QByteArrayView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Optional whitespace around a field's value: spaces and tabs only.
QByteArrayView WithoutSpaceAround(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) {
        text.chop(1);
    }
    return text;
}

}  // namespace

TRequestHead::TRequestHead(QByteArrayView bytes) {
    if (ReadLines(bytes)) {
        CheckFraming();
    }
}

bool TRequestHead::ReadLines(QByteArrayView bytes) {
    qsizetype start = 0;
    bool firstLine = true;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        // A line ends in CRLF or, leniently, in a bare LF; a CR anywhere else is refused.
        QByteArrayView line = bytes.sliced(start, end - start);
        line.chop(line.endsWith('\n') ? 1 : 0);
        line.chop(line.endsWith('\r') ? 1 : 0);
        start = end;
        if (line.contains('\r')) {
            return Refuse("a bare carriage return");
        }
        const bool read = firstLine ? ReadRequestLine(line) : line.isEmpty() || ReadField(line);
        if (!read) {
            return false;
        }
        firstLine = false;
    }
    return true;
}

bool TRequestHead::ReadRequestLine(QByteArrayView line) {
    // Method, target and version, one space apart.
    const QList<QByteArray> words = line.toByteArray().split(' ');
    if (words.size() != 3 || !IsToken(words[0]) || !IsTarget(words[1])) {
        return Refuse("not a request line");
    }
    method_ = words[0];
    url_ = QUrl::fromEncoded(words[1]);
    return ReadVersion(words[2]);
}

bool TRequestHead::ReadVersion(QByteArrayView version) {
    const bool wellFormed = version.size() == 8 && version.startsWith("HTTP/") &&
                            IsDigits(version.sliced(5, 1)) && version[6] == '.' &&
                            IsDigits(version.sliced(7, 1));
    if (!wellFormed) {
        return Refuse("not an HTTP version");
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return Refuse("only HTTP/1.1 and HTTP/1.0 are spoken", TFault::VersionUnsupported);
    }
    version_ = version.toByteArray();
    return true;
}

bool TRequestHead::ReadField(QByteArrayView line) {
    if (line.front() == ' ' || line.front() == '\t') {
        return Refuse("a folded field");
    }
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) {
        return Refuse("a field without a colon");
    }
    // No space before the colon: a reader that trims it would take another name than one that
    // does not.
    const QByteArrayView name = line.first(colon);
    if (!IsToken(name)) {
        return Refuse("a field's name is not a token");
    }
    const QByteArrayView value = WithoutSpaceAround(line.sliced(colon + 1));
    if (!std::all_of(value.begin(), value.end(), IsFieldValueChar)) {
        return Refuse("a control character in a field");
    }
    fields_.append({name.toByteArray().toLower(), value.toByteArray()});
    return true;
}

bool TRequestHead::CheckFraming() {
    const int hosts = FieldCount("host");
    if (hosts > 1 || (IsHttp11() && hosts == 0)) {
        return Refuse("one Host field is needed");
    }
    if (!IsHost(Field("host"))) {
        return Refuse("the Host field is not a host");
    }
    if (FieldCount("authorization") > 1) {
        return Refuse("more than one Authorization field");
    }
    const int lengths = FieldCount("content-length");
    if (lengths > 1 || (lengths == 1 && !IsDigits(Field("content-length")))) {
        return Refuse("the request's length is not one number");
    }
    if (FieldCount("transfer-encoding") > 0 && (lengths > 0 || !IsHttp11())) {
        // Two framings, or one HTTP/1.0 does not know: whichever a reader picks, another may
        // pick the other.
        return Refuse("a transfer coding with a length or in HTTP/1.0");
    }
    return true;
}

bool TRequestHead::Refuse(const char* problem, TFault fault) {
    fault_ = fault;
    problem_ = problem;
    return false;
}

QByteArray TRequestHead::Field(QByteArrayView name) const {
    const QByteArray wanted = name.toByteArray().toLower();
    for (const TField& field : fields_) {
        if (field.name == wanted) {
            return field.value;
        }
    }
    return {};
}

int TRequestHead::FieldCount(QByteArrayView name) const {
    const QByteArray wanted = name.toByteArray().toLower();
    return static_cast<int>(std::count_if(
        fields_.begin(), fields_.end(), [&](const TField& field) { return field.name == wanted; }));
}

QList<QByteArray> TRequestHead::Elements(QByteArrayView name) const {
    const QByteArray wanted = name.toByteArray().toLower();
    QList<QByteArray> elements;
    for (const TField& field : fields_) {
        if (field.name != wanted) {
            continue;
        }
        for (const QByteArray& element : field.value.split(',')) {
            const QByteArrayView trimmed = WithoutSpaceAround(element);
            if (!trimmed.isEmpty()) {
                elements.append(trimmed.toByteArray());
            }
        }
    }
    return elements;
}

bool TRequestHead::HasToken(QByteArrayView name, QByteArrayView token) const {
    const QList<QByteArray> elements = Elements(name);
    return std::any_of(elements.begin(), elements.end(), [&](const QByteArray& element) {
        return element.compare(token, Qt::CaseInsensitive) == 0;
    });
}

qint64 TRequestHead::ContentLength() const {
    const QByteArray value = Field("content-length");
    if (value.isEmpty()) {
        return -1;
    }
    bool ok = false;
    const qint64 length = value.toLongLong(&ok);
    return ok ? length : std::numeric_limits<qint64>::max();
}

bool TRequestHead::IsChunked() const {
    return HasToken("transfer-encoding", "chunked");
}

bool TRequestHead::AsksWebSocket() const {
    return HasToken("upgrade", "websocket");
}

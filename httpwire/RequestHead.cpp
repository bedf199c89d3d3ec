#include "httpwire/RequestHead.h"

namespace {

QByteArrayView WithoutLineEnd(QByteArrayView line) {
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

}  // namespace

TRequestHead::TRequestHead(QByteArrayView bytes) {
    qsizetype start = 0;
    bool firstLine = true;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = WithoutLineEnd(bytes.sliced(start, end - start));
        if (firstLine) {
            ReadRequestLine(line);
            firstLine = false;
        } else if (!line.isEmpty()) {
            ReadField(line);
        }
        start = end;
    }
}

void TRequestHead::ReadRequestLine(QByteArrayView line) {
    // Method, target and version, split at spaces.
    QList<QByteArray> words = line.toByteArray().split(' ');
    words.removeAll(QByteArray());
    if (words.size() >= 2) {
        method_ = words[0];
        url_ = QUrl::fromEncoded(words[1]);
    }
}

void TRequestHead::ReadField(QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        return;
    }
    fields_.append({line.first(colon).trimmed().toByteArray().toLower(),
                    line.sliced(colon + 1).trimmed().toByteArray()});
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

bool TRequestHead::AnyFieldContains(QByteArrayView name, QByteArrayView text) const {
    const QByteArray wanted = name.toByteArray().toLower();
    const QByteArray needle = text.toByteArray().toLower();
    for (const TField& field : fields_) {
        if (field.name == wanted && field.value.toLower().contains(needle)) {
            return true;
        }
    }
    return false;
}

qint64 TRequestHead::ContentLength() const {
    const QByteArray value = Field("content-length");
    if (value.isEmpty()) {
        return -1;
    }
    bool ok = false;
    const qint64 length = value.toLongLong(&ok);
    return ok && length >= 0 ? length : -2;
}

bool TRequestHead::IsChunked() const {
    return AnyFieldContains("transfer-encoding", "chunked");
}

bool TRequestHead::AsksWebSocket() const {
    return AnyFieldContains("upgrade", "websocket");
}

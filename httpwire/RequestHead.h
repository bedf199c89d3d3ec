#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QUrl>

// The line and headers of an HTTP request: enough to route it, weigh its body and judge a
// WebSocket handshake.
class TRequestHead {
public:
    TRequestHead() = default;
    // The head's bytes, request line first, without what came before it.
    explicit TRequestHead(QByteArrayView bytes);

    QByteArray Method() const { return method_; }
    QUrl Url() const { return url_; }
    // The first field of that name (any case), trimmed; empty when there is none.
    QByteArray Field(QByteArrayView name) const;
    // Whether any field of that name holds the text, in any case.
    bool AnyFieldContains(QByteArrayView name, QByteArrayView text) const;
    // The declared body length: -1 without a length, -2 when it is not a number.
    qint64 ContentLength() const;
    bool IsChunked() const;
    // Asks to switch to a WebSocket: an Upgrade field that names it. Any other upgrade asked
    // for is not made, and the request is answered as it stands.
    bool AsksWebSocket() const;

private:
    struct TField {
        QByteArray name;
        QByteArray value;
    };

    void ReadRequestLine(QByteArrayView line);
    void ReadField(QByteArrayView line);

    QByteArray method_;
    QUrl url_;
    QList<TField> fields_;
};

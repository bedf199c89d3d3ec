#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QUrl>

// The line and headers of an HTTP/1.1 or HTTP/1.0 request: enough to route it, weigh its body
// and judge a WebSocket handshake. It is read strictly: a head another reader of HTTP (a proxy
// in front, say) might take differently is faulty rather than guessed at.
class TRequestHead {
public:
    enum class TFault {
        None,
        Malformed,           // not a head by the grammar, or its framing is in doubt
        VersionUnsupported,  // a well-formed version other than 1.1 and 1.0
    };

    TRequestHead() = default;
    // The head's bytes, request line first, without what came before it.
    explicit TRequestHead(QByteArrayView bytes);

    TFault Fault() const { return fault_; }
    // What is wrong with the head, in a few words; empty when nothing is.
    const char* Problem() const { return problem_; }
    QByteArray Method() const { return method_; }
    QUrl Url() const { return url_; }
    bool IsHttp11() const { return version_ == "HTTP/1.1"; }
    // The first field of that name (any case), trimmed; empty when there is none.
    QByteArray Field(QByteArrayView name) const;
    int FieldCount(QByteArrayView name) const;
    // The comma-separated elements of every field of that name, trimmed, empty ones left out.
    QList<QByteArray> Elements(QByteArrayView name) const;
    // Whether those elements name the token, in any case.
    bool HasToken(QByteArrayView name, QByteArrayView token) const;
    // The declared body length: -1 without a length; past every limit when it overflows.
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

    // Each returns false, with the fault noted, when the head is faulty.
    bool ReadLines(QByteArrayView bytes);
    bool ReadRequestLine(QByteArrayView line);
    bool ReadVersion(QByteArrayView version);
    bool ReadField(QByteArrayView line);
    bool CheckFraming();
    bool Refuse(const char* problem, TFault fault = TFault::Malformed);

    TFault fault_ = TFault::None;
    const char* problem_ = "";
    QByteArray method_;
    QUrl url_;
    QByteArray version_;
    QList<TField> fields_;
};
